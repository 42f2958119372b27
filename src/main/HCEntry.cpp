/*
 * Starts the client in a fixed order: search paths, shared services, configuration, then the app.
 * The layout builder is installed in the constructor, so the entry points can be used before
 * run(). Errors thrown by the configuration or the app become a text and a false result, while
 * those from the earlier steps go to the caller.
 */
#include "main/HCEntry.h"

#include <exception>

#include "app/HCApp.h"
#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/conf/HCConfig.h"
#include "app/core/HCProtectedCall.h"
#include "app/host/HCUtilsGlobal.h"
#include "engine/files/FileUtils.h"
#include "engine/store/FileStore.h"
#include "host/HostServices.h"
#include "layout/Loader.h"

namespace {
const std::vector<std::string> kFoldersUnderRoot{"src",         "src/app/modules", "src/app/games",
                                                 "res",         "res/Games",       "res/Modules",
                                                 "res/Widgets", "res/ClAnim"};
const std::vector<std::string> kModuleFolders{"res", "res/Widgets", "src/app/modules", "src/app/games"};
const std::vector<std::string> kRelativeFolders{"src",       "src/app/modules", "src/app/games", "res",
                                                "res/Games", "res/Modules",     "res/ClAnim"};
}  // namespace

HCSearchPaths HCSearchPaths::from(const std::vector<std::string>& current) {
    HCSearchPaths plan;
    // Of the two entries only the first is used; the second does not enter the plan.
    if (current.size() == 2) {
        const std::string& root = current.front();
        for (const std::string& folder : kFoldersUnderRoot)
            plan.searchPaths.push_back(root + folder);
        for (const std::string& folder : kModuleFolders)
            plan.moduleFolders.push_back(root + folder);
    } else {
        // The existing entries stay ahead of the added folders, and moduleFolders remains empty in
        // this case.
        plan.searchPaths = current;
        plan.searchPaths.insert(plan.searchPaths.end(), kRelativeFolders.begin(), kRelativeFolders.end());
    }
    return plan;
}

HCClientEntry::HCClientEntry(HCClientEnvironment environment)
    : environment_(std::move(environment)), entryPoints_(std::make_unique<HCUtilsGlobal>()) {
    // Only the root node is passed on, without the layout's animation; an exception from the
    // loader goes through to whoever called the builder.
    entryPoints_->setLayoutBuilder(
        [](const std::string& moduleName) { return layout::create(moduleName).root; });
}

// Defined here because the header only forward-declares HCUtilsGlobal, and unique_ptr needs the
// complete type to delete it.
HCClientEntry::~HCClientEntry() = default;

host::ClientEntryPoints& HCClientEntry::entryPoints() {
    return *entryPoints_;
}

bool HCClientEntry::run() {
    engine::FileUtils& files = engine::FileUtils::instance();
    // The plan starts from the engine's present list, so a second run() would extend the first
    // one's result: eight folders would get the seven relative ones appended.
    searchPaths_ = HCSearchPaths::from(files.searchPaths());
    files.setSearchPaths(searchPaths_.searchPaths);

    HCServices::Installed& made = services().installed;
    made.codec = environment_.codec;
    made.settings = environment_.settings
                        ? environment_.settings
                        : std::make_shared<engine::FileStore>(engine::FileStore::defaultSettingsPath());
    made.protectedSettings = environment_.protectedSettings ? environment_.protectedSettings
                                                            : std::make_shared<engine::FileStore>(
                                                                  engine::FileStore::defaultSecretsPath(),
                                                                  engine::FileStore::Kind::Secret);

    host::HostServices* bridge = environment_.host;
    try {
        HCConfig::load(bridge, bridge ? bridge->platform() : std::string());
        // create() runs the app's onCreate before it returns, so during that hook this assignment
        // has not happened yet.
        made.HCApp = AppBase::create<HCApp>();
        services().HCApp().run();
    } catch (const std::exception& error) {
        startError_ = error.what();
    } catch (...) {
        // The text must not be empty, because startError_ is also what tells failure from success
        // below.
        startError_ = "unknown error";
    }
    if (startError_.empty()) return true;
    HCScriptError("start-up: HCConfig, then HCApp:run", startError_);
    return false;
}
