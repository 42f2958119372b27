/*
 * Turns each prompt request into a view on the current scene and hands it the caller's record. The
 * masked alerts go through pushMasked onto the scene's popup stack, the toast and award through
 * addOverlay as plain children. Each request is logged in shown_ before a scene is sought. The
 * disconnect and error prompts, fed by the socket events wired in hear, only prepare a record and
 * pass it to showTipAlert.
 */
#include "app/modules/prompt/HCPromptCtrl.h"

#include <stdexcept>

#include "app/HCApp.h"
#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/modules/HCPromptCharityAlert.h"
#include "app/modules/prompt/modules/HCPromptConfirmAlert.h"
#include "app/modules/prompt/modules/HCPromptLoadAlert.h"
#include "app/modules/prompt/modules/HCPromptTipAlert.h"
#include "app/modules/prompt/modules/HCPromptTipAward.h"
#include "app/modules/prompt/modules/HCPromptTipToast.h"
#include "engine/base/Log.h"

std::shared_ptr<ViewBase> HCPromptCtrl::hostScene(const std::string& kind) {
    std::shared_ptr<ViewBase> scene = services().HCUIManager().HCCurrentScene();
    if (!scene) {
        HC_LOG(Warn) << "HCPromptCtrl: no current scene to show the " << kind << " on";
        return nullptr;
    }
    return scene;
}

// Opens viewName through the scene's showWithNode and returns it as View. Null means there was no
// scene, and callers then skip showWithInfo. A null or differently typed result throws, since
// kind, viewName and View are fixed together in this code and must agree.
template <class View>
std::shared_ptr<View> HCPromptCtrl::pushMasked(const std::string& kind, const std::string& viewName) {
    std::shared_ptr<ViewBase> scene = hostScene(kind);
    if (!scene) return nullptr;
    auto view = std::dynamic_pointer_cast<View>(scene->showWithNode(viewName));
    if (!view) throw std::runtime_error("HCPromptCtrl: " + viewName + " is not a " + kind);
    return view;
}

// Unlike pushMasked, it creates the view through the app and adds it itself, so it never enters
// nodeArray. The type is checked before addChild: a mismatch throws with nothing added to the
// scene.
template <class View>
std::shared_ptr<View> HCPromptCtrl::addOverlay(const std::string& kind, const std::string& viewName) {
    std::shared_ptr<ViewBase> scene = hostScene(kind);
    if (!scene) return nullptr;
    auto view = std::dynamic_pointer_cast<View>(services().HCApp().createView(viewName));
    if (!view) throw std::runtime_error("HCPromptCtrl: " + viewName + " is not a " + kind);
    scene->addChild(view, kOverlayZ);
    return view;
}

void HCPromptCtrl::showTipAlert(const PromptInfo& info, Alignment alignment) {
    // The record keeps the fields as the caller gave them, before the view merges its defaults: an
    // alert made from text alone is stored with no title.
    shown_.push_back({"TipAlert", info});
    if (auto view = pushMasked<HCPromptTipAlert>("TipAlert", HCPromptTipAlert::viewClass().viewName()))
        view->showWithInfo(info, alignment);
}

void HCPromptCtrl::hear(HCSocketManager& sockets, std::string loginScene) {
    // loginScene is captured by value because the handler outlives this call.
    sockets.events.disconnected = [loginScene] { services().HCPromptCtrl().showDisconnectAlert(loginScene); };
    sockets.events.serverError = [](const nlohmann::ordered_json& body) {
        services().HCPromptCtrl().showOperateError(body);
    };
}

void HCPromptCtrl::showDisconnectAlert(const std::string& loginScene) {
    const Language& texts = services().Language();
    PromptInfo info;
    info.title = texts.text("disconnectTitle");
    info.content = texts.text("disconnect");
    const auto toLogin = [loginScene](const std::any&) {
        // The hook may be unset; the buttons then just close the alert.
        if (services().hooks.showScene) services().hooks.showScene(loginScene);
    };
    info.doneFun = toLogin;
    info.backFun = toLogin;
    // The scene under it has lost its connection: the back key, too, leads to the login scene.
    info.backKeyActs = true;
    showTipAlert(info);
}

void HCPromptCtrl::showOperateError(const nlohmann::ordered_json& body) {
    const Language& texts = services().Language();
    PromptInfo info;
    info.title = texts.text("disconnectTitle");
    // An ErrorCode of 12 looks up "error12". When no such text exists, content stays unset and the
    // view's default message is kept.
    if (const std::string key = "error" + std::to_string(HCFields::integer(body, "ErrorCode")); texts.has(key))
        info.content = texts.text(key);
    showTipAlert(info);
}

void HCPromptCtrl::showTipAlertWithInfo(const std::string& text) {
    PromptInfo info;
    info.content = text;
    showTipAlert(info);
}

void HCPromptCtrl::showConfirmAlert(const PromptInfo& info) {
    shown_.push_back({"ConfirmAlert", info});
    if (auto view =
            pushMasked<HCPromptConfirmAlert>("ConfirmAlert", HCPromptConfirmAlert::viewClass().viewName()))
        view->showWithInfo(info);
}

void HCPromptCtrl::showCharityAlert(const PromptInfo& info) {
    shown_.push_back({"CharityAlert", info});
    if (auto view =
            pushMasked<HCPromptCharityAlert>("CharityAlert", HCPromptCharityAlert::viewClass().viewName()))
        view->showWithInfo(info);
}

void HCPromptCtrl::showLoadAlert(const PromptInfo& info) {
    shown_.push_back({"LoadAlert", info});
    if (auto view = pushMasked<HCPromptLoadAlert>("LoadAlert", HCPromptLoadAlert::viewClass().viewName())) {
        // The newest alert becomes the target of finishLoadAlert. With no scene this is skipped
        // and the earlier target stays.
        loadAlert_ = view;
        view->showWithInfo(info);
    }
}

void HCPromptCtrl::finishLoadAlert() {
    // The weak pointer can still lock after the alert has left the stack, so isOpen is asked as
    // well.
    if (auto alert = loadAlert_.lock(); alert && alert->isOpen()) alert->finish();
}

void HCPromptCtrl::showTipToast(const PromptInfo& info) {
    shown_.push_back({"TipToast", info});
    if (auto view = addOverlay<HCPromptTipToast>("TipToast", HCPromptTipToast::viewClass().viewName()))
        view->showWithInfo(info);
}

void HCPromptCtrl::showTipToastWithInfo(const std::string& text, std::optional<double> seconds) {
    PromptInfo info;
    info.content = text;
    // Left unset, the toast's own default time applies.
    if (seconds) info.time = seconds;
    showTipToast(info);
}

void HCPromptCtrl::showTipAward(const PromptInfo& info) {
    shown_.push_back({"TipAward", info});
    if (auto view = addOverlay<HCPromptTipAward>("TipAward", HCPromptTipAward::viewClass().viewName()))
        view->showWithInfo(info);
}
