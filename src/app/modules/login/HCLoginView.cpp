#include "app/modules/login/HCLoginView.h"

#include <cmath>
#include <ctime>
#include <sstream>

#include "app/HCGlobals.h"
#include "app/conf/Language.h"
#include "app/core/HCRandom.h"
#include "app/modules/login/HCLoginModel.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsView.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const char* const kPanelLogin = "Login_panelLogin";
const char* const kPanelLoad = "Login_panelLoad";
const char* const kIpField = "Login_TxtIP";
const char* const kIpKey = "ip";
const engine::Vec2 kScreenCentre{HCScenePixWidth / 2.0f, HCScenePixHeight / 2.0f};

// "100" for 100, "37.5" for 37.5.
std::string percentText(double percent) {
    if (std::isfinite(percent) && std::floor(percent) == percent) {
        return std::to_string(static_cast<long long>(percent));
    }
    std::ostringstream text;
    text << percent;
    return text.str();
}

void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

void setShown(const engine::NodePtr& node, bool visible) {
    if (node) node->setVisible(visible);
}

void waitLoad() {
    if (HC().HCUtilsEffect) HC().HCUtilsEffect->waitLoad();
}

}  // namespace

const ViewClass& HCLoginView::viewClass() {
    static const ViewClass cls = ViewClass::declare<HCLoginView, ViewBase>(
        "HCLoginView",
        {.RESOURCE_FILENAME = "Login",
         .RESOURCE_PREFIX = "Login_",
         .RESOURCE_BINDING = std::vector<ResourceBinding>{
             {"Login_GongGaoBtn", &HCLoginView::gotoNotice}, "Login_BtnFastLogin", "Login_BtnAccountLogin"}});
    return cls;
}

std::shared_ptr<HCLoginModel> HCLoginView::model() const {
    return std::dynamic_pointer_cast<HCLoginModel>(getMod());
}

void HCLoginView::onCreate() {
    ViewBase::onCreate();
    HCGlobals& g = HC();
    g.HCLoginView = std::static_pointer_cast<ViewBase>(shared_from_this());
    g.hooks.loadProcess = [](ViewBase& view, double percent) {
        if (auto* login = dynamic_cast<HCLoginView*>(&view)) login->loadProcess(percent);
    };

    if (g.settings && g.settings->has(kIpKey)) {
        if (auto field = std::dynamic_pointer_cast<engine::ui::TextField>(this->field(kIpField)))
            field->setString(g.settings->getString(kIpKey));
    }

    g.LogonJumpHall = true;
    setShown(field(kPanelLogin), false);
    setShown(field(kPanelLoad), true);
    g.HCIsJumpHell = true;
    g.HCSMWork = false;

    if (g.HCHostBridge && g.HCHostBridge->platform() == "android") initBackEvent();

    // Behind every node of the layout.
    if (g.HCUtilsView) {
        g.HCUtilsView->runAnimationFun(getResourceNode(), kAnimation, kScreenCentre, kAnimationLastFrame,
                                       true, -1);
    }
}

void HCLoginView::onShow() {
    ViewBase::onShow();
    HCGlobals& g = HC();
    // A login that succeeded during the entry fade has already named the hall the current scene: this
    // view shows only on its way out, and its spinner would cover the hall.
    if (g.HCCurrentSceneName != getName()) return;
    if (g.HCHostBridge) g.HCHostBridge->requestIP();
    if (!g.HCFirstInGame) {
        waitLoad();
        showLoginPanel();
    }
    HCRandom::seed(static_cast<std::uint32_t>(std::time(nullptr)));
    if (g.Language) {
        setText(field("Login_Tips"),
                g.Language->text("tips" + std::to_string(HCRandom::between(1, kTipCount))));
    }
    setText(field("Login_Ver"), g.version);
    if (g.HCUtilsSound) g.HCUtilsSound->playBackGroundMusic(kBackgroundMusic, true);
}

void HCLoginView::onClose() {
    ViewBase::onClose();
    if (HC().HCUtilsSound) HC().HCUtilsSound->stopSound(kBackgroundMusic);
}

void HCLoginView::showLoginPanel() {
    setShown(field(kPanelLogin), true);
    setShown(field(kPanelLoad), false);
}

void HCLoginView::loadProcess(double percent) {
    HCGlobals& g = HC();
    if (percent <= 100) {
        if (!g.HCFirstInGame) return;
        setText(field("Login_Text"), percentText(percent) + "%");
        if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(field("Login_LoadingBar")))
            bar->setPercent(static_cast<float>(percent));
        return;
    }
    if (g.HCUtilsEffect) g.HCUtilsEffect->waitClose();
    if (!g.HCFirstInGame) return;
    showLoginPanel();
    g.HCFirstInGame = false;
    aoutLogin();
}

void HCLoginView::aoutLogin() {
    HCGlobals& g = HC();
    const std::string account = g.settings ? g.settings->getString("Account") : std::string();
    const std::string password =
        g.protectedSettings ? g.protectedSettings->getString("AccountPwd") : std::string();
    if (!account.empty() && !password.empty()) {
        HC_LOG(Info) << "HCLoginView: automatic login with the stored account";
        startLogin(HCLoginModel::LoginByAccount, account, password);
    } else if (g.settings && !g.settings->getString("YouKeLogin").empty()) {
        HC_LOG(Info) << "HCLoginView: automatic guest login";
        startLogin(HCLoginModel::FastRegister, "", "");
    }
}

void HCLoginView::startLogin(int sendType, const std::string& phoneNumber, const std::string& password) {
    waitLoad();
    HC().HCLoginSendMsgType = sendType;
    if (auto m = model()) m->login(ipText(), phoneNumber, password, "");
}

void HCLoginView::touchUp(const engine::NodePtr& node) {
    if (!node) return;
    const std::string& name = node->name();
    if (name == "Login_BtnFastLogin") {
        startLogin(HCLoginModel::FastRegister, "", "");
        if (HC().settings) HC().settings->setString(kIpKey, ipText());
    } else if (name == "Login_BtnAccountLogin") {
        engine::NodePtr popup = showWithNode("login.HCAccountLoginView");
        AccountLogonView = std::dynamic_pointer_cast<ViewBase>(popup);
    }
}

void HCLoginView::gotoNotice() {
    showWithNode("notice.Notice");
}

void HCLoginView::initBackEvent() {
    auto listener = engine::KeyListener::create();
    listener->onPressed = [](engine::KeyCode) {
        if (host::HostServices* host = HC().HCHostBridge)
            host->callStaticMethod("AppActivity", "exitGame", {});
    };
    addKeyListener(listener);
}

std::string HCLoginView::ipText() const {
    auto field = std::dynamic_pointer_cast<engine::ui::TextField>(this->field(kIpField));
    return field ? field->string() : std::string();
}

bool HCLoginView::ipFieldOnScreen() const {
    engine::NodePtr node = field(kIpField);
    if (!node) return false;
    const engine::Vec2 position = node->position();
    return position.x >= 1 && position.y >= 1;
}

HC_REGISTER_VIEW("app.modules.login.HCLoginView", HCLoginView);
