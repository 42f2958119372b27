// The Mary screen's model against the test host, with a page that records what it is told: a turn reply
// and its landing and schedule, the step timer's calls to the turn's end and its judgement, exits using up
// the Mary games, the replies it ignores, the request and the host's ready signal.
#include <gtest/gtest.h>

#include "app/games/shz/maryGame/SHZMaryGameLayerModel.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "login_fixture.h"
#include "packages/mvc/MvcRegistry.h"
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;
using namespace SHZMaryGameRules;

// This is the registered view name without its "app.games." prefix. The model is registered under
// the same stem with Model in place of View, and that pairing lets getMod() return the real Mary
// model for a fake screen.
constexpr const char* kScreen = "shztest.FakeMaryScreenView";

class FakeMaryScreen : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<FakeMaryScreen, ViewBase>("FakeMaryScreen", {});
        return cls;
    }
};

// Stands in for the real page and keeps what the model tells it in call order, so a test can check
// both how often a call came and what the latest one carried.
class RecordingPage : public SHZMaryGamePage {
public:
    struct End {
        SHZMaryJudgement judged;
        bool lastGameUsedUp;
    };
    void startLogic() override { ++starts; }
    void spriteShowHide(const SHZMaryTick& tick) override { steps.push_back(tick); }
    void stopOuterRing(const SHZMaryJudgement& judged, bool lastGameUsedUp) override {
        ends.push_back({judged, lastGameUsedUp});
    }
    int starts = 0;
    std::vector<SHZMaryTick> steps;
    std::vector<End> ends;
};

HC_REGISTER_VIEW("app.games.shztest.FakeMaryScreenView", FakeMaryScreen);
HC_REGISTER_MODEL("app.games.shztest.FakeMaryScreenModel", SHZMaryGameLayerModel);

class SHZMaryModel : public logintest::LoginTest {
protected:
    // The game number is a singleton that outlives a test, so it is replaced before the screen is
    // entered. The 500 and 2 set here are the baselines that the ignored replies must leave
    // untouched.
    void SetUp() override {
        LoginTest::SetUp();
        SHZGameNumber::instance() = SHZGameNumber();
        SHZGameNumber::instance()._winScore = 500;
        SHZGameNumber::instance()._maryNum = 2;
        host.advance(6000);
        screen = std::dynamic_pointer_cast<FakeMaryScreen>(enter(kScreen));
        ASSERT_TRUE(screen);
        page = std::make_shared<RecordingPage>();
        model()->pageAttached(page);
        // Drops whatever entering the screen sent, so a later count of sent messages covers the
        // test's own requests.
        host.clearSent();
    }
    // The screen and page are released before the base fixture shuts down, and the singleton is
    // cleared last so that nothing leaks into the next test.
    void TearDown() override {
        screen.reset();
        page.reset();
        LoginTest::TearDown();
        SHZGameNumber::instance() = SHZGameNumber();
    }
    std::shared_ptr<SHZMaryGameLayerModel> model() const {
        return std::dynamic_pointer_cast<SHZMaryGameLayerModel>(screen->getMod());
    }
    // Takes symbols as they are on the wire, one less than the model's own numbers: a centre of
    // {3, 3, 3, 4} is stored as {4, 4, 4, 5}.
    void reply(const ordered_json& centre, const ordered_json& ring, std::int64_t total) {
        host.inject(150, 3, "shz.message.ServerMsgScene3Result",
                    {{"CenterIcons", centre}, {"RollIcon", ring}, {"SceneWinScore", total}});
    }

    // The step timer's calls until the turn ends.
    void runTheTurn() {
        // The call in the condition does the work and the body stays empty. A run of 27 steps ends
        // on call 37 + 2 × 27 = 91, so the cap of 1000 matters only when a turn fails to end, and
        // then stops the test from hanging.
        for (int calls = 0; calls < 1000 && !model()->inCircles().turnEnded; ++calls) {
        }
    }

    std::shared_ptr<FakeMaryScreen> screen;
    std::shared_ptr<RecordingPage> page;
};

TEST_F(SHZMaryModel, ATurnTakesTheServersSymbolsAndTotalAndRunsFromTheLitPositionToItsLanding) {
    // 忠义堂 (8 on the wire 7) always lands on position 4.
    reply({3, 3, 3, 4}, 7, 2300);
    const SHZMaryGameState& state = model()->state();
    EXPECT_EQ(state._rollingResultAry, (std::vector<int>{4, 4, 4, 5}));
    EXPECT_EQ(state._rotateResult, 8);
    // The stored position is 0-based, so 3 means position 4. It already holds the landing when the
    // reply has been handled, before any step is made.
    EXPECT_EQ(state._beforePoint, 3);
    EXPECT_EQ(state._speeds.size(), 23u + 4u) << "from position 1 to 4";
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 2300);
    EXPECT_EQ(page->starts, 1);

    // The next turn from position 4: an exit lands on a corner, at least one lap away.
    reply({0, 1, 2, 3}, 8, 2300);
    EXPECT_EQ(state._rotateResult, kExit);
    EXPECT_TRUE(state._beforePoint % 6 == 0 && state._beforePoint <= 18) << state._beforePoint;
    const int p = state._beforePoint + 1;
    // The count is 23 plus the landing plus the distance from the old position up to position 1.
    // For a landing on 7 that is 23 + 7 + 21 = 51, and (3 + 51) % 24 + 1 = 7. The size also shows
    // that the new schedule replaced the first one.
    EXPECT_EQ(static_cast<int>(state._speeds.size()), 23 + p + (24 - 3) % 24);
    EXPECT_EQ(page->starts, 2);

    model()->resetNumber();
    EXPECT_EQ(model()->state(), SHZMaryGameState{});
}

TEST_F(SHZMaryModel, TheStepTimersCallsTellEachStepThenJudgeTheTurnAndExitsUseUpTheGames) {
    reply({3, 3, 3, 4}, 7, 2300);  // three 鲁智深 from the left, 忠义堂 on the ring
    runTheTurn();
    EXPECT_EQ(page->steps.size(), 27u);
    EXPECT_EQ(page->steps.back().lit, 4);
    ASSERT_EQ(page->ends.size(), 1u);
    const SHZMaryJudgement& judged = page->ends[0].judged;
    EXPECT_FALSE(judged.exit);
    EXPECT_EQ(judged.landing, 4);
    // The ring shows 8 and the centre 4, 4, 4, 5, so no window matches the ring and the win comes
    // from the centre run alone.
    EXPECT_TRUE(judged.ringWindows.empty());
    EXPECT_EQ(judged.run, (CentreRun{{1, 2, 3}, 9}));
    EXPECT_FALSE(page->ends[0].lastGameUsedUp);
    // The model clears the step counter at the turn's end; the plain rules function leaves it at
    // the number of steps.
    EXPECT_EQ(model()->state()._countRvery, 0);
    EXPECT_EQ(SHZGameNumber::instance()._maryNum, 2);

    // Plays a whole exit turn and returns a copy of its end, which stays valid when the next turn
    // adds to the page's list.
    const auto exitTurn = [&] {
        reply({0, 1, 2, 3}, 8, 2300);
        runTheTurn();
        return page->ends.back();
    };
    EXPECT_FALSE(exitTurn().lastGameUsedUp);
    EXPECT_EQ(SHZGameNumber::instance()._maryNum, 1);
    const auto last = exitTurn();
    EXPECT_TRUE(last.judged.exit);
    EXPECT_TRUE(last.lastGameUsedUp);
    EXPECT_EQ(SHZGameNumber::instance()._maryNum, 0);
}

struct BadReplyCase {
    const char* name;
    ordered_json centre;
    int ring;
};
void PrintTo(const BadReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZMaryBadReply : public SHZMaryModel, public ::testing::WithParamInterface<BadReplyCase> {};

// The total of 99999 differs from the baseline, so a reply that was partly applied would show up
// in the win score even if no turn started.
TEST_P(SHZMaryBadReply, IsIgnoredAndTheScreenKeepsWaiting) {
    reply(GetParam().centre, GetParam().ring, 99999);
    EXPECT_EQ(page->starts, 0);
    EXPECT_EQ(model()->state(), SHZMaryGameState{});
    // Asking for a step without a turn gives a default tick, so a timer that is still calling does
    // no harm to the page or the games.
    EXPECT_EQ(model()->inCircles(), SHZMaryTick{}) << "no turn runs";
    EXPECT_TRUE(page->ends.empty());
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 500);
    EXPECT_EQ(SHZGameNumber::instance()._maryNum, 2);
}

// Wire symbols run from 0 to 9 and the centre needs four of them. The cases sit just outside those
// limits: 10 and -1, and three or five symbols.
INSTANTIATE_TEST_SUITE_P(Replies, SHZMaryBadReply,
                         ::testing::Values(BadReplyCase{"noCentre", ordered_json::array(), 3},
                                           BadReplyCase{"threeCentreSymbols", {1, 2, 3}, 3},
                                           BadReplyCase{"fiveCentreSymbols", {1, 2, 3, 4, 5}, 3},
                                           BadReplyCase{"aCentreSymbolTen", {1, 10, 3, 4}, 3},
                                           BadReplyCase{"aNegativeCentreSymbol", {1, -1, 3, 4}, 3},
                                           BadReplyCase{"aRingTen", {1, 2, 3, 4}, 10},
                                           BadReplyCase{"aNegativeRing", {1, 2, 3, 4}, -1}),
                         casenames::ByName{});

TEST_F(SHZMaryModel, AsksWithAnEmptyBodyAndLeavesForTheLoginWhenTheHostIsReadyWithoutACredit) {
    model()->sendMessageMyGame();
    const auto sent = host.sentTo(150, 3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].body.empty());
    const auto score = SHZGameNumber::instance()._userMessage["Score"];
    host.inject(1000, 2);
    host.advanceFrames(2);
    EXPECT_EQ(scene(), "login.HCLoginView");
    // The win score of 500 is still open when the host's signal comes, and it must not be added to
    // the player's score.
    EXPECT_EQ(SHZGameNumber::instance()._userMessage["Score"], score);
}

}  // namespace
