// The hold'em hand types: their names and banners, the host's best hand for the user's cards, and the
// ranking picture that opens at its button and closes on a second press or a touch outside.
#include <gtest/gtest.h>

#include "app/games/dz/dzutils/DZCardType.h"
#include "app/utils/HCUtilsMouse.h"
#include "login_fixture.h"
#include "support/CaseNames.h"

namespace {

using Json = nlohmann::ordered_json;

struct NameCase {
    const char* name;
    // The type is Json so that one table can hold numbers and text alike.
    Json type;
    DZCardType::TypeName expected;
};
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class DZCardTypeName : public logintest::LoginTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(DZCardTypeName, NamesTheTypeAndTheBannerOfTheStrongOnes) {
    EXPECT_EQ(DZCardType::getCardTypeName(GetParam().type), GetParam().expected);
}

// Text counts as a number when all of it is one: "9" names type 9, while "9a" gives an empty name.
// 0 and 11 give the same empty result, and a type without a banner, such as 3, still has its name.
INSTANTIATE_TEST_SUITE_P(
    Types, DZCardTypeName,
    ::testing::Values(NameCase{"NumericText", "9", {"同花顺", "tonghuashun"}},
                      NameCase{"TwoPairsHaveNoBanner", 3, {"两对", std::nullopt}},
                      NameCase{"Zero", 0, {"", std::nullopt}},
                      NameCase{"Royal", 10, {"皇家同花顺", "hjths"}},
                      NameCase{"Straight", 5, {"顺子", "shunzi"}},
                      NameCase{"BeyondTheTable", 11, {"", std::nullopt}},
                      NameCase{"NotANumber", "9a", {"", std::nullopt}}),
    casenames::ByPrint());

class DZBestHand : public logintest::LoginTest {};

TEST_F(DZBestHand, AsksTheHostWithZerosForTheBoardPlacesNotDealt) {
    std::vector<Json> asked;
    // This host function keeps its last arguments, so each call can be checked against exactly
    // what was passed.
    host.registerFunction("getCardAndType", [&asked](const std::vector<host::HostValue>& args) {
        asked = args;
        return std::vector<host::HostValue>{"2_1,17,0,0,0"};
    });
    EXPECT_EQ(DZCardType::maxCard({}, {0x21}), std::nullopt) << "no hand: no call";
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(DZCardType::maxCard({0x01, 0x11}, {}), "2_1,17,0,0,0");
    // Seven places are sent, two hole cards and five for the board, with 0 for each one not dealt:
    // a board of three leaves two zeros at the end.
    EXPECT_EQ(asked, (std::vector<Json>{0x01, 0x11, 0, 0, 0, 0, 0}));
    DZCardType::maxCard({0x01, 0x11}, {0x21, 0x32, 0x0A});
    EXPECT_EQ(asked, (std::vector<Json>{0x01, 0x11, 0x21, 0x32, 0x0A, 0, 0}));
    // The type is the number before the underscore, which may have two digits; an empty answer
    // gives 0.
    EXPECT_EQ(DZCardType::typeOf("10_1,13,12,11,10"), 10);
    EXPECT_EQ(DZCardType::typeOf(""), 0);
}

TEST_F(DZBestHand, TheDesktopEvaluatorNamesTheBestHandOfTheSevenPlaces) {
    struct Hand {
        std::vector<int> hole, board;
        int type;
    };
    // In each value the low hex digit is the rank, from 1 for the ace to 0x0D for the king, and
    // the high digit the suit. In the last row 2 to 7 make a straight, type 5, but six of the
    // seven cards share a suit, so the flush, type 6, must win.
    const std::vector<Hand> hands{
        {{0x01, 0x0D}, {0x0A, 0x0B, 0x0C, 0x32, 0x23}, 10},  // royal flush
        {{0x02, 0x13}, {0x31, 0x24, 0x05, 0x39, 0x1C}, 5},   // a wheel
        {{0x09, 0x19}, {0x1A, 0x2A, 0x32, 0x22, 0x07}, 3},   // three pairs: the best two
        {{0x09, 0x19}, {}, 2},                                // the hole cards alone
        {{0x12, 0x17}, {0x13, 0x14, 0x15, 0x1B, 0x36}, 6},   // a flush over the straight
    };
    for (const Hand& hand : hands) {
        const auto answer = DZCardType::maxCard(hand.hole, hand.board);
        ASSERT_TRUE(answer);
        EXPECT_EQ(DZCardType::typeOf(*answer), hand.type) << *answer;
    }
}

TEST_F(DZBestHand, TheRankingPictureClosesOnASecondPressOrATouchOutside) {
    ASSERT_TRUE(enterLogin());
    auto scene = ui().HCCurrentScene();
    auto picture = engine::Node::create();
    picture->setContentSize({300, 200});
    picture->setAnchorPoint({0, 0});
    scene->addChild(picture, 50);
    DZCardType types(picture);
    EXPECT_EQ(picture->scale(), 0) << "hidden from the start";
    // The mouse position is set before the call because the picture opens there. It then covers x
    // 100 to 400 and y 80 to 280, so the later tap at (1000, 600) falls outside.
    services().HCUtilsMouse().HCMousePos = HCPoint{100, 80};
    types.changeVisible(true);
    runFrames(30);
    EXPECT_EQ(picture->scale(), 1);
    EXPECT_EQ(picture->position(), engine::Vec2(100, 80));
    EXPECT_EQ(picture->anchorPoint(), engine::Vec2(0, 0)) << "it rises from the button";
    types.changeVisible(true);
    runFrames(30);
    EXPECT_EQ(picture->scale(), 0) << "a second press closes it";
    types.changeVisible(true);
    runFrames(30);
    ASSERT_EQ(picture->scale(), 1);
    tapAt({1000, 600});
    runFrames(30);
    EXPECT_EQ(picture->scale(), 0) << "a touch outside closes it";
}

}  // namespace
