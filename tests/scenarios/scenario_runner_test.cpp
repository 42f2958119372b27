#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "support/CaseNames.h"

namespace {

struct ParseCase {
    const char* script;
    bool ok;
    int line;
};

// The script on one line.
void PrintTo(const ParseCase& c, std::ostream* os) {
    std::string text = c.script;
    for (auto at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, " / ");
    *os << text;
}

class ScenarioParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScenarioParse, RejectsBadStepsWithTheirLine) {
    ScenarioResult result;
    ScenarioRunner::parse(GetParam().script, result);
    EXPECT_EQ(result.ok, GetParam().ok) << result.message;
    EXPECT_EQ(result.failedLine, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioParse,
                         ::testing::Values(ParseCase{"wait 1\n# note\n\ntap Button\nback\n", true, 0},
                                           ParseCase{"wait 1\nfly away\n", false, 2},
                                           ParseCase{"tap\n", false, 1}, ParseCase{"back now\n", false, 1},
                                           ParseCase{"type Field 13800138000\n", true, 0},
                                           ParseCase{"expect-text Title 欢迎 来到\n", true, 0}),
                         casenames::ByPrint());

class ScenarioRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        scene = engine::Scene::create();
        scene->setName("demo.DemoView");
        engine::Director::get().runWithScene(scene);
        engine::Director::get().step(0);
        hooks.advance = [this](double dt) {
            elapsed += dt;
            engine::Director::get().step(dt);
        };
        hooks.sceneName = [this] { return scene->name(); };
    }
    void TearDown() override { engine::Director::resetForTests(); }

    engine::ScenePtr scene;
    ScenarioRunner::Hooks hooks;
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
    engine::TextureCache::instance().removeAll();
    EXPECT_TRUE(runner.run("expect-no-placeholder\n").ok);
    engine::TextureCache::instance().addImage("Modules/Gone/missing_button.png", {40, 20})->pixels();
    auto result = runner.run("wait 0.1\nexpect-no-placeholder\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedLine, 2);
    EXPECT_NE(result.message.find("Modules/Gone/missing_button.png"), std::string::npos) << result.message;
    engine::TextureCache::instance().removeAll();
}

TEST_F(ScenarioRun, FindsTheFrontMostVisibleNodeOfAName) {
    auto back = engine::Node::create();
    back->setName("Target");
    auto front = engine::Node::create();
    front->setName("Target");
    auto hidden = engine::Node::create();
    hidden->setName("Target");
    hidden->setVisible(false);
    scene->addChild(back, 1);
    scene->addChild(front, 5);
    scene->addChild(hidden, 9);
    EXPECT_EQ(ScenarioRunner::findFrontMost("Target"), front);
}

}  // namespace

namespace {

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
    engine::LogCapture log;
    ScenarioRunner(hooks).run("type EditBoxPwd secret123\n");
    hooks.typeText = [](const engine::NodePtr&, const std::string&) { return false; };
    ScenarioRunner(hooks).run("type EditBoxPwd secret123\n");
    EXPECT_TRUE(log.contains("EditBoxPwd"));
    EXPECT_FALSE(log.contains("secret123"));
    engine::Director::resetForTests();
}

}  // namespace
