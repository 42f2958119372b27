// The wait spinner: what it shows on the current scene view, the input it blocks, and how it ends.
#include <memory>

#include "app/HCServices.h"
#include "app/conf/HCConfig.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/core/EventDispatcher.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Widget.h"
#include "host/TestHost.h"
#include "view_utils_fixture.h"

namespace {

class WaitSpinner : public viewtest::ViewUtilsTest {
protected:
    void SetUp() override {
        ViewUtilsTest::SetUp();
        button = engine::ui::Widget::create();
        button->setTouchEnabled(true);
        button->setContentSize({100, 100});
        button->setPosition({100, 100});
        button->addClickEventListener([this](const engine::ui::WidgetPtr&) { ++clicks; });
        view->addChild(button);
        // The listener sits on the same view as the button, so the two counters show separately
        // whether touches and the back key are held back.
        auto keys = engine::KeyListener::create();
        keys->onReleased = [this](engine::KeyCode code) {
            if (code == engine::KeyCode::Back) ++backs;
        };
        view->addKeyListener(keys);
    }

    int spinners() const {
        int count = 0;
        for (const auto& child : view->children())
            count += child->name() == HCUtilsEffect::kWaitSpinnerName;
        return count;
    }
    // Both lookups go by name each time, so after the spinner closes they give null and not a
    // stale node.
    engine::NodePtr bg() const { return view->getChildByName(HCUtilsEffect::kWaitBgName); }
    engine::NodePtr spinner() const { return view->getChildByName(HCUtilsEffect::kWaitSpinnerName); }
    // A tap on the button and a back key; true when both got through.
    bool inputGetsThrough() {
        // Differences are compared, so the helper can be called repeatedly in one test. Each
        // successful call leaves both counters one higher.
        const int clicksBefore = clicks, backsBefore = backs;
        tap({100, 100});
        backKey();
        // False means that at least one of the two was held back; where it matters that both were,
        // a test reads the counters itself.
        return clicks == clicksBefore + 1 && backs == backsBefore + 1;
    }

    engine::ui::WidgetPtr button;
    int clicks = 0;
    int backs = 0;
};

TEST_F(WaitSpinner, BlocksTouchesAndTheBackKeyUntilClosed) {
    ASSERT_TRUE(inputGetsThrough());
    effect().waitLoad();
    ASSERT_TRUE(bg() && spinner());
    EXPECT_EQ(bg()->localZOrder(), 200);
    EXPECT_TRUE(bg()->isVisible());
    EXPECT_EQ(spinner()->localZOrder(), 201);
    EXPECT_EQ(spinner()->position(), engine::Vec2(568, 320));
    tap({100, 100});
    backKey();
    // The 1 comes from the check before the spinner was shown; neither the tap nor the key has
    // added to it.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backs, 1);

    effect().waitClose();
    EXPECT_FALSE(bg());
    EXPECT_FALSE(spinner());
    EXPECT_TRUE(inputGetsThrough());
}

TEST_F(WaitSpinner, WithoutTheDarkLayerTheSpinnerStillTurnsAndBlocks) {
    effect().waitLoad({}, false);
    ASSERT_TRUE(bg());
    EXPECT_FALSE(bg()->isVisible());
    // Half of a 1.1 s turn, hence 180 degrees below.
    advance(0.55);
    EXPECT_NEAR(spinner()->rotation(), 180, 1);
    EXPECT_FALSE(inputGetsThrough());
}

// 30 x 1.1 s is 33 s. The test looks just before, at 32.9 s, and just after, at 33.05 s.
TEST_F(WaitSpinner, ClearsItselfAfterThirtyTurnsOfOnePointOneSeconds) {
    effect().waitLoad();
    advance(32.9);
    EXPECT_TRUE(spinner());
    EXPECT_FALSE(inputGetsThrough());
    advance(0.15);
    EXPECT_FALSE(spinner());
    EXPECT_FALSE(bg());
    EXPECT_TRUE(inputGetsThrough());
}

TEST_F(WaitSpinner, ASecondCallLeavesOneSpinnerWithAFreshTimeOut) {
    effect().waitLoad();
    advance(20);
    effect().waitLoad();
    EXPECT_EQ(spinners(), 1);
    int layers = 0;
    for (const auto& child : view->children())
        layers += child->name() == HCUtilsEffect::kWaitBgName;
    EXPECT_EQ(layers, 1);
    // This is 40 s after the first call, well past its 33 s, but only 20 s into the second. The
    // last step brings the second to 33.2 s.
    advance(20);
    EXPECT_TRUE(spinner()) << "the first call's time-out no longer counts";
    advance(13.2);
    EXPECT_FALSE(spinner());
}

// A callback replaces the automatic close, so the spinner stays up after it has run once.
TEST_F(WaitSpinner, AGivenTimeOutRunsInsteadOfTheClose) {
    int timeouts = 0;
    effect().waitLoad([&timeouts] { ++timeouts; });
    advance(33.1);
    EXPECT_EQ(timeouts, 1);
    EXPECT_TRUE(spinner()) << "closing is then the caller's";
}

TEST_F(WaitSpinner, CloseWithoutASpinnerOnlySwitchesInputOn) {
    // Input is switched off by hand, so the test shows that waitClose switches it on even with
    // nothing to remove.
    engine::Director::get().setInputEnabled(false);
    const std::size_t children = view->childrenCount();
    effect().waitClose();
    EXPECT_EQ(view->childrenCount(), children);
    EXPECT_TRUE(inputGetsThrough());
}

TEST_F(WaitSpinner, ASceneChangeTakesTheSpinnerAndItsTimeOutAlong) {
    int timeouts = 0;
    effect().waitLoad([&timeouts] { ++timeouts; });
    // A weak pointer watches the spinner without keeping it alive; a shared one would make the
    // expiry check fail.
    std::weak_ptr<engine::Node> shown = spinner();
    view->removeFromParent();
    view.reset();
    // The UI manager, the view member and the button member are let go in turn, so that none of
    // them keeps the old scene's nodes alive.
    services().HCUIManager().setCurrentScene(nullptr);
    button.reset();
    advance(34);
    EXPECT_TRUE(shown.expired());
    EXPECT_EQ(timeouts, 0);
}

TEST_F(WaitSpinner, StartUpMakesTheUtilitiesAndLetsTheMessageLayerCloseTheSpinner) {
    host::TestHost host;
    // The settings store is put in place before HCConfig::load, so that start-up finds one kept in
    // memory.
    services().installed.settings = std::make_shared<engine::MemoryStore>();
    HCConfig::load(&host, "windows");
    ASSERT_TRUE(services().installed.HCUtilsView && services().installed.HCUtilsEffect &&
                services().hooks.waitClose);
    // The spinner goes onto the current scene view, so this must be set before waitLoad.
    services().HCUIManager().setCurrentScene(view);
    services().HCUtilsEffect().waitLoad();
    ASSERT_TRUE(spinner());
    // The close goes through the hook and not through the utility itself, which proves that
    // start-up has joined the two.
    services().hooks.waitClose();
    EXPECT_FALSE(spinner());
    EXPECT_TRUE(inputGetsThrough());
}

}  // namespace
