// Click binding: the release guard on widgets and plain nodes, the press position, the claim of a plain
// node's press, a widget's own touch function and the protective call around handlers.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCStateMachine.h"
#include "app/utils/HCUtilsMouse.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "services_fixture.h"
#include "support/CaseNames.h"

namespace {

// Binds nodes through HCUtilsMouse, sends touches through the director and reads back which
// handlers ran and which press position was stored. The recorder stands in for the scene's context
// and keeps one line for each callback, so both order and absence can be checked. Time comes only
// from the state machine, which the tests move by hand, and this makes the delay between two
// releases exact. The guard on releases depends on that clock, on the kind of node and on the
// session's HCSMWork flag.
struct Recorder : HCClickContext {
    std::vector<std::string> calls;
    void touchUp(const engine::NodePtr& sender) override { calls.push_back("up " + sender->name()); }
    void touchDown(const engine::NodePtr& sender) override { calls.push_back("down " + sender->name()); }
    void touchMove(const engine::NodePtr& sender) override { calls.push_back("move " + sender->name()); }
};

// A button that also has a touch function of its own.
class OwnListenerButton : public engine::ui::Button, public HCOwnTouchListener {
public:
    void touchListener(const engine::ui::WidgetPtr&, engine::ui::TouchEventType type) override {
        // Kept as plain integers, so that GoogleTest can print the whole sequence when a
        // comparison fails.
        seen.push_back(static_cast<int>(type));
    }
    std::vector<int> seen;
};

class MouseBinding : public ::testing::Test {
protected:
    // Both services are created afresh for each test, so no binding or release time carries over.
    // The scene has to be running before any touch is dispatched, because the director delivers
    // touches to it.
    void SetUp() override {
        clienttest::resetEngineAndServices();
        services().installed.HCStateMachine = std::make_shared<HCStateMachine>();
        services().installed.HCUtilsMouse = std::make_shared<HCUtilsMouse>();
        scene = engine::Scene::create();
        engine::Director::get().runWithScene(scene);
    }
    void TearDown() override {
        clienttest::resetEngineAndServices();
    }

    // With the anchor at zero the position is the lower left corner, so the node covers 200 to 300
    // on both axes and the default tap at (250, 250) hits its middle.
    template <class T>
    std::shared_ptr<T> place(std::shared_ptr<T> node, const std::string& name) {
        node->setName(name);
        node->setAnchorPoint({0, 0});
        node->setContentSize({100, 100});
        node->setPosition({200, 200});
        scene->addChild(node);
        return node;
    }
    engine::NodePtr widget() { return place(engine::ui::Button::create(), "widget"); }
    engine::NodePtr plainNode() { return place(engine::Node::create(), "node"); }

    // Sets the time, in milliseconds, that the release guard compares. It stands still between
    // calls, so two taps without a new value are zero apart.
    static void at(std::int64_t runtime) { services().HCStateMachine().run(runtime); }
    static void touch(engine::TouchPhase phase, engine::Vec2 point) {
        engine::Director::get().dispatchTouch(phase, point);
    }
    static void tap(engine::Vec2 point = {250, 250}) {
        touch(engine::TouchPhase::Began, point);
        touch(engine::TouchPhase::Ended, point);
    }

    engine::ScenePtr scene;
    std::shared_ptr<Recorder> context = std::make_shared<Recorder>();
};

struct GuardCase {
    bool widget;
    bool reachedHall;    // HCSMWork
    std::int64_t apart;  // ms between the two releases
    bool secondLetThrough;
};

void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << (c.widget ? "widget" : "node") << (c.reachedHall ? " in the hall" : " before the hall")
        << ", releases " << c.apart << " ms apart";
}

class ReleaseGuard : public MouseBinding, public ::testing::WithParamInterface<GuardCase> {};

// The first release comes at 1000. One at 1500 is exactly the delay later and is dropped, while
// one at 1501 is let through.
TEST_P(ReleaseGuard, LetsAReleaseThroughOnlyWhenMoreThanTheClickDelayHasPassed) {
    const GuardCase& c = GetParam();
    session().HCSMWork = c.reachedHall;
    engine::NodePtr node = c.widget ? widget() : plainNode();
    // The handler given here takes the release in place of the context's touchUp. The cast holds
    // because the context passed in is the fixture's Recorder.
    services().HCUtilsMouse().addClick(node, context, [](HCClickContext& ctx, const engine::NodePtr&) {
        static_cast<Recorder&>(ctx).calls.push_back("release");
    });

    at(1000);
    tap();
    at(1000 + c.apart);
    tap();
    // The presses are recorded in the same list, so only the handler's own entries are counted.
    const auto releases = std::count(context->calls.begin(), context->calls.end(), "release");
    EXPECT_EQ(releases, c.secondLetThrough ? 2 : 1);
}

// A plain node is guarded whether or not the hall was reached, but a widget only once it was: at
// 300 ms apart the widget's second release passes before the hall and is dropped in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseGuard,
    ::testing::Values(GuardCase{true, true, 300, false}, GuardCase{true, false, 300, true},
                      GuardCase{true, true, 500, false}, GuardCase{true, true, 501, true},
                      GuardCase{false, false, 300, false}, GuardCase{false, true, 300, false},
                      GuardCase{false, true, 500, false}, GuardCase{false, false, 501, true}),
    casenames::ByPrint());

TEST_F(MouseBinding, AWidgetFallsBackToTheContextAndRecordsItsPositionInTheScene) {
    auto button = widget();
    services().HCUtilsMouse().addClick(button, context);
    touch(engine::TouchPhase::Began, {250, 250});
    // For a widget the stored position is its own place in the scene, 200, and not the touched
    // point, 250.
    EXPECT_FLOAT_EQ(services().HCUtilsMouse().HCMousePos.x, 200);
    EXPECT_FLOAT_EQ(services().HCUtilsMouse().HCMousePos.y, 200);
    touch(engine::TouchPhase::Moved, {255, 255});
    touch(engine::TouchPhase::Ended, {255, 255});
    EXPECT_EQ(context->calls, (std::vector<std::string>{"down widget", "move widget", "up widget"}));
}

TEST_F(MouseBinding, APlainNodeRecordsThePressInItsOwnSpaceAndIgnoresOneOutsideItsRectangle) {
    auto node = plainNode();
    services().HCUtilsMouse().addClick(node, context);

    // Ten units past the right edge at 300. The press is converted and stored, 310 - 200 = 110,
    // before the rectangle rules it out, so the position changes though no handler runs.
    tap({310, 250});
    EXPECT_FLOAT_EQ(services().HCUtilsMouse().HCMousePos.x, 110);
    EXPECT_TRUE(context->calls.empty());

    tap({230, 240});
    // Relative to the node's corner: 230 - 200 = 30 and 240 - 200 = 40.
    EXPECT_FLOAT_EQ(services().HCUtilsMouse().HCMousePos.x, 30);
    EXPECT_FLOAT_EQ(services().HCUtilsMouse().HCMousePos.y, 40);
    // Moves are not reported for plain nodes.
    EXPECT_EQ(context->calls, (std::vector<std::string>{"down node", "up node"}));
}

TEST_F(MouseBinding, AWidgetsOwnTouchFunctionSeesEveryEventEvenADroppedRelease) {
    // A widget's releases are guarded only with this flag set; without it the second tap below
    // would not be dropped.
    session().HCSMWork = true;
    auto button = place(std::make_shared<OwnListenerButton>(), "own");
    services().HCUtilsMouse().addClick(button, context);
    EXPECT_TRUE(button->addEvented);

    at(1000);
    tap();
    tap();  // dropped: no time has passed
    using T = engine::ui::TouchEventType;
    EXPECT_EQ(button->seen, (std::vector<int>{static_cast<int>(T::Began), static_cast<int>(T::Ended),
                                              static_cast<int>(T::Began), static_cast<int>(T::Ended)}));
    // The guard stands between the event and the context, not before the widget's own function,
    // which saw both releases.
    EXPECT_EQ(std::count(context->calls.begin(), context->calls.end(), "up own"), 1);
}

TEST_F(MouseBinding, AFailingHandlerReportsThroughOnScriptErrorAndTheNextTouchIsHandled) {
    auto node = plainNode();
    int calls = 0;
    services().HCUtilsMouse().addClick(node, context, [&calls](HCClickContext&, const engine::NodePtr&) {
        ++calls;
        throw std::runtime_error("handler broke");
    });
    engine::LogCapture log;
    at(1000);
    tap();
    // Moved well past the delay, so the second release reaches the handler and a count of 2 proves
    // the binding survived the first exception.
    at(2000);
    tap();
    EXPECT_EQ(calls, 2);
    const std::string dashes(40, '-');
    const std::string report =
        "error: " + dashes + "\nerror: SCRIPT ERROR: handler broke\n\nerror: stack traceback:";
    const std::string& text = log.text();
    const std::size_t first = text.find(report);
    ASSERT_NE(first, std::string::npos) << text;
    // Searching from one character after the first match finds only a separate second report.
    EXPECT_NE(text.find(report, first + 1), std::string::npos) << "each failure reports";
    EXPECT_NE(text.find("release handler of \"" + node->name() + "\"\nerror: " + dashes), std::string::npos)
        << text;
}

TEST_F(MouseBinding, ALaterBindingOfTheSameNodeReplacesTheEarlierOne) {
    auto node = plainNode();
    int first = 0;
    int second = 0;
    services().HCUtilsMouse().addClick(node, context,
                                       [&first](HCClickContext&, const engine::NodePtr&) { ++first; });
    services().HCUtilsMouse().addClick(node, context,
                                       [&second](HCClickContext&, const engine::NodePtr&) { ++second; });
    // A single tap is enough: if the bindings added up, both counters would rise.
    tap();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
