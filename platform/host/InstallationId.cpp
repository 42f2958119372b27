#include "host/InstallationId.h"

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
}

std::string makeRandomId() {
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = entropy();
        for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4)
            id.push_back(kHex[bits & 0xF]);
    }
    return id;
}

std::string loadOrCreateInstallationId(const std::filesystem::path& settingsFile) {
    if (settingsFile.empty()) return makeRandomId();

    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    std::error_code ec;
    if (std::filesystem::exists(settingsFile, ec)) {
        std::ifstream in(settingsFile, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
        if (parsed.is_object()) {
            settings = std::move(parsed);
            auto id = settings.find(kIdKey);
            if (id != settings.end() && id->is_string() && !id->get<std::string>().empty())
                return id->get<std::string>();
        } else {
            HC_LOG(Warn) << "host settings " << settingsFile.string() << " are unreadable; starting afresh";
        }
    }

    std::string id = makeRandomId();
    settings[kIdKey] = id;
    std::filesystem::create_directories(settingsFile.parent_path(), ec);
    std::string error;
    if (!engine::writeFileAtomically(settingsFile.string(), settings.dump(2), engine::AtomicWriteOptions{},
                                     &error)) {
        HC_LOG(Warn) << "cannot keep the device identifier in " << settingsFile.string() << ": " << error;
    }
    return id;
}

}  // namespace host
