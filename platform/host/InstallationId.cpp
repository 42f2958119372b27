/*
 * Finds or makes the identifier of an installation. The sources are tried in order: the settings
 * file, the recovery callback, then random digits. The last two lead to a write of the settings,
 * so the next run can stop at the first source. A failure to write is logged and the identifier is
 * still returned.
 */
#include "host/InstallationId.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/store/AtomicFile.h"

namespace host {

namespace {

constexpr const char* kIdKey = "uuid";
constexpr std::size_t kMaxIdLength = 128;

// Moves an unreadable settings file out of the way, so that what it held can still be looked at.
void keepAside(const std::filesystem::path& settingsFile) {
    std::filesystem::path bad = settingsFile;
    bad += ".bad";
    std::error_code ec;
    // The error_code overloads report failure through ec instead of throwing, so startup goes on.
    std::filesystem::rename(settingsFile, bad, ec);
    if (!ec) {
        // The moved file may still hold an identifier, so only its owner may read it.
        std::filesystem::permissions(bad, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     ec);
    }
    HC_LOG(Warn) << "host settings " << settingsFile.string() << " are unreadable; kept aside as "
                 << bad.string();
}

}  // namespace

std::string makeRandomId() {
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        // Each draw supplies 32 bits, used up as eight hex digits from the lowest nibble; four
        // draws make 32 digits.
        std::uint32_t bits = entropy();
        for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4)
            id.push_back(kHex[bits & 0xF]);
    }
    return id;
}

bool isUsableInstallationId(const std::string& id) {
    // Bytes of 0x80 and above fail whether char is signed or not: they are either negative or
    // beyond 0x7F. Spaces fail too.
    return !id.empty() && id.size() <= kMaxIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

std::string loadOrCreateInstallationId(const std::filesystem::path& settingsFile,
                                       const InstallationIdRecovery& recover) {
    if (settingsFile.empty()) return makeRandomId();

    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    std::error_code ec;
    if (std::filesystem::exists(settingsFile, ec)) {
        std::ifstream in(settingsFile, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The false turns off parse exceptions; broken text gives a discarded value, which is not
        // an object and so goes to keepAside.
        auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
        if (parsed.is_object()) {
            // The whole object is kept even when its identifier is missing or unusable, so its
            // other entries survive the rewrite below.
            settings = std::move(parsed);
            auto id = settings.find(kIdKey);
            if (id != settings.end() && id->is_string() && isUsableInstallationId(id->get<std::string>()))
                return id->get<std::string>();
        } else {
            keepAside(settingsFile);
        }
    }

    std::string id;
    if (recover) {
        // A recovered identifier must pass the same test as a stored one, or the next run would
        // reject it.
        if (std::optional<std::string> found = recover(); found && isUsableInstallationId(*found)) {
            id = *found;
            HC_LOG(Info) << "device identifier recovered from the client's stored guest";
        }
    }
    if (id.empty()) id = makeRandomId();
    settings[kIdKey] = id;
    std::filesystem::create_directories(settingsFile.parent_path(), ec);
    engine::AtomicWriteOptions owner;
    owner.mode = 0600;
    std::string error;
    if (!engine::writeFileAtomically(settingsFile.string(), settings.dump(2), owner, &error)) {
        HC_LOG(Warn) << "cannot keep the device identifier in " << settingsFile.string() << ": " << error;
    }
    return id;
}

}  // namespace host
