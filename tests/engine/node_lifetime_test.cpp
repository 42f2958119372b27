/*
 * Checks that the scene tree stays consistent while nodes are removed, added again or moved, above
 * all when that happens inside a traversal of the same tree. Probe nodes write their events into
 * one shared string; in the parameterised test child b removes its victim in mid-traversal, and
 * the string is compared with the expected text. The other tests follow actions and timers across
 * a removal, world boxes after changes higher up, and draw order against a sort done by the test
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "support/CaseNames.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Logs its events into a shared text and may act when drawn.
class Probe : public Node {
public:
    Probe(std::string& log, const std::string& name) : log_(log) {
        setName(name);
        setOnEnterCallback([this] { note("enter"); });
        setOnExitCallback([this] { note("exit"); });
        setOnCleanupCallback([this] { note("cleanup"); });
    }
    void draw(Renderer&, const AffineTransform&, const DrawContext&) override {
        // Noted before the hook runs, so "draw" stands ahead of the exits and cleanups the hook
        // causes.
        note("draw");
        if (onDraw) onDraw();
    }
    // Entries are parted by one space with none at the front, which the expected strings and the
    // search for " p:draw" rely on.
    void note(const char* event) { log_ += (log_.empty() ? "" : " ") + name() + ":" + event; }

    std::function<void()> onDraw;

private:
    // Not owned: the string must outlive the probe's stay in the scene, since removal still writes
    // exit and cleanup.
    std::string& log_;
};

// Where b acts: in its enter callback while the parent joins the scene, in its draw, or in an
// action run by a frame step.
enum class Traversal { Enter, Draw, Frame };
// Seen from b among a, b, c, d: a, c, b itself, or all four.
enum class Victim { EarlierSibling, LaterSibling, Itself, AllChildren };

struct RemovalCase {
    const char* name;
    Traversal traversal;
    Victim victim;
    const char* log;        // events from the start of the traversal
    const char* survivors;  // the parent's children afterwards
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class RemovalDuringTraversal : public EngineTest, public ::testing::WithParamInterface<RemovalCase> {};

// Children a, b, c, d of one parent; b removes the victim from inside the traversal.
TEST_P(RemovalDuringTraversal, ReachesEachNodeAtMostOnceAndExitsTheRemovedInOrder) {
    const RemovalCase& c = GetParam();
    std::string log;
    auto parent = std::make_shared<Probe>(log, "p");
    // Strong references held for the whole test, so a removed probe still exists to log its exit
    // and to finish the callback it is in.
    std::vector<std::shared_ptr<Probe>> kids;
    for (const char* name : {"a", "b", "c", "d"}) {
        kids.push_back(std::make_shared<Probe>(log, name));
        parent->addChild(kids.back());
    }
    std::weak_ptr<Node> weakParent = parent;
    // For AllChildren this falls through to b, but the value is then unused: remove goes by the
    // parent instead.
    std::weak_ptr<Node> victim = c.victim == Victim::EarlierSibling ? kids[0]
                                 : c.victim == Victim::LaterSibling ? kids[2]
                                                                    : kids[1];
    auto remove = [&c, weakParent, victim] {
        if (c.victim == Victim::AllChildren) {
            if (auto p = weakParent.lock()) p->removeAllChildren();
        } else if (auto v = victim.lock()) {
            v->removeFromParent();
        }
    };
    bool removed = false;
    // Limits the test to one removal, however often the callback that holds it fires.
    auto once = [&] {
        if (removed) return;
        removed = true;
        remove();
    };
    switch (c.traversal) {
        case Traversal::Enter:
            // This replaces the callback set in the constructor, so it has to write the "enter"
            // entry itself before removing anything.
            kids[1]->setOnEnterCallback([&] {
                kids[1]->note("enter");
                once();
            });
            // Joining the running scene is itself the traversal under test, so the log is not
            // cleared here as it is in the other two cases.
            scene->addChild(parent);
            break;
        case Traversal::Draw:
            scene->addChild(parent);
            log.clear();
            kids[1]->onDraw = once;
            director().drawScene();
            break;
        case Traversal::Frame:
            scene->addChild(parent);
            for (const auto& kid : kids) {
                Probe* probe = kid.get();
                // Every child gets an action, so the log shows which ones are still stepped after
                // b's action has removed the victim.
                kid->runAction(CallFunc::create([probe, &once] {
                    probe->note("step");
                    if (probe->name() == "b") once();
                }));
            }
            log.clear();
            director().step(0.1);
            // Cuts from the parent's draw entry to the end. If that entry were missing, find would
            // return npos and erase would throw, so a frame that did not draw cannot pass
            // unnoticed.
            log.erase(log.find(" p:draw"));  // the frame's drawing comes after and is not the point
            break;
    }
    EXPECT_EQ(log, c.log);
    std::string survivors;
    for (const NodePtr& child : parent->children())
        survivors += child->name();
    EXPECT_EQ(survivors, c.survivors);
    // Each child's name is one letter, so the string's length is the number of children left.
    EXPECT_EQ(parent->childrenCount(), survivors.size());
    scene->removeAllChildren();  // before the log they write to goes
}

// Removed nodes that had entered log exit and then cleanup; those that had not, log cleanup only.
// In EnterAll, a and b have entered when b acts, so they log both, while c and d log just cleanup.
// In DrawAll and FrameAll all four entered beforehand, so all exit, but c and d are never drawn or
// stepped. The parent enters after its children in every Enter case.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalDuringTraversal,
    ::testing::Values(
        RemovalCase{"EnterEarlier", Traversal::Enter, Victim::EarlierSibling,
                    "a:enter b:enter a:exit a:cleanup c:enter d:enter p:enter", "bcd"},
        RemovalCase{"EnterLater", Traversal::Enter, Victim::LaterSibling,
                    "a:enter b:enter c:cleanup d:enter p:enter", "abd"},
        RemovalCase{"EnterItself", Traversal::Enter, Victim::Itself,
                    "a:enter b:enter b:exit b:cleanup c:enter d:enter p:enter", "acd"},
        RemovalCase{"EnterAll", Traversal::Enter, Victim::AllChildren,
                    "a:enter b:enter a:exit a:cleanup b:exit b:cleanup c:cleanup d:cleanup p:enter", ""},
        RemovalCase{"DrawEarlier", Traversal::Draw, Victim::EarlierSibling,
                    "p:draw a:draw b:draw a:exit a:cleanup", "bcd"},
        RemovalCase{"DrawLater", Traversal::Draw, Victim::LaterSibling,
                    "p:draw a:draw b:draw c:exit c:cleanup", "abd"},
        RemovalCase{"DrawItself", Traversal::Draw, Victim::Itself,
                    "p:draw a:draw b:draw b:exit b:cleanup", "acd"},
        RemovalCase{"DrawAll", Traversal::Draw, Victim::AllChildren,
                    "p:draw a:draw b:draw a:exit a:cleanup b:exit b:cleanup c:exit c:cleanup d:exit d:cleanup", ""},
        RemovalCase{"FrameEarlier", Traversal::Frame, Victim::EarlierSibling,
                    "a:step b:step a:exit a:cleanup c:step d:step", "bcd"},
        RemovalCase{"FrameLater", Traversal::Frame, Victim::LaterSibling,
                    "a:step b:step c:exit c:cleanup d:step", "abd"},
        RemovalCase{"FrameItself", Traversal::Frame, Victim::Itself,
                    "a:step b:step b:exit b:cleanup c:step d:step", "acd"},
        RemovalCase{"FrameAll", Traversal::Frame, Victim::AllChildren,
                    "a:step b:step a:exit a:cleanup b:exit b:cleanup c:exit c:cleanup d:exit d:cleanup", ""}),
    casenames::ByName());

}  // namespace

// Runs each mix of cleanup or none with re-adding in the same frame or a later one. Cleanup must
// drop the old action and timer for good; without it they must pause and carry on.
TEST_F(EngineTest, ANodeRemovedAndAddedAgainKeepsNoStaleActionOrTimer) {
    struct Case {
        bool cleanup;
        bool sameFrame;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string(c.cleanup ? "cleanup" : "no cleanup") + (c.sameFrame ? ", same frame" : ""));
        auto node = Node::create();
        scene->addChild(node);
        int oldTicks = 0, newTicks = 0;
        node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})))->setTag(1);
        // An interval of 0 ticks once in every step.
        node->schedule([&](double) { ++oldTicks; }, 0, "old");
        director().step(0.5);  // x = 5, one tick

        node->removeFromParent(c.cleanup);
        if (!c.sameFrame) director().step(0.5);  // off the scene: nothing moves or ticks
        scene->addChild(node);
        EXPECT_EQ(node->getNumberOfRunningActions(), c.cleanup ? 0u : 1u);
        EXPECT_EQ(node->getActionByTag(1) != nullptr, !c.cleanup);
        EXPECT_EQ(node->isScheduled("old"), !c.cleanup);

        // Runs beside the old move when that one survived; the two must add up rather than
        // overwrite each other's position.
        node->runAction(MoveBy::create(1, {0, 10}));
        node->schedule([&](double) { ++newTicks; }, 0, "new");
        stepFrames(4, 0.5);
        // Without cleanup the old timer has its first tick plus the four steps after re-adding, 5
        // in all. The step taken off the scene adds none.
        EXPECT_EQ(oldTicks, c.cleanup ? 1 : 5);
        EXPECT_EQ(newTicks, 4);
        // The four steps last 2 seconds. A surviving old move adds 2 * 10 to the 5 already
        // covered, giving x = 25; the new move ends after 1 second at y = 10.
        EXPECT_EQ(node->position(), Vec2(c.cleanup ? 5.f : 25.f, 10.f));
        // The one-second move has finished and gone, so only a surviving repeating action is
        // counted.
        EXPECT_EQ(node->getNumberOfRunningActions(), c.cleanup ? 0u : 1u);
        scene->removeAllChildren();
    }
    EXPECT_EQ(director().actionManager().totalActions(), 0u);
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
}

// The box is read after every change, so a stale transform kept from an earlier read would show up
// at the next check.
TEST_F(EngineTest, WorldBoundingBoxFollowsEveryChangeAboveIt) {
    auto outer = box("outer", {100, 50, 0, 0}, 0, scene);
    auto inner = box("inner", {10, 0, 0, 0}, 0, outer);
    auto fish = box("fish", {5, 5, 20, 10}, 0, inner);
    // Offsets add up along the chain: 100 + 10 + 5 = 115 and 50 + 0 + 5 = 55.
    EXPECT_EQ(fish->worldBoundingBox(), Rect(115, 55, 20, 10));
    outer->setPosition({0, 0});
    EXPECT_EQ(fish->worldBoundingBox(), Rect(15, 5, 20, 10));
    inner->setScale(2);
    // inner's scale also stretches the offset of fish: x = 10 + 2 * 5 = 20, y = 2 * 5 = 10, and
    // the size doubles.
    EXPECT_EQ(fish->worldBoundingBox(), Rect(20, 10, 40, 20));
    fish->setContentSize({10, 10});
    EXPECT_EQ(fish->worldBoundingBox(), Rect(20, 10, 20, 20));
    EXPECT_EQ(fish->convertToWorldSpace({10, 10}), Vec2(40, 30));

    fish->removeFromParent(false);
    EXPECT_EQ(fish->worldBoundingBox(), Rect(5, 5, 10, 10)) << "detached: its own transform only";
    scene->addChild(fish);
    scene->setPosition({1, 2});
    // The scene's own position counts as well: 5 + 1 and 5 + 2.
    EXPECT_EQ(fish->worldBoundingBox(), Rect(6, 7, 10, 10));

    auto holder = Node::create();
    holder->setPosition({300, 0});
    auto orphan = box("orphan", {1, 1, 2, 2}, 0, holder);
    EXPECT_EQ(orphan->worldBoundingBox(), Rect(301, 1, 2, 2));
    // A child does not keep its parent alive, so orphan outlives holder and falls back to its own
    // transform.
    holder.reset();
    EXPECT_EQ(orphan->worldBoundingBox(), Rect(1, 1, 2, 2)) << "its parent has gone";
}

// Adds, removals and z changes between frames, each frame's order checked against a full sort.
TEST_F(EngineTest, DrawOrderAfterManyChangesMatchesAFullSort) {
    std::vector<enginetest::DrawRecord> log;
    auto parent = enginetest::RecordingNode::create(log, "parent");
    scene->addChild(parent);
    // The test's own model of a child. arrival grows with each add and each z change, and breaks
    // ties between equal z values.
    struct Expected {
        NodePtr node;
        int z;
        int arrival;
    };
    std::vector<Expected> alive;
    // A fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(17);
    int arrivals = 0, made = 0;
    for (int round = 0; round < 60; ++round) {
        const int changes = static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i) {
            const unsigned op = random() % 4;
            const int z = static_cast<int>(random() % 5) - 2;
            // Two of the four values add a child, so the tree tends to grow. An empty list also
            // leads here, which keeps the modulo by its size below from dividing by zero.
            if (op <= 1 || alive.empty()) {
                auto child = enginetest::RecordingNode::create(log, "n" + std::to_string(made++));
                parent->addChild(child, z);
                alive.push_back({child, z, ++arrivals});
            } else if (op == 2) {
                const std::size_t victim = random() % alive.size();
                alive[victim].node->removeFromParent();
                alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(victim));
            } else {
                Expected& moved = alive[random() % alive.size()];
                moved.node->setLocalZOrder(z);
                moved.z = z;
                // Setting a z counts as a new arrival even when the value is the one the node
                // already had.
                moved.arrival = ++arrivals;
            }
        }
        std::vector<Expected> sorted = alive;
        // Arrival numbers are unique, so no two entries compare equal and an unstable sort still
        // gives one order.
        std::sort(sorted.begin(), sorted.end(), [](const Expected& a, const Expected& b) {
            return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
        });
        std::vector<std::string> expected;
        bool parentDrawn = false;
        for (const Expected& e : sorted) {
            // The parent is drawn after its negative children and before the first child with z of
            // 0 or more.
            if (e.z >= 0 && !parentDrawn) expected.push_back("parent"), parentDrawn = true;
            expected.push_back(e.node->name());
        }
        // With no child at 0 or above, the parent comes last.
        if (!parentDrawn) expected.push_back("parent");
        log.clear();
        director().drawScene();
        std::vector<std::string> drawn;
        for (const auto& r : log)
            drawn.push_back(r.name);
        // Stops at the first wrong round, since the later ones build on the same tree.
        ASSERT_EQ(drawn, expected) << "round " << round;
        ASSERT_EQ(parent->childrenCount(), alive.size());
    }
}
