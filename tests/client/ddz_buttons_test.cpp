// The landlord table's buttons on the real layout: what each sends (exact JSON texts), when each is
// enabled, the open-hand offer's countdown, and the automatic actions of a timed-out turn. The table's
// model here keeps what it would send instead of sending it (online play has no server).
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "ddz_view_fixture.h"
#include "packages/mvc/MvcRegistry.h"

// A table whose model keeps every message it is asked to send as "ENTRY text".
class DDZSentModel : public DDZModel {
public:
    static const ModelClass& modelClass() {
        static const ModelClass cls = ModelClass::declare<DDZSentModel, DDZModel>("DDZSentModel");
        return cls;
    }
    // A string body is kept as it stands, since it already holds the finished text. That is why
    // the expected texts have a space after the colon, which dump() would leave out:
    // {"usercallscore":1}. For the same reason an empty message shows up as two quote characters
    // rather than nothing.
    void sendGameMsg(const MessageEntry& entry, const nlohmann::ordered_json& body) override {
        sent.push_back(entry.name + " " + (body.is_string() ? body.get<std::string>() : body.dump()));
    }
    // Grows in sending order and is never cleared, so the tests note its size before an action or
    // look at the last entry.
    std::vector<std::string> sent;
};
HC_REGISTER_MODEL("app.games.ddz.DDZSentModel", DDZSentModel);

class DDZSentView : public DDZView {
public:
    static const ViewClass& viewClass();
};
HC_VIEW(DDZSentView, DDZView, "app.games", "ddz.DDZSentView", .RESOURCE_FILENAME = "DDZ",
        .RESOURCE_PREFIX = "DDZ_");

namespace {

using namespace ddztest;

// By cards() the 3 is number 0, the 4s are 1 and 14, the 5 is 2, the 6s are 3 and 16 and the 7 is
// 4. The single 3, 5 and 7 between pairs of 4s and 6s decide which answers the prompt test
// expects.
const std::vector<int> kHand = cards("3 44 5 66 7 99 T J Q K A 2 x X");  // both jokers, 15 more
const std::vector<int> kPlain = cards("33 44 5 66 7 8 99 T J Q K A 2");  // no joker, no four

class DDZButtonsTest : public DDZViewTest {
protected:
    // The name must match the view declared above. If another table were built, sent() would find
    // no DDZSentModel and stay empty.
    DDZButtonsTest() : DDZViewTest("ddz.DDZSentView") {}

    // Falls back to a static empty list, so the returned reference stays valid even when the model
    // is absent or of another class.
    const std::vector<std::string>& sent() {
        static const std::vector<std::string> none;
        auto m = std::dynamic_pointer_cast<DDZSentModel>(model);
        return m ? m->sent : none;
    }
    // The user at chair 0 (Right 1, Left 2) with cards dealt.
    void dealt(const std::vector<int>& hand = kHand) {
        seatUserAt(0);
        deal(hand);
    }
    void startCall(int chair) { model->processStartCall(message(304, 203, {{"uid", chair}})); }
    // Plays the server's report of one bid: who bid, whose turn is next, the bid itself, and the
    // highest bid so far. A pass after a bid of 1 is therefore score 0 with standing 1.
    void call(int caller, int next, int score, int standing) {
        model->processCall(message(304, 101,
                                   {{"callscoreuser", caller},
                                    {"currentuser", next},
                                    {"usercallscore", score},
                                    {"currentscore", standing}}));
    }
    void start(int landlord) {
        model->processStart(message(
            304, 204, {{"currentuser", landlord}, {"carddata", bytes({39, 38, 37})}, {"bottomdouble", 1}}));
    }
    // Cards are numbered as cards() numbers them: 26 is 2 * 13 + 0, a 3 of suit 2, which neither
    // hand above contains.
    void play(int chair, int next, const std::vector<int>& cards) {
        model->processPlay(
            message(304, 102, {{"outcarduser", chair}, {"currentuser", next}, {"carddata", bytes(cards)}}));
    }
    // The user leads (landlord) or follows Left's single 3.
    void userLeads() {
        dealt();
        start(0);
    }
    // Left, at chair 2, is landlord and plays first, then the turn passes to chair 0. The user is
    // no landlord here and keeps the 17 dealt cards.
    void userFollows(const std::vector<int>& hand = kHand, const std::vector<int>& leftPlays = {26}) {
        dealt(hand);
        start(2);
        play(2, 0, leftPlays);
    }
    void advance(std::int64_t ms) { host.advance(ms); }
    // Looks through the whole call history, so a false result means the call was not made at any
    // time up to now.
    bool modulesAsked(const std::string& call) const {
        const auto& calls = view->modules().calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// --- what each button sends

class ButtonSends;
struct SendCase {
    const char* name;
    // A pointer to a member of the fixture, which is why ButtonSends is declared ahead of this
    // struct. The test runs it on its own instance before tapping.
    void (ButtonSends::*setUp)();
    const char* group;
    const char* button;
    const char* sent;
};
void PrintTo(const SendCase& c, std::ostream* os) {
    *os << c.name;
}
class ButtonSends : public DDZButtonsTest, public ::testing::WithParamInterface<SendCase> {
public:
    void ready() { seatUserAt(0); }
    void leftTable() {
        seatUserAt(0);
        // With the user's status at 0 the same Ready button has to ask for a new table instead of
        // reporting ready.
        status(kMe, 0);
    }
    void firstToCall() {
        model->gameInfo().configGrabLandlord = true;
        dealt();
        startCall(0);
    }
    void afterACall() {
        model->gameInfo().configGrabLandlord = true;
        dealt();
        startCall(2);
        // Left has called with 1, so the user is offered Grab instead of Call. Both buttons send
        // the same score of 1.
        call(2, 0, 1, 1);
    }
    void bothJokersSelected() {
        userLeads();
        // 53 is the big joker and 52 the small one. They leave as 79 and 78, since the message
        // carries the server's card numbers and not the client's.
        tapAt(onCard(53));
        tapAt(onCard(52));
    }
    void offered() {
        model->gameInfo().configShowdown = true;
        dealt();
    }
    void following() { userFollows(); }
    void status(std::int64_t id, int userstatus) {
        model->processStatu(message(303, 202, {{"userid", id}, {"userstatus", userstatus}}));
    }
};

TEST_P(ButtonSends, TheBodyIsWrittenExactly) {
    (this->*GetParam().setUp)();
    // The set-up may have sent messages of its own, so the tap is measured against this count and
    // must add exactly one.
    const std::size_t before = sent().size();
    tap(GetParam().group, GetParam().button);
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back(), GetParam().sent);
}
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonSends,
    ::testing::Values(
        SendCase{"Ready", &ButtonSends::ready, "DDZ_Buttons_Wait", "Button_Ready", "PLAYER_READY \"\""},
        SendCase{"ChangeDesk", &ButtonSends::ready, "DDZ_Buttons_Wait", "Button_ChangeDesk",
                 "CHANGE_TABLE \"\""},
        SendCase{"ReadyAfterLeavingTheTable", &ButtonSends::leftTable, "DDZ_Buttons_Wait", "Button_Ready",
                 "CHANGE_TABLE \"\""},
        SendCase{"Call", &ButtonSends::firstToCall, "DDZ_Buttons_Call", "Button_Call",
                 "CALL_SCORE {\"usercallscore\": 1}"},
        SendCase{"UnCall", &ButtonSends::firstToCall, "DDZ_Buttons_Call", "Button_UnCall",
                 "CALL_SCORE {\"usercallscore\": 0}"},
        SendCase{"GrabAfterACall", &ButtonSends::afterACall, "DDZ_Buttons_Grab", "Button_Grab",
                 "CALL_SCORE {\"usercallscore\": 1}"},
        SendCase{"OpenHandAtThree", &ButtonSends::offered, "DDZ_Buttons_Showdown", "Button_Showdown_3",
                 "SHOWDOWN {\"ratio\": 3}"},
        SendCase{"Pass", &ButtonSends::following, "DDZ_Buttons_Play", "Button_Pass", "PASS_POKER \"\""},
        SendCase{"PlayBothJokers", &ButtonSends::bothJokersSelected, "DDZ_Buttons_Play", "Button_Play",
                 "OUT_POKER {\"carddata\": [79,78]}"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DDZButtonsTest, ReadyDisablesItselfAndAfterLeavingTheTableChangeDeskIsDisabled) {
    seatUserAt(0);
    ASSERT_TRUE(shown("DDZ_Buttons_Wait"));
    tap("DDZ_Buttons_Wait", "Button_Ready");
    EXPECT_FALSE(enabled("DDZ_Buttons_Wait", "Button_Ready"));
    EXPECT_TRUE(enabled("DDZ_Buttons_Wait", "Button_ChangeDesk"));
    EXPECT_FALSE(enabled("DDZ_Buttons_Wait", "Button_Showdown_Ready"));

    // A check-in for a new table before the next deal sends Ready again by itself.
    model->processCheckin(message(304, 201, {{"timecallscore", 15}, {"ratio", 2}}));
    // One comes from the tap and one from the check-in.
    EXPECT_EQ(std::count(sent().begin(), sent().end(), "PLAYER_READY \"\""), 2);

    model->processStatu(message(303, 202, {{"userid", kMe}, {"userstatus", 1}}));
    EXPECT_TRUE(shown("DDZ_Buttons_Wait"));
    EXPECT_FALSE(enabled("DDZ_Buttons_Wait", "Button_ChangeDesk"));
}

// --- calling

struct CallScoreCase {
    const char* name;
    int standing;
    // The index is the score. Entry 0, the pass, is true in every row, and a bid must exceed the
    // standing: with 1 standing, 1 is off while 2 and 3 stay on.
    std::array<bool, 4> enabled;
};
void PrintTo(const CallScoreCase& c, std::ostream* os) {
    *os << c.name;
}
class CallScoreButtons : public DDZButtonsTest, public ::testing::WithParamInterface<CallScoreCase> {};

TEST_P(CallScoreButtons, OnlyBidsAboveTheStandingAreOffered) {
    dealt();
    startCall(2);
    // Left's bid is also the standing score. With 0 this is a pass, which leaves all four buttons
    // open to the user.
    call(2, 0, GetParam().standing, GetParam().standing);
    ASSERT_TRUE(shown("DDZ_Buttons_CallScore"));
    for (int score = 0; score < 4; ++score) {
        const std::string name = "Button_CallScore_" + std::to_string(score);
        EXPECT_EQ(enabled("DDZ_Buttons_CallScore", name.c_str()), GetParam().enabled[score]) << name;
    }
}
INSTANTIATE_TEST_SUITE_P(Standings, CallScoreButtons,
                         ::testing::Values(CallScoreCase{"NoBidYet", 0, {true, true, true, true}},
                                           CallScoreCase{"BidOne", 1, {true, false, true, true}},
                                           CallScoreCase{"BidTwo", 2, {true, false, false, true}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DDZButtonsTest, CallGrabModeOffersCallFirstAndGrabOnceSomeoneCalled) {
    model->gameInfo().configGrabLandlord = true;
    dealt();
    startCall(0);
    EXPECT_TRUE(shown("DDZ_Buttons_Call"));
    EXPECT_FALSE(shown("DDZ_Buttons_Grab"));
    tap("DDZ_Buttons_Call", "Button_Call");
    // The group goes away on the tap itself, before the server's report of the call arrives.
    EXPECT_FALSE(shown("DDZ_Buttons_Call"));
    // A full round: the user calls 1, Right and Left pass, and the turn returns with 1 standing. A
    // score already stands, so the user now gets Grab.
    call(0, 1, 1, 1);
    call(1, 2, 0, 1);
    call(2, 0, 0, 1);
    EXPECT_FALSE(shown("DDZ_Buttons_Call"));
    EXPECT_TRUE(shown("DDZ_Buttons_Grab"));
}

// --- playing

TEST_F(DDZButtonsTest, ALeaderMayNotPassAndPlaysOnlyASelection) {
    userLeads();
    ASSERT_TRUE(shown("DDZ_Buttons_Play"));
    // A leader has nothing to beat, so passing and prompting are off. Play and Reselect are off
    // because no card is selected yet.
    EXPECT_FALSE(enabled("DDZ_Buttons_Play", "Button_Pass"));
    EXPECT_FALSE(enabled("DDZ_Buttons_Play", "Button_Prompt"));
    EXPECT_FALSE(enabled("DDZ_Buttons_Play", "Button_Play"));
    EXPECT_FALSE(enabled("DDZ_Buttons_Play", "Button_Reselect"));

    // An illegal selection (a 3 and a 4) sends nothing and leaves the group.
    tapAt(onCard(0));
    tapAt(onCard(1));
    // Any selection enables Play; whether the cards form a legal play is judged on the tap. The
    // refused tap keeps both cards selected.
    EXPECT_TRUE(enabled("DDZ_Buttons_Play", "Button_Play"));
    const std::size_t before = sent().size();
    tap("DDZ_Buttons_Play", "Button_Play");
    EXPECT_EQ(sent().size(), before);
    EXPECT_TRUE(shown("DDZ_Buttons_Play"));
    EXPECT_EQ(view->userPokerHand.selectPokers.size(), 2u);
}

TEST_F(DDZButtonsTest, FollowingWithoutAnAnswerClearsTheSelection) {
    dealt(kPlain);
    start(2);
    // Cards can be selected while it is still Left's turn, so a selection may be waiting when the
    // user's turn begins.
    tapAt(onCard(0));
    ASSERT_EQ(view->userPokerHand.selectPokers.size(), 1u);
    play(2, 0, {52, 53});  // Left plays the rocket
    EXPECT_TRUE(shown("DDZ_Buttons_Play"));
    EXPECT_TRUE(enabled("DDZ_Buttons_Play", "Button_Pass"));
    // No hand beats both jokers, so the early selection cannot be played and is dropped, leaving
    // Pass as the way on.
    EXPECT_TRUE(view->userPokerHand.selectPokers.empty());
}

TEST_F(DDZButtonsTest, PromptCyclesThroughTheAnswersAndPlayTakesTheCardsOut) {
    userFollows();  // Left led a single 3
    tap("DDZ_Buttons_Play", "Button_Prompt");
    // The prompt offers the single cards first: the 4s and 6s are pairs, so it goes from 5 to 7
    // without breaking them.
    EXPECT_EQ(ranks(view->userPokerHand.selectPokers), "5");
    tap("DDZ_Buttons_Play", "Button_Prompt");
    EXPECT_EQ(ranks(view->userPokerHand.selectPokers), "7");
    tap("DDZ_Buttons_Play", "Button_Play");
    // The selected 7 is client number 4, translated here to the number the server uses.
    EXPECT_EQ(sent().back(),
              "OUT_POKER {\"carddata\": [" + std::to_string(*DDZPoker::getServerPokerNumber(4)) + "]}");
    // The client does not wait for the server: the group closes, the hand drops from 17 to 16
    // cards and the 7 lies on the table at once.
    EXPECT_FALSE(shown("DDZ_Buttons_Play"));
    EXPECT_EQ(model->state().playerUser().pokers.size(), 17u - 1);
    EXPECT_EQ(model->state().playerUser().shown.table, std::vector<int>{4});
}

// --- time-outs

class TurnTimeout;
struct TimeoutCase {
    const char* name;
    void (TurnTimeout::*setUp)();
    // The expected length of the turn. The test looks 200 ms before and after it, so a change in
    // the table's timing has to be repeated here.
    std::int64_t turnMs;
    const char* sent;
};
void PrintTo(const TimeoutCase& c, std::ostream* os) {
    *os << c.name;
}
class TurnTimeout : public DDZButtonsTest, public ::testing::WithParamInterface<TimeoutCase> {
public:
    void following() { userFollows(); }
    void leading() { userLeads(); }
    void calling() {
        dealt();
        startCall(0);
    }
};

TEST_P(TurnTimeout, AnswersForTheUser) {
    (this->*GetParam().setUp)();
    const std::size_t before = sent().size();
    // For a turn of 20000 ms this stops at 19800 with nothing sent; the next 400 ms reach 20200,
    // by when exactly one message must have gone out.
    advance(GetParam().turnMs - 200);
    EXPECT_EQ(sent().size(), before) << "too early";
    advance(400);
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back(), GetParam().sent);
}
INSTANTIATE_TEST_SUITE_P(Turns, TurnTimeout,
                         ::testing::Values(TimeoutCase{"FollowingPasses", &TurnTimeout::following, 20000,
                                                       "PASS_POKER \"\""},
                                           TimeoutCase{"LeadingPlaysTheWeakestCard", &TurnTimeout::leading,
                                                       30000, "OUT_POKER {\"carddata\": [3]}"},
                                           TimeoutCase{"CallingCallsNothing", &TurnTimeout::calling, 15000,
                                                       "CALL_SCORE {\"usercallscore\": 0}"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DDZButtonsTest, TwoTimeoutsInARowAskForTrusteeAndAnActionBetweenDoesNot) {
    dealt();
    startCall(0);
    // 300 ms beyond the 15000 ms of a calling turn, so the time-out has surely fired.
    advance(15300);  // the first turn times out
    call(0, 1, 0, 0);
    call(1, 2, 0, 0);
    call(2, 0, 0, 0);  // a second round reaches the user
    // Answering by hand breaks the row: the next time-out counts as the first again, so no trustee
    // is asked for after it.
    tap("DDZ_Buttons_CallScore", "Button_CallScore_1");
    call(0, 1, 1, 1);
    call(1, 2, 0, 1);
    call(2, 0, 0, 1);
    advance(15300);  // times out after a turn the user answered
    EXPECT_FALSE(modulesAsked("robot.switchRobot true"));

    call(0, 1, 0, 1);
    call(1, 2, 0, 1);
    call(2, 0, 0, 1);
    // No answer lies between this time-out and the one before, so the row reaches two and the
    // robot module is asked to take over.
    advance(15300);  // the second time-out in a row
    EXPECT_TRUE(modulesAsked("robot.switchRobot true"));
}

// --- the open-hand offer

TEST_F(DDZButtonsTest, TheOfferWithdrawsFourThreeTwoThenSendsRatioOne) {
    model->gameInfo().configShowdown = true;
    dealt();
    ASSERT_TRUE(shown("DDZ_Buttons_Showdown"));
    // Reads the button's own visible flag, so it tells the withdrawn buttons apart while the group
    // itself is still shown.
    auto visible = [this](const char* name) {
        return HCUtilsView::getHCChildByName(view->field("DDZ_Buttons_Showdown"), name)->isVisible();
    };
    // The steps add up to 1.9, 2.2, 4.2 and 5.3 seconds, placing a check just before or after each
    // withdrawal. Changing one step moves every later check.
    advance(1900);
    EXPECT_TRUE(visible("Button_Showdown_4"));
    advance(300);  // 2.2 s
    EXPECT_FALSE(visible("Button_Showdown_4"));
    EXPECT_TRUE(visible("Button_Showdown_3"));
    advance(2000);  // 4.2 s
    EXPECT_FALSE(visible("Button_Showdown_3"));
    EXPECT_TRUE(visible("Button_Showdown_2"));
    // The empty test comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(sent().empty() || sent().back() != "SHOWDOWN {\"ratio\": 1}");
    advance(1100);  // 5.3 s
    EXPECT_FALSE(shown("DDZ_Buttons_Showdown"));
    EXPECT_EQ(sent().back(), "SHOWDOWN {\"ratio\": 1}");
}

TEST_F(DDZButtonsTest, ChoosingThreeAtThreeSecondsEndsTheCountdown) {
    model->gameInfo().configShowdown = true;
    dealt();
    // At 3 s the ratio 4 is already withdrawn and 3 is still on offer.
    advance(3000);
    tap("DDZ_Buttons_Showdown", "Button_Showdown_3");
    // Brings the clock to 7 s, well past the point where an unanswered offer sends ratio 1. A
    // single SHOWDOWN message shows that the choice stopped the countdown.
    advance(4000);
    EXPECT_EQ(std::count_if(sent().begin(), sent().end(),
                            [](const std::string& s) { return s.starts_with("SHOWDOWN"); }),
              1);
    EXPECT_EQ(sent().back(), "SHOWDOWN {\"ratio\": 3}");
    EXPECT_FALSE(shown("DDZ_Buttons_Showdown"));
}

TEST_F(DDZButtonsTest, ReadyWithOpenHandSendsRatioFiveAtTheDeal) {
    model->gameInfo().configShowdown = true;
    seatUserAt(0);
    ASSERT_TRUE(enabled("DDZ_Buttons_Wait", "Button_Showdown_Ready"));
    // Sends an ordinary ready message. The wish for an open hand is kept on the client until the
    // deal, where it goes out as ratio 5 and takes the place of the offer.
    tap("DDZ_Buttons_Wait", "Button_Showdown_Ready");
    EXPECT_EQ(sent().back(), "PLAYER_READY \"\"");
    deal(kHand);
    EXPECT_EQ(sent().back(), "SHOWDOWN {\"ratio\": 5}");
    EXPECT_FALSE(shown("DDZ_Buttons_Showdown"));
}

}  // namespace
