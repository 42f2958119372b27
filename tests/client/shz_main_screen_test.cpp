// The slot's main screen on a started client with its real layout, against the test host: the bet
// steps, one game login a visit, the manual spin cycle from the stake to the win panel and the collect,
// the skip layer, a pending Mary game, automatic play, the idle exit, the first-spin hint and leaving.
// Moves between the slot's screens are real scene changes.
#include <gtest/gtest.h>

#include "app/HCSession.h"
#include "app/games/shz/mainGame/SHZMainGameLayerView.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/other/SHZLinesNodeView.h"
#include "app/games/shz/other/SHZWindowsNodeView.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/store/KeyValueStore.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "shz_fixture.h"
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;
using shztest::iconsOf;
using shztest::kMe;

constexpr const char* kMain = "shz.mainGame.SHZMainGameLayerView";
constexpr const char* kMary = "shz.maryGame.SHZMaryGameLayerView";

// Two lines: the top row all 将 (line 2) and three 斧 from the left on the bottom row (line 3).
const std::vector<int> kTwoLines{9, 9, 9, 9, 9, 1, 3, 4, 6, 7, 0, 0, 0, 5, 3};
// No line runs: each column differs from its neighbours and holds no wild.
const std::vector<int> kNoLine{0, 1, 0, 1, 0, 2, 3, 2, 3, 2, 4, 5, 4, 5, 4};
// A full board of 将.
const std::vector<int> kFullBoard(15, 9);

// Tests read two kinds of state: the screen's own members and the run-wide SHZGameNumber, which
// survives scene changes. enterSlot comes first, because the other helpers use screen.
class SHZMainScreen : public shztest::SlotScreenTest {
protected:
    void TearDown() override {
        screen.reset();
        SlotScreenTest::TearDown();
    }

    // The room list's entry: the bets of the level, then the screen; the player push fills it.
    void enterSlot(int level = 1, std::int64_t score = 100000) {
        // The level sets the bets the screen shows, so it is chosen before entering. Clearing the
        // sent messages before the entry as well leaves this visit's login in the count.
        SHZGameNumber::instance().setHouseScore(level, 1);
        host.clearSent();
        screen = std::dynamic_pointer_cast<SHZMainGameLayerView>(enter(kMain));
        ASSERT_TRUE(screen);
        playerPush(score);
    }
    void playerPush(std::int64_t score) {
        host.inject(151, 2, "game.message.ServerMessageAllPlayersInfo",
                    {{"SitdownType", 0},
                     {"PlayerInfos", ordered_json::array({{{"UserID", kMe},
                                                           {"NickName", "我"},
                                                           {"Score", score},
                                                           {"FaceID", 2}}})}});
        host.advanceFrames(2);
    }
    // The argument mary goes out as BoundsGameTimes; above 0 it leaves a Mary game pending after
    // the spin.
    void spinReply(const std::vector<int>& icons, std::int64_t win, int mary = 0) {
        host.inject(150, 1, "shz.message.ServerMsgScene1Result",
                    {{"Icons", iconsOf(icons)}, {"SceneWinScore", win}, {"BoundsGameTimes", mary}});
        host.advanceFrames(1);
    }
    void tap(const std::string& name) {
        auto node = screen->field(name);
        ASSERT_TRUE(node) << name;
        tapAt(centreOf(node));
        host.advanceFrames(1);
    }
    void tapOnPanel(const std::string& name) {
        ASSERT_TRUE(screen->_maskLayer);
        auto node = screen->_maskLayer->field(name);
        ASSERT_TRUE(node) << name;
        tapAt(centreOf(node));
        host.advanceFrames(1);
    }
    void tapPanel() {
        ASSERT_TRUE(screen->_maskLayer);
        // A point near the corner instead of a field's centre, so the panel itself takes the touch
        // and not one of its buttons.
        tapAt({20, 20});
        host.advanceFrames(1);
    }
    // The label's text, as opposed to score below, which reads the stored number. Tests compare
    // both, since the two could drift apart.
    std::string scoreShown() const { return screen->score.label ? screen->score.label->string() : "?"; }
    std::int64_t score() const { return HCFields::integer(SHZGameNumber::instance()._userMessage, "Score"); }
    std::size_t spinsSent() const { return host.sentTo(150, 1).size(); }
    std::size_t logins() const { return host.sentTo(151, 0).size(); }
    std::size_t logouts() const { return host.sentTo(151, 1).size(); }
    // Windows are numbered from 1 and the array from 0, so window 15 is index 14. The at call
    // throws if the windows have not been built.
    static bool turning(int window) {
        return SHZGameNumber::instance()._windowNodeAry.at(static_cast<std::size_t>(window - 1))->_turnSp->isVisible();
    }
    bool enabled(const char* name) const {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(screen->field(name));
        return button && button->isEnabled();
    }
    bool skipLayerUp() const { return screen->_clickLayer != nullptr; }
    bool panelUp() const { return screen->_maskLayer != nullptr; }
    // Reads through the panel, so panelUp must hold before it is called.
    std::string panelAmount() const {
        auto amount = std::dynamic_pointer_cast<engine::ui::TextBMFont>(screen->_maskLayer->field("SHZ_First_winScore"));
        return amount ? amount->string() : "?";
    }
    // A manual spin answered at once: stake, reply, staggered stop (2.5 s), the stop's end (1.5 s).
    void spinToStop(const std::vector<int>& icons, std::int64_t win, int mary = 0) {
        tap(SHZSpinButtons::kStart);
        spinReply(icons, win, mary);
        // 4.2 s passes the stop and its end at about 4 s, so the caller starts just inside the
        // line flash.
        host.advance(2600 + 1600);
    }

    std::shared_ptr<SHZMainGameLayerView> screen;
};

// --- bets

struct BetCase {
    const char* name;
    int level;
    int step;
    std::int64_t score;
    bool up;
    // The step reached, or empty when the score does not cover it and the press is refused.
    std::optional<int> after;
};
void PrintTo(const BetCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZBetStep : public ::testing::TestWithParam<BetCase> {};

// Calls the rules directly, without a client, so the limits can be tested to the coin.
TEST_P(SHZBetStep, MovesWithinTheScoreAndWraps) {
    const BetCase& c = GetParam();
    const std::optional<int> after = c.up ? SHZMainGameRules::betStepUp(c.level, c.step, c.score)
                                          : SHZMainGameRules::betStepDown(c.level, c.step, c.score);
    EXPECT_EQ(after, c.after);
}

// A step costs 90 at level 1 and 900 at level 2. Step 4 at level 1 therefore needs 360 and is
// refused with 300, and wrapping down to step 10 at level 2 needs 9000 and is refused with 8999.
// Wrapping up from 10 and stepping down from 5 make the bet cheaper and pass with a score of 0.
INSTANTIATE_TEST_SUITE_P(
    Presses, SHZBetStep,
    ::testing::Values(BetCase{"upAtTenWrapsUnchecked", 2, 10, 0, true, 1},
                      BetCase{"downAtOneToTenWhen9000Fits", 2, 1, 9000, false, 10},
                      BetCase{"downAtOneRefusedBelow9000", 2, 1, 8999, false, std::nullopt},
                      BetCase{"upFromThreeRefusedWith300", 1, 3, 300, true, std::nullopt},
                      BetCase{"upFromThreeWith360", 1, 3, 360, true, 4},
                      BetCase{"downFromFiveUnchecked", 3, 5, 0, false, 4}),
    casenames::ByName{});

TEST_F(SHZMainScreen, ARefusedBetStepToastsAndKeepsTheBet) {
    // At level 2 with 5000 coins, down from step 1 would wrap to step 10 for 9000 and is refused,
    // while up to step 2 costs 1800 and fits.
    enterSlot(2, 5000);
    EXPECT_EQ(text(*screen, "SHZ_First_betscore"), "100");
    EXPECT_EQ(text(*screen, "SHZ_First_allbetscore"), "900");
    tap(SHZSpinButtons::kBetDown);
    EXPECT_EQ(SHZGameNumber::instance()._nowNum, 1);
    EXPECT_EQ(text(*screen, "SHZ_First_allbetscore"), "900");
    EXPECT_TRUE(services().HCUIManager().HCCurrentScene()->getChildByName(HCUtilsAide::kAutoToastName));
    tap(SHZSpinButtons::kBetUp);
    EXPECT_EQ(text(*screen, "SHZ_First_betscore"), "200");
    EXPECT_EQ(text(*screen, "SHZ_First_allbetscore"), "1800");
}

// --- the visit

TEST_F(SHZMainScreen, LogsInOnceAVisitAndTheScoreShowsBeforeThePush) {
    SHZGameNumber::instance().setHouseScore(1, 1);
    // Set before entering, so the label has a score to show while the player push is still
    // outstanding.
    SHZGameNumber::instance().setUserMessage("Score", 4321);
    host.clearSent();
    screen = std::dynamic_pointer_cast<SHZMainGameLayerView>(enter(kMain));
    ASSERT_TRUE(screen);
    EXPECT_EQ(logins(), 1u);
    EXPECT_EQ(scoreShown(), HCUtilsAide::formatNumberSign(4321));
    EXPECT_FALSE(session().HCIsJumpHell);
    playerPush(100000);
    EXPECT_EQ(scoreShown(), HCUtilsAide::formatNumberSign(100000));
    EXPECT_EQ(text(*screen, "SHZ_nick"), "我");

    // To the Mary screen and back by its back key (confirmed): the same visit, no second login.
    ui().showScene(kMary);
    host.advanceFrames(2);
    ASSERT_EQ(scene(), kMary);
    backKey();
    host.advanceFrames(2);
    auto alert = std::dynamic_pointer_cast<ViewBase>(ui().HCCurrentNode());
    ASSERT_TRUE(alert);
    tapAt(centreOf(alert->field("Prompt_TipAlert_Button_Done")));
    host.advanceFrames(2);
    ASSERT_EQ(scene(), kMain);
    // The login flag lasts for the whole visit, so coming back from the Mary screen must not send
    // a second login.
    EXPECT_EQ(logins(), 1u);
    // The windows are kept in run-wide state. Returning has to replace them: adding a new set
    // would make 30.
    EXPECT_EQ(SHZGameNumber::instance()._windowNodeAry.size(), 15u);
}

TEST_F(SHZMainScreen, AMaryAwardSurvivesTheMoveAfterAQuickStart) {
    // The hall's quick start leaves the login scene's flag set.
    session().HCIsJumpHell = true;
    enterSlot();
    spinToStop(kTwoLines, 1230, 2);
    // Continues from just after the stop: 1 s of flashing lines, then the show, up to the dragon
    // that precedes the scene change.
    host.advance(1000 + 2000 + 3300);
    ASSERT_EQ(screen->getChildByName(SHZMainGameLayerView::kDragon) != nullptr, true);
    host.advance(1600);
    EXPECT_EQ(scene(), kMary);
    // The number of Mary games and the unpaid win must both outlive the main screen, because the
    // next scene starts from them.
    EXPECT_EQ(SHZGameNumber::instance()._maryNum, 2);
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 1230);
    EXPECT_TRUE(SHZGameNumber::instance()._isLogin);
}

TEST_F(SHZMainScreen, ADoubleBackSendsOneLogoutAndEndsTheVisit) {
    enterSlot();
    host.clearSent();
    // The key and the button both ask to leave. The second request arrives while the first is
    // under way and must not send another logout.
    backKey();
    tap("SHZ_back");
    EXPECT_EQ(logouts(), 1u);
    host.advance(5100);
    EXPECT_EQ(scene(), "roomlist.HCRoomListView");
    // Ending the visit clears the login flag, so the next entry logs in again, and empties the
    // windows, which belong to the screen just left.
    EXPECT_FALSE(SHZGameNumber::instance()._isLogin);
    EXPECT_TRUE(SHZGameNumber::instance()._windowNodeAry.empty());
}

// --- the spin cycle

TEST_F(SHZMainScreen, AManualWinRunsFromTheStakeToTheCollect) {
    enterSlot();
    tap(SHZSpinButtons::kStart);
    // The stake is taken at the press, before the server answers.
    EXPECT_EQ(score(), 100000 - 90);
    EXPECT_EQ(scoreShown(), HCUtilsAide::formatNumberSign(100000 - 90));
    ASSERT_EQ(spinsSent(), 1u);
    // The message carries the whole stake, 90, not the bet of a single line.
    EXPECT_EQ(host.decodeSent(host.sentTo(150, 1)[0], "shz.message.ClientMsgScene1Start")["BetScore"], 90);
    EXPECT_FALSE(enabled(SHZSpinButtons::kBetUp));
    EXPECT_FALSE(enabled(SHZSpinButtons::kStart));
    for (int k = 1; k <= 15; ++k)
        EXPECT_TRUE(turning(k)) << k;

    spinReply(kTwoLines, 1230);
    host.advance(300);
    EXPECT_TRUE(enabled(SHZSpinButtons::kStart));  // the stop face
    // 2.4 s after the reply, still short of the automatic stop at 2.5 s.
    host.advance(2100);
    EXPECT_TRUE(turning(1));
    host.advance(250);  // the automatic stop has begun: window 1 at once, the others 0.1 s apart
    EXPECT_FALSE(turning(1));
    // The fifteenth window follows fourteen steps of 0.1 s after the first, so it turns for about
    // 1.4 s more. The 1.5 s below covers that.
    EXPECT_TRUE(turning(15));
    host.advance(1500);
    EXPECT_FALSE(turning(15));

    // The two lines flash for 1 s over the skip layer, the show runs 2 + 3.2 s, then the panel.
    host.advance(100);
    EXPECT_TRUE(skipLayerUp());
    // 5.6 s of the 6.2 s that flash and show take together, so the panel must not be there yet.
    // One more second passes the end.
    host.advance(1000 + 4600);
    EXPECT_FALSE(panelUp());
    host.advance(1000);
    ASSERT_TRUE(panelUp());
    EXPECT_FALSE(skipLayerUp());
    EXPECT_EQ(panelAmount(), "1230");
    // The win is shown but not yet paid: the score stays at 99910 until the collect makes it
    // 101140.
    EXPECT_EQ(score(), 100000 - 90);

    tapOnPanel("SHZ_First_shoufenBtn");
    EXPECT_FALSE(panelUp());
    EXPECT_EQ(score(), 100000 - 90 + 1230);
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 0);
    EXPECT_TRUE(SHZMainGameLayerModel::_windowWinAry().empty());
    EXPECT_TRUE(enabled(SHZSpinButtons::kBetUp));
    EXPECT_FALSE(screen->_isStopGame);
}

// A touch on the skip layer has to stop the running show, open the panel at once and switch
// automatic play off.
TEST_F(SHZMainScreen, TheSkipLayerCutsToThePanelAndEndsAutomaticPlay) {
    enterSlot();
    // The press on automatic sends the first spin itself, so the reply can follow without a tap on
    // start.
    tap(SHZSpinButtons::kAutomatic);
    ASSERT_TRUE(screen->_isAutomatic);
    spinReply(kTwoLines, 500);
    host.advance(2600 + 1600);
    ASSERT_TRUE(skipLayerUp());
    tapAt({568, 320});
    host.advanceFrames(1);
    EXPECT_TRUE(panelUp());
    EXPECT_FALSE(skipLayerUp());
    EXPECT_FALSE(screen->_isAutomatic);
    // The cut show's timers are gone: no second panel, no spin.
    host.advance(8000);
    EXPECT_EQ(spinsSent(), 1u);
    tapPanel();
    EXPECT_FALSE(panelUp());
    EXPECT_EQ(score(), 100000 - 90 + 500);
}

TEST_F(SHZMainScreen, AFullBoardHasNoSkipLayer) {
    enterSlot();
    spinToStop(kFullBoard, 45000);
    // There are winning windows, so the missing skip layer comes from the full board and not from
    // a lost spin.
    EXPECT_FALSE(SHZMainGameLayerModel::_windowWinAry().empty());
    EXPECT_FALSE(skipLayerUp());
}

TEST_F(SHZMainScreen, WithAMaryGamePendingThereIsNoSkipLayerAndAPanelTapKeepsTheWin) {
    enterSlot();
    spinToStop(kTwoLines, 800, 1);
    EXPECT_FALSE(skipLayerUp());
    // Opened directly, without waiting for the show. With a Mary game pending, a tap must neither
    // close the panel nor pay the win.
    screen->showOrHiedMaskLayer(true);
    tapPanel();
    EXPECT_TRUE(panelUp());
    EXPECT_EQ(SHZGameNumber::instance()._winScore, 800);
    EXPECT_EQ(score(), 100000 - 90);
}

TEST_F(SHZMainScreen, AutomaticPlaySpinsAgainAfterALossAndAfterThePanel) {
    enterSlot();
    tap(SHZSpinButtons::kAutomatic);
    ASSERT_EQ(spinsSent(), 1u);
    spinReply(kNoLine, 0);
    // 4.15 s after the reply the reels have stopped but the pause before the next spin is still
    // running; the 0.6 s below ends it.
    host.advance(2600 + 1550);  // the stop's end
    EXPECT_EQ(spinsSent(), 1u);
    host.advance(600);
    ASSERT_EQ(spinsSent(), 2u);

    spinReply(kTwoLines, 700);
    // Stop, flash and show in full, 10.4 s. Two stakes have been taken by then, 100000 - 180, and
    // the 700 is still waiting on the panel.
    host.advance(2600 + 1600 + 1000 + 5200);
    ASSERT_TRUE(panelUp());
    EXPECT_EQ(score(), 100000 - 180);
    host.advance(2100);
    // Collected first, then staked.
    EXPECT_EQ(spinsSent(), 3u);
    EXPECT_FALSE(panelUp());
    // 99820 + 700 - 90 = 100430. The panel collects by itself after about 2 s and the third spin
    // follows.
    EXPECT_EQ(score(), 100000 - 180 + 700 - 90);
}

TEST_F(SHZMainScreen, AScoreBelowTheBetDoesNotSpinAndBelow1000AsksForRelief) {
    // A spin at level 2 costs 900, so 800 is too little. Being below 1000 as well, it sends the
    // relief request, and the button stays usable.
    enterSlot(2, 800);
    tap(SHZSpinButtons::kStart);
    EXPECT_EQ(spinsSent(), 0u);
    EXPECT_EQ(host.sentTo(151, 16).size(), 1u);
    EXPECT_TRUE(enabled(SHZSpinButtons::kStart));

    // 1500 covers no bet of level 3 (9000) but is too much for relief.
    SHZGameNumber::instance().setUserMessage("Score", 1500);
    SHZGameNumber::instance().setHouseScore(3, 1);
    // Brings the new level's bets onto the screen that is already open.
    screen->setSubsection();
    host.clearSent();
    tap(SHZSpinButtons::kStart);
    EXPECT_EQ(spinsSent(), 0u);
    EXPECT_EQ(host.sentTo(151, 16).size(), 0u);
    // Automatic play is refused in the same way: it must not stay switched on without a spin.
    tap(SHZSpinButtons::kAutomatic);
    EXPECT_FALSE(screen->_isAutomatic);
    EXPECT_EQ(spinsSent(), 0u);
    EXPECT_TRUE(services().HCUIManager().HCCurrentScene()->getChildByName(HCUtilsAide::kAutoToastName));
}

// --- idle exit and the hint

TEST_F(SHZMainScreen, TheIdleWarningCountsDownFromSixtyAndLeaves) {
    enterSlot();
    host.clearSent();
    // Half a second short of the 120 s after which the warning appears.
    host.advance(119500);
    EXPECT_FALSE(visible(*screen, "SHZ_exit_panel"));
    host.advance(2000);
    ASSERT_TRUE(visible(*screen, "SHZ_exit_panel"));
    auto count = std::dynamic_pointer_cast<engine::ui::TextBMFont>(screen->field("SHZ_exit_count_txt"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->string(), "60");
    // The count drops by one a second: 58 s after showing 60 it shows 2. Two more seconds end it
    // and send the logout.
    host.advance(58000);
    EXPECT_EQ(count->string(), "2");
    EXPECT_EQ(logouts(), 0u);
    host.advance(2000);
    EXPECT_EQ(logouts(), 1u);
    EXPECT_FALSE(visible(*screen, "SHZ_exit_panel"));
}

TEST_F(SHZMainScreen, AStartSetsTheIdleCountBack) {
    enterSlot();
    host.clearSent();
    host.advance(121500);
    ASSERT_TRUE(visible(*screen, "SHZ_exit_panel"));
    // Starting a spin sets the idle time back to zero and takes the warning down with it.
    tap(SHZSpinButtons::kStart);
    spinReply(kNoLine, 0);
    host.advance(1200);
    EXPECT_FALSE(visible(*screen, "SHZ_exit_panel"));
    // About 101 s since the start, less than the 120 s for a new warning. Had the count only
    // paused, the logout would have come by now.
    host.advance(100000);
    EXPECT_FALSE(visible(*screen, "SHZ_exit_panel"));
    EXPECT_EQ(logouts(), 0u);
}

TEST_F(SHZMainScreen, TheIdleCountRunsOnAfterAWinPanel) {
    enterSlot();
    spinToStop(kTwoLines, 300);
    host.advance(1000 + 5300);
    ASSERT_TRUE(panelUp());
    // 120 s to the warning and 60 s of countdown. An open panel must not hold up the exit.
    host.advance(180 * 1000);
    EXPECT_EQ(logouts(), 1u);
}

TEST_F(SHZMainScreen, TheHintShowsOnTheFirstVisitUntilTheFirstStart) {
    // Takes back the fixture's preset that marks the first visit as past.
    services().settings().setString(SHZGameNumber::_shzGameStart, "");
    enterSlot(4, 100);  // the score covers no bet: the start is refused
    EXPECT_TRUE(screen->getChildByName(SHZMainGameLayerView::kHint));
    tap(SHZSpinButtons::kStart);
    EXPECT_EQ(spinsSent(), 0u);
    // Even a refused start removes the hint and stores the mark, so the hint does not come back at
    // the next visit.
    EXPECT_FALSE(screen->getChildByName(SHZMainGameLayerView::kHint));
    EXPECT_EQ(services().settings().getString(SHZGameNumber::_shzGameStart), "1");
}

}  // namespace
