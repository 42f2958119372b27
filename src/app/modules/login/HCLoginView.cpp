/*
 * Brings the player from loading to a login request, on one of two paths chosen by the session's
 * HCFirstInGame. On the first visit the host's progress arrives through a hook set in onCreate,
 * and a value above 100 swaps the panels and tries an automatic login. On later visits onShow
 * swaps the panels at once and a touch starts the login. Both paths meet in startLogin, which
 * hands over to the model; the model in turn asks this view whether the address field counts.
 */
#include "app/modules/login/HCLoginView.h"

#include <cmath>
#include <ctime>
#include <sstream>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCRandom.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/login/HCLoginModel.h"
#include "app/modules/notice/Notice.h"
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
    // Infinity equals its own floor, so without the isfinite test it would reach the integer cast,
    // which is undefined for it. Other values go through the stream with six significant digits:
    // 33.333333 gives "33.3333".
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
    services().HCUtilsEffect().waitLoad();
}

}  // namespace

// The notice button has its own handler; the two names without one are told apart in touchUp.
HC_VIEW(HCLoginView, ViewBase, "app.modules", "login.HCLoginView", .RESOURCE_FILENAME = "Login",
        .RESOURCE_PREFIX = "Login_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{
            {"Login_GongGaoBtn", &HCLoginView::gotoNotice}, "Login_BtnFastLogin", "Login_BtnAccountLogin"});

std::shared_ptr<HCLoginModel> HCLoginView::model() const {
    return std::dynamic_pointer_cast<HCLoginModel>(getMod());
}

void HCLoginView::onCreate() {
    ViewBase::onCreate();
    // Back at the login nobody is signed in any more.
    session().logout();
    // The recovery popup and the model's findSuccess reach this scene through this entry.
    services().HCUIManager().HCLoginView = std::static_pointer_cast<ViewBase>(shared_from_this());
    // The hook captures nothing and works on the view it is given, so it keeps no pointer to this
    // scene after the scene closes; a view of another class is ignored.
    services().hooks.loadProcess = [](ViewBase& view, double percent) {
        if (auto* login = dynamic_cast<HCLoginView*>(&view)) login->loadProcess(percent);
    };

    // Without a saved address the field keeps the text the layout gave it.
    if (services().settings().has(kIpKey)) {
        if (auto field = std::dynamic_pointer_cast<engine::ui::TextField>(this->field(kIpField)))
            field->setString(services().settings().getString(kIpKey));
    }

    session().LogonJumpHall = true;
    setShown(field(kPanelLogin), false);
    // The load panel comes first on each visit; showLoginPanel swaps the two, from onShow on later
    // visits and from loadProcess on the first.
    setShown(field(kPanelLoad), true);
    session().HCIsJumpHell = true;
    session().HCSMWork = false;

    if (services().HCHostBridge().platform() == "android") initBackEvent();

    // Behind every node of the layout.
    services().HCUtilsView().runAnimationFun(getResourceNode(), kAnimation, kScreenCentre,
                                             kAnimationLastFrame, true, -1);
}

void HCLoginView::onShow() {
    ViewBase::onShow();
    // A login that succeeded during the entry fade has already named the hall the current scene: this
    // view shows only on its way out, and its spinner would cover the hall.
    if (services().HCUIManager().HCCurrentSceneName != getName()) return;
    services().HCHostBridge().requestIP();
    if (!session().HCFirstInGame) {
        waitLoad();
        showLoginPanel();
    }
    // Seeded before the tip is drawn, so the choice varies with the clock. A draw of 3 looks up
    // "tips3".
    HCRandom::seed(static_cast<std::uint32_t>(std::time(nullptr)));
    setText(field("Login_Tips"),
            services().Language().text("tips" + std::to_string(HCRandom::between(1, kTipCount))));
    setText(field("Login_Ver"), services().version);
    services().HCUtilsSound().playBackGroundMusic(kBackgroundMusic, true);
}

void HCLoginView::onClose() {
    ViewBase::onClose();
    services().HCUtilsSound().stopSound(kBackgroundMusic);
}

void HCLoginView::showLoginPanel() {
    setShown(field(kPanelLogin), true);
    setShown(field(kPanelLoad), false);
}

void HCLoginView::loadProcess(double percent) {
    // 100 still counts as progress: it fills the bar and shows "100%", but the panel changes only
    // on a higher value such as 101.
    if (percent <= 100) {
        if (!session().HCFirstInGame) return;
        setText(field("Login_Text"), percentText(percent) + "%");
        if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(field("Login_LoadingBar")))
            bar->setPercent(static_cast<float>(percent));
        return;
    }
    // Stands before the first-visit test because later visits need it too: onShow put the spinner
    // up there, and the end of the load takes it down.
    services().HCUtilsEffect().waitClose();
    if (!session().HCFirstInGame) return;
    showLoginPanel();
    // Cleared before the automatic login, so another value above 100 closes the spinner and goes
    // no further.
    session().HCFirstInGame = false;
    aoutLogin();
}

// A stored account comes before the guest login and needs both its number and its password; with
// one missing, the guest entry is tried. With neither, the panel simply waits for a touch.
void HCLoginView::aoutLogin() {
    const std::string account = services().settings().getString("Account");
    const std::string password = services().protectedSettings().getString("AccountPwd");
    if (!account.empty() && !password.empty()) {
        HC_LOG(Info) << "HCLoginView: automatic login with the stored account";
        startLogin(HCLoginModel::LoginByAccount, account, password);
    } else if (!services().settings().getString("YouKeLogin").empty()) {
        HC_LOG(Info) << "HCLoginView: automatic guest login";
        // The stored guest id is only tested for being there. The request takes its identity from
        // the device values in requestBody, so nothing is passed on.
        startLogin(HCLoginModel::FastRegister, "", "");
    }
}

void HCLoginView::startLogin(int sendType, const std::string& phoneNumber, const std::string& password) {
    waitLoad();
    // Set before login, because the host's ready message makes the model read it to choose the
    // request. The spinner raised above is closed by loginSuccess.
    session().HCLoginSendMsgType = sendType;
    if (auto m = model()) m->login(ipText(), phoneNumber, password, "");
}

void HCLoginView::touchUp(const engine::NodePtr& node) {
    if (!node) return;
    const std::string& name = node->name();
    if (name == "Login_BtnFastLogin") {
        startLogin(HCLoginModel::FastRegister, "", "");
        // Saved on a touch of fast login, not on an automatic one; onCreate puts it back into the
        // field at the next visit.
        services().settings().setString(kIpKey, ipText());
    } else if (name == "Login_BtnAccountLogin") {
        engine::NodePtr popup = showWithNode("login.HCAccountLoginView");
        // Held weakly, so the popup's life stays with the scene tree.
        AccountLogonView = std::dynamic_pointer_cast<ViewBase>(popup);
    }
}

void HCLoginView::gotoNotice() {
    showWithNode(Notice::viewClass().viewName());
}

void HCLoginView::initBackEvent() {
    auto listener = engine::KeyListener::create();
    listener->onPressed = [](engine::KeyCode) {
        services().HCHostBridge().callStaticMethod("AppActivity", "exitGame", {});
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
    // Both coordinates must reach 1: {1, 1} counts, {0, 300} and {-500, 20} do not. login then
    // passes an empty address to the host in place of the text.
    return position.x >= 1 && position.y >= 1;
}
