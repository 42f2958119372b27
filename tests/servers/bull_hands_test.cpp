// The stand-in bull table's judge of hands: every type from no bull to the three specials, and which of
// two hands of one type wins.
#include <gtest/gtest.h>

#include <set>

#include "servers/games/brnn/BullHands.h"

namespace servers::bull {
namespace {

// Card bytes: diamonds 0x0N, clubs 0x1N, hearts 0x2N, spades 0x3N.
struct HandCase {
    const char* name;
    Hand hand;
    int ox;
};
void PrintTo(const HandCase& c, std::ostream* out) {
    *out << c.name;
}

class BullHandType : public ::testing::TestWithParam<HandCase> {};

TEST_P(BullHandType, IsRatedByItsCards) {
    EXPECT_EQ(oxOf(GetParam().hand), GetParam().ox);
}

// Three tens (K, Q, J) and two cards whose points give the bull.
constexpr Hand bullOf(int a, int b) {
    return {0x3D, 0x2C, 0x1B, a, b};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BullHandType,
    ::testing::Values(HandCase{"NoBull", {0x31, 0x22, 0x14, 0x36, 0x08}, 0},
                      HandCase{"Bull1", bullOf(0x05, 0x26), 1}, HandCase{"Bull2", bullOf(0x05, 0x27), 2},
                      HandCase{"Bull3", bullOf(0x05, 0x28), 3}, HandCase{"Bull4", bullOf(0x05, 0x29), 4},
                      HandCase{"Bull5", bullOf(0x02, 0x23), 5}, HandCase{"Bull6", bullOf(0x02, 0x24), 6},
                      HandCase{"Bull7", bullOf(0x03, 0x24), 7}, HandCase{"Bull8", bullOf(0x03, 0x25), 8},
                      HandCase{"Bull9", bullOf(0x04, 0x25), 9},
                      // A ten among any three cards counts: 4 + 6 + K, and A + 9 + 10 leave bull 8.
                      HandCase{"BullFromMixedTriple", {0x04, 0x16, 0x3D, 0x21, 0x07}, 8},
                      HandCase{"BullBull", bullOf(0x04, 0x36), 10},
                      HandCase{"FiveFaces", {0x3D, 0x2D, 0x1C, 0x0B, 0x3B}, 11},
                      HandCase{"FourOfAKind", {0x07, 0x17, 0x27, 0x37, 0x02}, 12},
                      HandCase{"FiveSmall", {0x01, 0x11, 0x02, 0x12, 0x03}, 13},
                      // Five small cards over ten points are only what their bull says.
                      HandCase{"SmallCardsOverTen", {0x04, 0x14, 0x03, 0x13, 0x01}, 5}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BullHands, TypesRankFromNoBullToFiveSmall) {
    const std::vector<Hand> ascending{{0x31, 0x22, 0x14, 0x36, 0x08},
                                      bullOf(0x05, 0x26),
                                      bullOf(0x02, 0x23),
                                      bullOf(0x04, 0x25),
                                      bullOf(0x04, 0x36),
                                      {0x3D, 0x2D, 0x1C, 0x0B, 0x3B},
                                      {0x07, 0x17, 0x27, 0x37, 0x02},
                                      {0x01, 0x11, 0x02, 0x12, 0x03}};
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_TRUE(beats(ascending[i + 1], ascending[i])) << i;
        EXPECT_FALSE(beats(ascending[i], ascending[i + 1])) << i;
    }
}

TEST(BullHands, OneTypeIsDecidedByTheHighestCardThenItsSuit) {
    const Hand kingOfSpades{0x3D, 0x2C, 0x1B, 0x02, 0x23};   // bull 5
    const Hand kingOfHearts{0x2D, 0x3C, 0x0B, 0x12, 0x33};   // bull 5
    const Hand queenOfSpades{0x3C, 0x2B, 0x1A, 0x02, 0x03};  // bull 5
    ASSERT_EQ(oxOf(kingOfSpades), 5);
    ASSERT_EQ(oxOf(kingOfHearts), 5);
    ASSERT_EQ(oxOf(queenOfSpades), 5);
    EXPECT_EQ(highestCard(kingOfHearts), 0x2D);
    EXPECT_TRUE(beats(kingOfSpades, kingOfHearts));
    EXPECT_FALSE(beats(kingOfHearts, kingOfSpades));
    EXPECT_TRUE(beats(kingOfHearts, queenOfSpades)) << "the number counts before the suit";
}

TEST(BullHands, PaysMoreForBetterHands) {
    EXPECT_EQ(multipleOf(0), 1);
    EXPECT_EQ(multipleOf(6), 1);
    EXPECT_EQ(multipleOf(7), 2);
    EXPECT_EQ(multipleOf(9), 2);
    EXPECT_EQ(multipleOf(10), 3);
    EXPECT_EQ(multipleOf(11), 4);
    EXPECT_EQ(multipleOf(12), kMaxMultiple);
    EXPECT_EQ(multipleOf(13), kMaxMultiple);
}

TEST(BullHands, ADealIsTwentyFiveDistinctCards) {
    std::mt19937_64 random(7);
    for (int round = 0; round < 20; ++round) {
        std::set<int> seen;
        for (const Hand& hand : deal(random)) {
            for (int card : hand) {
                EXPECT_TRUE(isCard(card)) << card;
                seen.insert(card);
            }
        }
        EXPECT_EQ(seen.size(), 25u);
    }
    EXPECT_EQ(fullDeck().size(), 52u);
}

}  // namespace
}  // namespace servers::bull
