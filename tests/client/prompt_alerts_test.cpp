// The masked prompts: what the tip, confirm and charity alerts show from their defaults and the caller's
// record, the order of close and callback on each button, the popup stack they share with other popups,
// and the ways they close without a callback (the back key) or do not close at all (a tap on the mask).
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "engine/base/Log.h"
#include "prompt_fixture.h"
#include "support/CaseNames.h"

namespace {

using prompttest::PromptTest;

// Compares by identity with the entries of the current scene's stack, which hold weak references.
// Pass a live popup: an expired entry locks to null and would equal a null argument. A scene must
// be current, since its stack is read without a check.
bool isOpen(const engine::NodePtr& popup) {
    const auto& stack = services().HCUIManager().HCCurrentScene()->nodeArray;
    return std::any_of(stack.begin(), stack.end(),
                       [&](const auto& entry) { return entry.popup.lock() == popup; });
}

// ---------------------------------------------------------------- what the tip alert shows

struct TipCase {
    // One way of calling showTipAlert() and what must then be on screen. The call is stored as a
    // function because the cases differ in overload and arguments, not just in values.
    const char* name;
    std::function<void(HCPromptCtrl&)> show;
    const char* title;
    const char* content;
    const char* done;
    bool closeIcon;
    engine::TextHAlign align;
};

void PrintTo(const TipCase& c, std::ostream* os) {
    *os << c.name;
}

class TipAlertShows : public PromptTest, public ::testing::WithParamInterface<TipCase> {};

// The expected texts are those of the caller where given and the defaults elsewhere. The alert is
// read straight after the call, without settling, so its texts must be in place as soon as it is
// shown.
TEST_P(TipAlertShows, TheCallersFieldsOverTheDefaultsNeverTheLayoutsTexts) {
    GetParam().show(prompts());
    auto alert = top<HCPromptTipAlert>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->textTitle->string(), GetParam().title);
    EXPECT_EQ(alert->textContent->string(), GetParam().content);
    EXPECT_EQ(title(alert->buttonDone), GetParam().done);
    EXPECT_EQ(alert->buttonBack->isVisible(), GetParam().closeIcon);
    EXPECT_EQ(alert->textContent->textHorizontalAlignment(), GetParam().align);
    // A masked popup of the scene: first on the stack, over the mask.
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), alert);
    // The popup sits one step above the mask, 102 over 101, so the mask covers the scene but not
    // the alert.
    EXPECT_EQ(alert->localZOrder(), 102);
    EXPECT_EQ(scene->mask->localZOrder(), 101);
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().shown()[0].kind, "TipAlert");
}

// Lets a table row build a PromptInfo inside an expression and change single fields, leaving the
// others at their defaults.
PromptInfo record(std::function<void(PromptInfo&)> fill) {
    PromptInfo info;
    fill(info);
    return info;
}

// Each row departs from the defaults in one respect, except bindingOffer, which sets the texts and
// the alignment together. Its content keeps the line break, and noCancel hides the close icon
// without touching the texts.
INSTANTIATE_TEST_SUITE_P(
    Records, TipAlertShows,
    ::testing::Values(TipCase{"noRecord", [](HCPromptCtrl& p) { p.showTipAlert(); }, "提示",
                              "是否确认本操作？", "确认", true, engine::TextHAlign::Center},
                      TipCase{"textOnly", [](HCPromptCtrl& p) { p.showTipAlertWithInfo("余额不足"); }, "提示",
                              "余额不足", "确认", true, engine::TextHAlign::Center},
                      TipCase{"noCancel",
                              [](HCPromptCtrl& p) {
                                  p.showTipAlert(record([](PromptInfo& i) { i.enableCancel = false; }));
                              },
                              "提示", "是否确认本操作？", "确认", false, engine::TextHAlign::Center},
                      TipCase{"bindingOffer",
                              [](HCPromptCtrl& p) {
                                  p.showTipAlert(record([](PromptInfo& i) {
                                                     i.title = "提示";
                                                     i.confirmValue = "绑定账号";
                                                     i.content = "绑定手机\n可找回密码";
                                                     i.backValue = "不读";
                                                 }),
                                                 PromptAlignment::Left);
                              },
                              "提示", "绑定手机\n可找回密码", "绑定账号", true, engine::TextHAlign::Left},
                      TipCase{"right", [](HCPromptCtrl& p) { p.showTipAlert({}, PromptAlignment::Right); },
                              "提示", "是否确认本操作？", "确认", true, engine::TextHAlign::Right}),
    [](const auto& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------- the other alerts' texts

TEST_F(PromptTest, TheConfirmAlertShowsBothButtonsAndTakesItsStackPlaceOverItsOwnZOrder) {
    PromptInfo info;
    info.content = "确定要退出游戏吗？";
    info.confirmValue = "继续游戏";
    info.backValue = "退出";
    info.enableCancel = false;  // not read
    prompts().showConfirmAlert(info);
    auto alert = top<HCPromptConfirmAlert>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->textTitle->string(), "提示");
    EXPECT_EQ(alert->textContent->string(), "确定要退出游戏吗？");
    EXPECT_EQ(title(alert->buttonDone), "继续游戏");
    EXPECT_EQ(title(alert->buttonBack), "退出");
    EXPECT_TRUE(alert->buttonDone->isVisible() && alert->buttonBack->isVisible());
    settle();
    // Positions are compared after settling, when the opening has finished. The confirming button
    // must stand to the left of the other.
    EXPECT_LT(centreOf(alert->buttonDone).x, centreOf(alert->buttonBack).x);
    // The same place above the mask as a tip alert gets: the stack decides the order, whatever the
    // alert sets for itself.
    EXPECT_EQ(alert->localZOrder(), 102);
}

TEST_F(PromptTest, TheCharityAlertKeepsItsFixedTextsWhateverTheCallerPasses) {
    // Three texts that must all be ignored, together with enableCancel, the one field here that
    // the charity alert does obey.
    PromptInfo info;
    info.title = "别的标题";
    info.content = "别的内容";
    info.confirmValue = "别的按钮";
    info.enableCancel = false;
    prompts().showCharityAlert(info);
    auto alert = top<HCPromptCharityAlert>();
    ASSERT_TRUE(alert);
    settle();
    EXPECT_EQ(alert->textTitle->string(), "救济金");
    EXPECT_EQ(alert->textContent->string(), "");
    EXPECT_EQ(title(alert->buttonDone), "领取");
    // The amount is found by its name in the layout, and the cast gives null if that node is
    // missing or is not a text.
    auto amount =
        std::dynamic_pointer_cast<engine::ui::Text>(alert->getResourceNode()->getChildByName("Text_3"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->string(), "游戏币 x1000");
    EXPECT_FALSE(alert->buttonBack->isVisible());

    // Opens a second alert over the first. top() now finds the new one, whose default record
    // leaves the close button visible.
    prompts().showCharityAlert();
    EXPECT_TRUE(top<HCPromptCharityAlert>()->buttonBack->isVisible());
}

// ---------------------------------------------------------------- buttons: close and callback order

enum class Alert { Tip, Confirm, Charity };
enum class Press { Done, Back };

// callbackBeforeClose is the expected order for the pressed button, from which the test works out
// whether a popup pushed by the callback survives.
struct OrderCase {
    const char* name;
    Alert alert;
    Press press;
    bool callbackBeforeClose;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

// Tells the order of close and callback from its effect on the stack instead of by timing. The
// callback pushes a popup, and whether that popup is still there at the end shows which step came
// first.
class ButtonOrder : public PromptTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    // Opens the alert; its callback for the pressed button records its parameter and pushes another
    // popup on the same scene (a tip alert for the confirm alert, a confirm alert for the others).
    std::shared_ptr<HCPromptMaskedView> open() {
        PromptInfo info;
        auto callback = [this](const std::any& param) {
            // The cast throws if the parameter is not exactly an int, so the 7 set below has to
            // reach the callback with its type unchanged.
            params.push_back(std::any_cast<int>(param));
            if (GetParam().alert == Alert::Confirm) {
                prompts().showTipAlert();
            } else {
                prompts().showConfirmAlert();
            }
        };
        (GetParam().press == Press::Done ? info.doneFun : info.backFun) = callback;
        (GetParam().press == Press::Done ? info.doneFunParam : info.backFunParam) = 7;
        switch (GetParam().alert) {
            case Alert::Tip:
                prompts().showTipAlert(info);
                return top<HCPromptTipAlert>();
            case Alert::Confirm:
                prompts().showConfirmAlert(info);
                return top<HCPromptConfirmAlert>();
            case Alert::Charity:
                prompts().showCharityAlert(info);
                return top<HCPromptCharityAlert>();
        }
        return nullptr;
    }
    static engine::ui::ButtonPtr button(const std::shared_ptr<HCPromptMaskedView>& view, Press press) {
        const std::string suffix = press == Press::Done ? "Button_Done" : "Button_Back";
        // The charity alert uses the tip alert's node names, so the confirm alert alone needs its
        // own prefix. Confirm with Back gives Prompt_ConfirmAlert_Button_Back.
        const std::string prefix =
            dynamic_cast<HCPromptConfirmAlert*>(view.get()) ? "Prompt_ConfirmAlert_" : "Prompt_TipAlert_";
        return std::dynamic_pointer_cast<engine::ui::Button>(view->getNodeByName(prefix + suffix));
    }
    std::vector<int> params;
};

TEST_P(ButtonOrder, APopupTheCallbackPushesSurvivesOnlyWhenTheAlertClosedFirst) {
    auto alert = open();
    ASSERT_TRUE(alert);
    settle();
    tap(button(alert, GetParam().press));
    settle();
    // A single 7 proves that the callback ran once and received its own parameter.
    EXPECT_EQ(params, (std::vector<int>{7}));
    EXPECT_FALSE(alert->parent());
    // Closing a popup also closes every popup stacked above it.
    const bool pushedStays = !GetParam().callbackBeforeClose;
    EXPECT_EQ(services().HCUIManager().HCCurrentScene()->nodeArray.size(), pushedStays ? 1u : 0u);
    // The host scene counts presses of its own button, so zero means that no tap went through to
    // it.
    EXPECT_EQ(scene->taps, 0);
}

// Back on the tip and charity alerts runs its callback first. The confirm alert closes first on
// both buttons, so a popup opened from either one stays.
INSTANTIATE_TEST_SUITE_P(Buttons, ButtonOrder,
                         ::testing::Values(OrderCase{"tipDone", Alert::Tip, Press::Done, false},
                                           OrderCase{"tipBack", Alert::Tip, Press::Back, true},
                                           OrderCase{"charityDone", Alert::Charity, Press::Done, false},
                                           OrderCase{"charityBack", Alert::Charity, Press::Back, true},
                                           OrderCase{"confirmDone", Alert::Confirm, Press::Done, false},
                                           OrderCase{"confirmBack", Alert::Confirm, Press::Back, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PromptTest, ButtonsWithoutCallbacksOnlyClose) {
    prompts().showTipAlert();
    prompts().showTipAlert();
    // The list runs from the lower alert to the upper, so index 1 is the one on top and has to be
    // closed first: closing index 0 would take both.
    auto alerts = showing<HCPromptTipAlert>();
    ASSERT_EQ(alerts.size(), 2u);
    settle();
    tap(alerts[1]->buttonBack);
    settle();
    EXPECT_FALSE(alerts[1]->parent());
    tap(alerts[0]->buttonDone);
    settle();
    EXPECT_FALSE(alerts[0]->parent());
    EXPECT_FALSE(services().HCUIManager().HCCurrentNode());
    // With the stack empty the mask is scaled to nothing, so it no longer covers the scene.
    EXPECT_EQ(scene->mask->scale(), 0);
}

TEST_F(PromptTest, OfTwoTipAlertsDoneClosesOnlyTheUpperOne) {
    int lowerDone = 0;
    PromptInfo lowerInfo;
    lowerInfo.doneFun = [&](const std::any&) { ++lowerDone; };
    prompts().showTipAlert(lowerInfo);
    prompts().showTipAlert();
    auto alerts = showing<HCPromptTipAlert>();
    ASSERT_EQ(alerts.size(), 2u);
    settle();

    tap(alerts[1]->buttonDone);
    settle();
    EXPECT_FALSE(alerts[1]->parent());
    // The lower alert must remain on the stack, become the current node again and keep the mask
    // beneath it, with its own callback not run.
    EXPECT_TRUE(isOpen(alerts[0]));
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), alerts[0]);
    EXPECT_EQ(lowerDone, 0);
    EXPECT_EQ(scene->mask->localZOrder(), 101);
}

// Follows from the order on each button: Back calls first, so an exception skips the close, while
// Done has already closed the alert when its callback throws. Both errors end up in the log
// instead of reaching the test.
TEST_F(PromptTest, AFailingBackFunLeavesTheAlertOpenAndAFailingDoneFunDoesNot) {
    PromptInfo info;
    info.backFun = [](const std::any&) { throw std::runtime_error("back failed"); };
    info.doneFun = [](const std::any&) { throw std::runtime_error("done failed"); };
    prompts().showTipAlert(info);
    auto alert = top<HCPromptTipAlert>();
    settle();
    engine::LogCapture log;

    // Back has to be tried first, because the alert survives it and can then be used for Done.
    tap(alert->buttonBack);
    settle();
    EXPECT_TRUE(log.contains("back failed"));
    EXPECT_TRUE(isOpen(alert));

    tap(alert->buttonDone);
    settle();
    EXPECT_TRUE(log.contains("done failed"));
    EXPECT_FALSE(alert->parent());
}

// ---------------------------------------------------------------- closing without a button

struct MaskedCase {
    const char* name;
    std::function<void(HCPromptCtrl&, PromptInfo)> show;
};

void PrintTo(const MaskedCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the same checks on prompts of different types. open() therefore returns the current node
// rather than a typed alert, and both callbacks raise one counter, so a call from either button
// shows up.
class EveryMaskedPrompt : public PromptTest, public ::testing::WithParamInterface<MaskedCase> {
protected:
    engine::NodePtr open(int& callbacks) {
        PromptInfo info;
        // Cancelling is switched off on purpose: the back key must close the prompt even so.
        info.enableCancel = false;
        // Captured by reference, so the caller's counter must live as long as a button can still
        // be pressed.
        info.doneFun = [&callbacks](const std::any&) { ++callbacks; };
        info.backFun = [&callbacks](const std::any&) { ++callbacks; };
        GetParam().show(prompts(), info);
        settle();
        return services().HCUIManager().HCCurrentNode();
    }
};

TEST_P(EveryMaskedPrompt, ATapOnTheMaskBesideItChangesNothing) {
    int callbacks = 0;
    engine::NodePtr prompt = open(callbacks);
    ASSERT_TRUE(prompt);
    // Two opposite corners of the screen and one point over the host's button. Each tap is settled
    // before the next, so a close it started would have finished by the check.
    for (engine::Vec2 point : {engine::Vec2{20, 20}, engine::Vec2{1120, 620}, engine::Vec2{568, 150}}) {
        tapAt(point);
        settle();
    }
    EXPECT_TRUE(isOpen(prompt));
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(scene->taps, 0);  // the host's button lies under the mask at (568, 150)
}

TEST_P(EveryMaskedPrompt, TheBackKeyClosesItWithoutAnyCallback) {
    int callbacks = 0;
    engine::NodePtr prompt = open(callbacks);
    backKey();
    settle();
    EXPECT_FALSE(prompt->parent());
    // The back key counts as neither button, so code that must run on every kind of closing cannot
    // rely on backFun.
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(services().HCUIManager().HCCurrentNode());
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, EveryMaskedPrompt,
    ::testing::Values(MaskedCase{"tip", [](HCPromptCtrl& p, PromptInfo i) { p.showTipAlert(i); }},
                      MaskedCase{"confirm", [](HCPromptCtrl& p, PromptInfo i) { p.showConfirmAlert(i); }},
                      MaskedCase{"charity", [](HCPromptCtrl& p, PromptInfo i) { p.showCharityAlert(i); }},
                      MaskedCase{"load", [](HCPromptCtrl& p, PromptInfo i) { p.showLoadAlert(i); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PromptTest, ABackFunThatReplacesTheSceneLeavesNothingToClose) {
    PromptInfo info;
    // Back runs this before closing, so when the close comes, the alert's scene is no longer
    // current. The close must then leave the new scene's empty stack alone.
    info.backFun = [](const std::any&) { services().HCUIManager().showScene("prompttest.OtherScene"); };
    prompts().showTipAlert(info);
    auto alert = top<HCPromptTipAlert>();
    settle();
    tap(alert->buttonBack);
    settle();
    EXPECT_EQ(services().HCUIManager().HCCurrentScene()->getName(), "prompttest.OtherScene");
    EXPECT_TRUE(services().HCUIManager().HCCurrentScene()->nodeArray.empty());
    EXPECT_FALSE(alert->parent());
}

TEST_F(PromptTest, WithoutASceneAPromptIsOnlyRecorded) {
    // With no scene there is nowhere to put a popup. Both calls must return normally and still add
    // their entry to shown(), which makes two.
    services().HCUIManager().setCurrentScene(nullptr);
    EXPECT_NO_THROW(prompts().showTipAlert());
    EXPECT_NO_THROW(prompts().showTipToast());
    EXPECT_EQ(prompts().shown().size(), 2u);
}

}  // namespace

// Registers the fixture's host scene class under a second name, so showScene() can create it and
// the test can tell it from the first scene. The registered name carries the app.modules. prefix,
// which callers of showScene() leave out.
HC_REGISTER_VIEW("app.modules.prompttest.OtherScene", prompttest::HostScene);
