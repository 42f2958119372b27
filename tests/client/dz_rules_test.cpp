// The hold'em table's rules without nodes: every list and chair the server sends is bounded before the
// table uses it, the seat map follows the seat records, and the hand records follow the turn.
#include <gtest/gtest.h>

#include "app/conf/Language.h"
#include "app/games/dz/DZRules.h"
#include "support/CaseNames.h"

namespace {

using Json = nlohmann::ordered_json;

// The 1 << 40 case shows that the range test comes before the narrowing to int. Its low 32 bits
// are all zero, so a value cut down first would read as chair 0 instead of nobody.
TEST(DZRules, AChairOutsideZeroToEightNamesNobody) {
    for (const std::int64_t value : {std::int64_t{0}, std::int64_t{4}, std::int64_t{8}}) EXPECT_EQ(DZRules::chair(value), static_cast<int>(value));
    for (const std::int64_t value : {std::int64_t{-1}, std::int64_t{9}, std::int64_t{45}, std::int64_t{1} << 40}) EXPECT_EQ(DZRules::chair(value), std::nullopt) << value;
}

// One JSON list from the server and what each of the three readers makes of it. The list for nine
// keeps its full length whatever arrives, while the other two may be shorter or empty.
struct ListCase {
    const char* name;
    Json list;
    std::vector<std::int64_t> nine;   // perChair
    std::vector<int> board;           // boardCards
    std::vector<std::int64_t> sides;  // sidePools
};
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

class DZLists : public ::testing::TestWithParam<ListCase> {};

// The readers treat the same list differently: perChair pads with zeros to nine, boardCards stops
// at the first zero, and sidePools keeps zeros and the list's own length. The eleven numbers of
// the case Long are cut to nine, five and eight.
TEST_P(DZLists, ShortListsReadAsZeroAndLongOnesAreCut) {
    const ListCase& c = GetParam();
    const auto nine = DZRules::perChair(c.list);
    EXPECT_EQ(std::vector<std::int64_t>(nine.begin(), nine.end()), c.nine);
    EXPECT_EQ(DZRules::boardCards(c.list), c.board);
    EXPECT_EQ(DZRules::sidePools(c.list), c.sides);
}

// In MistypedElements the string and the fraction read as 0, so the board ends before its first
// card, while sidePools still gives 0, 0, 7. The braces of NotAList make a JSON object, since
// nlohmann reads a list of pairs led by strings that way, and it counts as no list at all.
INSTANTIATE_TEST_SUITE_P(
    Lists, DZLists,
    ::testing::Values(
        ListCase{"Absent", nullptr, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {}},
        ListCase{"ThreeBoardCards", {0x21, 0x32, 0x0A, 0, 0}, {0x21, 0x32, 0x0A, 0, 0, 0, 0, 0, 0},
                 {0x21, 0x32, 0x0A}, {0x21, 0x32, 0x0A, 0, 0}},
        ListCase{"AGapEndsTheBoard", {0x21, 0, 0x32, 0x0A, 0x3D}, {0x21, 0, 0x32, 0x0A, 0x3D, 0, 0, 0, 0}, {0x21},
                 {0x21, 0, 0x32, 0x0A, 0x3D}},
        ListCase{"Long", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5},
                 {1, 2, 3, 4, 5, 6, 7, 8}},
        ListCase{"MistypedElements", {"x", 2.5, 7}, {0, 0, 7, 0, 0, 0, 0, 0, 0}, {}, {0, 0, 7}},
        ListCase{"NotAList", {{"a", 1}}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {}}),
    casenames::ByPrint());

// Both lists are flat, with a fixed number of cards a chair, so chair c starts at c times that
// number. Nine chairs give 45 elements at five each and 18 at two each.
TEST(DZRules, TheShowdownsCardListsAreReadFiveAndTwoAChair) {
    Json last = Json::array();
    // Fifty elements are five more than the table can use, so the size check below also proves the
    // cut.
    for (int i = 1; i <= 50; ++i) last.push_back(i);
    const auto best = DZRules::firstOf(last, DZRules::kLastCards);
    ASSERT_EQ(best.size(), 45u);
    // Chair 3's best five are elements 16 to 20 (counting from 1).
    EXPECT_EQ(std::vector<std::int64_t>(best.begin() + 15, best.begin() + 20),
              (std::vector<std::int64_t>{16, 17, 18, 19, 20}));
    const auto shown = DZRules::firstOf(Json{1, 2, 3, 4, 5, 6, 7, 8}, DZRules::kShownCards);
    ASSERT_EQ(shown.size(), 18u);
    // Chair 3's two cards stand at 3 * 2 = 6 and the place after it, the last two of the eight
    // numbers given.
    EXPECT_EQ(shown[6], 7);
    EXPECT_EQ(shown[7], 8);
    EXPECT_EQ(shown[8], 0) << "a short list reads as no card";
}

// applySeat returns the new state instead of changing the one passed in, so each step assigns the
// result back or compares it with the state before.
TEST(DZRules, ASeatRecordSaysWhetherItIsTheUsersAndTakesItsChair) {
    constexpr std::int64_t me = 42;
    DZTableState table;
    table = DZRules::applySeat(table, {{"UserID", 7}, {"ChairID", 2}}, me);
    // Another player's record fills the seat map alone. The user's own record and chair stay
    // unset, and myChair answers -1.
    EXPECT_FALSE(table.turnMe);
    EXPECT_TRUE(table.GameUserInfoBack.is_null());
    EXPECT_EQ(table.myChair(), -1);
    table = DZRules::applySeat(table, {{"UserID", me}, {"ChairID", 6}}, me);
    EXPECT_TRUE(table.turnMe);
    EXPECT_EQ(table.myChair(), 6);
    EXPECT_EQ(table.playUserList[6]["UserID"], me);
    EXPECT_EQ(table.playUserList[2]["UserID"], 7);
    // A chair outside the table takes no seat and changes nothing else of the map.
    const DZTableState before = DZRules::applySeat(table, {{"UserID", 7}, {"ChairID", 2}}, me);
    EXPECT_EQ(DZRules::applySeat(before, {{"UserID", 8}, {"ChairID", 9}}, me).playUserList, before.playUserList);
    // The chair -1 is what myChair gives for a user without a seat, so seatLeft has to take it and
    // leave the state equal.
    EXPECT_EQ(DZRules::seatLeft(before, -1), before);
    EXPECT_TRUE(DZRules::seatLeft(before, 2).playUserList[2].is_null());
    EXPECT_TRUE(DZRules::clearSeats(before).playUserList[6].is_null());
    // Emptying the map keeps the user's own record, from which myChair can still tell the chair.
    EXPECT_EQ(DZRules::clearSeats(before).GameUserInfoBack, before.GameUserInfoBack);
}

TEST(DZRules, TheTurnIsTheUsersForItsChairOrMinusOne) {
    DZTableState table;
    // No seat of the user's yet: only -1 counts as the user's turn.
    auto action = [](int next) { return std::make_shared<Json>(Json{{"CurrentUser", next}}); };
    EXPECT_FALSE(DZRules::actionArrived(table, action(0)).turnMe);
    EXPECT_TRUE(DZRules::actionArrived(table, action(-1)).turnMe);
    // The user's record is set by hand here, without applySeat, which puts the user in chair 3 for
    // the checks that follow.
    table.GameUserInfoBack = {{"UserID", 1}, {"ChairID", 3}};
    EXPECT_TRUE(DZRules::actionArrived(table, action(3)).turnMe);
    EXPECT_FALSE(DZRules::actionArrived(table, action(9)).turnMe);
    EXPECT_FALSE(DZRules::actionArrived(table, std::make_shared<Json>(Json::object())).turnMe)
        << "a record without a turn is nobody's";
    EXPECT_TRUE(DZRules::firstTurnIsMine(table, 3));
    EXPECT_FALSE(DZRules::firstTurnIsMine(table, -1)) << "a hand's first turn is a chair's";
}

// The two optional numbers are the room's lower and upper limits: code 3 writes the first into its
// text, and code 4 is asked here without either.
TEST(DZRules, ALoginRefusalNamesTheRoomsLimitOnlyWhereItHasOne) {
    const Language texts;
    EXPECT_EQ(DZRules::loginErrorText(1, texts, 100, 900), "密码错误");
    // The limit is written in units of ten thousand, so 20000 appears as 2万.
    EXPECT_EQ(DZRules::loginErrorText(3, texts, 20000, std::nullopt),
              "你的游戏币不足2万,请补充游戏币或者选择较低场次进入");
    EXPECT_EQ(DZRules::loginErrorText(4, texts, std::nullopt, std::nullopt),
              "您的财富已超过,请到更宽广的海域遨游吧!");
    // Codes 0 and 10 have no text, even though both limits are given, so the caller must be ready
    // for an empty optional.
    EXPECT_EQ(DZRules::loginErrorText(0, texts, 1, 1), std::nullopt);
    EXPECT_EQ(DZRules::loginErrorText(10, texts, 1, 1), std::nullopt);
}

}  // namespace
