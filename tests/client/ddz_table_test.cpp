// The landlord table model: records handed to its handlers as the server sends them, and what the
// seats, the hand row, the buttons and the components are then told.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "app/games/ddz/DDZRules.h"
#include "ddz_fixture.h"

namespace {

using namespace ddztest;

// --- chair to seat

struct SeatCase {
    // Chairs go round modulo 3: Right is the user's chair plus 1 and Left is plus 2, so a user at
    // chair 2 has Right at chair 0 and Left at chair 1.
    int userChair;
    std::array<const char*, 3> seats;  // of chairs 0, 1, 2
};
void PrintTo(const SeatCase& c, std::ostream* os) {
    *os << "user at chair " << c.userChair;
}
class ChairToSeat : public ::testing::TestWithParam<SeatCase> {};

TEST_P(ChairToSeat, RightHoldsTheNextChairAndLeftThePreviousOne) {
    for (int chair = 0; chair < 3; ++chair)
        EXPECT_EQ(DDZRules::playerSeatByPosition(chair, GetParam().userChair), GetParam().seats[chair])
            << "chair " << chair;
}
INSTANTIATE_TEST_SUITE_P(UserChairs, ChairToSeat,
                         ::testing::Values(SeatCase{0, {"User", "Right", "Left"}},
                                           SeatCase{1, {"Left", "User", "Right"}},
                                           SeatCase{2, {"Right", "Left", "User"}}),
                         [](const auto& test) { return "UserAt" + std::to_string(test.param.userChair); });

// --- arrivals

class Arrivals : public DDZTableTest {};

// Seats are relative to the user's own chair, so arrivals wait until that is known. The fourth
// arrival fixes chair 1 and drains the list: chair 0 becomes Left and chair 2 Right. The person
// from the other table also has chair 0 and would contend for Left if the table number were not
// compared.
TEST_F(Arrivals, HeldUntilTheUsersOwnThenSeatedAndAnotherTablesDropped) {
    come(arrival(200, 0, "甲"));
    come(arrival(300, 2, "乙"));
    come(arrival(400, 0, "别桌", kTable + 1));
    EXPECT_EQ(state().gameInfo.waitUserCome.size(), 3u);
    EXPECT_TRUE(seat("Left").empty());

    come(arrival(std::to_string(kMe), 1, "我"));  // the id as text still names the user

    EXPECT_TRUE(state().gameInfo.waitUserCome.empty());
    EXPECT_EQ(state().gameInfo.userPosition, 1);
    EXPECT_EQ(seat("User").shown.nickname, "我");
    EXPECT_EQ(seat("Left").shown.nickname, "甲");
    EXPECT_EQ(seat("Right").shown.nickname, "乙");
    EXPECT_EQ(seat("Left").shown.money, "1.25万");
    EXPECT_TRUE(seat("Left").shown.moneyView);
    EXPECT_FALSE(seat("User").shown.moneyView);

    // The table goes on: a later arrival of the user's table is seated at once.
    status(200, 0);
    EXPECT_TRUE(seat("Left").empty());
    // The user's chair is still known, so this arrival need not wait for another one of the user's
    // own.
    come(arrival(500, 0, "丙"));
    EXPECT_EQ(seat("Left").shown.nickname, "丙");
    EXPECT_TRUE(state().gameInfo.waitUserCome.empty());
}

TEST_F(Arrivals, ReadyArrivalShowsTheReadyImage) {
    seatUserAt(0);
    come(arrival(400, 2, "新人", kTable, 3));
    EXPECT_EQ(seat("Left").shown.status, "ddz_statu_ready");
    EXPECT_EQ(seat("Left").shown.nickname, "新人");
}

TEST_F(Arrivals, TheUsersOwnLeavingEmptiesTheOtherSeatsAndShowsTheWaitGroup) {
    seatUserAt(1);
    // Cleared so that the comparison below covers just the calls caused by the user's leaving.
    page.buttons().calls.clear();
    status(kMe, 1);

    EXPECT_TRUE(seat("Left").empty());
    EXPECT_TRUE(seat("Right").empty());
    EXPECT_EQ(seat("Left").shown.avatar, "ddz_avatar_default");
    EXPECT_EQ(seat("Left").shown.nickname, "");
    EXPECT_FALSE(seat("User").empty());
    EXPECT_TRUE(state().gameInfo.userStandUp);
    EXPECT_EQ(state().gameInfo.userPosition, -1);
    EXPECT_EQ(state().gameInfo.tableID, -1);
    EXPECT_EQ(page.buttons().calls, std::vector<std::string>{"showWaitButtons true"});
    EXPECT_EQ(countOf(page.modules().calls, "sound.playSound Audio_Step_Come_Out"), 1u);
}

// --- calling

struct CallCase {
    // callGrab picks between two ways of calling: with it the images speak of calling and
    // grabbing, without it they show the number bid.
    const char* name;
    bool callGrab;
    int userCallScore;
    int currentScore;
    const char* image;
    const char* sound;
};
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}
class CallStatus : public DDZTableTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CallStatus, TheCallerShowsItsImageAndTheNextCallerHidesItsOwn) {
    const CallCase& c = GetParam();
    model->gameInfo().configGrabLandlord = c.callGrab;
    seatUserAt(0);  // Left sits at chair 2, Right at chair 1
    // An image is put on the user's seat beforehand; otherwise finding none after the call would
    // prove nothing.
    seat("User").showStatu("ddz_statu_call");
    model->processCall(message(304, 101,
                               {{"callscoreuser", 2},
                                {"currentuser", 0},
                                {"usercallscore", c.userCallScore},
                                {"currentscore", c.currentScore}}));

    EXPECT_EQ(seat("Left").shown.status, c.image);
    EXPECT_EQ(page.modules().calls.back(), std::string("sound.playSoundByPlayer ") + c.sound + " Left");
    EXPECT_FALSE(seat("User").shown.status);
    EXPECT_EQ(state().gameInfo.scoreCall, c.currentScore);
    EXPECT_EQ(page.clocks.back(), "User 15");
    // The call buttons are hidden first and then shown again because the user at chair 0 is the
    // next caller. The last two entries are compared, which leaves out whatever was logged
    // earlier.
    const auto& buttons = page.buttons().calls;
    EXPECT_EQ(std::vector<std::string>(buttons.end() - 2, buttons.end()),
              (std::vector<std::string>{"showCallButtons false", "showCallButtons true"}));
}
// A refusal depends on the score so far: at 0 it is a refused call, at 2 a refused grab. Without
// callGrab the caller's own score ends both names, so a bid of 2 gives ddz_statu_callscore_2.
INSTANTIATE_TEST_SUITE_P(
    Modes, CallStatus,
    ::testing::Values(CallCase{"RefusedBeforeAnyCall", true, 0, 0, "ddz_statu_call_un", "Audio_Step_Call_0"},
                      CallCase{"RefusedAfterCalls", true, 0, 2, "ddz_statu_grab_un", "Audio_Step_Grab_0"},
                      CallCase{"Called", true, 1, 1, "ddz_statu_call", "Audio_Step_Call_1"},
                      CallCase{"Grabbed", true, 3, 2, "ddz_statu_grab", "Audio_Step_Grab_1"},
                      CallCase{"BidTwo", false, 2, 2, "ddz_statu_callscore_2", "Audio_Step_CallScore_2"},
                      CallCase{"NoBid", false, 0, 0, "ddz_statu_callscore_0", "Audio_Step_CallScore_0"}),
    [](const auto& test) { return std::string(test.param.name); });

// The next caller is given as text where a chair number is expected, so no seat matches: the clock
// goes away and the call buttons are hidden without being shown again.
TEST_F(DDZTableTest, ACallWhoseNextCallerNamesNoSeatHidesTheClock) {
    seatUserAt(0);
    model->processCall(
        message(304, 101,
                {{"callscoreuser", 1}, {"currentuser", "Null"}, {"usercallscore", 1}, {"currentscore", 1}}));
    EXPECT_EQ(page.clocks.back(), "none");
    EXPECT_EQ(page.buttons().calls.back(), "showCallButtons false");
}

// --- the deal and play

const std::vector<int> kHand = cards("3 44 5 66 7 8 99 T J Q K A 2 x");  // 17 cards
const std::vector<int> kBottom = {53, 39, 36};  // X, a 3 and a K of suits the hand lacks

// The deal gives 17 cards and the bottom 3 more, which go to the landlord while Left stays at 17.
// The hand ends up sorted as a whole, so the new K stands beside the old one and the new 3 at the
// end. The panel gets the bottom strongest first too: 39 is a 3 and follows the K, 36.
TEST_F(DDZTableTest, TheUserAsLandlordHolds20StrongestFirst) {
    seatUserAt(1);
    deal(kHand);
    ASSERT_EQ(page.rows.size(), 1u);
    EXPECT_EQ(page.rows.back().size(), 17u);
    EXPECT_EQ(ranks(page.rows.back()), "x2AKQJT9987665443");

    start(1, kBottom);

    const DDZPlayer& user = seat("User");
    EXPECT_EQ(ranks(user.pokers), "Xx2AKKQJT99876654433");
    EXPECT_EQ(page.rows.back(), user.pokers);
    EXPECT_EQ(user.pokerSize, 20);
    EXPECT_TRUE(user.landlord);
    EXPECT_EQ(user.shown.title, "ddz_player_title_lord");
    EXPECT_EQ(seat("Left").shown.title, "ddz_player_title_framer");
    EXPECT_EQ(seat("Left").pokerSize, 17);
    EXPECT_TRUE(seat("Left").shown.pokerView);
    EXPECT_TRUE(model->isUserPlayAction());
    EXPECT_EQ(page.clocks.back(), "User 30");
    EXPECT_EQ(page.buttons().calls.back(), "showPlayButtons true");
    EXPECT_EQ(countOf(page.modules().calls, "gamePanel.updateLandlordPokers [53,36,39] 2"), 1u);
}

class UserPlays : public DDZTableTest {
protected:
    // The user at chair 1 (Left 0, Right 2) is landlord and leads.
    void SetUp() override {
        // GoogleTest calls just the most derived SetUp, so the base one has to be called here,
        // ahead of the helpers that use its model and page.
        DDZTableTest::SetUp();
        seatUserAt(1);
        deal(kHand);
        start(1, kBottom);
    }
};

TEST_F(UserPlays, ThePlayShowsAtTheSeatAndTheCountFalls) {
    const std::vector<int> pair = {6, 19};  // the two 9s
    play(1, 2, pair);

    const DDZPlayer& user = seat("User");
    EXPECT_EQ(user.pokerSize, 18);
    EXPECT_EQ(user.shown.table, (std::vector<int>{19, 6}));
    EXPECT_EQ(user.pokers.size(), 18u);
    EXPECT_EQ(std::count(user.pokers.begin(), user.pokers.end(), 6), 0);
    EXPECT_EQ(page.rows.back(), user.pokers);
    // Still true although the clock has moved to Right, and false in the later test where Right
    // has played: it does not tell whose turn it is.
    EXPECT_TRUE(model->isUserPlayAction());
    EXPECT_EQ(page.clocks.back(), "Right 20");
    EXPECT_EQ(countOf(page.modules().calls, "sound.playPokerSound 1 6 User"), 1u);
}

// The cards leave the hand when the button is pressed, and the server then reports the same play.
// That report has to be recognised, or the count would fall again, from 19 to 18, and the row be
// sent a second time.
TEST_F(UserPlays, TheEchoOfAPlayAlreadyTakenOutChangesNothing) {
    const std::vector<int> single = {53};
    ASSERT_TRUE(model->updateUserShowPokers(single, 0, 53));  // what the Play button does
    const DDZPlayer before = seat("User");
    const std::size_t rows = page.rows.size();

    play(1, 2, single);

    EXPECT_EQ(seat("User"), before);
    EXPECT_EQ(page.rows.size(), rows);
    EXPECT_EQ(seat("User").pokerSize, 19);
}

TEST_F(UserPlays, TheLastCardButOneOffersTrustee) {
    // 19 of the 20 cards go in one play. They form no legal hand, but the model applies a reported
    // play as sent, which takes the count to 1 in a single step.
    std::vector<int> hand = seat("User").pokers;
    const std::vector<int> allButOne(hand.begin(), hand.end() - 1);
    play(1, 2, allButOne);
    EXPECT_EQ(seat("User").pokerSize, 1);
    EXPECT_EQ(countOf(page.buttons().calls, "showRobotButtons true"), 1u);
}

// Cards 33 and 46 have value 7, a ten. Right's play is loaded into the user's prompt as the one to
// beat, and the first pair above it is KK: the dealt K and card 36 from the bottom.
TEST_F(UserPlays, AnotherSeatsPlayIsShownCountedAndMustBeBeaten) {
    play(2, 0, {33, 46});  // Right plays a pair of Ts
    EXPECT_EQ(seat("Right").pokerSize, 15);
    EXPECT_EQ(seat("Right").shown.table, (std::vector<int>{46, 33}));
    EXPECT_EQ(state().gameInfo.playerLastPlay, "Right");
    EXPECT_FALSE(model->isUserPlayAction());
    EXPECT_TRUE(seat("Left").shown.table.empty());
    EXPECT_EQ(page.clocks.back(), "Left 20");
    EXPECT_EQ(ranks(model->promptUser.tip()), "KK");  // the smallest pair above it
}

// --- the game's end

class GameOver : public UserPlays {};

// The lists go by chair, so the user at chair 1 wins 4 and Right is left with the jokers. The
// second end comes at 500 ms and must not restart the wait: the reset is done by 1100 ms, while a
// restarted wait would run to 1500. The final advance gives a second reset time to show up as
// another updateMutipleScore call.
TEST_F(GameOver, ResetsOneSecondLaterOnceForTwoEnds) {
    gameOver({bytes({}), bytes({1}), bytes({52, 53})}, {-2, 4, -2});
    EXPECT_TRUE(state().gameInfo.stepGameover);
    EXPECT_FALSE(state().gameInfo.stepPokering);
    EXPECT_TRUE(page.rows.back().empty());
    EXPECT_EQ(seat("Right").shown.table, (std::vector<int>{53, 52}));
    EXPECT_EQ(seat("Right").pokerSize, 17) << "cards left are shown, not played";
    EXPECT_EQ(page.clocks.back(), "none");
    EXPECT_EQ(countOf(page.modules().calls, "sound.playSound Audio_Step_Over_Win"), 1u);

    advance(500);
    gameOver({bytes({}), bytes({1}), bytes({52, 53})}, {-2, 4, -2});
    // Readiness reported during the wait is held back: the image is absent now and appears once
    // the reset is done.
    status(200, 3);  // Left is ready again during the second
    EXPECT_FALSE(seat("Left").shown.status);
    advance(600);

    EXPECT_FALSE(state().gameInfo.stepGameover);
    EXPECT_EQ(seat("Left").shown.status, "ddz_statu_ready");
    EXPECT_FALSE(seat("User").landlord);
    EXPECT_FALSE(seat("User").shown.title);
    EXPECT_TRUE(seat("Right").shown.table.empty());
    EXPECT_EQ(seat("User").shown.avatar, "ddz_avatar_boy");
    advance(2000);
    EXPECT_EQ(countOf(page.modules().calls, "gamePanel.updateMutipleScore 2"), 1u);
    EXPECT_EQ(page.buttons().calls.back(), "showWaitButtons true");
}

// Chairs 1 and 2 lie past the end of both lists and must not be indexed. The user's missing score
// becomes 0, and 0 takes the losing sound.
TEST_F(GameOver, ListsShorterThanAChairReadAsNoCardsAndNoScore) {
    gameOver({bytes({13})}, {5});  // only chair 0 (Left)

    EXPECT_EQ(seat("Left").shown.table, (std::vector<int>{13}));
    EXPECT_TRUE(seat("Right").shown.table.empty());
    EXPECT_TRUE(seat("User").shown.table.empty());
    EXPECT_EQ(countOf(page.modules().calls, "sound.playSound Audio_Step_Over_Lose"), 1u);
    const auto result =
        std::find_if(page.modules().calls.begin(), page.modules().calls.end(),
                     [](const std::string& c) { return c.starts_with("gameresult.showWithInfo"); });
    // Stops the test before an end iterator is dereferenced. The logged entry is the call's name,
    // a space and its argument as JSON, so cutting off the name leaves text that parses.
    ASSERT_NE(result, page.modules().calls.end());
    EXPECT_EQ(Json::parse(result->substr(std::string("gameresult.showWithInfo ").size())),
              Json({{"overScores", {5}}, {"score", 0}, {"landlord", true}, {"task", Json::object()}}));
}

// --- avatars

struct AvatarCase {
    const char* name;
    // Held as JSON because the kind of value matters: the number 0 gives a boy, false gives a
    // girl.
    Json gender;  // null: the record has none
    bool landlord;
    bool inPlay;
    const char* avatar;
};
void PrintTo(const AvatarCase& c, std::ostream* os) {
    *os << c.name;
}
class Avatar : public ::testing::TestWithParam<AvatarCase> {};

TEST_P(Avatar, FollowsThePhaseTheIdentityAndTheGender) {
    const AvatarCase& c = GetParam();
    Json record = {{"userid", 9}, {"chairid", 0}, {"nickname", "某"}};
    // A null case leaves the key out, so the player gets a record without a gender rather than one
    // whose gender is null.
    if (!c.gender.is_null()) record["gender"] = c.gender;
    DDZPlayer player("Left");
    player.init(record, false);
    player.setLandlord(c.landlord, c.inPlay);
    EXPECT_EQ(player.shown.avatar, c.avatar);
}
// Waiting avatars follow the gender. In play a farmer has the boy's image either way, while the
// landlord's still differs: false gives the girl and 2 the boy.
INSTANTIATE_TEST_SUITE_P(
    Records, Avatar,
    ::testing::Values(AvatarCase{"GenderZeroWaitingIsABoy", 0, false, false, "ddz_avatar_boy"},
                      AvatarCase{"GenderFalseWaitingIsAGirl", false, false, false, "ddz_avatar_girl"},
                      AvatarCase{"NoGenderWaitingIsAGirl", nullptr, false, false, "ddz_avatar_girl"},
                      AvatarCase{"GirlFarmerInPlay", false, false, true, "ddz_avatar_farmer_boy"},
                      AvatarCase{"BoyFarmerInPlay", 1, false, true, "ddz_avatar_farmer_boy"},
                      AvatarCase{"GirlLandlordInPlay", false, true, true, "ddz_avatar_landlord_girl"},
                      AvatarCase{"BoyLandlordInPlay", 2, true, true, "ddz_avatar_landlord_boy"}),
    [](const auto& test) { return std::string(test.param.name); });

// Old entries are dropped as the log grows, so its length after 10000 calls is checked as a range,
// while the last two entries must be exact.
TEST(DDZComponents, ALongSessionKeepsOnlyTheLatestCalls) {
    DDZModules modules;
    for (int i = 0; i < 10000; ++i)
        modules.sound.playSound("Audio_" + std::to_string(i));
    EXPECT_LE(modules.calls.size(), 4000u);
    EXPECT_GE(modules.calls.size(), 2000u);
    EXPECT_EQ(modules.calls.back(), "sound.playSound Audio_9999");
    EXPECT_EQ(modules.calls[modules.calls.size() - 2], "sound.playSound Audio_9998");
}

// The landlord's count is 20 although the lists here hold just three open and two bottom cards, so
// it is not their sum. The open hand is merged in order, 39 before 0 since both are 3s, and a play
// by the seat takes its cards out again.
TEST(DDZSeat, ARobotAndAnEmptySeatKeepTheirAvatarsAndALeftLandlordsOpenHandGainsTheBottom) {
    DDZPlayer left("Left");
    EXPECT_EQ(left.getGameAvatarImage(true), "ddz_avatar_default");
    left.init({{"userid", 9}, {"chairid", 0}, {"gender", 1}}, false);
    left.setShowdown(cards("3 5 7"));
    left.setIdentity({53, 39}, true);
    EXPECT_EQ(left.pokerSize, 20);
    EXPECT_EQ(left.shown.showdown, (std::vector<int>{53, 4, 2, 39, 0}));
    left.setRobot(true, true);
    EXPECT_EQ(left.shown.avatar, "ddz_avatar_robot");
    left.updateShowPokers({4});
    EXPECT_EQ(left.shown.showdown, (std::vector<int>{53, 2, 39, 0}));
}

}  // namespace
