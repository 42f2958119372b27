#include "ClientSession.h"

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/store/FileStore.h"
#include "main/HCEntry.h"

ClientSession::ClientSession(host::HostServices& host, host::Codec& codec, const std::filesystem::path& root,
                             const std::filesystem::path& dataDir) {
    auto clientData = dataDir / "client";
    std::filesystem::create_directories(clientData);
    // Two search paths, as a packaged host reports them: the client spreads its folders under the first.
    auto rootText = std::filesystem::absolute(root).lexically_normal().string();
    if (rootText.empty() || rootText.back() != '/') rootText += '/';
    engine::FileUtils::instance().setSearchPaths({rootText, rootText + "res/"});

    HCClientEnvironment environment;
    environment.host = &host;
    environment.codec = &codec;
    environment.settings = std::make_shared<engine::FileStore>((clientData / "settings.json").string());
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
