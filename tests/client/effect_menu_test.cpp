// The pop-up menu with its touch catcher, the pop-in, the tweens' endings and the clipping mask.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Easing.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/ui/Widget.h"
#include "support/CaseNames.h"
#include "view_utils_fixture.h"

namespace {

class PopUpMenu : public viewtest::ViewUtilsTest {
protected:
    void SetUp() override {
        ViewUtilsTest::SetUp();
        menu = engine::Node::create();
        menu->setContentSize({200, 100});
        // Scale 0 is the closed state, so the first showMenu call in each test opens the menu.
        menu->setScale(0);
        view->addChild(menu);
    }
    engine::NodePtr menu;
};

struct AnchorCase {
    engine::Vec2 pos;
    engine::Vec2 anchor;
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << "at " << c.pos.x << "," << c.pos.y;
}

class MenuAnchor : public PopUpMenu, public ::testing::WithParamInterface<AnchorCase> {};

// showMenu works as a switch and its result tells which way it went: true when it opened the menu,
// false when it closed it. The anchor is the corner that stays at the given point, so the menu
// spreads away from the nearby edge. At (1000, 600) only 136 is left to the right and 40 above,
// which gives anchor (1, 1).
TEST_P(MenuAnchor, OpensTowardsTheRoomTheScreenLeaves) {
    EXPECT_TRUE(HCUtilsEffect::showMenu(menu, GetParam().pos));
    EXPECT_EQ(menu->anchorPoint(), GetParam().anchor);
    EXPECT_EQ(menu->position(), GetParam().pos);
    advance(0.5);
    EXPECT_FLOAT_EQ(menu->scale(), 1);
    EXPECT_FALSE(HCUtilsEffect::showMenu(menu, GetParam().pos)) << "a second call closes it";
    advance(0.25);
    EXPECT_FLOAT_EQ(menu->scale(), 0);
}

// 200 x 100: room to the right while 1136 - x > 200, room above while 640 - y > 100.
INSTANTIATE_TEST_SUITE_P(Corners, MenuAnchor,
                         ::testing::Values(AnchorCase{{1000, 600}, {1, 1}}, AnchorCase{{100, 100}, {0, 0}},
                                           AnchorCase{{100, 600}, {0, 1}}, AnchorCase{{1000, 100}, {1, 0}}),
                         casenames::ByPrint());

// The last argument keeps the caller's anchor. At this same point the menu would otherwise get
// anchor (1, 1).
TEST_F(PopUpMenu, KeptAnchorOnlyMoves) {
    menu->setAnchorPoint({0.5f, 0.5f});
    HCUtilsEffect::showMenu(menu, engine::Vec2{1000, 600}, true);
    EXPECT_EQ(menu->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(menu->position(), engine::Vec2(1000, 600));
}

TEST_F(PopUpMenu, ATouchOutsideClosesItCallsBackAndStillReachesWhatLiesBelow) {
    int below = 0;
    int callbacks = 0;
    auto underneath = engine::ui::Widget::create();
    underneath->setTouchEnabled(true);
    underneath->setContentSize({100, 100});
    underneath->setPosition({900, 100});
    underneath->addClickEventListener([&below](const engine::ui::WidgetPtr&) { ++below; });
    // The negative order puts the widget beneath the menu, so a tap reaches it only if the menu's
    // catcher lets the touch through.
    view->addChild(underneath, -5);
    menu->userData()[HCUtilsEffect::kMenuCallback] = std::function<void()>([&callbacks] { ++callbacks; });

    HCUtilsEffect::showMenu(menu, engine::Vec2{100, 100});
    advance(0.5);
    auto catcher = menu->getChildByName(HCUtilsEffect::kMenuCatcherName);
    ASSERT_TRUE(catcher);
    // The catcher is a child of the menu, and order -1 keeps it behind the menu's own content,
    // which therefore gets its touches first.
    EXPECT_EQ(catcher->localZOrder(), -1);
    // The menu stands at (100, 100), so the catcher has to be shifted back by that much for its
    // corner to meet the screen's.
    EXPECT_EQ(catcher->convertToWorldSpace({0, 0}), engine::Vec2(0, 0)) << "it covers the screen";

    // With anchor (0, 0) the open menu covers x 100 to 300 and y 100 to 200.
    tap({150, 150});  // inside the menu
    advance(0.25);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FLOAT_EQ(menu->scale(), 1);

    tap({950, 150});
    advance(0.25);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(menu->scale(), 0);
    EXPECT_EQ(below, 1);

    // The catcher outlives the closing, so it must ignore taps while the menu is closed or the
    // callback would run again.
    tap({950, 150});  // closed: nothing to close
    EXPECT_EQ(callbacks, 1);
    // Opening again must reuse the catcher; a second one would mean two callbacks for one tap
    // outside.
    HCUtilsEffect::showMenu(menu, engine::Vec2{100, 100});
    advance(0.5);
    int catchers = 0;
    for (const auto& child : menu->children())
        catchers += child->name() == HCUtilsEffect::kMenuCatcherName;
    EXPECT_EQ(catchers, 1) << "one catcher for the menu's whole life";
}

class Tweens : public viewtest::ViewUtilsTest {
protected:
    engine::NodePtr node() {
        auto n = engine::Node::create();
        view->addChild(n);
        return n;
    }
};

// The callback decides the ending: without one the pop-in stops at 0.95, with one it goes on to 1
// and then reports the node. The second look at the popup shows that 0.95 is where it rests and
// not a value it passes through.
TEST_F(Tweens, PopInRestsAtNinetyFivePercentOrReturnsToOneWithItsStep) {
    auto popup = node();
    popup->setScale(0);
    HCUtilsEffect::effectScale(popup);
    auto finished = node();
    finished->setScale(0);
    engine::NodePtr doneWith;
    HCUtilsEffect::effectScale(finished, [&doneWith](const engine::NodePtr& n) { doneWith = n; });
    advance(0.3);
    EXPECT_FLOAT_EQ(popup->scale(), 0.95f);
    EXPECT_EQ(doneWith, nullptr);
    advance(0.15);
    EXPECT_FLOAT_EQ(popup->scale(), 0.95f);
    EXPECT_FLOAT_EQ(finished->scale(), 1);
    EXPECT_EQ(doneWith, finished);
}

// The fourth argument is the number of rounds, and 0 means without end. At 90 degrees per 100 ms,
// one second makes ten rounds or 900 degrees; the angle isn't wrapped at 360.
TEST_F(Tweens, RotateForEverNeverEndsAndACountedOneHandsOnItsArgument) {
    auto forever = node();
    auto once = node();
    int foreverDone = 0;
    std::vector<std::any> args;
    engine::NodePtr onceDone;
    HCUtilsEffect::tweenRotate(
        forever, 100, 90, 0,
        [&foreverDone](const engine::NodePtr&, const std::vector<std::any>&) { ++foreverDone; });
    HCUtilsEffect::tweenRotate(
        once, 100, 90, 1,
        [&](const engine::NodePtr& n, const std::vector<std::any>& list) {
            onceDone = n;
            args = list;
        },
        std::string("arg"));
    advance(1);
    EXPECT_EQ(foreverDone, 0);
    EXPECT_NEAR(forever->rotation(), 900, 1e-3);
    EXPECT_EQ(onceDone, once);
    // The test stops here if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(args[0]), "arg");
    EXPECT_FLOAT_EQ(once->rotation(), 90);
}

TEST_F(Tweens, MillisecondsBecomeSecondsAndOnlyAnEasedMoveReportsItsEnd) {
    auto eased = node();
    auto plain = node();
    std::vector<engine::NodePtr> done;
    auto record = [&done](const engine::NodePtr& n) { done.push_back(n); };
    HCUtilsEffect::tweenMoveLine(eased, {100, 50}, 500, engine::easing::Kind::CubicInOut, record);
    HCUtilsEffect::tweenMoveLine(plain, {100, 50}, 500, std::nullopt, record);
    advance(0.25);
    EXPECT_NEAR(plain->positionX(), 50, 1e-3);
    advance(0.3);
    EXPECT_EQ(eased->position(), engine::Vec2(100, 50));
    EXPECT_EQ(plain->position(), engine::Vec2(100, 50));
    EXPECT_EQ(done, std::vector<engine::NodePtr>{eased});
}

// The points are offsets from where the node stands: a start at (10, 10) and a last point of (100,
// 0) end at (110, 10). Were they absolute, both curves would end at (100, 0).
TEST_F(Tweens, CurvesRunRelativeToTheStartAndHandOnTheirArgument) {
    struct Case {
        int kind;
        std::vector<engine::Vec2> points;
    };
    for (const Case& c : {Case{1, {{0, 0}, {50, 80}, {100, 0}}}, Case{2, {{20, 60}, {80, 60}, {100, 0}}}}) {
        auto n = node();
        n->setPosition({10, 10});
        // The callback overwrites this 0 with the 7 handed to tweenCurve, so a 7 proves both that
        // the curve ended and that the argument came through.
        int doneArg = 0;
        HCUtilsEffect::tweenCurve(
            n, c.points, 400, c.kind,
            [&doneArg](const engine::NodePtr&, const std::vector<std::any>& list) {
                doneArg = std::any_cast<int>(list.at(0));
            },
            7);
        advance(0.45);
        EXPECT_NEAR(n->positionX(), 110, 1e-3) << "kind " << c.kind;
        EXPECT_NEAR(n->positionY(), 10, 1e-3) << "kind " << c.kind;
        EXPECT_EQ(doneArg, 7) << "kind " << c.kind;
    }
}

TEST_F(Tweens, MaskClipsContentToTheNodeOnceAndOnlyForASizeableNode) {
    auto holder = node();
    holder->setContentSize({200, 120});
    auto content = engine::Node::create();
    // The offset is there to be undone: addMask moves the content to the origin of the clipping
    // node.
    content->setPosition({30, 30});
    HCUtilsEffect::addMask(holder, content);
    auto clip = std::dynamic_pointer_cast<engine::ClippingNode>(holder->getChildByName("mask"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(content->parent(), clip);
    EXPECT_EQ(content->position(), engine::Vec2(0, 0));
    EXPECT_EQ(content->localZOrder(), 1);
    EXPECT_FALSE(clip->isInverted());
    EXPECT_EQ(clip->alphaThreshold(), 0);

    HCUtilsEffect::addMask(holder, engine::Node::create());
    EXPECT_EQ(holder->childrenCount(), 1u) << "a second mask is refused";
    // A width of 10 is enough to refuse the mask, though the height of 300 is ample.
    auto small = node();
    small->setContentSize({10, 300});
    HCUtilsEffect::addMask(small, engine::Node::create());
    EXPECT_EQ(small->childrenCount(), 0u);
}

// Removal names the same object and method as the handler that was added. It also has to come
// before the local target goes out of scope, as the handler refers to it.
TEST_F(Tweens, TimeListenersPassThroughToTheTimerLists) {
    struct Target {
        int calls = 0;
        void onTimer(const std::any&) { ++calls; }
    } target;
    effect().addTimeListener(TimerHandler::of(&target, &Target::onTimer), 500);
    advance(2);
    const int calls = target.calls;
    // Two seconds hold about four ticks of 500 ms; asking for three leaves room for frame timing.
    EXPECT_GE(calls, 3);
    effect().removeTimeListener(&target, &Target::onTimer);
    advance(2);
    EXPECT_EQ(target.calls, calls);
}

}  // namespace
