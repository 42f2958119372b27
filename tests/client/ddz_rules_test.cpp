// The landlord's card model: card values, the server card bytes, the strongest-first order and the hand
// classifier.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/games/ddz/modules/base/DDZPoker.h"
#include "app/games/ddz/modules/base/DDZPrompt.h"
#include "ddz_cards.h"
#include "support/CaseNames.h"

namespace {

using namespace DDZPromptType;
using ddztest::cards;
using ddztest::ranks;

// A suited card's value is its number modulo 13, from 0 for a 3 to 12 for a 2: 51 is 3 * 13 + 12.
// Jokers keep 52 and 53, which puts them above the rest, and -1 passes through instead of turning
// into a rank.
TEST(DDZPoker, ValueIsTheRankForSuitedCardsAndTheNumberItselfOtherwise) {
    EXPECT_EQ(DDZPoker::getPokerValue(0), 0);
    EXPECT_EQ(DDZPoker::getPokerValue(12), 12);
    EXPECT_EQ(DDZPoker::getPokerValue(13), 0);
    EXPECT_EQ(DDZPoker::getPokerValue(51), 12);
    EXPECT_EQ(DDZPoker::getPokerValue(52), 52);
    EXPECT_EQ(DDZPoker::getPokerValue(53), 53);
    EXPECT_EQ(DDZPoker::getPokerValue(-1), -1);
}

TEST(DDZPoker, ServerBytesFollowSuitAndRank) {
    // Below 52, the number divided by 13 gives the byte's high digit. The low digit is the value
    // plus 3 up to value 10, then 1 and 2 for values 11 and 12: card 24 is 13 + 11, hence 0x11.
    const std::vector<std::pair<int, int>> known{{0, 0x03},  {10, 0x0D}, {11, 0x01}, {12, 0x02},
                                                 {13, 0x13}, {24, 0x11}, {25, 0x12}, {26, 0x23},
                                                 {39, 0x33}, {51, 0x32}, {52, 0x4E}, {53, 0x4F}};
    for (const auto& [number, byte] : known) {
        EXPECT_EQ(DDZPoker::getServerPokerNumber(number), byte) << "card " << number;
        EXPECT_EQ(DDZPoker::getPokerNumber(byte), number) << "byte " << byte;
    }
    for (int n = 0; n < 54; ++n) {
        // The assertion has to precede the dereference, since reading an empty optional is
        // undefined. The round trip over 54 cards also proves that no two of them share a byte.
        const auto byte = DDZPoker::getServerPokerNumber(n);
        ASSERT_TRUE(byte.has_value()) << n;
        EXPECT_EQ(DDZPoker::getPokerNumber(*byte), n) << "every card's byte leads back to it";
    }
}

// The two directions fail differently: a byte that names no card gives -1, a number outside 0 to
// 53 gives an empty optional. 0x4D and 0x50 lie just beside the jokers' bytes.
TEST(DDZPoker, BytesAndNumbersOutsideTheDeckNameNoCard) {
    for (int byte : {0x00, 0x0E, 0x0F, 0x10, 0x4D, 0x50, 0xFF, -1})
        EXPECT_EQ(DDZPoker::getPokerNumber(byte), -1) << "byte " << byte;
    for (int n : {-1, 54, 100})
        EXPECT_EQ(DDZPoker::getServerPokerNumber(n), std::nullopt) << "card " << n;
}

TEST(DDZSort, PutsTheJokersThenTheTwosAndAcesFirst) {
    std::vector<int> numbers{0, 52, 12, 11, 53};
    DDZPrompt::sortPokers(numbers);
    EXPECT_EQ(numbers, (std::vector<int>{53, 52, 12, 11, 0}));
}

// Value decides before number: card 1, the one 4, leads the 3s although 39 is the greater number.
// getPokerValues sorts as well, so 13, 53 and 24 come out as 53, 11 and 0.
TEST(DDZSort, OrdersCardsOfOneValueByFallingNumber) {
    std::vector<int> numbers{13, 39, 0, 26, 1};
    DDZPrompt::sortPokers(numbers);
    EXPECT_EQ(numbers, (std::vector<int>{1, 39, 26, 13, 0}));
    EXPECT_EQ(DDZPrompt::getPokerValues({13, 53, 24}), (std::vector<int>{53, 11, 0}));
}

// mainValue is a card value, not a card number, and is -1 when the cards form no hand.
struct TypeCase {
    const char* name;
    const char* hand;
    int type;
    int mainValue;
};
void PrintTo(const TypeCase& c, std::ostream* out) {
    *out << c.name << " (" << c.hand << ")";
}

class DDZClassifier : public ::testing::TestWithParam<TypeCase> {};

// getPokersType sorts the vector it is given, which is why the hand is a local copy whose order is
// checked afterwards. judgePokers then gets the sorted cards and must agree, with its first field
// true just when a type was found.
TEST_P(DDZClassifier, NamesTheTypeAndMainValue) {
    std::vector<int> hand = cards(GetParam().hand);
    const DDZPokersType found = DDZPrompt::getPokersType(hand);
    EXPECT_EQ(found.type, GetParam().type);
    EXPECT_EQ(found.mainValue, GetParam().mainValue);
    EXPECT_TRUE(
        std::is_sorted(hand.begin(), hand.end(), [](int a, int b) { return DDZPrompt::sortPokers(a, b); }))
        << "the cards are left strongest first: " << ranks(hand);
    const DDZJudgement judged = DDZPrompt::judgePokers(hand);
    EXPECT_EQ(judged,
              (DDZJudgement{GetParam().type != PokerTypeNone, GetParam().type, GetParam().mainValue}));
}

// The main value comes from the part that is compared, not from attached cards: 33 444 gives 1 for
// its 4s, and 9999 5555 gives 6 for the higher four. Straights and planes end at the ace, value
// 11, so a 2 breaks them. A pair may serve as the two extras of a four, as in 3333 55, but not as
// the two singles of a plane, as in 333 444 55.
INSTANTIATE_TEST_SUITE_P(
    Hands, DDZClassifier,
    ::testing::Values(TypeCase{"single", "7", PokerTypeDan, 4}, TypeCase{"pair", "KK", PokerTypeDui, 10},
                      TypeCase{"rocket small first", "xX", PokerTypeRocket, 53},
                      TypeCase{"rocket big first", "Xx", PokerTypeRocket, 53},
                      TypeCase{"three with a joker", "3x", PokerTypeNone, -1},
                      TypeCase{"triple", "222", PokerTypeSan, 12},
                      TypeCase{"triple then one", "333 4", PokerTypeSan_Dan, 0},
                      TypeCase{"one then triple", "4 333", PokerTypeSan_Dan, 0},
                      TypeCase{"triple of twos with one", "222 3", PokerTypeSan_Dan, 12},
                      TypeCase{"low triple with a pair", "333 44", PokerTypeSan_Dui, 0},
                      TypeCase{"pair with a high triple", "33 444", PokerTypeSan_Dui, 1},
                      TypeCase{"bomb", "3333", PokerTypeBomb, 0},
                      TypeCase{"four with two singles", "3333 4 5", PokerTypeBomb_Dan, 0},
                      TypeCase{"four with a pair", "3333 55", PokerTypeBomb_Dan, 0},
                      TypeCase{"four with both jokers", "3333 xX", PokerTypeBomb_Dan, 0},
                      TypeCase{"straight ten to ace", "T J Q K A", PokerTypeStaight, 11},
                      TypeCase{"straight through the two", "J Q K A 2", PokerTypeNone, -1},
                      TypeCase{"straight three to ace", "3 4 5 6 7 8 9 T J Q K A", PokerTypeStaight, 11},
                      TypeCase{"three pairs", "33 44 55", PokerTypeStaight_Dui, 2},
                      TypeCase{"plane of two", "333 444", PokerTypeFeiji, 1},
                      TypeCase{"plane king ace", "KKK AAA", PokerTypeFeiji, 11},
                      TypeCase{"plane with the twos", "AAA 222", PokerTypeNone, -1},
                      TypeCase{"plane with two singles", "333 444 5 6", PokerTypeFeiji_Dan, 1},
                      TypeCase{"plane with both jokers", "333 444 xX", PokerTypeFeiji_Dan, 1},
                      TypeCase{"plane with a pair as singles", "333 444 55", PokerTypeNone, -1},
                      TypeCase{"four with two pairs", "3333 55 66", PokerTypeBomb_Dui, 0},
                      TypeCase{"two fours", "9999 5555", PokerTypeBomb_Dui, 6},
                      TypeCase{"plane of three with singles", "333 444 555 6 7 8", PokerTypeFeiji_Dan, 2},
                      TypeCase{"plane of three with a pair and one", "333 444 555 66 7", PokerTypeNone, -1},
                      TypeCase{"plane with two pairs", "333 444 55 66", PokerTypeFeiji_Dui, 1},
                      TypeCase{"three fours", "3333 4444 5555", PokerTypeNone, -1},
                      TypeCase{"thirteen cards", "3 4 5 6 7 8 9 T J Q K A 2", PokerTypeNone, -1},
                      TypeCase{"seventeen cards", "33 44 55 66 77 88 99 TT J", PokerTypeNone, -1},
                      TypeCase{"nineteen cards", "333 444 555 666 777 888 9", PokerTypeNone, -1},
                      TypeCase{"nothing", "", PokerTypeNone, -1}),
    casenames::ByName{});

// These functions take card values. Triples and fours make up the main part, so a loose 5 beside
// 4, 4, 4, 3, 3, 3 does not raise the result above 4. Without a triple the result is -1.
TEST(DDZMainValue, SplitsTheTriplesFromTheRestAndTakesTheHigherOfTwoFours) {
    const DDZPrompt::MainAndRest split = DDZPrompt::getPlayMainCard({5, 4, 4, 4, 3, 3, 3, 1});
    EXPECT_EQ(split.main, (std::vector<int>{4, 4, 4, 3, 3, 3}));
    EXPECT_EQ(split.rest, (std::vector<int>{5, 1}));
    EXPECT_EQ(DDZPrompt::getMainMaxValue({4, 4, 4, 3, 3, 3, 5, 1}), 4);
    EXPECT_EQ(DDZPrompt::getMainMaxValue({2, 2, 2, 2, 6, 6, 6, 6}), 6) << "eight main entries";
    EXPECT_EQ(DDZPrompt::getMainMaxValue({5, 4, 3}), -1);
}

}  // namespace
