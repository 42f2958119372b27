// The bull table's state without nodes: what the login reply, the four entry snapshots, the round's
// pushes and the countdown do to it, which chips the coins offer, the login errors' texts, and the two
// reset sets (the table clear and the view's close).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/conf/Language.h"
#include "app/games/brnn/BRNNCards.h"
#include "app/games/brnn/BRNNRules.h"
#include "support/CaseNames.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace BRNNRules;

// Built on the first call and then shared by the tests, which only read from it.
const Language& texts() {
    static const Language language;
    return language;
}

// The same shape serves as the banker's BaseInfo, as SelfInfo and as the stored userInfo. The id
// and score vary because the rules under test compare or copy them.
Json player(std::int64_t id, std::int64_t score, int face = 2) {
    return {{"UserID", id}, {"NickName", "玩家"}, {"FaceId", face}, {"Gender", 1}, {"Score", score}};
}

// The fields common to the snapshots; a betting snapshot adds BetTimeRemaining to it. The banker's
// score, the player's score and the prize pool are all different, so a value copied into the wrong
// field shows up.
Json snapshot(std::int64_t myScore) {
    return {{"HonoredSeatScoreMinLimit", 200000},
            {"IsSystemBanker", true},
            {"GameIntervalTime", 10},
            {"TotalBetTime", 15},
            {"HonoredInfo", Json::array()},
            {"CurrentPlayerCount", 7},
            {"BankerInfo", {{"BaseInfo", player(0, 88880000, 0)}}},
            {"SelfInfo", player(100001, myScore)},
            {"PrizePoolScore", 1234567}};
}

TEST(BRNNState, ASnapshotSetsTheTableButNotTheStandCountOrTheBank) {
    BRNNTableState before;
    // Set against a body that says IsSystemBanker, so the last check can show that the snapshot
    // does not clear it.
    before.isMyBanker = true;
    const BRNNTableState after = sceneFree(before, snapshot(54321));
    EXPECT_TRUE(after.isGameFree);
    EXPECT_EQ(after.honoredSeatScoreLimit, 200000);
    EXPECT_EQ(after.betTotalTime, 15);
    EXPECT_EQ(after.owner_score, 54321);
    EXPECT_EQ(after.userInfo["UserID"], 100001);
    EXPECT_EQ(after.bankerCurrentScore, 88880000);
    EXPECT_EQ(after.prizePoolScore, 1234567);
    // The body does carry CurrentPlayerCount 7, yet the count stays unset rather than becoming 7
    // or 0.
    EXPECT_EQ(after.CurrentStandPlayerCount, std::nullopt) << "the stand count waits for a start or a push";
    EXPECT_TRUE(after.isMyBanker) << "a snapshot leaves the bank as it was";
}

// remaining is what the server sends; countdown and downTime are what sceneAddBet must answer.
struct BetSnapshotCase {
    const char* name;
    int remaining;
    bool countdown;
    int downTime;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. A failing case then prints its name instead of its raw bytes.
void PrintTo(const BetSnapshotCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNBettingSnapshot : public ::testing::TestWithParam<BetSnapshotCase> {};

TEST_P(BRNNBettingSnapshot, CountsDownOnlyFromAPlausibleTime) {
    Json body = snapshot(1000);
    body["BetTimeRemaining"] = GetParam().remaining;
    BRNNTableState before;
    // A leftover value that no case expects, so a result of 0 proves that downTime was written and
    // not just left alone.
    before.downTime = 55;
    const SceneAddBet result = sceneAddBet(before, body, texts());
    EXPECT_EQ(result.countdown, GetParam().countdown);
    // A plausible time is stored one lower: 10 gives 9 and 1 gives 0, which still counts down.
    // Times of 0, -5 and 150 store 0 and start no countdown.
    EXPECT_EQ(result.state.downTime, GetParam().downTime);
    EXPECT_FALSE(result.state.isGameFree);
    if (result.countdown) {
        EXPECT_EQ(result.state.downTipWord, "请下注");
    }
}

// 101 is accepted and 150 refused, so the upper limit lies between them; these cases do not fix it
// more closely.
INSTANTIATE_TEST_SUITE_P(Cases, BRNNBettingSnapshot,
                         ::testing::Values(BetSnapshotCase{"TenLeft", 10, true, 9},
                                           BetSnapshotCase{"OneLeft", 1, true, 0},
                                           BetSnapshotCase{"NoneLeft", 0, false, 0},
                                           BetSnapshotCase{"Negative", -5, false, 0},
                                           BetSnapshotCase{"HundredAndOne", 101, true, 100},
                                           BetSnapshotCase{"Absurd", 150, false, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

struct CountdownCase {
    const char* name;
    int from;
    const char* word;
    bool banker;
    std::vector<std::string> shown;  // one text a run, until the run that stops
};
void PrintTo(const CountdownCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNCountdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(BRNNCountdown, ShowsTheWordAndTheSecondsUntilBelowZero) {
    BRNNTableState state;
    state.downTime = GetParam().from;
    state.downTipWord = GetParam().word;
    state.isMyBanker = GetParam().banker;
    std::vector<std::string> shown;
    // countdownTick lowers downTime in the state it is given, so the loop needs no counter of its
    // own. The cap of 200 runs turns a countdown that never stops into a failed comparison instead
    // of a hang.
    for (int run = 0; run < 200; ++run) {
        auto text = countdownTick(state, texts());
        if (!text) break;
        shown.push_back(*text);
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// Each run shows the current number and then lowers it, so 11 gives twelve texts, from 11 down to
// 0, and -1 gives none. Numbers below 10 get two spaces in front. The banker's text has no number,
// but starting from 2 it still appears three times, for 2, 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BRNNCountdown,
    ::testing::Values(CountdownCase{"TwoSpacesBelowTen",
                                    11,
                                    "请下注",
                                    false,
                                    {"请下注11", "请下注10", "请下注  9", "请下注  8", "请下注  7",
                                     "请下注  6", "请下注  5", "请下注  4", "请下注  3", "请下注  2",
                                     "请下注  1", "请下注  0"}},
                      CountdownCase{"RestFromTen",
                                    10,
                                    "请休息一下",
                                    false,
                                    {"请休息一下10", "请休息一下  9", "请休息一下  8", "请休息一下  7",
                                     "请休息一下  6", "请休息一下  5", "请休息一下  4", "请休息一下  3",
                                     "请休息一下  2", "请休息一下  1", "请休息一下  0"}},
                      CountdownCase{"FromZero", 0, "请下注", false, {"请下注  0"}},
                      CountdownCase{"AlreadyBelowZero", -1, "请下注", false, {}},
                      CountdownCase{"TheBankerSeesNoNumber",
                                    2,
                                    "请下注",
                                    true,
                                    {"您当前是庄家，请等待其它玩家下注", "您当前是庄家，请等待其它玩家下注",
                                     "您当前是庄家，请等待其它玩家下注"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The first five fields are input: banker matters only when system is false, mySeat is -1 for a
// player without a seat, and score is the player's own coins in the message. The last four are the
// expected results.
struct StartCase {
    const char* name;
    bool system;
    std::int64_t banker;
    int mySeat;
    std::int64_t score;
    bool myBanker, standUp, stopIdle, noCoins;
};
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNGameStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(BRNNGameStart, TakesTheBankAndTheStandCount) {
    const auto& c = GetParam();
    BRNNTableState before;
    // The stored id 100001 is what the banker's id is compared with to decide whether the player
    // holds the bank.
    before.userInfo = player(100001, 5000);
    before.mySeatId = c.mySeat;
    before.applyBankerSuccess = true;
    // Starts as true so that the cases expecting false prove that a new round takes the bank away.
    before.isMyBanker = true;
    Json body = {{"Score", c.score}, {"CurrentPlayerCount", 9}, {"IsSystemBanker", c.system}};
    // A system bank comes without BankerInfo, so gameStart has to manage when the key is absent.
    if (!c.system) body["BankerInfo"] = {{"BaseInfo", player(c.banker, 7000000)}};
    const GameStart start = gameStart(before, body);
    EXPECT_FALSE(start.state.isGameFree);
    EXPECT_EQ(start.state.CurrentStandPlayerCount, 9);
    EXPECT_EQ(start.state.isSystemBanker, c.system);
    EXPECT_EQ(start.state.isMyBanker, c.myBanker);
    EXPECT_EQ(start.standUp, c.standUp);
    EXPECT_EQ(start.stopIdle, c.stopIdle);
    EXPECT_EQ(start.noCoins, c.noCoins);
    EXPECT_EQ(start.state.applyBankerSuccess, !c.system) << "a system bank ends the queue place";
    if (!c.system) {
        EXPECT_EQ(start.state.bankerCurrentScore, 7000000);
    }
}

// Becoming banker always stops the idle count here, but standing up is asked for only with a seat:
// seat 2 gives both, seat -1 only the stop. A score of 0 sets noCoins.
INSTANTIATE_TEST_SUITE_P(
    Cases, BRNNGameStart,
    ::testing::Values(StartCase{"SystemBanker", true, 0, -1, 5000, false, false, false, false},
                      StartCase{"AnotherBanker", false, 100002, 2, 5000, false, false, false, false},
                      StartCase{"MeWhileSeated", false, 100001, 2, 5000, true, true, true, false},
                      StartCase{"MeStanding", false, 100001, -1, 5000, true, false, true, false},
                      StartCase{"NoCoins", true, 0, -1, 0, false, false, false, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BRNNState, BettingOpensAndTheRoundEnds) {
    BRNNTableState state;
    state.betTotalTime = 15;
    // The opening push starts from the full 15 seconds, without the one-second reduction that a
    // betting snapshot applies. The result is not stored, so state itself is unchanged for the
    // next check.
    EXPECT_EQ(startAddBet(state, texts()).downTime, 15);
    state.isMyBanker = true;
    EXPECT_EQ(startAddBet(state, texts()), state) << "the banker's betting changes nothing";

    state.isGameFree = false;
    state.isWaitGiveUpBanker = true;
    const GameEnd end = gameEnd(state, texts());
    EXPECT_TRUE(end.giveUpBank);
    // The wait is used up by the round's end. Feeding the returned state in again, as the last
    // check does, must not give up the bank a second time.
    EXPECT_EQ(end.state.isWaitGiveUpBanker, false);
    EXPECT_TRUE(end.state.isGameFree);
    EXPECT_EQ(end.state.downTime, 10);
    EXPECT_EQ(end.state.downTipWord, "请休息一下");
    EXPECT_FALSE(gameEnd(end.state, texts()).giveUpBank);
}

TEST(BRNNState, HandsGoToTheirSlotsByTheBodysOrder) {
    Json body = {{"Cards", Json::array()}};
    for (int h = 0; h < 5; ++h) {
        Json cards = Json::array();
        // Hand h fills the high half of the byte and the card position the low half, so every card
        // tells where it came from: hand 4 is 0x41 to 0x45.
        for (int k = 0; k < 5; ++k)
            cards.push_back(h * 16 + k + 1);
        body["Cards"].push_back({{"OxNum", h + 1}, {"WinRate", h - 2}, {"Cards", cards}});
    }
    // With the banker last, body hand 4 goes to slot 0 and hands 0 to 3 move up one slot, which
    // turns the OxNum values 1 to 5 into 5, 1, 2, 3, 4.
    const BRNNTableState last = fillHands({}, body, HandOrder::BankerLast);
    EXPECT_EQ(last.card_all[0], (std::vector<int>{0x41, 0x42, 0x43, 0x44, 0x45}))
        << "the banker from the end";
    EXPECT_EQ(last.card_all[1], (std::vector<int>{0x01, 0x02, 0x03, 0x04, 0x05}));
    EXPECT_EQ(last.card_all_ox, (std::array<int, 5>{5, 1, 2, 3, 4}));
    EXPECT_EQ(last.arrayWinRate, last.loseWinInfo);
    // With the banker first, the body's order is already the slot order and nothing moves.
    const BRNNTableState first = fillHands({}, body, HandOrder::BankerFirst);
    EXPECT_EQ(first.card_all[0], (std::vector<int>{0x01, 0x02, 0x03, 0x04, 0x05}));
    EXPECT_EQ(first.card_all_ox, (std::array<int, 5>{1, 2, 3, 4, 5}));
}

TEST(BRNNState, ChipsOfferedByTheCoins) {
    struct Case {
        std::int64_t coins;
        int offered;
    };
    // The limits are inclusive: 299 offers no chip and 300 one, 2999 still one and 3000 two.
    for (auto [coins, offered] : {Case{0, 0}, Case{299, 0}, Case{300, 1}, Case{2999, 1}, Case{3000, 2},
                                  Case{50000, 3}, Case{300000, 4}, Case{3000000, 5}}) {
        EXPECT_EQ(offeredChips(coins), offered) << coins;
    }
    // 299 coins offer no chip by the table above, yet enabledButtons is held at 1. Face 0 is
    // likewise raised to 1.
    const BRNNTableState in = loginSucceeded({}, {{"Score", 299}, {"FaceID", 0}, {"UserID", 7}});
    EXPECT_EQ(in.enabledButtons, 1) << "the first chip stays in use";
    EXPECT_EQ(in.owner_faceId, 1);
    EXPECT_EQ(in.betNum, 100);
    EXPECT_EQ(in.defaultBtnIndex, 1);
}

TEST(BRNNState, LoginErrorsNameTheRoomsLimit) {
    EXPECT_EQ(loginErrorText(2, texts(), 1000, 100000), "重复登录");
    // Code 3 names the first limit and code 4 the second, in units of 万 (10000): 100000 reads 10万
    // and 1000000 reads 100万.
    EXPECT_EQ(loginErrorText(3, texts(), 100000, 1000000),
              "你的游戏币不足10万,请补充游戏币或者选择较低场次进入");
    EXPECT_EQ(loginErrorText(4, texts(), 100000, 1000000), "您的财富已超过100万,请到更宽广的海域遨游吧!");
    // Without a known limit the sentence simply leaves the amount out.
    EXPECT_EQ(loginErrorText(3, texts(), std::nullopt, std::nullopt),
              "你的游戏币不足,请补充游戏币或者选择较低场次进入");
    // Codes without a text of their own, 0 included, share the general error, and the limits play
    // no part in it.
    EXPECT_EQ(loginErrorText(42, texts(), 1, 2), "未知错误，请重新尝试！");
    EXPECT_EQ(loginErrorText(0, texts(), 1, 2), "未知错误，请重新尝试！");
}

TEST(BRNNCards, BytesNameNumberAndSuitAndHandsSortAscending) {
    // The low half of the byte is the number. The suit counts down from 4 as the high half rises:
    // 0x0 gives 4, 0x2 gives 2 and 0x3 gives 1.
    EXPECT_EQ(BRNNCards::numberOf(0x3D), 13);
    EXPECT_EQ(BRNNCards::suitOf(0x3D), 1);
    EXPECT_EQ(BRNNCards::numberOf(0x01), 1);
    EXPECT_EQ(BRNNCards::suitOf(0x01), 4);
    EXPECT_EQ(BRNNCards::suitOf(0x2B), 2);
    std::vector<int> hand{0x3D, 0x01, 0x2A, 0x11, 0x21};
    BRNNCards::cardDataSortF(hand);
    EXPECT_EQ(hand, (std::vector<int>{0x01, 0x11, 0x21, 0x2A, 0x3D}));
    // Given in descending order, so an unwanted sort of a short hand would be visible.
    std::vector<int> four{0x3D, 0x01};
    BRNNCards::cardDataSortF(four);
    EXPECT_EQ(four, (std::vector<int>{0x3D, 0x01})) << "only five cards are sorted";
}

// A table as a round leaves it: one field of each kind set.
BRNNTableState played() {
    BRNNTableState state;
    // The values here differ from what the steps below write, so a field that is reset by mistake,
    // or missed, breaks the comparison. A field added to the state needs a telling value here to
    // be covered.
    state.scoreArray = {100, 0, 1000, 0};
    state.otherScoreArray = {5000, 100, 0, 0};
    state.historyNumberArray[2] = {100, 0, 0, 0, 100};
    state.mySeatId = 3;
    state.isMyBanker = true;
    state.applyBankerSuccess = true;
    state.isGameFree = false;
    state.isWaitGiveUpBanker = true;
    state.downTime = 4;
    state.honoredSeatScoreLimit = 300000;
    state.card_all[1] = {1, 2, 3, 4, 5};
    state.CurrentStandPlayerCount = 9;
    state.noOperationTimes = 17;
    return state;
}

struct VisitCase {
    const char* name;
    // A plain function pointer, so the rules' functions and the lambdas without captures both fit.
    BRNNTableState (*step)(BRNNTableState);
    BRNNTableState (*expected)();
};
void PrintTo(const VisitCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNVisit : public ::testing::TestWithParam<VisitCase> {};

// Everything the expected table does not name is carried as the round left it: the phase, the wait
// for the bank's give-up, the countdown, the seat limit and the hands.
TEST_P(BRNNVisit, ChangesOnlyItsOwnFields) {
    // Both sides start from their own fresh played() table and the whole states are compared, not
    // just the fields a step is meant to change.
    EXPECT_EQ(GetParam().step(played()), GetParam().expected());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BRNNVisit,
    ::testing::Values(VisitCase{"theTableClearEmptiesTheRoundsBets", &clearTable,
                                [] {
                                    // The expected table starts from the played one and overwrites
                                    // only what the step may touch; anything not listed must come
                                    // through unchanged.
                                    BRNNTableState state = played();
                                    state.scoreArray = {};
                                    state.otherScoreArray = {};
                                    state.historyNumberArray = {};
                                    return state;
                                }},
                      VisitCase{"theViewsCloseDropsBetsSeatAndBank", &closeView,
                                [] {
                                    BRNNTableState state = played();
                                    state.scoreArray = {};
                                    state.otherScoreArray = {};
                                    state.historyNumberArray = {};
                                    // Closing the view does what the table clear does and also
                                    // gives up the seat (-1 is no seat), the bank and the place in
                                    // the queue.
                                    state.mySeatId = -1;
                                    state.isMyBanker = false;
                                    state.applyBankerSuccess = false;
                                    return state;
                                }},
                      VisitCase{"theNextViewCountsNoStandPlayersAndHasItsFullIdleBudget", &viewOpened,
                                [] {
                                    BRNNTableState state = played();
                                    // Zero here, not unset: opening a view sets a real count,
                                    // whereas a snapshot leaves the count untouched.
                                    state.CurrentStandPlayerCount = 0;
                                    state.noOperationTimes = 180;
                                    return state;
                                }}),
    casenames::ByName());

}  // namespace
