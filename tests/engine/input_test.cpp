/*
 * Exercises how touches and keys travel from the director through the event dispatcher to
 * listeners attached to nodes. The touch fixture hangs logging listeners on boxes, and most tests
 * compare the log with the exact sequence of calls expected. Began is offered front to back and
 * its return value is the claim; later phases go only to listeners that claimed the touch. The key
 * test works the same way with a local log, and the last test checks only the dispatcher's
 * listener counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/EventDispatcher.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Nodes that log every touch event they get, claiming when the point is inside them.
class TouchTest : public EngineTest {
protected:
    // The callbacks hold the node weakly, so a listener does not keep its node alive, and copy the
    // name, so logging never needs the node.
    TouchListenerPtr listen(const NodePtr& node, bool swallow) {
        auto listener = TouchListener::create();
        listener->swallow = swallow;
        std::weak_ptr<Node> weak = node;
        std::string name = node->name();
        listener->onBegan = [this, weak, name](const Touch& t) {
            // Logged before the hit test, so a listener that declines still leaves an "asked"
            // entry. A node that has gone declines.
            log.push_back(name + ":asked");
            auto n = weak.lock();
            return n && n->containsWorldPoint(t.location);
        };
        listener->onMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        listener->onEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        listener->onCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        node->addTouchListener(listener);
        return listener;
    }
    // Began and Ended at one point, with no Moved between them.
    void tap(Vec2 p) {
        director().dispatchTouch(TouchPhase::Began, p);
        director().dispatchTouch(TouchPhase::Ended, p);
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TouchTest, FrontMostIsAskedFirstAndASwallowingClaimStopsTheAsking) {
    auto back = box("back", {0, 0, 100, 100}, 0, scene);
    auto front = box("front", {50, 50, 100, 100}, 1, scene);
    // Child rectangles are relative to front, so inner and under both cover 50 to 80 on each axis
    // of the scene.
    auto inner = box("inner", {0, 0, 30, 30}, 0, front);
    auto under = box("under", {0, 0, 30, 30}, -1, front);  // drawn before its parent
    listen(back, true);
    listen(front, true);
    listen(inner, false);
    listen(under, true);

    tap({60, 60});  // inside all four
    // inner claims without swallowing, so the asking goes on to front. front swallows, so under
    // and back are never asked. Both claimers then hear the end, in the order they were asked.
    EXPECT_EQ(log, (std::vector<std::string>{"inner:asked", "front:asked", "inner:ended", "front:ended"}));

    log.clear();
    tap({20, 20});  // only back: the others decline
    EXPECT_EQ(log, (std::vector<std::string>{"inner:asked", "front:asked", "under:asked", "back:asked",
                                             "back:ended"}));
}

TEST_F(TouchTest, ListenersOfHiddenPausedOrDetachedNodesAreSkipped) {
    auto parent = box("parent", {0, 0, 100, 100}, 0, scene);
    auto child = box("child", {0, 0, 100, 100}, 0, parent);
    auto paused = box("paused", {0, 0, 100, 100}, 0, scene);
    // Made without a parent, so it never joins the scene.
    auto detached = box("detached", {0, 0, 100, 100});
    listen(child, true);
    listen(paused, true);
    listen(detached, true);
    // Hiding the parent is enough: the child itself stays visible, yet its listener is skipped.
    parent->setVisible(false);
    paused->pause();
    tap({10, 10});
    EXPECT_TRUE(log.empty());

    // Showing the parent brings the child's listener back without registering it again. paused
    // arrived later at the same z, so it would be asked first if it were not still skipped.
    parent->setVisible(true);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"child:asked", "child:ended"}));
}

TEST_F(TouchTest, OnlyClaimersGetTheRestOfTheTouchAndSwitchingInputOffCancelsIt) {
    auto a = box("a", {0, 0, 100, 100}, 0, scene);
    listen(a, false);
    director().dispatchTouch(TouchPhase::Began, {10, 10});
    // Outside the box, but still delivered: the claim made at Began decides, not where the touch
    // is now.
    director().dispatchTouch(TouchPhase::Moved, {200, 200});
    // The claimer hears "cancelled" at once and the touch is over, so neither the Ended below nor
    // the whole tap after it reaches the listener.
    director().setInputEnabled(false);
    director().dispatchTouch(TouchPhase::Ended, {200, 200});
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"a:asked", "a:moved", "a:cancelled"}));
    director().setInputEnabled(true);
    log.clear();
    tap({300, 300});  // declined: no later events
    // This point is inside the box, yet nothing is logged, since a touch is only offered to
    // listeners at Began.
    director().dispatchTouch(TouchPhase::Moved, {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"a:asked"}));
}

TEST_F(TouchTest, ACallbackRemovingItsOwnNodeOrASiblingDuringDispatchIsSafe) {
    auto top = box("top", {0, 0, 100, 100}, 2, scene);
    auto middle = box("middle", {0, 0, 100, 100}, 1, scene);
    auto bottom = box("bottom", {0, 0, 100, 100}, 0, scene);
    listen(middle, false);
    listen(bottom, false);
    auto listener = TouchListener::create();
    std::weak_ptr<Node> weakTop = top, weakMiddle = middle;
    // Removes its own node and the next one in line while the dispatcher is still asking, then
    // claims the touch.
    listener->onBegan = [&, weakTop, weakMiddle](const Touch&) {
        log.push_back("top:asked");
        if (auto t = weakTop.lock()) t->removeFromParent();
        if (auto m = weakMiddle.lock()) m->removeFromParent();
        return true;
    };
    listener->onEnded = [&](const Touch&) { log.push_back("top:ended"); };
    top->addTouchListener(listener);
    // The test drops its own references so that they do not keep the two nodes alive past the
    // removal inside the callback.
    top.reset();
    middle.reset();
    tap({10, 10});
    // middle was next in order but is no longer asked. top claimed, yet gets no "ended" because
    // its node left the scene before that phase.
    EXPECT_EQ(log, (std::vector<std::string>{"top:asked", "bottom:asked", "bottom:ended"}));
    EXPECT_EQ(director().eventDispatcher().touchListenerCount(), 1u);
}

TEST_F(TouchTest, WindowPointsStretchOntoTheDesignArea) {
    struct Case {
        Size frame;
        Vec2 window, design;
    };
    // Window y runs down and design y runs up, and each axis is scaled on its own to a 1136 x 640
    // area. For an 800 x 800 frame, (400, 200) gives x = 400 * 1136 / 800 = 568 and y = 640 - 200
    // * 640 / 800 = 480.
    const Case cases[] = {{{1136, 640}, {0, 0}, {0, 640}},
                          {{568, 320}, {568, 320}, {1136, 0}},
                          {{2272, 640}, {1136, 160}, {568, 480}},
                          {{800, 800}, {400, 200}, {568, 480}}};
    for (const Case& c : cases) {
        director().setFrameSize(c.frame.width, c.frame.height);
        Vec2 d = director().windowToDesign(c.window);
        EXPECT_NEAR(d.x, c.design.x, 1e-3);
        EXPECT_NEAR(d.y, c.design.y, 1e-3);
        Vec2 w = director().designToWindow(c.design);
        EXPECT_NEAR(w.x, c.window.x, 1e-3);
        EXPECT_NEAR(w.y, c.window.y, 1e-3);
    }
    director().setFrameSize(568, 320);
    auto a = box("a", {1000, 0, 136, 100}, 0, scene);
    listen(a, true);
    // At half scale this is (1120, 20) in design units, inside the box that spans 1000 to 1136 by
    // 0 to 100.
    director().dispatchWindowTouch(TouchPhase::Began, {560, 310});
    EXPECT_EQ(log, (std::vector<std::string>{"a:asked"}));
    // No Ended was sent, so the claimed touch is still open.
    EXPECT_TRUE(director().eventDispatcher().hasActiveTouch());
}

TEST_F(EngineTest, KeysReachEveryLiveListenerFrontMostFirstWithBackspaceAsBack) {
    std::vector<std::string> log;
    auto listenKeys = [&](const NodePtr& node) {
        auto l = KeyListener::create();
        std::string name = node->name();
        l->onPressed = [&log, name](KeyCode code) { log.push_back(name + ":" + std::to_string(int(code))); };
        node->addKeyListener(l);
    };
    // The rectangles are empty because keys are not hit-tested; only z order and visibility matter
    // here.
    auto back = box("back", {}, 0, scene);
    auto front = box("front", {}, 1, scene);
    auto hidden = box("hidden", {}, 2, scene);
    hidden->setVisible(false);
    listenKeys(back);
    listenKeys(front);
    listenKeys(hidden);
    const std::string b = std::to_string(int(KeyCode::Back));
    // Listeners see Back, not Backspace. hidden has the highest z but hears nothing.
    director().dispatchKey(KeyCode::Backspace, true);
    EXPECT_EQ(log, (std::vector<std::string>{"front:" + b, "back:" + b}));

    log.clear();
    std::vector<KeyCode> intercepted;
    // The interceptor runs ahead of the listeners, and returning true keeps the key from them.
    director().eventDispatcher().setKeyInterceptor([&](KeyCode code, bool) {
        intercepted.push_back(code);
        return code == KeyCode::Backspace;  // a focused text field keeps Backspace
    });
    director().dispatchKey(KeyCode::Backspace, true);
    director().dispatchKey(KeyCode::Back, true);
    // Backspace is recorded as itself, so the interceptor sees the key before it is turned into
    // Back. The single round in the log comes from the second key alone.
    EXPECT_EQ(intercepted, (std::vector<KeyCode>{KeyCode::Backspace, KeyCode::Back}));
    EXPECT_EQ(log, (std::vector<std::string>{"front:" + b, "back:" + b}));

    log.clear();
    director().setInputEnabled(false);
    director().dispatchKey(KeyCode::Back, true);
    EXPECT_TRUE(log.empty());
}

// Listeners without callbacks will do, since only the counts are checked. Removing the node must
// take both kinds with it, with no explicit call to remove them.
TEST_F(EngineTest, ListenersOfARemovedNodeGoWithIt) {
    auto node = box("n", {0, 0, 10, 10}, 0, scene);
    node->addTouchListener(TouchListener::create());
    node->addKeyListener(KeyListener::create());
    EXPECT_EQ(director().eventDispatcher().touchListenerCount(), 1u);
    node->removeFromParent();
    EXPECT_EQ(director().eventDispatcher().touchListenerCount(), 0u);
    EXPECT_EQ(director().eventDispatcher().keyListenerCount(), 0u);
}
