// The landlord prompt: the order of the successive answers of `tip` after one play to beat, the legality
// of a selection, and whether any answer exists.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/games/ddz/modules/base/DDZPrompt.h"
#include "ddz_cards.h"
#include "support/CaseNames.h"

namespace {

using namespace DDZPromptType;
using ddztest::cards;
using ddztest::ranks;

// A prompt holding the hand (sorted strongest first, as the table gives it) and the play to beat.
DDZPrompt promptFor(const char* hand, const char* play) {
    // The play's type is worked out from its cards, so a case names cards alone and the type
    // cannot disagree with them.
    std::vector<int> held = cards(hand);
    DDZPrompt::sortPokers(held);
    DDZPrompt prompt;
    prompt.init(held);
    std::vector<int> played = cards(play);
    const int type = DDZPrompt::getPokersType(played).type;
    prompt.loadPlayPoker(played, type);
    return prompt;
}

// One hand, one play and the answers expected from repeated tip calls. A list can run past the
// last new answer: for a pair, 66, 77, 8888 and xX are followed by 66 again, which shows the
// search wrapping round.
struct TipCase {
    const char* name;
    const char* hand;
    const char* play;
    std::vector<std::string> answers;  // by rank, one per call; "" for nothing
};
void PrintTo(const TipCase& c, std::ostream* out) {
    *out << c.name << ": " << c.hand << " against " << c.play;
}

class DDZTip : public ::testing::TestWithParam<TipCase> {};

// The prompt keeps the place of the search between calls, so a single prompt serves the whole
// loop; a fresh one per call would give the first answer each time.
TEST_P(DDZTip, OffersEveryAnswerInOrderThenStartsOver) {
    DDZPrompt prompt = promptFor(GetParam().hand, GetParam().play);
    std::vector<std::string> given;
    for (std::size_t i = 0; i < GetParam().answers.size(); ++i)
        given.push_back(ranks(prompt.tip()));
    EXPECT_EQ(given, GetParam().answers);
}

const char* const kHand = "4 9 66 777 8888 xX";

// Against a 5 the loose 9, x and X come first, then a 6 out of the pair and a 7 out of the triple,
// and last the bomb and the rocket; no 8 is taken out of the bomb. An equal value does not win.
// Attached cards are the lowest loose ones: 888 and 999 both take the 3, not the K. In 888 5555
// the spare cards are a bomb, which is not split, so 5555 is the sole answer.
INSTANTIATE_TEST_SUITE_P(
    Plays, DDZTip,
    ::testing::Values(
        TipCase{"single", kHand, "5", {"9", "x", "X", "6", "7", "8888", "xX", "9", "x"}},
        TipCase{"pair", kHand, "55", {"66", "77", "8888", "xX", "66"}},
        TipCase{"triple", kHand, "555", {"777", "8888", "xX", "777"}},
        TipCase{"bomb", kHand, "5555", {"8888", "xX", "8888"}},
        TipCase{"four with two", kHand, "3333 4 5", {"8888", "xX", "8888"}},
        TipCase{"rocket", kHand, "xX", {"", "", ""}}, TipCase{"nothing higher", "3 4 55", "2", {"", "", ""}},
        TipCase{"single of equal value", "5 8 KK", "5", {"8", "K", "8"}},
        TipCase{"straight", "4 5 6 7 8 9 JJ", "3 4 5 6 7", {"45678", "56789", "45678"}},
        TipCase{"straight from the same card", "3 4 5 6 7 8", "3 4 5 6 7", {"45678", "45678"}},
        TipCase{"straight or bomb", "4 5 6 7 8 9 JJ 2222", "3 4 5 6 7", {"45678", "56789", "2222", "45678"}},
        TipCase{"triple with one", "888 999 3 K", "777 4", {"8883", "9993", "8883"}},
        TipCase{"triple with a pair out of a triple", "777 999", "666 33", {"77799", "99977", "77799"}},
        TipCase{"plane with singles", "888 999 TTT 3 K", "444 555 6 7", {"8889993K", "999TTT3K", "8889993K"}},
        TipCase{"plane with pairs", "555 666 88 99 J", "333 444 55 66", {"5556668899", "5556668899"}},
        TipCase{"triple with one beside a bomb", "888 5555", "777 3", {"5555", "5555", "5555"}},
        TipCase{"pairs", "33 44 55 66 77 99", "33 44 55", {"445566", "556677", "445566"}}),
    casenames::ByName{});

// Card 6 is the hand's 9. Its two 6s are cards 3 and 16, both of value 3, and 16 is offered since
// equal values are ordered by falling number. The answers have to match those for a sorted hand.
TEST(DDZTip, AnswersWithTheHandsOwnCardNumbersEvenWhenGivenUnsorted) {
    // 4 9 66 777 8888 and both jokers, in no order.
    const std::vector<int> unsorted{1, 52, 5, 17, 18, 31, 44, 4, 6, 53, 16, 3, 30};
    DDZPrompt prompt;
    prompt.init(unsorted);
    prompt.loadPlayPoker(cards("5"), PokerTypeDan);
    EXPECT_EQ(prompt.tip(), (std::vector<int>{6}));
    EXPECT_EQ(prompt.tip(), (std::vector<int>{52}));
    EXPECT_EQ(prompt.tip(), (std::vector<int>{53}));
    EXPECT_EQ(prompt.tip(), (std::vector<int>{16})) << "the 6 of the higher card number";
}

// The prompt must not refer to the caller's vector after init. Cards 0 and 1 are a 3 and a 4,
// neither of which beats a 5, so a prompt that followed the change could not answer 9.
TEST(DDZTip, KeepsItsOwnCopyOfTheHand) {
    std::vector<int> hand = cards("9 4");
    DDZPrompt::sortPokers(hand);
    DDZPrompt prompt;
    prompt.init(hand);
    hand.assign({0, 1});  // the caller's list changes; the prompt still holds 9 and 4
    prompt.loadPlayPoker(cards("5"), PokerTypeDan);
    EXPECT_EQ(ranks(prompt.tip()), "9");
}

// Loading a play, even the same one again, must rewind the search; otherwise the third tip would
// go on from x to X.
TEST(DDZTip, StartsAfreshOnEveryLoadedPlay) {
    DDZPrompt prompt = promptFor(kHand, "5");
    EXPECT_EQ(ranks(prompt.tip()), "9");
    EXPECT_EQ(ranks(prompt.tip()), "x");
    prompt.loadPlayPoker(cards("5"), PokerTypeDan);
    EXPECT_EQ(ranks(prompt.tip()), "9");
    prompt.loadPlayPoker(cards("K"), PokerTypeDan);
    EXPECT_EQ(ranks(prompt.tip()), "x") << "a King leaves only the jokers as singles";
}

struct JudgeCase {
    const char* name;
    const char* play;  // "" for a free lead
    const char* selected;
    DDZJudgement judged;
};
void PrintTo(const JudgeCase& c, std::ostream* out) {
    *out << c.name << ": " << c.selected << " against " << c.play;
}

class DDZJudge : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(DDZJudge, AdmitsOnlyAHigherPlayOfTheSameShapeOrABomb) {
    std::vector<int> selected = cards(GetParam().selected);
    DDZPrompt prompt;
    // The hand has one card of each rank, yet 3333 is admitted against a straight: the judgement
    // rests on the selection and the loaded play, not on whether the hand holds those cards.
    prompt.init(cards("3 4 5 6 7 8 9 T J Q K A 2 xX"));
    std::vector<int> played = cards(GetParam().play);
    // An empty play stands for a free lead and has no type to load, so tipClear sets that state.
    if (played.empty())
        prompt.tipClear();
    else
        prompt.loadPlayPoker(played, DDZPrompt::getPokersType(played).type);
    EXPECT_EQ(prompt.judgeUserPokers(selected), GetParam().judged);
}

// The same default value stands for no hand, a wrong shape and a value too low, so a refusal
// carries no reason.
const DDZJudgement kRefused{};

// Four with two does not count as a bomb: a plain 3333 beats 5555 6 7 although its value 0 is
// below 2, while 4444 5 6 is compared by value, 1 against 2, and refused.
INSTANTIATE_TEST_SUITE_P(
    Selections, DDZJudge,
    ::testing::Values(JudgeCase{"lead a straight", "", "5 6 7 8 9", {true, PokerTypeStaight, 6}},
                      JudgeCase{"lead no hand", "", "5 6", kRefused},
                      JudgeCase{"higher straight", "3 4 5 6 7", "4 5 6 7 8", {true, PokerTypeStaight, 5}},
                      JudgeCase{"longer straight", "3 4 5 6 7", "4 5 6 7 8 9", kRefused},
                      JudgeCase{"bomb on a straight", "3 4 5 6 7", "3333", {true, PokerTypeBomb, 0}},
                      JudgeCase{"rocket on a straight", "3 4 5 6 7", "xX", {true, PokerTypeRocket, 53}},
                      JudgeCase{"lower four with two", "5555 6 7", "4444 5 6", kRefused},
                      JudgeCase{"bomb on four with two", "5555 6 7", "3333", {true, PokerTypeBomb, 0}},
                      JudgeCase{"lower bomb", "5555", "4444", kRefused},
                      JudgeCase{"higher bomb", "5555", "6666", {true, PokerTypeBomb, 3}},
                      JudgeCase{"bomb on the rocket", "xX", "3333", kRefused},
                      JudgeCase{"higher single", "8", "9", {true, PokerTypeDan, 6}},
                      JudgeCase{"equal single", "8", "8", kRefused},
                      JudgeCase{"pair on a single", "8", "99", kRefused},
                      JudgeCase{"small joker on a two", "2", "x", {true, PokerTypeDan, 52}},
                      JudgeCase{"big joker on the small", "x", "X", {true, PokerTypeDan, 53}}),
    casenames::ByName{});

// judgeUserPokers sorts the caller's vector in place, so the order in which cards were selected is
// lost.
TEST(DDZJudge, LeavesTheSelectionStrongestFirst) {
    DDZPrompt prompt;
    prompt.init(cards("xX"));
    prompt.tipClear();
    std::vector<int> selected{52, 53};
    EXPECT_TRUE(prompt.judgeUserPokers(selected).ok);
    EXPECT_EQ(selected, (std::vector<int>{53, 52}));
}

TEST(DDZHaveBigPoker, FindsTheBombAndLeavesTheSearchFresh) {
    DDZPrompt prompt = promptFor("888 5555", "777 3");
    EXPECT_TRUE(prompt.haveBigPoker());
    EXPECT_EQ(ranks(prompt.tip()), "5555");
}

TEST(DDZHaveBigPoker, IsFalseWhenNothingBeatsThePlay) {
    DDZPrompt rocket = promptFor(kHand, "xX");
    EXPECT_FALSE(rocket.haveBigPoker());
    DDZPrompt two = promptFor("3 4 55", "2");
    EXPECT_FALSE(two.haveBigPoker());
    EXPECT_EQ(ranks(two.tip()), "");
}

// This play has several answers, so if haveBigPoker left the search one step on, the first tip
// would give x instead of 9.
TEST(DDZHaveBigPoker, DoesNotMoveTheNextAnswerOn) {
    DDZPrompt prompt = promptFor(kHand, "5");
    EXPECT_TRUE(prompt.haveBigPoker());
    EXPECT_EQ(ranks(prompt.tip()), "9");
    EXPECT_EQ(ranks(prompt.tip()), "x");
}

TEST(DDZPrompt, CountsTheCardsOfAValue) {
    DDZPrompt prompt;
    prompt.init(cards("8888 777 x"));
    EXPECT_EQ(prompt.getPokerValueCount(5), 4);
    EXPECT_EQ(prompt.getPokerValueCount(4), 3);
    EXPECT_EQ(prompt.getPokerValueCount(52), 1);
    EXPECT_EQ(prompt.getPokerValueCount(0), 0);
}

}  // namespace
