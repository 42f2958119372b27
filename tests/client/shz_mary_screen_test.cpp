// The Mary bonus screen on a started client with its real layout and the test host: the light's run to
// its landing and the turn's end, the ring's and the centre's wins with their plates, exits and the
// settlement, collecting, the double-up, the back key, an unusable reply, the host's ready signal and
// the sound switched off.
#include <gtest/gtest.h>

#include <set>

#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/games/shz/maryGame/SHZMaryGameLayerView.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/other/SHZWindowsNodeView.h"
#include "app/games/shz/thanGame/SHZThanGameLayerView.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/nodes/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "shz_fixture.h"
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;
using shztest::iconsOf;
using shztest::kMe;
using namespace SHZMaryGameRules;

constexpr const char* kMary = "shz.maryGame.SHZMaryGameLayerView";
constexpr const char* kMain = "shz.mainGame.SHZMainGameLayerView";
constexpr const char* kDouble = "shz.thanGame.SHZThanGameLayerView";
constexpr const char* kLogin = "login.HCLoginView";
// The coins and the spin's win differ enough that a final score tells which amount was credited:
// 101230 is the spin's win, 100000 no credit at all.
constexpr std::int64_t kCoins = 100000;
constexpr std::int64_t kSpinWin = 1230;
// The wire's symbols are the client's less one: 7 is 忠义堂 (always on position 4), 8 the exit.
constexpr int kZhongyitang = 7;
// It becomes 9, the rules' exit symbol, once the reply is read.
constexpr int kExitWire = 8;

class SHZMaryScreen : public shztest::SlotScreenTest {
protected:
    // The view is let go before the base fixture takes down the client it belongs to.
    void TearDown() override {
        view.reset();
        SlotScreenTest::TearDown();
    }

    // The screen as the main screen leaves it after a spin of 90 that won 1230 and `games` Mary games.
    void open(int games) {
        // The singleton is filled before the screen is entered, since the opening screen shows the
        // games, the win, the credit and the bet from it.
        SHZGameNumber& number = SHZGameNumber::instance();
        number.setHouseScore(1, 1);
        number._isLogin = true;
        number._maryNum = games;
        number._winScore = kSpinWin;
        number.setUserMessage("Score", kCoins);
        // The main screen's visit began with its login, which clears the login scene's flag.
        session().HCIsJumpHell = false;
        view = std::dynamic_pointer_cast<SHZMaryGameLayerView>(enter(kMary));
        ASSERT_TRUE(view);
        // From here on the counts of requests and sounds belong to the visit itself and not to its
        // opening.
        host.clearSent();
        sounds->files.clear();
    }
    // The request and its reply share the message pair 150 and 3; this counts the requests sent
    // since the screen was opened.
    std::size_t asks() const { return host.sentTo(150, 3).size(); }
    // The first ask comes a second after the opening.
    void firstAsk() {
        // The extra 0.1 s puts the clock safely past the one-second mark. Exactly one request is
        // expected, because the next one waits for a turn to end.
        host.advance(1100);
        ASSERT_EQ(asks(), 1u);
    }
    // A turn's reply; gives its number of steps.
    int reply(const std::vector<int>& centre, int ring, std::int64_t total) {
        host.inject(150, 3, "shz.message.ServerMsgScene3Result",
                    {{"CenterIcons", iconsOf(centre)}, {"RollIcon", ring}, {"SceneWinScore", total}});
        // The schedule is made while the reply is handled, so its length can be read at once and
        // used to work out when the turn ends.
        return static_cast<int>(model()->state()._speeds.size());
    }
    // The step timer calls every 0.1 s: the turn ends on call 37 + 2n.
    void toTheEnd(int steps) { host.advance((37 + 2 * steps) * 100 + 20); }
    // Plays a turn up to just after its end. For 27 steps the clock moves (37 + 54) × 100 + 20 =
    // 9120 ms, which leaves the waits that follow the end still to run.
    int turn(const std::vector<int>& centre, int ring, std::int64_t total) {
        const int steps = reply(centre, ring, total);
        toTheEnd(steps);
        return steps;
    }
    std::shared_ptr<SHZMaryGameLayerModel> model() const {
        return std::dynamic_pointer_cast<SHZMaryGameLayerModel>(view->getMod());
    }
    // A position counts as lit only at full opacity, so a light that is still fading behind the
    // moving one is not taken for it.
    bool lit(int position) const {
        auto sprite = view->screen.ring.sprite(position);
        return sprite && sprite->isVisible() && sprite->opacity() == 255;
    }
    // Gives window numbers from 1 as a set, so it tells which windows play but not in which order.
    std::set<int> bordersShown() const {
        std::set<int> shown;
        for (const auto& window : view->screen.centre.windows())
            if (window->_border && window->_border->isVisible()) shown.insert(window->_intIdx);
        return shown;
    }
    // A plate counts as flashing while it has running actions; its visibility is not enough, as a
    // flash may be in its hidden phase.
    std::set<int> platesFlashing() const {
        std::set<int> flashing;
        for (int p = 1; p <= SHZMaryPlates::kPlates; ++p)
            if (auto plate = view->screen.plates.plate(p); plate && plate->getNumberOfRunningActions() > 0) flashing.insert(p);
        return flashing;
    }
    bool panelUp() const { return view->screen.settlement.panel() && view->screen.settlement.panel()->isVisible(); }
    // Waits `seconds` and says whether the next ask came in them (and not 0.1 s before).
    bool askedAfter(double seconds) {
        // The request must fall within 0.1 s on either side of the given time: for 3.5 s nothing
        // may come by 3.4 s and exactly one by 3.6 s. The clock is left 0.1 s past the given time,
        // which a following wait has to allow for.
        const std::size_t before = asks();
        host.advance(static_cast<std::int64_t>(seconds * 1000) - 100);
        if (asks() != before) return false;
        host.advance(200);
        return asks() == before + 1;
    }
    // Taps a button of the alert on top: the confirming one by default, or the cancelling one when
    // its name is passed. The two frames let the tap take effect before the test looks at the
    // scene.
    void confirmAlert(const char* button = "Prompt_TipAlert_Button_Done") {
        auto alert = std::dynamic_pointer_cast<ViewBase>(ui().HCCurrentNode());
        ASSERT_TRUE(alert);
        tapAt(centreOf(alert->field(button)));
        host.advanceFrames(2);
    }
    static std::int64_t score() { return HCFields::integer(SHZGameNumber::instance()._userMessage, "Score"); }

    std::shared_ptr<SHZMaryGameLayerView> view;
};

// --- a turn's run

class SHZMaryRun : public SHZMaryScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(SHZMaryRun, RunsTheLightToItsLandingStopsTheCentreAndAsksAgainASecondAfterTheEnd) {
    const bool effectsOff = GetParam();
    // The setting is stored before the screen opens, so the whole visit runs under it. The light,
    // the labels and the timing are expected to be the same either way.
    services().settings().setBool("isEffectOff", effectsOff);
    open(2);
    EXPECT_EQ(text(*view, SHZMaryGameScreen::kTimes), "2");
    EXPECT_EQ(text(*view, SHZMaryGameScreen::kTotalWin), "1230");
    EXPECT_EQ(text(*view, SHZMaryGameScreen::kCredit), "100000");
    EXPECT_EQ(text(*view, SHZMaryGameScreen::kTotalBet), "90");
    // At 0.9 s the first request must not be out yet; the helper then moves on to 2 s and still
    // finds just one.
    host.advance(900);
    EXPECT_EQ(asks(), 0u);
    firstAsk();
    for (int p = 1; p <= 24; ++p)
        EXPECT_FALSE(lit(p)) << p;

    // 忠义堂 from position 1 to 4: 27 steps, the last on call 36 + 2 × 27.
    const int steps = reply({0, 1, 2, 3}, kZhongyitang, 1500);
    // The times below are worked out from this count, so a wrong one ends the test here.
    ASSERT_EQ(steps, 27);
    EXPECT_TRUE(view->screen.centre.windows()[0]->_turnSp->isVisible()) << "the centre spins";
    // Stops 50 ms before call 90, the last step, while the light is still on position 3. The next
    // two moves of 100 ms cross call 90 and then call 91, which separates the last step from the
    // turn's end.
    host.advance((36 + 2 * steps) * 100 - 50);
    EXPECT_TRUE(lit(3));
    EXPECT_FALSE(lit(4));
    host.advance(100);
    EXPECT_TRUE(lit(4)) << "the last step";
    EXPECT_EQ(text(*view, SHZMaryGameScreen::kTotalWin), "1230") << "the turn has not ended";
    host.advance(100);
    EXPECT_EQ(text(*view, SHZMaryGameScreen::kTotalWin), "1500") << "the end shows the server's total";
    EXPECT_EQ(text(*view, SHZMaryGameScreen::kTimes), "2");
    for (std::size_t w = 0; w < 4; ++w) {
        // The wire's 0 to 3 appear as 1 to 4, and the turning sprite has to be gone once the
        // window shows its symbol.
        EXPECT_EQ(view->screen.centre.windows()[w]->_mod->_intType, static_cast<int>(w) + 1);
        EXPECT_FALSE(view->screen.centre.windows()[w]->_turnSp->isVisible());
    }
    // Neither the ring nor the centre won, so there is nothing to play and the short wait of one
    // second applies.
    EXPECT_TRUE(askedAfter(1.0));

    const auto& slots = SHZGameNumber::instance()._marySound;
    if (effectsOff) {
        // Both halves are checked with effects off: no file was played and no slot holds the ID of
        // a playing sound.
        for (const char* stem : {"zhuandong01", "zhuandong02", "tingliutubiao"})
            EXPECT_EQ(sounds->count(stem), 0u) << stem;
        for (const char* key : {"zhuandong01", "zhuandong02", "tingliu"})
            EXPECT_FALSE(slots.at(key).ID) << key;
    } else {
        EXPECT_EQ(sounds->count("shz_xiaomali_zhuandong01"), 1u);
        EXPECT_EQ(sounds->count("shz_xiaomali_zhuandong02"), 1u);
        // The stop sound is played anew on each of the last four steps, while the start and the
        // loop are played once in a turn.
        EXPECT_EQ(sounds->count("shz_xiaomali_tingliutubiao"), 4u);
        EXPECT_TRUE(slots.at("tingliu").ID);
        EXPECT_FALSE(slots.at("zhuandong02").ID) << "the loop stopped at the last four steps";
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, SHZMaryRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& sound) {
                             // Names the two cases by what they switch, since a bare index in the
                             // test's name would not tell them apart.
                             return sound.param ? std::string("effectsOff") : std::string("effectsOn");
                         });

TEST_F(SHZMaryScreen, ARingSymbolOnTwoWindowsPlaysBothFlashesItsPlateAndAsksAfterThreeAndAHalfSeconds) {
    open(2);
    firstAsk();
    // 鲁智深 (3 on the wire) under windows 1 and 3.
    turn({3, 1, 3, 5}, 3, 2000);
    // The symbol has three positions on the ring and the one drawn is not fixed, so the test
    // accepts them all and uses the actual one below.
    const int landing = model()->state()._beforePoint + 1;
    EXPECT_TRUE(landing == 2 || landing == 9 || landing == 17) << landing;
    host.advanceFrames(2);
    EXPECT_EQ(bordersShown(), (std::set<int>{1, 3}));
    // The plate has the number of the client's symbol: 3 on the wire is plate 4.
    EXPECT_EQ(platesFlashing(), std::set<int>{4});
    EXPECT_EQ(sounds->count("shz_laohuji_luzhishen"), 2u);
    // Moves close to the end of the winning display. Together with the 0.3 s below this makes the
    // 3.5 s wait that follows a win.
    host.advance(3200);
    EXPECT_TRUE(lit(landing)) << "the landing stays lit after its flash";
    EXPECT_FALSE(view->screen.plates.plate(4)->isVisible());
    EXPECT_TRUE(askedAfter(0.3)) << "3.5 s after the end";
}

// Windows and plates are sets, so a run from the right is written {2, 3, 4} although its playing
// order is 4, 3, 2.
struct CentreCase {
    const char* name;
    std::vector<int> centre;  // on the wire
    std::set<int> windows;
    std::set<int> plates;
};
void PrintTo(const CentreCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZMaryCentreWin : public SHZMaryScreen, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(SHZMaryCentreWin, PlaysTheRunsWindowsOnceWithItsPlate) {
    const CentreCase& c = GetParam();
    open(2);
    firstAsk();
    // The ring's symbol 8 is in none of the centres, so the borders, plates and sounds that follow
    // come from the centre run alone.
    turn(c.centre, kZhongyitang, 3000);
    host.advanceFrames(2);
    EXPECT_EQ(bordersShown(), c.windows);
    EXPECT_EQ(platesFlashing(), c.plates);
    EXPECT_EQ(sounds->count("shz_laohuji_jindao"), c.windows.size()) << "大刀's sound once a window";
    // The longer wait leaves time for the win to play; without a run the next request comes after
    // one second.
    EXPECT_TRUE(askedAfter(c.windows.empty() ? 1.0 : 3.5));
}

INSTANTIATE_TEST_SUITE_P(Runs, SHZMaryCentreWin,
                         ::testing::Values(CentreCase{"threeFromTheLeft", {2, 2, 2, 4}, {1, 2, 3}, {9}},
                                           CentreCase{"threeFromTheRight", {4, 2, 2, 2}, {2, 3, 4}, {11}},
                                           CentreCase{"fourOnce", {2, 2, 2, 2}, {1, 2, 3, 4}, {10}},
                                           CentreCase{"twoPairs", {2, 2, 4, 4}, {}, {}},
                                           CentreCase{"aBreakAtTheSecond", {2, 4, 2, 2}, {}, {}}),
                         casenames::ByName{});

// --- exits and the settlement

struct ExitCase {
    const char* name;
    int games;
    std::vector<int> centre;
    int ring;
    const char* timesAfter;
    // Zero means the panel is already up when the turn ends, and the test then checks it without
    // moving the clock.
    double panelAfter;  // seconds after the end; < 0: none
    double askAfter;    // seconds after the end; < 0: none
};
void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZMaryExit : public SHZMaryScreen, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SHZMaryExit, UsesUpAGameAndSettlesAfterTheLast) {
    const ExitCase& c = GetParam();
    open(c.games);
    firstAsk();
    turn(c.centre, c.ring, 4321);
    EXPECT_EQ(text(*view, SHZMaryGameScreen::kTimes), c.timesAfter);
    // The index is 0-based, so the corners 1, 7, 13 and 19 are the multiples of 6.
    EXPECT_EQ(model()->state()._beforePoint % 6, 0) << "an exit and 将 land on a corner";
    if (c.panelAfter < 0) {
        EXPECT_FALSE(panelUp());
    } else {
        if (c.panelAfter > 0) {
            // Checks the panel shortly before and shortly after its time: for 3.5 s it is still
            // down at 3.35 s and up at 3.6 s.
            host.advance(static_cast<std::int64_t>(c.panelAfter * 1000) - 150);
            EXPECT_FALSE(panelUp());
            host.advance(250);
        }
        ASSERT_TRUE(panelUp());
        ASSERT_TRUE(view->screen.settlement.amount());
        // The panel shows the server's total as it came, not added to the 1230 of the spin.
        EXPECT_EQ(view->screen.settlement.amount()->string(), "+4321");
        EXPECT_EQ(sounds->count("shz_xiaomali_jiefen"), 1u);
    }
    if (c.askAfter < 0) {
        // Ten seconds is well beyond both waits between turns, so the count staying at the first
        // request means that the visit asks no more.
        host.advance(10000);
        EXPECT_EQ(asks(), 1u);
    } else {
        EXPECT_TRUE(askedAfter(c.askAfter));
    }
}

// On the last exit a centre run plays out before the panel comes, so it waits 3.5 s; without a win
// the panel is there at once. The last case lands on a corner like an exit but keeps its one game,
// and its symbol matches window 1, hence the wait of a win.
INSTANTIATE_TEST_SUITE_P(
    Exits, SHZMaryExit,
    ::testing::Values(ExitCase{"anExitWithGamesLeft", 2, {0, 1, 2, 3}, kExitWire, "1", -1, 1.0},
                      ExitCase{"theLastExitWithACentreRun", 1, {2, 2, 2, 4}, kExitWire, "0", 3.5, -1},
                      ExitCase{"theLastExitWithoutAWin", 1, {0, 1, 2, 3}, kExitWire, "0", 0, -1},
                      ExitCase{"jiangIsNoExit", 1, {9, 1, 2, 3}, 9, "1", -1, 3.5}),
    casenames::ByName{});

TEST_F(SHZMaryScreen, CollectingAddsTheTotalOnceAndOpensTheMainScreen) {
    open(1);
    firstAsk();
    // The exit has no centre run, so the panel is up as soon as this turn is over.
    turn({0, 1, 2, 3}, kExitWire, 2500);
    ASSERT_TRUE(panelUp());
    tapAt(centreOf(view->screen.settlement.button(SHZMarySettlement::kCollect)));
    host.advanceFrames(3);
    EXPECT_EQ(scene(), kMain);
    // The server's 2500 replaces the spin's 1230 and is credited once: 100000 + 2500 = 102500.
    EXPECT_EQ(score(), kCoins + 2500);
    // The win is cleared with the credit, so the main screen finds nothing left to add.
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 0);
    EXPECT_EQ(SHZGameNumber::instance()._maryNum, 0);
    host.advance(5000);
    EXPECT_EQ(asks(), 1u);
}

TEST_F(SHZMaryScreen, TheDoubleUpStakesTheTotal) {
    open(1);
    firstAsk();
    turn({0, 1, 2, 3}, kExitWire, 2500);
    ASSERT_TRUE(panelUp());
    tapAt(centreOf(view->screen.settlement.button(SHZMarySettlement::kDoubleUp)));
    host.advanceFrames(3);
    ASSERT_EQ(scene(), kDouble);
    auto doubleUp = std::dynamic_pointer_cast<SHZThanGameLayerView>(ui().HCCurrentScene());
    ASSERT_TRUE(doubleUp);
    EXPECT_EQ(text(*doubleUp, "Second_yazhu"), "2500");
    // The stake is not credited on the way: the coins stay as they were and the 2500 remains the
    // open win that the double-up plays for.
    EXPECT_EQ(score(), kCoins);
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 2500);
}

// --- ways out

TEST_F(SHZMaryScreen, TheBackKeyMidRunAsksThenCreditsTheTotalSoFarAndNothingMoreIsSent) {
    open(2);
    firstAsk();
    const int steps = reply({0, 1, 2, 3}, kZhongyitang, 1800);
    // Three seconds into a run of 9.1 s, so the light is still moving when the alert opens.
    host.advance(3000);
    backKey();
    host.advanceFrames(2);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().info.title, "信息提示");
    EXPECT_EQ(alerts().back().info.content, "好汉，是否要终止小玛丽？");
    // Cancelled, the run goes on to its end.
    confirmAlert("Prompt_TipAlert_Button_Back");
    EXPECT_EQ(scene(), kMary);
    // Moves by the rest of the run only. The light is on its landing at that time, so the alert
    // did not hold up the step timer.
    host.advance((37 + 2 * steps) * 100 - 3000);
    EXPECT_TRUE(lit(4));

    backKey();
    host.advanceFrames(2);
    confirmAlert();
    EXPECT_EQ(scene(), kMain);
    // The 1800 of the reply is credited, not the 1230 shown at the opening: 101800.
    EXPECT_EQ(score(), kCoins + 1800);
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 0);
    // The turn had just ended when the player left, so the next request was due within a second.
    // The count shows that leaving cancelled it.
    host.advance(10000);
    EXPECT_EQ(asks(), 1u);
}

TEST_F(SHZMaryScreen, AnUnusableReplyLeavesTheScreenWaitingAndTheBackKeyStillLeadsOut) {
    open(2);
    firstAsk();
    reply({0, 1, 2}, kZhongyitang, 99999);
    // The longest possible run, 70 steps, takes 17.7 s, so after 20 s even a turn started by
    // mistake would have ended and shown a light.
    host.advance(20000);
    for (int p = 1; p <= 24; ++p)
        EXPECT_FALSE(lit(p)) << p;
    // An unusable reply does not lead to another request; the screen stays as it is until the
    // player leaves.
    EXPECT_EQ(asks(), 1u);
    EXPECT_EQ(SHZGameNumber::instance()._winScore, kSpinWin);
    backKey();
    host.advanceFrames(2);
    confirmAlert();
    EXPECT_EQ(scene(), kMain);
    // The refused total of 99999 is not credited; the win from the spin is: 100000 + 1230 =
    // 101230.
    EXPECT_EQ(score(), kCoins + kSpinWin);
}

TEST_F(SHZMaryScreen, TheHostsReadySignalLeadsToTheLoginWithoutACreditAndEndsTheVisit) {
    open(2);
    firstAsk();
    reply({0, 1, 2, 3}, kZhongyitang, 1800);
    // The signal arrives in the middle of a run, with the reply's 1800 already stored as the win.
    host.advance(2000);
    host.inject(1000, 2);
    host.advanceFrames(3);
    EXPECT_EQ(scene(), kLogin);
    // Unlike the back key, this way out drops the open win, so the score stays at 100000 and the
    // cleared values below leave nothing to credit later.
    EXPECT_EQ(score(), kCoins);
    EXPECT_FALSE(SHZGameNumber::instance()._isLogin) << "the next visit logs in again";
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 0);
    EXPECT_EQ(SHZGameNumber::instance()._maryNum, 0);
    // Long enough for the interrupted run and the wait after it to have passed, so a timer that
    // outlived the screen would have sent a second request.
    host.advance(10000);
    EXPECT_EQ(asks(), 1u);
}

}  // namespace
