// The composition root: start-up builds every service of the client here, in its fixed order, and
// wires the ones that talk to each other (the dispatcher's events to the prompts, the wait spinner to
// the current scene). Nothing below the application's own files builds a service.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/HCConfig.h"
#include "app/conf/Language.h"
#include "app/core/HCProtectedCall.h"
#include "app/core/HCStateMachine.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/login/HCLoginView.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsCallNative.h"
#include "app/utils/HCUtilsCommon.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsDataBase.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMath.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsUnicode.h"
#include "app/utils/HCUtilsView.h"
#include "engine/base/Guard.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "host/HostServices.h"

namespace {

// Creates one singleton between its start line and its "OK" line.
template <class T, class Make>
std::shared_ptr<T> created(const char* name, Make&& make) {
    // If make throws, the "OK" line is missing, so the last start line in the log names the
    // service that failed.
    HC_LOG(Info) << name << " initialize ...";
    std::shared_ptr<T> singleton = std::forward<Make>(make)();
    HC_LOG(Info) << name << " OK";
    return singleton;
}

// Modules that write their own start and "OK" lines.
template <class T>
std::shared_ptr<T> selfLogging() {
    // Going through created() as well would log the start and "OK" lines twice.
    return std::make_shared<T>();
}

// An absent file gives nullopt, which the caller can tell from a file that is present but empty.
std::optional<std::string> readPackagedFile(const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::instance();
    if (!files.isFileExist(path)) return std::nullopt;
    return files.getStringFromFile(path);
}

// Fills services().installed in place, one service after another. The device settings must be
// installed beforehand. An exception part of the way leaves the services built so far installed,
// and those after it null, so their accessors throw.
void createSingletons(const std::string& platform) {
    HCServices::Installed& made = services().installed;
    if (!made.settings) throw std::runtime_error("HCConfig: the device settings are not in place");
    // Wraps the same store that HCUtilsSound receives directly, so both work on one set of device
    // settings.
    auto settings = std::make_shared<HCSettingsAdapter<engine::KeyValueStore>>(made.settings);

    made.Language = created<Language>("Language", [] { return std::make_shared<Language>(); });
    made.HCUIManager = selfLogging<HCUIManager>();
    made.HCSocketManager =
        created<HCSocketManager>("HCSocketManager", [] { return std::make_shared<HCSocketManager>(); });
    made.HCMsgManager =
        created<HCMsgManager>("HCMsgManager", [] { return std::make_shared<HCMsgManager>(); });
    made.HCStateMachine =
        created<HCStateMachine>("HCStateMachine", [] { return std::make_shared<HCStateMachine>(); });
    made.HCUtilsMouse =
        created<HCUtilsMouse>("HCUtilsMouse", [] { return std::make_shared<HCUtilsMouse>(); });
    // Capturing by reference is enough here, as created() runs the lambda before it returns.
    made.HCUtilsSound = created<HCUtilsSound>(
        "HCUtilsSound", [&] { return std::make_shared<HCUtilsSound>(made.settings, platform); });
    // The effects get a function rather than a scene, so the current scene is looked up at each
    // call; none needs to exist yet.
    made.HCUtilsEffect = created<HCUtilsEffect>("HCUtilsEffect", [] {
        return std::make_shared<HCUtilsEffect>([] { return services().HCUIManager().HCCurrentScene(); });
    });
    made.HCUtilsView = created<HCUtilsView>("HCUtilsView", [] { return std::make_shared<HCUtilsView>(); });
    made.HCUtilsAide = created<HCUtilsAide>("HCUtilsAide", [] { return std::make_shared<HCUtilsAide>(); });
    made.HCUtilsCommon =
        created<HCUtilsCommon>("HCUtilsCommon", [&] { return std::make_shared<HCUtilsCommon>(settings); });
    made.HCUtilsCoroutine =
        created<HCUtilsCoroutine>("HCUtilsCoroutine", [] { return std::make_shared<HCUtilsCoroutine>(); });
    made.HCUtilsMath = created<HCUtilsMath>("HCUtilsMath", [] { return std::make_shared<HCUtilsMath>(); });
    made.HCPromptCtrl =
        created<HCPromptCtrl>("HCPromptCtrl", [] { return std::make_shared<HCPromptCtrl>(); });
    // The database helper gets its file access as a function, so this file decides that it reads
    // through the engine's FileUtils.
    made.HCUtilsDataBase = created<HCUtilsDataBase>(
        "HCUtilsDataBase", [] { return std::make_shared<HCUtilsDataBase>(readPackagedFile); });
    made.HCUtilsCallNative = selfLogging<HCUtilsCallNative>();
    made.HCUtilsUnicode =
        created<HCUtilsUnicode>("HCUtilsUnicode", [] { return std::make_shared<HCUtilsUnicode>(); });
    // With the Unicode helpers comes the top-level error handler: the engine's callbacks report through it.
    engine::setCallbackErrorHandler(HCScriptError);

    // Needs the socket manager made above, so it must stay after that line.
    HCPromptCtrl::hear(*made.HCSocketManager, HCLoginView::viewClass().viewName());

    // The hooks look their service up when called and hold no pointer to it. They live in
    // HCServices, so shutdown() drops them together with the services; a call while the service is
    // absent throws the "is not created" error.
    services().hooks.showScene = [](const std::string& viewName) {
        services().HCUIManager().showScene(viewName);
    };
    services().hooks.waitClose = [] { services().HCUtilsEffect().waitClose(); };
}

}  // namespace

// Start-up runs in a fixed order: version values, singletons, host bridge, then the session. The
// singletons are built before the bridge is installed, so their constructors must not ask
// services() for HCHostBridge.
void HCConfig::load(host::HostServices* bridge, const std::string& platform) {
    services().version = "v1.0.0";
    // Android gets its own value; every other platform name, including an empty one, gets "20002".
    services().spreadid = platform == "android" ? "20000" : "20002";

    createSingletons(platform);

    // Checked only after the singletons are built, so a null bridge throws with them already
    // installed.
    if (!bridge) throw std::runtime_error("HCConfig: the host provides no bridge class HostBridge");
    // Stored as a bare pointer, so the host must outlive its use by the services.
    services().installed.HCHostBridge = bridge;
    services().UUID = bridge->getUUID();
    services().PhoneName = bridge->getTelName();

    // A fresh session and no scene yet; the game and feature keys are constants of HCGlobals.h.
    HCSession::reset();
    // Must follow the reset, which would otherwise wipe it. The start count is capped before
    // narrowing: 3000000000 becomes 2147483647 instead of turning negative.
    session().FirstStartGame = static_cast<int>(
        std::min<std::int64_t>(services().HCUtilsCommon().getStartTimes(), std::numeric_limits<int>::max()));
}
