// The bull table's betting rules without nodes: the chips an amount shows as, what the answer to my bet
// does, and which chips a bet broadcast flies for the seats and the stand players (my own bets counted
// once, seated or not).
#include <gtest/gtest.h>

#include "app/games/brnn/BRNNActionUtil.h"
#include "app/games/brnn/BRNNBets.h"
#include "support/CaseNames.h"

namespace {

using Json = nlohmann::ordered_json;
using BRNNBets::Broadcast;

// Each threshold is probed from both sides: 99 gives none and 100 one chip, 999 one and 1000 two,
// 9999 two and 10000 three. From 100000 on the count stays at four, and a negative amount gives
// none instead of failing.
TEST(BRNNBetRules, AnAmountShowsAsNoneToFourChips) {
    const std::vector<std::pair<std::int64_t, int>> cases{{-5000, 0}, {0, 0},      {99, 0},     {100, 1},
                                                          {999, 1},   {1000, 2},   {9999, 2},   {10000, 3},
                                                          {99999, 3}, {100000, 4}, {1000000, 4}};
    for (const auto& [amount, chips] : cases)
        EXPECT_EQ(BRNNBets::scoreToCoinNumber(amount), chips) << amount;
}

// betReply hands back its result in a returned state, so the test can check the coins, the bets
// and the last totals together after one answer.
TEST(BRNNBetRules, AnAcceptedAnswerMovesMyCoinsToTheAreaAndARefusalOnlyRefillsTheIdleBudget) {
    BRNNTableState state;
    state.owner_score = 50000;
    // Any start other than 180 would do; it makes the refill to 180 visible both after an accepted
    // answer and after a refusal.
    state.noOperationTimes = 12;
    // The sevens differ from every total in the answer, so copying the whole answer instead of one
    // area would show up.
    state.otherScoreArray = {7, 7, 7, 7};
    // 1000 on area 2 takes 50000 coins to 49000, adds 1000 to entry 2 of my bets and shows as two
    // chips.
    const auto accepted = BRNNBets::betReply(
        state,
        {{"ErrorCode", 0}, {"SingleScore", 1000}, {"BetArea", 2}, {"TotalBetScore", {10, 20, 3000, 40}}});
    EXPECT_TRUE(accepted.accepted);
    EXPECT_EQ(accepted.area, 2);
    EXPECT_EQ(accepted.chips, 2);
    EXPECT_EQ(accepted.state.owner_score, 49000);
    EXPECT_EQ(accepted.state.scoreArray, (std::array<std::int64_t, 4>{0, 0, 1000, 0}));
    EXPECT_EQ(accepted.state.otherScoreArray, (std::array<std::int64_t, 4>{7, 7, 3000, 7}))
        << "only the area bet on takes the answer's total";
    EXPECT_EQ(accepted.state.noOperationTimes, 180);
    EXPECT_FALSE(accepted.toast);

    const std::vector<std::pair<int, const char*>> refusals{{1, "牛币不够"},
                                                            {2, "下注时间结束"},
                                                            {3, "下注总数到达上限"},
                                                            {4, "达到玩家限制"},
                                                            {5, "达到玩家自身钱数限制"},
                                                            {6, ""},
                                                            {-1, ""}};
    for (const auto& [code, toast] : refusals) {
        const auto refused =
            BRNNBets::betReply(state, {{"ErrorCode", code}, {"SingleScore", 1000}, {"BetArea", 2}});
        EXPECT_FALSE(refused.accepted) << code;
        // value_or makes a missing toast and an empty one look the same, so codes 6 and -1 only
        // have to show no words.
        EXPECT_EQ(refused.toast.value_or(""), toast) << code;
        // The expectation is the starting state with one field changed, and the whole state is
        // compared. A refusal that touched the coins, my bets or the last totals would therefore
        // fail here.
        BRNNTableState expected = state;
        expected.noOperationTimes = 180;
        EXPECT_EQ(refused.state, expected) << code;
    }
}

struct StandCase {
    const char* name;
    int mySeat;
    std::array<std::int64_t, 4> mine;        // my own bets (scoreArray)
    std::array<std::int64_t, 4> lastAnswer;  // otherScoreArray
    std::vector<std::int64_t> standBefore;   // the last broadcast's stand amounts (empty: the first)
    Json body;
    // Chips flown per area for what the stand players added since the last broadcast, not for
    // their full amount.
    std::array<int, 4> standChips;
    // What must be remembered per area as the base for the next broadcast's growth.
    std::vector<std::int64_t> standAfter;
    // True in just those cases where at least one area flies a chip for the stand.
    bool nudge;
};
// gtest finds this by argument lookup when it prints a parameter, so a failure shows the case name
// instead of raw bytes.
void PrintTo(const StandCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNStandAmount : public ::testing::TestWithParam<StandCase> {};

TEST_P(BRNNStandAmount, CountsMyOwnBetsOnce) {
    const StandCase& c = GetParam();
    BRNNTableState state;
    state.mySeatId = c.mySeat;
    state.scoreArray = c.mine;
    state.otherScoreArray = c.lastAnswer;
    // Entry 6 holds the stand players' amounts. Writing it directly stands in for an earlier
    // broadcast, and an empty list means that there was none.
    state.historyNumberArray[6] = c.standBefore;
    const Broadcast out = BRNNBets::betBroadcast(state, c.body);
    EXPECT_EQ(out.standChips, c.standChips);
    EXPECT_EQ(out.state.historyNumberArray[6], c.standAfter);
    EXPECT_EQ(out.nudgeStand, c.nudge);
}

// In the growth case tian goes from 5000 to 15000, and the added 10000 is three chips; the
// unchanged 200 flies nothing although 200 by itself would show one. With a last answer of 9000, a
// total of 9000 flies nothing but is still stored. The drop from 5000 to 3000 also flies nothing,
// and 3000 becomes the new base, so later growth counts from there.
INSTANTIATE_TEST_SUITE_P(
    Broadcasts, BRNNStandAmount,
    ::testing::Values(
        // 1100 on tian, 1000 of it mine from the stand: the others standing put in 100.
        StandCase{"StandingMyBetsLeaveTheStandAmount",
                  -1,
                  {1000, 0, 0, 0},
                  {1000, 0, 0, 0},
                  {},
                  {{"BetScore", {1100, 0, 0, 0}}},
                  {1, 0, 0, 0},
                  {100, 0, 0, 0},
                  true},
        // Seated on seat 2: my 1000 are in my seat's record, taken out with the seats' sums only.
        StandCase{"SeatedMyBetsLeaveWithMySeat",
                  2,
                  {1000, 0, 0, 0},
                  {1000, 0, 0, 0},
                  {},
                  {{"BetScore", {1100, 0, 0, 0}},
                   {"HonoredBetInfo", {{{"HonoredSiteId", 2}, {"BetScore", {1000, 0, 0, 0, 1000}}}}}},
                  {1, 0, 0, 0},
                  {100, 0, 0, 0},
                  true},
        StandCase{"ALaterBroadcastFliesTheGrowth",
                  -1,
                  {0, 0, 0, 0},
                  {0, 0, 0, 0},
                  {5000, 0, 200, 0},
                  {{"BetScore", {15000, 0, 200, 0}},
                   {"HonoredBetInfo", {{{"HonoredSiteId", 0}, {"BetScore", {0, 0, 0, 0, 0}}}}}},
                  {3, 0, 0, 0},
                  {15000, 0, 200, 0},
                  true},
        StandCase{"NoTotalAboveMyLastAnswerFliesNothing",
                  -1,
                  {0, 0, 0, 0},
                  {9000, 0, 0, 0},
                  {},
                  {{"BetScore", {9000, 0, 0, 0}}},
                  {0, 0, 0, 0},
                  {9000, 0, 0, 0},
                  false},
        StandCase{"AShrunkTotalFliesNothingAndIsKept",
                  -1,
                  {0, 0, 0, 0},
                  {0, 0, 0, 0},
                  {5000, 0, 0, 0},
                  {{"BetScore", {3000, 0, 0, 0}}},
                  {0, 0, 0, 0},
                  {3000, 0, 0, 0},
                  false}),
    casenames::ByPrint());

TEST(BRNNBetRules, ASeatFliesItsWholeAmountsFirstThenItsGrowthAndMySeatNothing) {
    BRNNTableState state;
    state.mySeatId = 4;
    // The fifth number of a seat's BetScore is the sum of its four areas, here 5000 + 100 = 5100,
    // and it is what the seat's spending is measured by.
    const Json first = {{"BetScore", {5000, 0, 100, 0}},
                        {"HonoredBetInfo",
                         {{{"HonoredSiteId", 1}, {"BetScore", {5000, 0, 100, 0, 5100}}},
                          {{"HonoredSiteId", 4}, {"BetScore", {0, 0, 0, 0, 0}}},
                          {{"HonoredSiteId", 9}, {"BetScore", {100, 0, 0, 0, 100}}}}}};
    const Broadcast one = BRNNBets::betBroadcast(state, first);
    ASSERT_EQ(one.seats.size(), 1u) << "my own seat and a seat that is none fly nothing";
    EXPECT_EQ(one.seats[0].seat, 1);
    EXPECT_EQ(one.seats[0].chips, (std::array<int, 4>{2, 0, 1, 0}));
    EXPECT_EQ(one.seats[0].spent, 5100);

    // Only the total and seat 1's entry change. The entries for my seat and for seat 9 are carried
    // over and must again produce nothing.
    Json second = first;
    second["BetScore"] = {15000, 0, 100, 0};
    second["HonoredBetInfo"][0]["BetScore"] = {15000, 0, 100, 0, 15100};
    // The state returned by the first call has to go in here, because it remembers seat 1's
    // amounts. With the untouched state the seat would count as new: the 100 would fly again and
    // 15100 would be spent instead of 10000.
    const Broadcast two = BRNNBets::betBroadcast(one.state, second);
    ASSERT_EQ(two.seats.size(), 1u);
    EXPECT_EQ(two.seats[0].chips, (std::array<int, 4>{3, 0, 0, 0})) << "5000 to 15000 is three chips";
    EXPECT_EQ(two.seats[0].spent, 10000);
    // The total and seat 1 both rise by 10000, so nothing is left over for the stand.
    EXPECT_FALSE(two.nudgeStand) << "the seat's growth is not the stand players'";
}

// 1798340123 reversed is 3210438971, and its first six digits are 321043. The cut comes before the
// zeros drop out: 1798340000 reversed starts 000043, which gives 43. A clock shorter than six
// digits, such as 42, is just reversed.
TEST(BRNNChipRandom, TheClockSeedIsTheReversedClockCutToSixDigitsAndReseedingRepeatsThePoints) {
    EXPECT_EQ(BRNNActionUtil::clockSeed(1798340123), 321043);
    EXPECT_EQ(BRNNActionUtil::clockSeed(1798340000), 43);
    EXPECT_EQ(BRNNActionUtil::clockSeed(42), 24);

    // The clock is held still so that two reseeds with the same argument start from the same seed,
    // however long the test takes.
    BRNNActionUtil::setClock([] { return std::int64_t{1798340123}; });
    BRNNActionUtil::reseed(2);
    const float a = BRNNActionUtil::random().uniform(0, 1000);
    // This extra draw moves the generator on, so the match below can only come from the reseed.
    BRNNActionUtil::random().uniform(0, 1000);
    BRNNActionUtil::reseed(2);
    EXPECT_EQ(BRNNActionUtil::random().uniform(0, 1000), a);
    BRNNActionUtil::reseed(3);
    EXPECT_NE(BRNNActionUtil::random().uniform(0, 1000), a);
    // The clock is shared by the whole process, so the fixed one is taken out again before other
    // tests run.
    BRNNActionUtil::setClock({});
}

}  // namespace
