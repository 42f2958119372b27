// The hold'em hand evaluator and the host's "getCardAndType" that answers with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "cards/HandEvaluator.h"
#include "host/HandTypeFunction.h"
#include "host/TestHost.h"
#include "support/CaseNames.h"

using cards::CardByte;
using cards::HandType;
using host::HostValue;

namespace {

// Suits by their bits; ranks 1 (ace) to 13.
constexpr CardByte S(int rank) { return static_cast<CardByte>(0x30 | rank); }
constexpr CardByte H(int rank) { return static_cast<CardByte>(0x20 | rank); }
constexpr CardByte C(int rank) { return static_cast<CardByte>(0x10 | rank); }
// No suit bits are set here, so D(8) is plainly 8. It still cannot be mistaken for an undealt
// place, which is 0, because ranks start at 1.
constexpr CardByte D(int rank) { return static_cast<CardByte>(rank); }

struct HandCase {
    const char* name;
    std::array<CardByte, 7> cards;  // two hole cards, then five board places
    HandType type;
    // The ranks that make the hand come first and the kickers after them, as in 9, 9, 4, 4, 3. In
    // a wheel the ace plays low and so stands last, yet is still written 14. Places with no card
    // hold 0.
    std::array<int, 5> ranks;  // as the value lists them, ace 14
};
// GoogleTest finds this overload through the argument's namespace and prints the case name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class BestHandOfSeven : public ::testing::TestWithParam<HandCase> {};

TEST_P(BestHandOfSeven, NamesTheTypeAndTheFiveCardsThatMakeIt) {
    const HandCase& c = GetParam();
    cards::HandValue value = cards::evaluate(c.cards);
    EXPECT_EQ(value.type(), c.type);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(value.rank(slot), c.ranks[slot]) << "slot " << slot;
    // A second evaluator must reach the same value, so an error in the expected table and one in
    // the fast path do not hide each other.
    EXPECT_EQ(value, cards::evaluateBySubsets(c.cards));

    cards::BestHand best = cards::bestHand(c.cards);
    EXPECT_EQ(best.type, c.type);
    // Evaluating just the named cards again must give the full value back. The span ends at
    // best.count because fewer than five cards may be named: a lone pair of eights names two.
    EXPECT_EQ(cards::evaluateBySubsets(std::span(best.cards.data(), best.count)), value)
        << "the named cards make the hand";
}

// Several rows offer a tempting wrong answer. With pairs of 9, 4 and 2 plus a 3, the kicker is the
// 3, not a card of the third pair. In "flush over straight" 7 to 11 also run in sequence, but the
// five hearts rank higher. Quads of 4 beside three kings take just one king as kicker.
INSTANTIATE_TEST_SUITE_P(
    Hands, BestHandOfSeven,
    ::testing::Values(
        HandCase{"royal flush", {S(1), S(13), S(12), S(11), S(10), H(2), D(3)}, HandType::RoyalFlush, {14, 13, 12, 11, 10}},
        HandCase{"wheel", {D(1), C(2), H(3), S(4), D(5), C(9), H(13)}, HandType::Straight, {5, 4, 3, 2, 14}},
        HandCase{"steel wheel", {H(1), H(2), H(3), H(4), H(5), C(6), D(7)}, HandType::StraightFlush, {5, 4, 3, 2, 14}},
        HandCase{"straight over its wheel", {D(1), C(2), H(3), S(4), D(5), C(6), H(13)}, HandType::Straight, {6, 5, 4, 3, 2}},
        HandCase{"three pairs keep the best two and the best kicker", {D(9), C(9), H(4), S(4), D(2), C(2), H(3)}, HandType::TwoPairs, {9, 9, 4, 4, 3}},
        HandCase{"two pairs on the board and a pair in hand", {D(12), C(12), H(7), S(7), D(5), C(5), H(1)}, HandType::TwoPairs, {12, 12, 7, 7, 14}},
        HandCase{"hole cards alone: a pair", {D(8), C(8), 0, 0, 0, 0, 0}, HandType::Pair, {8, 8, 0, 0, 0}},
        HandCase{"hole cards alone: high cards", {D(1), C(8), 0, 0, 0, 0, 0}, HandType::HighCard, {14, 8, 0, 0, 0}},
        HandCase{"flush over straight", {H(2), H(6), H(7), H(9), C(8), D(10), H(11)}, HandType::Flush, {11, 9, 7, 6, 2}},
        HandCase{"two trips are a full house", {D(6), C(6), H(6), S(11), D(11), C(11), H(2)}, HandType::FullHouse, {11, 11, 11, 6, 6}},
        HandCase{"quads take the best kicker", {D(4), C(4), H(4), S(4), D(13), C(13), H(13)}, HandType::Four, {4, 4, 4, 4, 13}},
        HandCase{"three of a kind after the flop", {D(7), C(7), H(7), S(2), D(12), 0, 0}, HandType::Three, {7, 7, 7, 12, 2}},
        HandCase{"nothing", {D(2), C(4), H(6), S(8), D(10), C(12), H(13)}, HandType::HighCard, {13, 12, 10, 8, 6}}),
    casenames::ByName{});

// Random deals of two to seven cards, held to the plain evaluator over every five-card subset.
TEST(HandEvaluator, AgreesWithEveryFiveCardSubsetOnRandomDeals) {
    std::vector<CardByte> deck;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) deck.push_back(static_cast<CardByte>(suit << 4 | rank));
    std::mt19937 random(20261227);
    for (int deal = 0; deal < 30000; ++deal) {
        std::shuffle(deck.begin(), deck.end(), random);
        // Value-initialised to zeros, so the places that copy_n leaves alone count as undealt.
        std::array<CardByte, 7> hand{};
        // Runs through 2 to 7 cards in turn, which gives 5000 deals of each size.
        int count = 2 + deal % 6;
        std::copy_n(deck.begin(), count, hand.begin());
        std::shuffle(hand.begin(), hand.end(), random);  // zeros anywhere, as undealt places
        cards::HandValue fast = cards::evaluate(hand);
        // ASSERT rather than EXPECT: the first disagreement ends the test with its deal number
        // instead of printing thousands more.
        ASSERT_EQ(fast, cards::evaluateBySubsets(hand)) << "deal " << deal;
        cards::BestHand best = cards::bestHand(hand);
        ASSERT_EQ(best.count, std::min(count, 5));
        ASSERT_EQ(cards::evaluateBySubsets(std::span(best.cards.data(), best.count)), fast) << "deal " << deal;
    }
}

// Tries all 256 byte values, of which 4 × 13 = 52 are cards. 0x0D passes as rank 13, 0x0E and 0x00
// fail on the rank, and 0x4D fails on the suit bits alone.
TEST(HandEvaluator, ACardIsARankOfOneToThirteenWithOneOfTheFourSuits) {
    for (int byte = 0; byte < 256; ++byte) {
        int rank = byte & 0x0F;
        bool expected = rank >= 1 && rank <= 13 && byte < 0x40;
        EXPECT_EQ(cards::isCard(static_cast<CardByte>(byte)), expected) << byte;
    }
}

struct ArgumentsCase {
    const char* name;
    std::vector<HostValue> args;
};
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class HandTypeRefuses : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(HandTypeRefuses, AnythingButSevenPlacesOfCardsOrZeros) {
    // A refusal shows as an empty list of results, not as an exception.
    EXPECT_TRUE(host::handTypeOf(GetParam().args).empty());
}

// Each row breaks one rule and keeps the others, so a failure points at a single check. The text
// "61" spells the number of a valid card, 0x3D, and is refused for its type alone. The repeated
// card is valid by itself, so duplicates need a check of their own.
INSTANTIATE_TEST_SUITE_P(
    Arguments, HandTypeRefuses,
    ::testing::Values(ArgumentsCase{"six places", {0x3D, 0x21, 0, 0, 0, 0}},
                      ArgumentsCase{"eight places", {0x3D, 0x21, 0, 0, 0, 0, 0, 0}},
                      ArgumentsCase{"rank 14", {0x0E, 0x21, 0, 0, 0, 0, 0}},
                      ArgumentsCase{"suit bits 0x40", {0x4D, 0x21, 0, 0, 0, 0, 0}},
                      ArgumentsCase{"negative", {-1, 0x21, 0, 0, 0, 0, 0}},
                      ArgumentsCase{"a text", {"61", 0x21, 0, 0, 0, 0, 0}},
                      ArgumentsCase{"a card twice", {0x3D, 0x3D, 0, 0, 0, 0, 0}}),
    casenames::ByName{});

TEST(HandTypeFunction, AnswersTheTypeBeforeTheFirstUnderscoreThroughTheHost) {
    host::TestHost testHost;
    // Ace and king of spades with the queen, jack and ten on the board: "10_…", the royal flush.
    auto royal = testHost.callHostFunction("getCardAndType", {0x31, 0x3D, 0x3C, 0x3B, 0x3A, 0x22, 0x03});
    ASSERT_EQ(royal.size(), 1u);
    // After the underscore come the card bytes in decimal: 0x31 is 49 and 0x3D is 61. The 0x22 and
    // 0x03 on the board are not part of the best five and are left out.
    EXPECT_EQ(royal[0].get<std::string>(), "10_49,61,60,59,58");

    auto holeOnly = testHost.callHostFunction("getCardAndType", {0x08, 0x18, 0, 0, 0, 0, 0});
    ASSERT_EQ(holeOnly.size(), 1u);
    // Type 2 is the pair, and 0x18 is 24. Undealt places add no zeros to the list.
    EXPECT_EQ(holeOnly[0].get<std::string>(), "2_8,24");
}

}  // namespace
