/*
 * Runs short text scripts against a small engine scene to pin down how steps are parsed, how waits
 * end and which node a name picks. Parsing is checked by itself through parse; the other tests
 * build a runner from a set of hooks, run a script and look at the result, the scene and the time
 * used. That time is simulated: the runner asks for it through the advance hook, which steps the
 * engine, so a wait of seconds costs no real seconds. The engine's director and texture cache are
 * shared by the whole process, so tests reset what they touch.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "support/CaseNames.h"

namespace {

// A script and the verdict expected from the parser alone; no step is carried out.
struct ParseCase {
    const char* script;
    bool ok;
    // Line of the refused step, counted from 1; 0 when the script is accepted.
    int line;
};

// The script on one line.
void PrintTo(const ParseCase& c, std::ostream* os) {
    std::string text = c.script;
    // Going on from the same spot is enough: the inserted text holds no newline, so each turn
    // removes one and the loop ends.
    for (auto at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, " / ");
    *os << text;
}

class ScenarioParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScenarioParse, RejectsBadStepsWithTheirLine) {
    ScenarioResult result;
    // The verdict comes back through result; the returned steps are not needed here.
    ScenarioRunner::parse(GetParam().script, result);
    EXPECT_EQ(result.ok, GetParam().ok) << result.message;
    EXPECT_EQ(result.failedLine, GetParam().line);
}

// Comments and blank lines pass without a step. A limit must be a number and the last word, so
// "soon" and "5 6" are refused, while wait-until-text refuses a line that gives no text at all.
INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioParse,
                         ::testing::Values(ParseCase{"wait 1\n# note\n\ntap Button\nback\n", true, 0},
                                           ParseCase{"wait 1\nfly away\n", false, 2},
                                           ParseCase{"tap\n", false, 1}, ParseCase{"back now\n", false, 1},
                                           ParseCase{"type Field 13800138000\n", true, 0},
                                           ParseCase{"expect-text Title 欢迎 来到\n", true, 0},
                                           ParseCase{"wait-until Popup\nwait-until Popup 5\n", true, 0},
                                           ParseCase{"wait-until Popup soon\n", false, 1},
                                           ParseCase{"wait-until Popup 5 6\n", false, 1},
                                           ParseCase{"wait-until-text Title\n", false, 1},
                                           ParseCase{"wait-until-text Title 欢迎 来到 30\n", true, 0}),
                         casenames::ByPrint());

// Gives each test a fresh director with one named scene, and hooks that drive it.
class ScenarioRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Scenes, scheduled calls and the input lock live in the director, which outlasts a test,
        // so it is reset before and after.
        engine::Director::resetForTests();
        scene = engine::Scene::create();
        scene->setName("demo.DemoView");
        engine::Director::get().runWithScene(scene);
        // A step of no time with the scene in place, taken directly rather than through the hook,
        // so elapsed stays 0.
        engine::Director::get().step(0);
        // The one place where a script's time passes: each frame is added to elapsed and then
        // given to the engine.
        hooks.advance = [this](double dt) {
            elapsed += dt;
            engine::Director::get().step(dt);
        };
        // Names the fixture's own scene, whatever scene the director is showing.
        hooks.sceneName = [this] { return scene->name(); };
    }
    void TearDown() override { engine::Director::resetForTests(); }

    engine::ScenePtr scene;
    // Tests that need readText or stopped set them here before they build their runner.
    ScenarioRunner::Hooks hooks;
    // Simulated seconds used so far; a test sets it back to 0 to measure its next wait.
    double elapsed = 0;
};

TEST_F(ScenarioRun, WaitsOnTheGivenClockAndStopsAtTheFirstFailedStep) {
    ScenarioRunner runner(hooks);
    auto result = runner.run("wait 0.5\nexpect-scene demo.DemoView\nexpect-visible Missing\nwait 10\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedLine, 3);
    EXPECT_NEAR(elapsed, 0.5, ScenarioRunner::kFrameSeconds);
}

TEST_F(ScenarioRun, ExpectNoPlaceholderFailsNamingTheStandInsDrawn) {
    ScenarioRunner runner(hooks);
    // The cache is shared, so images left by an earlier test could make the first check fail.
    engine::TextureCache::instance().removeAll();
    EXPECT_TRUE(runner.run("expect-no-placeholder\n").ok);
    // Asks for the pixels of an image that has no file; the step must then fail and name this
    // path.
    engine::TextureCache::instance().addImage("Modules/Gone/missing_button.png", {40, 20})->pixels();
    auto result = runner.run("wait 0.1\nexpect-no-placeholder\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedLine, 2);
    EXPECT_NE(result.message.find("Modules/Gone/missing_button.png"), std::string::npos) << result.message;
    engine::TextureCache::instance().removeAll();
}

struct LimitCase {
    const char* line;
    // Expected arguments: the node's name, then the text joined into one, then the limit if there
    // is one, still as a string.
    std::vector<std::string> args;
};
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.line;
}
class ScenarioLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ScenarioLimit, TakesATrailingNumberAsTheLimitAndKeepsTheTextWhole) {
    ScenarioResult result;
    auto steps = ScenarioRunner::parse(GetParam().line, result);
    ASSERT_TRUE(result.ok) << result.message;
    // Checked with ASSERT because the next line reads the first step.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].args, GetParam().args);
}

// A number right after the node's name is the text itself, so "Score 1000" has no limit, while in
// "Score 1000 30" the 30 is one. It follows that a text of several words ending in a number needs
// a limit behind it, or its own number is taken for the limit.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioLimit,
    ::testing::Values(LimitCase{"wait-until Popup", {"Popup"}}, LimitCase{"wait-until Popup 2.5", {"Popup", "2.5"}},
                      LimitCase{"wait-until-text Score 1000", {"Score", "1000"}},
                      LimitCase{"wait-until-text Score 1000 30", {"Score", "1000", "30"}},
                      LimitCase{"wait-until-text Title 欢迎 来到", {"Title", "欢迎 来到"}},
                      LimitCase{"wait-until-text Title 欢迎 来到 8", {"Title", "欢迎 来到", "8"}}),
    casenames::ByPrint());

TEST_F(ScenarioRun, WaitUntilLetsTimePassTillTheNodeShowsAndFailsAtItsLimit) {
    auto popup = engine::Node::create();
    popup->setName("Popup");
    popup->setPosition(100, 100);
    popup->setVisible(false);
    scene->addChild(popup);
    // Runs on engine time, so the popup appears only as the wait itself moves the clock.
    engine::Director::get().scheduler().scheduleOnce([popup](double) { popup->setVisible(true); }, 2.0);
    ScenarioRunner runner(hooks);
    auto result = runner.run("wait-until Popup 5\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_NEAR(elapsed, 2.0, 2 * ScenarioRunner::kFrameSeconds) << "no longer than it took";

    elapsed = 0;
    result = runner.run("wait-until Popup\n");
    EXPECT_TRUE(result.ok);
    EXPECT_NEAR(elapsed, ScenarioRunner::kFrameSeconds, 1e-9) << "already shown: one frame to see it stand still";
    EXPECT_FALSE(runner.run("expect-hidden Popup\n").ok);

    // The node stays visible by its own flag; only its place, far above the screen, makes it count
    // as hidden.
    popup->setPosition(100, 2000);
    EXPECT_TRUE(runner.run("expect-hidden Popup\n").ok) << "parked off the screen";
    // elapsed still holds the frame used by the wait before, which the two-frame margin below
    // allows for.
    result = runner.run("wait-until Popup 1.5\n");
    EXPECT_FALSE(result.ok) << "parked off the screen is not shown";
    EXPECT_NE(result.message.find("after 1.5 s"), std::string::npos) << result.message;
    EXPECT_NEAR(elapsed, 1.5, 2 * ScenarioRunner::kFrameSeconds);
}

TEST_F(ScenarioRun, WaitUntilWaitsTillTheScreenTakesTouchesAgain) {
    // A spinner holds the touches for a second.
    auto button = engine::Node::create();
    button->setName("Button");
    button->setPosition(100, 100);
    scene->addChild(button);
    // The button is in view from the start, so the touch lock alone can make this wait last a
    // second.
    engine::Director::get().setInputEnabled(false);
    engine::Director::get().scheduler().scheduleOnce([](double) { engine::Director::get().setInputEnabled(true); },
                                                     1.0);
    ScenarioRunner runner(hooks);
    auto result = runner.run("wait-until Button 5\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_NEAR(elapsed, 1.0, 2 * ScenarioRunner::kFrameSeconds) << "a spinner holds the touches";
    // Leaves the fade as the only thing that can hold back the second wait.
    engine::Director::get().setInputEnabled(true);

    // The next scene fades in over 0.8 s, its button shown (dimmed) from the fade's second half on.
    auto next = engine::Scene::create();
    next->setName("demo.NextView");
    auto nextButton = engine::Node::create();
    nextButton->setName("NextButton");
    nextButton->setPosition(100, 100);
    next->addChild(nextButton);
    // The new button has a name of its own, so the wait cannot be met by the one in the old scene.
    engine::Director::get().replaceScene(next, 0.8);
    elapsed = 0;
    result = runner.run("wait-until NextButton 5\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_FALSE(engine::Director::get().isInTransition());
    EXPECT_NEAR(elapsed, 0.8, 3 * ScenarioRunner::kFrameSeconds) << "a scene's fade holds the touches";
}

TEST_F(ScenarioRun, WaitUntilWaitsTillAPoppingNodeComesToRestSoThatATapLandsOnIt) {
    // A popup grows from nothing over half a second; its close button sits in its corner.
    auto popup = engine::Node::create();
    popup->setContentSize({400, 300});
    // Anchored at its middle, the popup grows outwards and carries the button along: the button's
    // origin goes from about (576, 325) at scale 0.05 to (728, 430) at full size. A tap aimed too
    // early would miss it.
    popup->setAnchorPoint({0.5f, 0.5f});
    popup->setPosition(568, 320);
    popup->setScale(0.05f);
    auto close = engine::Node::create();
    close->setName("Close");
    close->setContentSize({40, 40});
    close->setPosition(360, 260);
    popup->addChild(close);
    scene->addChild(popup);
    int taps = 0;
    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    // The button holds the listener and the listener holds these functions, so a strong pointer
    // here would keep the button alive in a cycle.
    std::weak_ptr<engine::Node> weak = close;
    const auto inside = [weak](const engine::Touch& touch) {
        // Converted to the button's own space, the touch can be held against 40 by 40 whatever the
        // popup's scale is.
        const engine::Vec2 at = weak.lock()->convertToNodeSpace(touch.location);
        return at.x >= 0 && at.y >= 0 && at.x <= 40 && at.y <= 40;
    };
    listener->onBegan = [inside](const engine::Touch& touch) { return inside(touch); };
    // Checks the place again, so a tap counts only when it both begins and ends on the button.
    listener->onEnded = [inside, &taps](const engine::Touch& touch) {
        if (inside(touch)) ++taps;
    };
    close->addTouchListener(listener);
    popup->runAction(engine::ScaleTo::create(0.5, 1.0f));

    ScenarioRunner runner(hooks);
    // The tap follows the wait with no pause between, so it lands only if the wait ends with the
    // button at rest.
    auto result = runner.run("wait-until Close 3\ntap Close\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_NEAR(elapsed, 0.5, 4 * ScenarioRunner::kFrameSeconds) << "until it stood still";
    EXPECT_EQ(taps, 1) << "the tap landed on the button at rest";
}

TEST_F(ScenarioRun, WaitUntilTextWaitsForThatTextOnTheNode) {
    auto score = engine::Node::create();
    score->setName("Score");
    score->setPosition(10, 10);
    scene->addChild(score);
    std::string shown = "0";
    // Reads the variable at each call, so the change scheduled below is seen; for any other node
    // it reports no text.
    hooks.readText = [&shown](const engine::Node& node) -> std::optional<std::string> {
        if (node.name() != "Score") return std::nullopt;
        return shown;
    };
    engine::Director::get().scheduler().scheduleOnce([&shown](double) { shown = "下注 1000"; }, 3.0);
    ScenarioRunner runner(hooks);
    // The last number is the limit, so the text waited for is "下注 1000".
    auto result = runner.run("wait-until-text Score 下注 1000 10\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_NEAR(elapsed, 3.0, 2 * ScenarioRunner::kFrameSeconds);
    // The text never becomes this one, so the step runs out after a second, and its message must
    // quote the text that was there.
    result = runner.run("wait-until-text Score 下注 2000 1\n");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("the text is '下注 1000'"), std::string::npos) << result.message;
}

TEST_F(ScenarioRun, NameWithANumberPicksThatVisibleNodeInDrawingOrder) {
    std::vector<engine::NodePtr> rows;
    // Added out of drawing order on purpose: rows[0] to rows[3] get z 3, -1, 1 and 2, so counting
    // by order of adding would pick the wrong ones.
    for (int z : {3, -1, 1, 2}) {
        auto row = engine::Node::create();
        row->setName("Row");
        row->setPosition(50, 50);
        scene->addChild(row, z);
        rows.push_back(row);
    }
    rows[2]->setVisible(false);
    // A list's row template: the list is scaled to nothing, its row shows nowhere.
    auto list = engine::Node::create();
    list->setPosition(50, 50);
    // A scale of 0 on the parent is enough to leave its row out of the count, though the row
    // itself is visible.
    list->setScale(0);
    auto rowTemplate = engine::Node::create();
    rowTemplate->setName("Row");
    list->addChild(rowTemplate);
    scene->addChild(list, 0);
    // A row scrolled out below the screen.
    auto scrolledOut = engine::Node::create();
    scrolledOut->setName("Row");
    scrolledOut->setPosition(50, -200);
    scene->addChild(scrolledOut, 0);
    // Drawn: z -1, then 2, then 3 (z 1 is hidden, under z 0 the template is scaled away and a row scrolled
    // out).
    EXPECT_EQ(ScenarioRunner::findNode("Row#1"), rows[1]);
    EXPECT_EQ(ScenarioRunner::findNode("Row#2"), rows[3]);
    EXPECT_EQ(ScenarioRunner::findNode("Row#3"), rows[0]);
    EXPECT_EQ(ScenarioRunner::findNode("Row#4"), nullptr);
    // The count begins at 1, so 0 finds nothing, just like a number past the last row shown.
    EXPECT_EQ(ScenarioRunner::findNode("Row#0"), nullptr);
    EXPECT_EQ(ScenarioRunner::findNode("Row"), rows[0]) << "a plain name: the front-most";

    // Index of the row that took the touch, -1 while none has.
    int touched = -1;
    for (int i = 0; i < 4; ++i) {
        auto listener = engine::TouchListener::create();
        listener->swallow = true;
        std::weak_ptr<engine::Node> weak = rows[static_cast<std::size_t>(i)];
        listener->onBegan = [&touched, i, weak](const engine::Touch& touch) {
            auto row = weak.lock();
            const engine::Vec2 at = row->convertToNodeSpace(touch.location);
            if (at.x < 0 || at.y < 0 || at.x > 20 || at.y > 20) return false;
            touched = i;
            return true;
        };
        rows[static_cast<std::size_t>(i)]->setContentSize({20, 20});
        // Sets the rows 40 apart at a width of 20, so that no two overlap and a touch can belong
        // to one only; rows[3] goes to x 170.
        rows[static_cast<std::size_t>(i)]->setPosition(50.0f + 40.0f * static_cast<float>(i), 50);
        rows[static_cast<std::size_t>(i)]->addTouchListener(listener);
    }
    ScenarioRunner runner(hooks);
    // Moving the rows did not change their z, so the second one drawn is still rows[3].
    EXPECT_TRUE(runner.run("tap Row#2\n").ok);
    EXPECT_EQ(touched, 3);
}

TEST_F(ScenarioRun, ASignalStopsTheScriptBeforeTheNextFrame) {
    hooks.stopped = [this] { return elapsed >= 1.0; };
    ScenarioRunner runner(hooks);
    auto result = runner.run("wait 10\nexpect-scene demo.DemoView\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedLine, 1);
    EXPECT_NE(result.message.find("stopped"), std::string::npos) << result.message;
    EXPECT_NEAR(elapsed, 1.0, 2 * ScenarioRunner::kFrameSeconds);
}

TEST_F(ScenarioRun, FindsTheFrontMostVisibleNodeOfAName) {
    auto back = engine::Node::create();
    back->setName("Target");
    auto front = engine::Node::create();
    front->setName("Target");
    auto hidden = engine::Node::create();
    hidden->setName("Target");
    // Drawn above front, so a search by order alone would pick this one.
    hidden->setVisible(false);
    scene->addChild(back, 1);
    scene->addChild(front, 5);
    scene->addChild(hidden, 9);
    auto folded = engine::Node::create();
    // Flat in one axis is enough to show nothing. Its child has the highest place in the drawing
    // order and must still be passed over.
    folded->setScaleY(0);
    auto inFolded = engine::Node::create();
    inFolded->setName("Target");
    folded->addChild(inFolded);
    scene->addChild(folded, 10);
    EXPECT_EQ(ScenarioRunner::findFrontMost("Target"), front);
}

}  // namespace

namespace {

// Uses no fixture and sets up only what a type step needs: a scene, a field by name and the two
// hooks.
TEST(ScenarioLog, TypedTextIsNeverWrittenOut) {
    engine::Director::resetForTests();
    auto scene = engine::Scene::create();
    engine::Director::get().runWithScene(scene);
    auto field = engine::Node::create();
    field->setName("EditBoxPwd");
    scene->addChild(field);
    ScenarioRunner::Hooks hooks;
    hooks.advance = [](double dt) { engine::Director::get().step(dt); };
    hooks.typeText = [](const engine::NodePtr&, const std::string&) { return true; };
    // Begins capturing before the first run, so both runs below are covered.
    engine::LogCapture log;
    ScenarioRunner(hooks).run("type EditBoxPwd secret123\n");
    // The second run has the hook refuse the text, so the failing path is checked for the typed
    // text as well.
    hooks.typeText = [](const engine::NodePtr&, const std::string&) { return false; };
    ScenarioRunner(hooks).run("type EditBoxPwd secret123\n");
    // Shows that the steps did log something; with an empty log the next check would pass without
    // proving anything.
    EXPECT_TRUE(log.contains("EditBoxPwd"));
    EXPECT_FALSE(log.contains("secret123"));
    engine::Director::resetForTests();
}

}  // namespace
