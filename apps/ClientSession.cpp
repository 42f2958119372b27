#include "ClientSession.h"

#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/store/FileStore.h"
#include "main/HCEntry.h"

namespace {

std::filesystem::path clientSettingsFile(const std::filesystem::path& dataDir) {
    return dataDir / "client" / "settings.json";
}

void restrictToOwner(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
}

// A folder of the client's own: made if missing and closed to everyone but the owner.
void makeOwnerOnly(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    restrictToOwner(folder);
}

}  // namespace

void ClientSession::prepareDataFolder(const std::filesystem::path& dataDir) {
    // A data folder that was there already may be shared (--data-dir /tmp): only one made here is closed;
    // the folders inside it are the client's own either way.
    if (std::filesystem::create_directories(dataDir)) restrictToOwner(dataDir);
    for (const char* part : {"client", "host", "servers"})
        makeOwnerOnly(dataDir / part);
}

std::optional<std::string> ClientSession::storedGuestIdentity(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = clientSettingsFile(dataDir);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    // The same key the login scene writes after a guest login.
    std::string guest = engine::FileStore(file.string()).getString("YouKeLogin");
    if (guest.empty()) return std::nullopt;
    return guest;
}

ClientSession::ClientSession(host::HostServices& host, host::Codec& codec, const std::filesystem::path& root,
                             const std::filesystem::path& dataDir) {
    auto clientData = dataDir / "client";
    makeOwnerOnly(clientData);
    // Two search paths, as a packaged host reports them: the client spreads its folders under the first.
    auto rootText = std::filesystem::absolute(root).lexically_normal().string();
    if (rootText.empty() || rootText.back() != '/') rootText += '/';
    engine::FileUtils::instance().setSearchPaths({rootText, rootText + "res/"});
    // Pictures drawn by the build lie in a tree shaped like the source tree; files of our own come first.
    engine::FileUtils::instance().setMirror(rootText, HC_ART_DIR);
    engine::FileUtils::instance().addMirror(HC_SOUND_DIR);

    HCClientEnvironment environment;
    environment.host = &host;
    environment.codec = &codec;
    environment.settings = std::make_shared<engine::FileStore>(clientSettingsFile(dataDir).string());
    environment.protectedSettings = std::make_shared<engine::FileStore>(
        (clientData / "protected.json").string(), engine::FileStore::Kind::Secret);
    entry_ = std::make_unique<HCClientEntry>(std::move(environment));
}

ClientSession::~ClientSession() = default;

host::ClientEntryPoints& ClientSession::entryPoints() {
    return entry_->entryPoints();
}

bool ClientSession::start() {
    return entry_->run();
}

std::string ClientSession::sceneName() const {
    auto scene = engine::Director::get().runningScene();
    return scene ? scene->name() : std::string();
}

bool ClientSession::openView(const std::string& viewName) {
    try {
        services().HCUIManager().showScene(viewName);
        return true;
    } catch (const std::exception& error) {
        HC_LOG(Error) << "cannot open " << viewName << ": " << error.what();
        return false;
    }
}
