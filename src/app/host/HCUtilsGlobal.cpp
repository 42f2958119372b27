/*
 * Passes the host's calls on to the client's managers, state machine and login view. The objects
 * are looked up in the services on each call, so a call that comes before they are installed does
 * nothing, and the calls into them run inside HCProtectedCall. Layout requests go another way: the
 * name is checked, the module is looked up, and the builder given through setLayoutBuilder makes
 * the tree. getScreenSize runs in the opposite direction and asks the host.
 */
#include "app/host/HCUtilsGlobal.h"

#include <algorithm>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/core/HCStateMachine.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {
constexpr std::int64_t kTickWithoutTime = 200;
// The fixed argument the Android activity's size methods take.
const char* const kAndroidSizeArgument = "()I";

// A failed call or a result that is no number gives nothing, so a failure cannot pass for a size
// of 0. A fraction is cut off: 1080.5 becomes 1080.
std::optional<int> asPixels(const host::BridgeCall& call) {
    if (!call.ok || !call.result.is_number()) return std::nullopt;
    return call.result.get<int>();
}
}  // namespace

HCUtilsGlobal::HCUtilsGlobal() {
    HC_LOG(Info) << "HCUtilsGlobal start";
    HC_LOG(Info) << "HCUtilsGlobal OK";
}

void HCUtilsGlobal::recvNetMessage(int conn, int mainCmd, int subCmd, const std::string& data,
                                   std::size_t length) {
    auto manager = services().installed.HCSocketManager;  // kept alive while a callback restarts the client
    if (!manager) return;
    HCProtectedCall([&] { manager->recvMessage(conn, mainCmd, subCmd, data, length); });
}

std::string HCUtilsGlobal::onHostEvent(const std::string& event, int kind, const std::string&) {
    auto manager = services().installed.HCSocketManager;
    if (manager) {
        HCProtectedCall([&] {
            // The two disconnect events name their connection themselves, so kind matters for the
            // login event only; an unknown event has no effect.
            if (event == host::kProxyServerDisconnect) {
                manager->onDisconnect(host::kLogonConnection);
            } else if (event == host::kGameServerDisconnect) {
                manager->onDisconnect(host::kGameConnection);
            } else if (event == host::kGameLogin) {
                // A kind other than the logon connection counts as the game connection.
                manager->onConnect(kind == host::kLogonConnection ? host::kLogonConnection
                                                                  : host::kGameConnection);
            }
        });
    }
    return "onHostEvent";
}

// One pass, in which segmentEmpty tells whether the current segment has a character yet.
// "views.Login" passes; "../x" fails at its first dot, "a..b" at the second and "a b" at the
// space.
bool HCUtilsGlobal::isSafeModuleName(std::string_view name) {
    if (name.empty()) return false;
    bool segmentEmpty = true;
    for (char c : name) {
        if (c == '.' || c == '/') {
            if (segmentEmpty) return false;  // leading separator, "..", "//"
            segmentEmpty = true;
            continue;
        }
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-';
        if (!word) return false;
        segmentEmpty = false;
    }
    // A trailing separator leaves the last segment open and empty, so "a/" is refused here.
    return !segmentEmpty;
}

std::shared_ptr<engine::Node> HCUtilsGlobal::onHostCreateLayout(const std::string& moduleName, int kind,
                                                                const std::string&) {
    if (kind != 0) return nullptr;
    if (!isSafeModuleName(moduleName)) {
        HC_LOG(Warn) << "onHostCreateLayout refuses the layout name " << moduleName;
        return nullptr;
    }
    if (engine::FileUtils::instance().fullPathForModule(moduleName).empty()) {
        HC_LOG(Warn) << "onHostCreateLayout: no layout " << moduleName;
        return nullptr;
    }
    if (!layoutBuilder_) {
        HC_LOG(Warn) << "onHostCreateLayout: no layout runtime for " << moduleName;
        return nullptr;
    }
    // Stays null if the builder fails inside the protected call, and null is then what the host
    // gets.
    std::shared_ptr<engine::Node> root;
    HCProtectedCall([&] { root = layoutBuilder_(moduleName); });
    return root;
}

void HCUtilsGlobal::onHostTick(std::optional<std::int64_t> runningMs) {
    auto machine = services().installed.HCStateMachine;
    if (!machine) return;
    // Only an absent time is replaced; a given 0 is passed on as 0.
    HCProtectedCall([&] { machine->run(runningMs.value_or(kTickWithoutTime)); });
}

void HCUtilsGlobal::loadProcess(double percent) {
    // The host reports its load from its first frame on, before the client may have started.
    auto ui = services().installed.HCUIManager;
    // The login view is held weakly: lock gives null once it is gone and otherwise keeps it alive
    // until the hook returns.
    auto loginView = ui ? ui->HCLoginView.lock() : nullptr;
    if (!loginView || !services().hooks.loadProcess) return;
    HCProtectedCall([&] { services().hooks.loadProcess(*loginView, percent); });
}

std::optional<HCScreenSize> getScreenSize() {
    host::HostServices* bridge = services().installed.HCHostBridge;
    if (!bridge) return std::nullopt;
    const std::string platform = bridge->platform();
    if (platform == "windows") return HCScreenSize{HCScenePixWidth, HCScenePixHeight};

    // A platform name other than "windows" and "android" takes the iOS branch, which passes no
    // argument.
    const bool android = platform == "android";
    HC_LOG(Info) << (android ? "安卓获取屏幕尺寸" : "iOS获取屏幕尺寸");
    const char* className = android ? "AppActivity" : "AppController";
    std::vector<host::HostValue> args;
    if (android) args.emplace_back(kAndroidSizeArgument);
    const auto width = asPixels(bridge->callStaticMethod(className, "getScreenWidth", args));
    const auto height = asPixels(bridge->callStaticMethod(className, "getScreenHeight", args));
    // One missing dimension discards the other as well, so a caller cannot get a half-filled size.
    if (!width || !height) {
        if (android) {
            HC_LOG(Info) << "执行之后";
        }
        return std::nullopt;
    }
    HC_LOG(Info) << "width:" << *width << "height" << *height;
    return HCScreenSize{*width, *height};
}
