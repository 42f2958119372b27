/*
 * Starts the client against a test host, opens one of two account popups and gives the tests short
 * helpers to drive it and read it back. The common base prepares file paths, the recording prompts
 * and the answering host; the two derived fixtures then enter a scene, open their popup and clear
 * the host's records, so that a test counts only its own traffic. A test types into the form, taps
 * a node, advances the shared clock and compares texts, connects and sent messages. Set-up and
 * tear-down mirror each other: popups and scenes are released before the client stops, and the
 * file paths are restored last.
 */
#pragma once
// The account popups on a started client with the real layouts of res/: the login scene with the
// password recovery popup open over it, or the hall with the phone binding popup; a test host that
// answers every logon connect with its ready message; helpers to type, tap and read what the player sees.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/modules/login/HCBindingPhoneView.h"
#include "app/modules/login/HCFindPassWordView.h"
#include "app/modules/login/HCLoginView.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app_fixture.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"

namespace smstest {

// Keeps what the hall showed at the moment each alert opened.
class RecordingPrompts : public HCPromptCtrl {
public:
    // One snapshot per alert. The defaults stand when there is no scene, or when it lacks the
    // score text or the bind button.
    struct AlertMoment {
        std::string content;
        std::string hallScore;
        bool bindButtonVisible = true;
        std::size_t promptsBefore = 0;
    };
    // The snapshot is taken before the base class is called, so it holds the hall as it was when
    // the alert was asked for, and promptsBefore does not count the alert itself.
    void showTipAlert(const PromptInfo& info, Alignment alignment) override {
        AlertMoment moment;
        moment.content = info.content.value_or("");
        moment.promptsBefore = shown().size();
        // With no current scene the alert is still recorded, only without the hall's values.
        if (auto hall = services().HCUIManager().HCCurrentScene()) {
            if (auto score = std::dynamic_pointer_cast<engine::ui::Text>(hall->field("Hall_Score_Text")))
                moment.hallScore = score->string();
            if (auto bind = hall->field("Hall_BandingPhone_Btn"))
                moment.bindButtonVisible = bind->isVisible();
        }
        alerts.push_back(moment);
        HCPromptCtrl::showTipAlert(info, alignment);
    }
    std::vector<AlertMoment> alerts;
};

class SmsPopupTest : public apptest::AppTest {
protected:
    // These values pass the popup's own checks, so a test that needs a refusal passes its own
    // wrong value.
    static constexpr const char* kPhone = "13800138000";
    static constexpr const char* kCode = "135790";
    static constexpr const char* kNewPass = "abc12345";

    void SetUp() override {
        // The file utilities are one shared instance, so the earlier search paths are kept here
        // and put back in TearDown for the tests that follow.
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({std::string(HC_SOURCE_DIR) + "/res"});
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        // Layouts cached under other search paths would otherwise be used in place of those in
        // res.
        layout::Loader::instance().clearCache();
        host.setPackageRoots({std::filesystem::path(HC_BINARY_DIR) / "package"});
        // The paths and package roots above come before this call, so the client starts with them
        // in place. The prompt replacement below follows it.
        AppTest::SetUp();
        prompts = std::make_shared<RecordingPrompts>();
        services().installed.HCPromptCtrl = prompts;
        // From here a connect is answered by the host, so a request that waits for the connection
        // goes out without help from the test.
        host.setAnswerConnects(true);
    }
    void TearDown() override {
        // The client is taken down first, while its search paths and mirror still hold.
        AppTest::TearDown();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        engine::FileUtils::instance().setMirror("", "");
        layout::Loader::instance().clearCache();
    }

    // Frames and the host tick together; the pop-in and shrink last 0.3 s and 0.2 s.
    void advance(std::int64_t ms) { host.advance(ms); }
    // 400 ms outlasts both the 300 ms pop-in and the 200 ms shrink, so a popup is fully open or
    // fully gone afterwards.
    void settle() { advance(400); }
    static void tap(const engine::NodePtr& node) {
        // A failure here returns from tap only. The calling test is marked as failed but runs on.
        ASSERT_TRUE(node);
        tapAt(centreOf(node));
    }

    // A missing node, or one that is no text, gives a marker with its name. The comparison then
    // fails readably instead of following a null pointer.
    static std::string textOf(const ViewBase& view, const char* name) {
        auto text = std::dynamic_pointer_cast<engine::ui::Text>(view.field(name));
        return text ? text->string() : "<no text " + std::string(name) + ">";
    }
    // Null when the view has no such field or the field is no button, so callers that dereference
    // the result rely on a complete layout.
    static std::shared_ptr<engine::ui::Button> codeButton(const ViewBase& view) {
        return std::dynamic_pointer_cast<engine::ui::Button>(view.field("Login_getcaptcha"));
    }
    static std::string codeLabel(const ViewBase& view) {
        auto button = codeButton(view);
        // The label is a child node of the button, so the button must be found before the label
        // can be looked up.
        auto label =
            button ? std::dynamic_pointer_cast<engine::ui::Text>(button->getChildByName("Text_8")) : nullptr;
        return label ? label->string() : "<no label>";
    }
    static void fill(HCFindPassWordForm& form, const std::string& phone, const std::string& code,
                     const std::string& password) {
        form.EditBoxPhone->setText(phone);
        form.EditBoxCaptcha->setText(code);
        form.EditBoxPwd->setText(password);
    }
    // Whether the popup is still on the scene's stack (not closed, not shrinking away).
    static bool onStack(const engine::NodePtr& popup) {
        // Entries hold weak pointers, and an expired one locks to null. The popup passed in must
        // therefore not be null, or it would match such an entry.
        auto scene = services().HCUIManager().HCCurrentScene();
        if (!scene) return false;
        for (const PopupStackEntry& entry : scene->nodeArray) {
            if (entry.popup.lock() == popup) return true;
        }
        return false;
    }
    // Counts since the last clearCalls(), which open() and the binding set-up both run as they
    // finish.
    std::size_t connects() const { return host.calls().count("HCHostBridge", "connectProxyServer"); }
    std::size_t disconnects() const { return host.calls().count("HCHostBridge", "disconnectProxyServer"); }
    nlohmann::ordered_json lastSent(int mainCmd, int subCmd, const std::string& type) {
        auto sent = host.sentTo(mainCmd, subCmd);
        // With nothing sent the result is a JSON null. Reading a field from it with value()
        // throws, which fails the test.
        return sent.empty() ? nlohmann::ordered_json() : host.decodeSent(sent.back(), type);
    }
    std::vector<std::string> promptKinds() const {
        std::vector<std::string> kinds;
        for (const auto& shown : prompts->shown())
            kinds.push_back(shown.kind);
        return kinds;
    }

    std::shared_ptr<RecordingPrompts> prompts;

private:
    std::vector<std::string> savedPaths_;
};

// The login scene with the recovery popup opened as the account popup's link opens it.
class RecoveryTest : public SmsPopupTest {
protected:
    // A failed assertion in SetUp skips the test body while TearDown still runs. Resetting a null
    // pointer there does no harm.
    void SetUp() override {
        SmsPopupTest::SetUp();
        login = std::dynamic_pointer_cast<HCLoginView>(enter("login.HCLoginView"));
        ASSERT_TRUE(login);
        popup = open();
        ASSERT_TRUE(popup);
    }
    void TearDown() override {
        // The test's pointers go first, so that they do not keep the views alive while the client
        // is taken down.
        popup.reset();
        login.reset();
        SmsPopupTest::TearDown();
    }

    std::shared_ptr<HCFindPassWord> open() {
        auto view = std::dynamic_pointer_cast<HCFindPassWord>(
            login->showWithNode(HCFindPassWord::viewClass().viewName()));
        login->FindPwdView = view;
        // The popup finishes its pop-in before the records are cleared, so whatever opening it
        // caused is not counted by the test.
        settle();
        host.clearCalls();
        host.clearSent();
        return view;
    }
    void requestCode(const std::string& phone = kPhone) {
        popup->form().EditBoxPhone->setText(phone);
        tap(codeButton(*popup));
        // 50 ms lets the connect, its answer and the request pass while staying well short of the
        // first one-second tick. Tests that compare countdown labels must count it in.
        advance(50);
    }
    void confirm(const std::string& phone = kPhone, const std::string& code = kCode,
                 const std::string& password = kNewPass) {
        // All three boxes are overwritten, including a phone number typed by an earlier
        // requestCode.
        fill(popup->form(), phone, code, password);
        tap(popup->field("Login_queding"));
        advance(50);
    }
    void answerRecovery(int errorCode) {
        // Injected as the server's answer whether or not a confirm was sent, so the test keeps the
        // order of the two.
        host.inject(0, 5, "logon.message.ReplyFindPass", {{"ErrorCode", errorCode}});
    }

    std::shared_ptr<HCLoginView> login;
    std::shared_ptr<HCFindPassWord> popup;
};

// A guest in the hall with the binding popup opened from the hall's bind button.
class BindingTest : public SmsPopupTest {
protected:
    static constexpr std::int64_t kGuestScore = 100000;

    void SetUp() override {
        SmsPopupTest::SetUp();
        // The account is set before the hall is entered. The empty MobilePhone makes the player a
        // guest without a bound number.
        session().HCUserInfo = {{"ErrorCode", 0}, {"UserID", 1001},       {"NickName", "游客1001"},
                                {"FaceID", 1},    {"Score", kGuestScore}, {"MobilePhone", ""}};
        hall = enter("hall.HCHallView");
        ASSERT_TRUE(hall);
        settle();
        // The popup is reached through the hall's own button, so this set-up also depends on that
        // button being visible and working.
        tap(hall->field("Hall_BandingPhone_Btn"));
        settle();
        // If the tap opened nothing, or another popup, the cast gives null and the next line stops
        // the test.
        popup = std::dynamic_pointer_cast<HCBindingPhone>(services().HCUIManager().HCCurrentNode());
        ASSERT_TRUE(popup);
        host.clearCalls();
        host.clearSent();
    }
    void TearDown() override {
        popup.reset();
        hall.reset();
        SmsPopupTest::TearDown();
    }
    void answerBinding(int errorCode, std::int64_t bindScore) {
        host.inject(1, 5, "logon.message.ReplyBindMobile",
                    {{"ErrorCode", errorCode}, {"BindScore", bindScore}});
    }

    std::shared_ptr<ViewBase> hall;
    std::shared_ptr<HCBindingPhone> popup;
};

}  // namespace smstest
