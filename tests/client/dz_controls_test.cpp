// The hold'em table's action area on the real "DZ" layout: which panel shows when the turn comes, what an
// armed toggle sends (or does not) and when it goes off, what the three buttons send; and the raise panel:
// the slider's amounts, the shortcuts' titles and amounts in each betting situation, and the raise button
// that opens the panel, or sends what it holds, through a panel lying under it.
#include <array>
#include <optional>
#include <ostream>

#include "dz_controls_fixture.h"
#include "support/CaseNames.h"

namespace {

using namespace dzcontrols;

// A chair that is not the user's. turnCame with it brings up the toggles, which is how the tests
// below make a toggle tappable before the user's own turn.
constexpr int kOther = 1;
// The order is tied to TurnCase::armed, which is 1-based: armed 3 picks entry 2. Reordering the
// names changes which toggle a case arms.
constexpr std::array<const char*, 3> kToggles{"DZ_btnAutoLookCardGiveUp", "DZ_btnAutoLookCardFllow",
                                              "DZ_btnAutoFollow"};

// Compares with a tolerance because the places come out of float layout arithmetic. Each axis is
// checked on its own, so a failure tells which one is off.
void expectNear(engine::Vec2 actual, engine::Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

// ---- the turn --------------------------------------------------------------------------------------

struct TurnCase {
    const char* name;
    int armed;  // 0 none, else the toggle tapped: 1 check-or-fold, 2 check/call, 3 call-any
    int currentUser;
    std::int64_t toCall, allIn;
    // Amount first, then the code the server gets. In the cases {0, 2} is a check, {200, 3} a call
    // and {5000, 1} an all-in; the raise panel sends code 4. Empty means that no bet may leave at
    // all.
    std::optional<Bet> sent;
    bool folded;
    int panels;  // shown after the turn: 0 none, 1 the user's buttons, 2 the toggles
    bool done;   // what trunAround answers
    bool stillArmed;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class DZTurn : public DZControls, public ::testing::WithParamInterface<TurnCase> {};

// Arms a toggle in another chair's turn, then brings the turn under test. The toggle has to act
// inside the second turnCame, without a further tap, or give way to the buttons.
TEST_P(DZTurn, ShowsThePanelOrActsForTheUser) {
    const TurnCase& c = GetParam();
    if (c.armed > 0) {
        // The toggles can be tapped only while their panel shows, so another chair's turn comes
        // first. The asserts stop the case here if that panel is not up, since the tap would then
        // prove nothing.
        ASSERT_FALSE(turnCame(kOther, 0, 5000));
        ASSERT_EQ(panels(), 2);
        tap(toggle(kToggles[c.armed - 1]));
    }
    // Drops whatever the arming turn sent, so the counts below belong to the turn under test
    // alone.
    host.clearSent();

    EXPECT_EQ(turnCame(c.currentUser, c.toCall, c.allIn), c.done);

    // Comparing whole lists and not only the last bet also catches a bet sent twice, or one sent
    // beside a fold.
    EXPECT_EQ(bets(), c.sent ? std::vector<Bet>{*c.sent} : std::vector<Bet>{});
    EXPECT_EQ(folds(), c.folded ? 1u : 0u);
    EXPECT_EQ(panels(), c.panels);
    const bool anyArmed = controls().autoLookCardGiveUp || controls().autoLookCardFllow || controls().autoFollow;
    // The flag and the button's highlight are separate states that must go off together. A toggle
    // that fires, or gives way to the buttons, is used up; one that waits out another chair's turn
    // keeps both.
    EXPECT_EQ(anyArmed, c.stillArmed);
    if (c.armed > 0) {
        EXPECT_EQ(toggle(kToggles[c.armed - 1])->isHighlighted(), c.stillArmed);
    }
}

constexpr int kMine = kMyChair;
// The edge is the call against the chips left. Check/call with 5000 to call out of 5000 does not
// commit the stack: it sends nothing, goes off and leaves the choice to the user. Call-any does
// commit it: 8000 to call with 5000 left sends 5000 with code 1, while 600 goes out whole with
// code 2. A current user of -1 is handled like the user's own chair.
INSTANTIATE_TEST_SUITE_P(
    Cases, DZTurn,
    ::testing::Values(
        TurnCase{"NothingArmedShowsTheButtons", 0, kMine, 200, 5000, std::nullopt, false, 1, false, false},
        TurnCase{"AnotherChairsTurnShowsTheToggles", 0, kOther, 200, 5000, std::nullopt, false, 2, false, false},
        TurnCase{"CheckOrFoldChecksWithNothingToCall", 1, kMine, 0, 5000, Bet{0, 2}, false, 2, true, false},
        TurnCase{"CheckOrFoldFoldsWithSomethingToCall", 1, kMine, 100, 5000, std::nullopt, true, 2, true, false},
        TurnCase{"CheckOrCallChecks", 2, kMine, 0, 5000, Bet{0, 2}, false, 2, true, false},
        TurnCase{"CheckOrCallCalls", 2, kMine, 200, 5000, Bet{200, 3}, false, 2, true, false},
        TurnCase{"CheckOrCallWhenOnlyAllInIsLeftShowsTheButtons", 2, kMine, 5000, 5000, std::nullopt, false, 1, false,
                 false},
        TurnCase{"CallAnySendsTheCallWithTheCheckCode", 3, kMine, 600, 5000, Bet{600, 2}, false, 2, true, false},
        TurnCase{"CallAnyGoesAllInWhenThatIsAllThatIsLeft", 3, kMine, 8000, 5000, Bet{5000, 1}, false, 2, true,
                 false},
        TurnCase{"NobodyNamedCountsAsTheUsersTurn", 1, -1, 0, 5000, Bet{0, 2}, false, 2, true, false},
        TurnCase{"AnArmedToggleWaitsOutAnotherChairsTurn", 2, kOther, 400, 5000, std::nullopt, false, 2, false,
                 true}),
    casenames::ByPrint());

// The armed toggle would have sent a check here, as nothing is to call. Not being in the hand
// comes before the toggles, so neither a bet nor a panel appears.
TEST_F(DZControls, AUserOutOfTheHandSeesNeitherPanel) {
    turnCame(kOther, 0, 5000);
    tap(toggle("DZ_btnAutoLookCardGiveUp"));
    table->plays = false;
    // The answer is true although nothing was sent, so true means that the user has nothing to do,
    // not that a bet went out.
    EXPECT_TRUE(turnCame(kMyChair, 0, 5000));
    EXPECT_EQ(panels(), 0);
    EXPECT_TRUE(bets().empty());
}

// Arming one toggle disarms the one before, and a second tap on an armed toggle disarms it. Flag
// and highlight are checked at each step because the highlight has to stay after the finger is
// lifted.
TEST_F(DZControls, TogglesAreArmedOneAtATimeAndHeldHighlighted) {
    turnCame(kOther, 200, 5000);
    auto giveUp = toggle("DZ_btnAutoLookCardGiveUp");
    auto call = toggle("DZ_btnAutoLookCardFllow");
    auto any = toggle("DZ_btnAutoFollow");
    tap(giveUp);
    EXPECT_TRUE(controls().autoLookCardGiveUp);
    EXPECT_TRUE(giveUp->isHighlighted());
    tap(any);
    EXPECT_FALSE(controls().autoLookCardGiveUp);
    EXPECT_FALSE(giveUp->isHighlighted());
    EXPECT_TRUE(controls().autoFollow);
    EXPECT_TRUE(any->isHighlighted());
    tap(any);
    EXPECT_FALSE(controls().autoFollow);
    EXPECT_FALSE(any->isHighlighted());
    tap(call);
    EXPECT_TRUE(call->isHighlighted());
    EXPECT_EQ(panels(), 2) << "the toggles stay while one is armed";
    EXPECT_TRUE(bets().empty());
    EXPECT_EQ(folds(), 0u);
}

// The hand flow switches the check/call toggle off when the call amount changes; the user's turn then
// shows the buttons instead of calling the new amount.
TEST_F(DZControls, CheckOrCallSwitchedOffByANewCallAmountLeavesTheUserToAct) {
    turnCame(kOther, 200, 5000);
    // The title is set by hand here to stand for a call of 200, and arming the toggle must leave
    // it as it is.
    toggle("DZ_btnAutoLookCardFllow")->setTitleText("跟注:200");
    tap(toggle("DZ_btnAutoLookCardFllow"));
    EXPECT_EQ(toggle("DZ_btnAutoLookCardFllow")->titleText(), "跟注:200");
    // Called directly, with no tap, as the hand flow does it. The toggle is armed at this point,
    // so the two checks below see it really go off.
    controls().btnAutoClick(4);
    EXPECT_FALSE(controls().autoLookCardFllow);
    EXPECT_FALSE(toggle("DZ_btnAutoLookCardFllow")->isHighlighted());

    // With the toggle still armed this turn would have sent 600 with code 3, an amount the user
    // never agreed to. The answer false says that the user has to act.
    EXPECT_FALSE(turnCame(kMyChair, 600, 5000));
    EXPECT_TRUE(bets().empty());
    EXPECT_EQ(panels(), 1);
    expectNear(controls().panelTrunMe()->position(), controls().panelTrunMePos);
    EXPECT_EQ(toggle("DZ_btnAutoLookCardFllow")->titleText(), "看牌") << "all off: the toggle's own title";
}

// A street's first turn shows the buttons without asking the toggles; an armed one waits for the next
// turn announced by a bet report.
TEST_F(DZControls, AToggleArmedAtTheFlopFiresAtTheNextBetReport) {
    turnCame(kOther, 0, 5000);
    tap(toggle("DZ_btnAutoLookCardGiveUp"));
    // This goes straight to the panels and not through turnCame, so the armed toggle is not asked
    // and stays highlighted under the buttons.
    table->controlPanelStatus(1);  // the flop, the user first to act
    EXPECT_EQ(panels(), 1);
    expectNear(controls().panelTrunMe()->position(), controls().panelTrunMePos);
    EXPECT_TRUE(toggle("DZ_btnAutoLookCardGiveUp")->isHighlighted());

    // Now the toggle is asked: check-or-fold with 0 to call sends the check {0, 2} and goes off.
    EXPECT_TRUE(turnCame(kMyChair, 0, 5000));
    EXPECT_EQ(bets(), std::vector<Bet>({{0, 2}}));
    EXPECT_FALSE(toggle("DZ_btnAutoLookCardGiveUp")->isHighlighted());
}

// Both panels share one place, so the user's buttons and the toggles replace each other without a
// jump. The literal pins that place to the layout file.
TEST_F(DZControls, TheTogglesShowWhereTheButtonsStand) {
    const engine::Vec2 place = controls().panelTrunMePos;
    expectNear(place, {576.37f, 1.74f});
    EXPECT_EQ(panels(), 0) << "both hidden until a turn";
    turnCame(kOther, 0, 5000);
    expectNear(controls().panelNoTrunMe()->position(), place);
}

// ---- the three buttons -------------------------------------------------------------------------------

struct FollowCase {
    // The follow button has one name but three meanings, chosen by the call amount: 0 checks, less
    // than the chips calls, and all the chips goes all-in.
    const char* name;
    std::int64_t toCall, allIn;
    const char* title;  // set by the controls, else null (the table titles it)
    bool raiseShown;
    Bet sent;
};

void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class DZFollow : public DZControls, public ::testing::WithParamInterface<FollowCase> {};

// No toggle is armed, so turnCame must answer false and leave the buttons up. The title and the
// raise button are checked before the tap, because the tap hides the panel.
TEST_P(DZFollow, ChecksCallsOrGoesAllIn) {
    const FollowCase& c = GetParam();
    ASSERT_FALSE(turnCame(kMyChair, c.toCall, c.allIn));
    if (c.title) {
        EXPECT_EQ(turnButton("DZ_btnFollow")->titleText(), c.title);
    }
    EXPECT_EQ(turnButton("DZ_btnAddScore")->isVisible(), c.raiseShown);

    tap(turnButton("DZ_btnFollow"));
    EXPECT_EQ(bets(), std::vector<Bet>{c.sent});
    EXPECT_EQ(panels(), 0);
}

// With 200 of 5000 to call the raise button stays. At 5000 of 5000 nothing is left to raise with,
// so it goes, the title changes to ALL-IN and the bet carries code 1 instead of 3.
INSTANTIATE_TEST_SUITE_P(Cases, DZFollow,
                         ::testing::Values(FollowCase{"NothingToCallChecks", 0, 5000, nullptr, true, {0, 2}},
                                           FollowCase{"ACallCalls", 200, 5000, nullptr, true, {200, 3}},
                                           FollowCase{"ACallOfAllTheChipsGoesAllIn", 5000, 5000, "ALL-IN", false,
                                                      {5000, 1}}),
                         casenames::ByPrint());

// 8000 to call against 5000 chips: the stored call amount itself is cut to 5000, so whatever reads
// that record later works with a sum the user can pay.
TEST_F(DZControls, OnlyAnAllInCallHidesTheRaiseButtonAndMakesTheCallTheAllIn) {
    turnCame(kMyChair, 8000, 5000);
    const auto& latest = table->tableModel()->state().previous2AddScoreData[1];
    // An assert and not an expect, because the next line dereferences the entry.
    ASSERT_TRUE(latest);
    EXPECT_EQ((*latest)["AddLessScore"], 5000) << "the call becomes the all-in";
    EXPECT_FALSE(turnButton("DZ_btnAddScore")->isVisible());
    EXPECT_TRUE(table->isMustAllIN);
}

// A fold travels as its own message and not as a bet, so it is counted apart and the bet list must
// stay empty.
TEST_F(DZControls, FoldSendsTheGiveUpAndHidesThePanels) {
    turnCame(kMyChair, 200, 5000);
    tap(turnButton("DZ_btnGiveUp"));
    EXPECT_EQ(folds(), 1u);
    EXPECT_TRUE(bets().empty());
    EXPECT_EQ(panels(), 0);
}

// ---- the raise panel ---------------------------------------------------------------------------------

// The user's turn with these limits, and a tap on the raise button.
class DZRaise : public DZControls {
protected:
    // The limits are put on the panel after the turn and before the tap, since opening takes its
    // first amount from them. The call is 0, so the raise button is shown and can be tapped.
    void openAt(std::int64_t minRaise, std::int64_t allIn) {
        turnCame(kMyChair, 0, allIn, minRaise);
        raise().realValueMin = minRaise;
        raise().realValueMax = allIn;
        tap(turnButton("DZ_btnAddScore"));
    }
    // Setting the percent from code reports nothing, so the event is raised by hand. Without that
    // call the text would keep the amount chosen before.
    std::string afterSlide(int percent) {
        raiseSlider()->setPercent(percent);
        raise().sliderEvent();
        return raiseText();
    }
};

// Scale tells the panel's state in these tests: 1 is open and 0 closed. Opening already counts as
// a choice of the smallest raise, 200, with the slider at 0 percent.
TEST_F(DZRaise, OpensStandingOnTheRaiseButtonWithTheSmallestRaiseChosen) {
    openAt(200, 1000);
    EXPECT_FLOAT_EQ(raisePanel()->scale(), 1);
    expectNear(raisePanel()->position(), centreOf(turnButton("DZ_btnAddScore")));
    EXPECT_EQ(raisePanel()->anchorPoint(), engine::Vec2(0.5f, 0)) << "it rises from the button";
    EXPECT_EQ(raiseText(), "200");
    EXPECT_EQ(raise().realValue, 200);
    EXPECT_EQ(raiseSlider()->percent(), 0);
}

// The amount is a weighted mean in whole numbers, (max * p + min * (100 - p)) / 100. At 33 percent
// that is (33000 + 13400) / 100 = 464, and at 1 percent (1000 + 19800) / 100 = 208. Both ends come
// out exactly, 200 at 0 and 1000 at 100.
TEST_F(DZRaise, TheSliderChoosesInHundredAndOneStepsFromTheSmallestRaiseToAllIn) {
    openAt(200, 1000);
    EXPECT_EQ(afterSlide(33), "464");
    EXPECT_EQ(afterSlide(50), "600");
    EXPECT_EQ(afterSlide(100), "1000");
    EXPECT_EQ(afterSlide(1), "208");
    EXPECT_EQ(raise().realValue, 208);

    raiseSlider()->setPercent(70);
    EXPECT_EQ(raiseText(), "208") << "a slider set by code reports nothing";

    // A finger near the top of the column.
    const engine::Size size = raiseSlider()->contentSize();
    // The slider runs along its own width although it stands upright, so the point is taken in its
    // own space and converted. A point worked out from screen height would miss if the layout
    // changed.
    tapPoint(raiseSlider()->convertToWorldSpace({size.width * 0.98f, size.height / 2}));
    // The percent is read back instead of fixed, since it depends on where the finger lands. The
    // text then has to match the same whole-number formula for that percent.
    const int p = raiseSlider()->percent();
    EXPECT_GT(p, 90);
    EXPECT_EQ(raiseText(), std::to_string((1000 * p + 200 * (100 - p)) / 100));
}

// With both limits at 400 there is no range to divide into steps. The amount must still be 400 and
// the slider must rest at 0.
TEST_F(DZRaise, EqualLimitsKeepTheSliderAtTheBottom) {
    openAt(400, 400);
    EXPECT_EQ(raiseText(), "400");
    EXPECT_EQ(raiseSlider()->percent(), 0);
}

// The same button opens the panel when no amount is held and sends when one is. Here 600 is held,
// so the second tap sends {600, 4}, and realValue returns to 0 so that the amount cannot go out
// again.
TEST_F(DZRaise, TheRaiseButtonSendsAPendingChoiceThroughThePanelLyingUnderIt) {
    openAt(200, 1000);
    EXPECT_EQ(afterSlide(50), "600");
    tap(turnButton("DZ_btnAddScore"));
    EXPECT_EQ(bets(), std::vector<Bet>({{600, 4}}));
    EXPECT_EQ(raise().realValue, 0);
    EXPECT_EQ(panels(), 0);
    EXPECT_FLOAT_EQ(raisePanel()->scale(), 0);
}

// Closing has to clear realValue as well. If 600 stayed behind, the next tap on the raise button
// would send it instead of opening the panel.
TEST_F(DZRaise, ATouchOutsideClosesThePanelAndDropsTheChoice) {
    openAt(200, 1000);
    afterSlide(50);
    tapPoint({300, 400});  // the table's felt
    EXPECT_FLOAT_EQ(raisePanel()->scale(), 0);
    EXPECT_EQ(raise().realValue, 0);
    EXPECT_EQ(raiseText(), "0");

    tap(turnButton("DZ_btnAddScore"));
    EXPECT_TRUE(bets().empty()) << "the raise button opens the panel again";
    EXPECT_FLOAT_EQ(raisePanel()->scale(), 1);
}

// The whole stack goes out with code 4 here, not with the code 1 that the follow button uses for
// an all-in call.
TEST_F(DZRaise, AllInSendsTheAllInAsARaise) {
    openAt(200, 5000);
    tap(raiseButton("btnAll"));
    EXPECT_EQ(bets(), std::vector<Bet>({{5000, 4}}));
    EXPECT_EQ(panels(), 0);
    EXPECT_FLOAT_EQ(raisePanel()->scale(), 0);
}

// One betting situation and what the three shortcuts make of it. The arrays share one order: btn1,
// btn23, btn12.
struct ShortcutCase {
    const char* name;
    // These pick the family of titles together with toCall. Without a board the shortcuts count
    // big blinds; with a board and nothing to call they are parts of the pot; with a board and a
    // call they are multiples of the raise unit.
    bool firstAdd, board;
    std::int64_t toCall, minRaise, allIn, pot;
    std::array<const char*, 3> titles;
    std::array<std::optional<std::int64_t>, 3> sent;  // none: the button is disabled or sends nothing
    std::array<bool, 3> enabled;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) {
    *os << c.name;
}

class DZShortcuts : public DZRaise, public ::testing::WithParamInterface<ShortcutCase> {};

// Each pass plays a fresh turn for one shortcut, because a press that sends ends the turn. All
// three titles and enabled states are checked in each pass, before the press.
TEST_P(DZShortcuts, TitleAndSendTheirAmounts) {
    const ShortcutCase& c = GetParam();
    const std::array names{"btn1", "btn23", "btn12"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        host.clearSent();
        turnCame(kMyChair, c.toCall, c.allIn, c.minRaise);
        DZAddScore& panel = raise();
        // The panel's fields are overwritten after turnCame and before the tap, so that opening
        // works out titles and amounts from this case and not from the fixture's defaults.
        panel.firstAdd = c.firstAdd;
        panel.hasPucliCard = c.board;
        panel.AddLessScore = c.toCall;
        panel.realValueMin = c.minRaise;
        panel.realValueMax = c.allIn;
        panel.poolValue = c.pot;
        panel.realValue = 0;  // as the hand flow leaves it at the user's turn
        tap(turnButton("DZ_btnAddScore"));
        ASSERT_FLOAT_EQ(raisePanel()->scale(), 1);
        for (std::size_t k = 0; k < names.size(); ++k) {
            EXPECT_EQ(raiseButton(names[k])->titleText(), c.titles[k]);
            EXPECT_EQ(raiseButton(names[k])->isEnabled(), c.enabled[k]);
        }

        tap(raiseButton(names[i]));
        const std::vector<Bet> expected = c.sent[i] ? std::vector<Bet>{{*c.sent[i], 4}} : std::vector<Bet>{};
        EXPECT_EQ(bets(), expected);
        // A sent raise hides the buttons. A shortcut that sends nothing leaves the user's turn
        // open, so the buttons must still be there.
        EXPECT_EQ(panels(), c.sent[i] ? 0 : 1);
        if (c.enabled[i]) {
            EXPECT_FLOAT_EQ(raisePanel()->scale(), 0) << "a press closes the panel";
        }
        // A disabled shortcut is not expected to close the panel, so it is hidden here to give the
        // next pass the same start.
        raise().setVisible(false);
    }
}

// Blind and raise multiples come from half the smallest raise, multiplied before dividing: 81 * 5
// / 2 gives 202 and 81 * 3 / 2 gives 121, where halving first would give 200 and 120. Pot parts
// round down too: two thirds of 101 is 67 and half is 50. An amount above the all-in disables its
// button, such as five big blinds, 100, against 90 chips, or a pot of 300 against 250.
INSTANTIATE_TEST_SUITE_P(
    Cases, DZShortcuts,
    ::testing::Values(
        // Big blind 20 (base bet 10).
        ShortcutCase{"FirstTurnBeforeTheFlopInBigBlinds", true, false, 20, 40, 90, 30,
                     {"5倍大盲", "4倍大盲", "3倍大盲"}, {std::nullopt, 80, 60}, {false, true, true}},
        ShortcutCase{"BeforeTheFlopAfterTheBigBlindWasCalled", false, false, 20, 40, 1000, 60,
                     {"5倍大盲", "4倍大盲", "3倍大盲"}, {100, 80, 60}, {true, true, true}},
        ShortcutCase{"FlopWithNothingToCallInParts", false, true, 0, 20, 1000, 300,
                     {"1底池", "2/3底池", "1/2底池"}, {300, 200, 150}, {true, true, true}},
        ShortcutCase{"PartsOfAnOddPotAreRoundedDown", false, true, 0, 20, 1000, 101,
                     {"1底池", "2/3底池", "1/2底池"}, {101, 67, 50}, {true, true, true}},
        ShortcutCase{"PartsAboveTheAllInAreDisabled", false, true, 0, 20, 250, 300,
                     {"1底池", "2/3底池", "1/2底池"}, {std::nullopt, 200, 150}, {false, true, true}},
        ShortcutCase{"TurnWithACallInRaiseUnits", false, true, 40, 80, 1000, 500,
                     {"5倍加注", "4倍加注", "3倍加注"}, {200, 160, 120}, {true, true, true}},
        ShortcutCase{"AnOddSmallestRaiseIsRoundedDown", false, true, 40, 81, 1000, 500,
                     {"5倍加注", "4倍加注", "3倍加注"}, {202, 162, 121}, {true, true, true}}),
    casenames::ByPrint());

// With a call of the whole stack the raise button is hidden; a shortcut pressed anyway has no amount.
TEST_F(DZRaise, AShortcutNoAmountRuleCoversSendsNothingAndCloses) {
    // The smallest raise, 2000, is above the 1000 chips left, so no raise amount fits between the
    // limits. The press must still close the panel and clear the choice, and the turn stays with
    // the user.
    openAt(2000, 1000);
    raise().hasPucliCard = true;
    raise().firstAdd = false;
    raise().AddLessScore = 1000;
    tap(raiseButton("btn1"));
    EXPECT_TRUE(bets().empty());
    EXPECT_FLOAT_EQ(raisePanel()->scale(), 0);
    EXPECT_EQ(raise().realValue, 0);
    EXPECT_EQ(panels(), 1);
}

}  // namespace
