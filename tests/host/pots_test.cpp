// Main and side pots from what each seat put in, and their payment to the best hands.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "cards/Pots.h"
#include "support/CaseNames.h"

namespace {

struct PotCase {
    const char* name;
    std::vector<std::int64_t> committed;
    // One character per seat, so the text must be as long as committed; the test reads it by seat
    // index.
    const char* folded;  // 'x' for a seat that folded
    std::vector<std::int64_t> amounts;
    std::vector<std::vector<int>> seats;
};
void PrintTo(const PotCase& c, std::ostream* os) { *os << c.name; }

class BuildPots : public ::testing::TestWithParam<PotCase> {};

TEST_P(BuildPots, OnePotPerAllInLevelHoldingEveryChip) {
    const PotCase& c = GetParam();
    // A plain bool array, since std::vector<bool> has no contiguous bools for a span to view. It
    // holds nine seats at most, and the span below is cut to the seats in use.
    std::array<bool, 9> folded{};
    for (std::size_t seat = 0; seat < c.committed.size(); ++seat) folded[seat] = c.folded[seat] == 'x';
    auto pots = cards::buildPots(c.committed, std::span(folded.data(), c.committed.size()));
    ASSERT_EQ(pots.size(), c.amounts.size());
    std::int64_t total = 0;
    for (std::size_t i = 0; i < pots.size(); ++i) {
        EXPECT_EQ(pots[i].amount, c.amounts[i]) << "pot " << i;
        EXPECT_EQ(pots[i].seats, c.seats[i]) << "pot " << i;
        total += pots[i].amount;
    }
    // No chip may appear or vanish. The 64-bit start value keeps the sum from being added up in
    // int.
    EXPECT_EQ(total, std::accumulate(c.committed.begin(), c.committed.end(), std::int64_t{0}));
}

// The all-ins at 1000, 3000 and 5000 give 4 × 1000, 3 × 2000 and 2 × 2000. In the third case the
// folded 100 joins 3 × 400 to make 1300, and the remaining 2 × 600 form the side pot.
INSTANTIATE_TEST_SUITE_P(
    Hands, BuildPots,
    ::testing::Values(
        PotCase{"three all-ins and a call", {1000, 3000, 5000, 5000}, "....",
                {4000, 6000, 4000}, {{0, 1, 2, 3}, {1, 2, 3}, {2, 3}}},
        PotCase{"everyone called", {200, 200, 200}, "...", {600}, {{0, 1, 2}}},
        PotCase{"a fold below the all-in feeds the main pot", {100, 1000, 400, 1000}, "x...",
                {1300, 1200}, {{1, 2, 3}, {1, 3}}},
        PotCase{"a fold above the last caller stays in the last pot", {300, 800, 300}, ".x.",
                {1400}, {{0, 2}}},
        PotCase{"seats that sat out put in nothing", {0, 500, 0, 500}, "....", {1000}, {{1, 3}}}),
    casenames::ByName{});

TEST(PayPots, SplitsATieAndGivesTheOddChipToTheFirstWinnerFromTheDealersLeft) {
    std::vector<cards::Pot> pots{{1001, {0, 1, 2}}, {300, {1, 2}}};
    std::vector<cards::HandValue> hands{{0x500000}, {0x500000}, {0x200000}};  // seats 0 and 1 tie
    std::vector<int> order{1, 2, 0};
    auto paid = cards::payPots(pots, hands, order);
    // The tie splits 1001 into 500 each, and the odd chip goes to seat 1, which comes before seat
    // 0 in order. The result is indexed by seat, not by that order.
    EXPECT_EQ(paid, (std::vector<std::int64_t>{500, 501 + 300, 0}));
}

TEST(PayPots, ASidePotGoesToItsOwnBestHandWhenTheMainPotsWinnerCannotWinIt) {
    // Seat 0, all in for the main pot only, holds the best hand; the side pot goes to seat 2 over seat 1.
    std::vector<cards::Pot> pots{{3000, {0, 1, 2}}, {4000, {1, 2}}};
    std::vector<cards::HandValue> hands{{0x900000}, {0x300000}, {0x400000}};
    // Each pot compares the hands of its own seats only, so seat 0's higher value has no say in
    // the 4000.
    auto paid = cards::payPots(pots, hands, std::vector<int>{0, 1, 2});
    EXPECT_EQ(paid, (std::vector<std::int64_t>{3000, 0, 4000}));
}

}  // namespace
