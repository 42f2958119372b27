// The slot's shared record (bets, paytable rows with their cached win animation, the end of a visit, the
// player copy) and the main screen's rules: the pay lines a board shows as won, the full board, what a
// spin reply may carry and the bet read from the total-bet label.
#include <gtest/gtest.h>

#include "app/games/shz/mainGame/SHZMainGameRules.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app_fixture.h"
#include "support/CaseNames.h"
#include "support/SlotLineCases.h"

namespace {

using nlohmann::ordered_json;
using SHZMainGameRules::Board;

// level and step are what is asked for, keptLevel and keptStep what the record holds afterwards.
// They differ only where the request lies outside the range.
struct BetCase {
    const char* name;
    int level, step;
    int keptLevel, keptStep;
    std::int64_t perLine;
};
void PrintTo(const BetCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZHouseScore : public ::testing::TestWithParam<BetCase> {};

TEST_P(SHZHouseScore, TakesTheLevelsRowAndNineTimesTheStepsBet) {
    const BetCase& c = GetParam();
    // A record of its own, not the shared instance, so no bet is left behind for other tests.
    SHZGameNumber number;
    // Out-of-range requests are also expected to return true, as they are adjusted and not
    // refused.
    EXPECT_TRUE(number.setHouseScore(c.level, c.step));
    EXPECT_EQ(number._houseNum, c.keptLevel);
    EXPECT_EQ(number._nowNum, c.keptStep);
    ASSERT_TRUE(number._nowHouseScore);
    EXPECT_EQ(*number._nowHouseScore, SHZGameNumber::_houseScore().at(c.keptLevel));
    EXPECT_EQ(number.perLineBet(), c.perLine);
    EXPECT_EQ(number._nowBetAllPoints, c.perLine * 9);
}

// Levels are held within 1 to 4 and steps to at most 10. Level 6, step 3 is therefore played as
// level 4, step 3, with 30000 a line and 270000 in all; step 11 on level 2 falls back to step 10,
// with 1000 a line.
INSTANTIATE_TEST_SUITE_P(Bets, SHZHouseScore,
                         ::testing::Values(BetCase{"lowestBet", 1, 1, 1, 1, 10},
                                           BetCase{"highestBet", 4, 10, 4, 10, 100000},
                                           BetCase{"levelThreeStepSeven", 3, 7, 3, 7, 7000},
                                           BetCase{"levelBelowTheRooms", 0, 2, 1, 2, 20},
                                           BetCase{"levelAboveTheRooms", 6, 3, 4, 3, 30000},
                                           BetCase{"stepAboveTen", 2, 11, 2, 10, 1000}),
                         casenames::ByName{});

// The animations are built by the client's view helpers.
class SHZGameNumberOnAClient : public apptest::AppTest {};

// The animation is made on the first request for a row and handed out again on later ones. Ending
// the visit must drop it, and the next request must build a new one instead of returning the old.
TEST_F(SHZGameNumberOnAClient, BuildsARowsWinAnimationOnceUntilTheVisitEnds) {
    SHZGameNumber number;
    SymbolPayRow* wild = number.getWindowMeessage(9);
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(wild->name, "shz_result_1");
    EXPECT_EQ(wild->allMultiple, 45000);
    ASSERT_TRUE(wild->animation);
    // A copy taken before the reset, because the row's own field is emptied by it and there would
    // be nothing left to compare the rebuilt animation with.
    const auto first = wild->animation;
    EXPECT_EQ(number.getWindowMeessage(9)->animation, first);

    number.resetNumberState();
    // Read through the pointer obtained before the reset: the rows stay where they are, and only
    // their cached animation is cleared.
    EXPECT_FALSE(wild->animation);
    SymbolPayRow* again = number.getWindowMeessage(9);
    ASSERT_TRUE(again && again->animation);
    EXPECT_NE(again->animation, first);

    ASSERT_NE(number.getWindowMeessage(11), nullptr);
    EXPECT_EQ(number.getWindowMeessage(11)->name, "shz_xuPanBingQi");
    // Numbers outside the table, here 0 and 13, give null and no default row, so callers have to
    // check before they use the result.
    EXPECT_EQ(number.getWindowMeessage(0), nullptr);
    EXPECT_EQ(number.getWindowMeessage(13), nullptr);
}

// What belongs to one visit (login flag, win, Mary games) is cleared, while the player copy and
// the chosen bet survive. Level 3, step 7 is 7000 a line, so the total stays at 63000.
TEST(SHZGameNumber, TheEndOfAVisitKeepsTheScoreTheStepAndTheLevel) {
    SHZGameNumber number;
    number.setHouseScore(3, 7);
    number.setUserMessage("Score", 123456);
    number._isLogin = true;
    number._winScore = 900;
    number._maryNum = 2;
    number.resetNumberState();
    EXPECT_FALSE(number._isLogin);
    EXPECT_EQ(number._winScore, 0);
    EXPECT_EQ(number._maryNum, 0);
    EXPECT_EQ(number._userMessage["Score"], 123456);
    EXPECT_EQ(number._nowNum, 7);
    EXPECT_EQ(number._houseNum, 3);
    EXPECT_EQ(number._nowBetAllPoints, 63000);
}

// The keys present from the start decide what can be written. An unknown key is dropped silently
// and adds no field, which the comparison with the earlier copy shows.
TEST(SHZGameNumber, SetsOnlyFieldsThePlayerCopyHas) {
    SHZGameNumber number;
    const ordered_json before = number._userMessage;
    number.setUserMessage("Password", "secret");
    EXPECT_EQ(number._userMessage, before);
    number.setUserMessage("NickName", "宋江");
    EXPECT_EQ(number._userMessage["NickName"], "宋江");
}

TEST(SHZGameNumber, SymbolImagesCountDownFromTheWeapons) {
    // The image number is 10 minus the symbol: symbol 1 uses picture 9 and symbol 10 uses picture
    // 0. Symbol 0 has no picture and gives an empty name.
    EXPECT_EQ(SHZGameNumber::lementUp(1), "shz_result_9");
    EXPECT_EQ(SHZGameNumber::lementDown(1), "shz_result_9_1");
    EXPECT_EQ(SHZGameNumber::lementAnimation(1), "shz_result_9_2_00");
    EXPECT_EQ(SHZGameNumber::lementUp(10), "shz_result_0");
    EXPECT_EQ(SHZGameNumber::lementUp(0), "");
    EXPECT_EQ(SHZGameNumber::_scoreLines()[3], (SHZGameNumber::Line{1, 7, 13, 9, 5}));
    EXPECT_EQ(SHZGameNumber::_scoreLines()[7], (SHZGameNumber::Line{6, 12, 13, 14, 10}));
}

// A board with the case's five symbols on pay line 4 (a V through all three rows) and symbol 10 elsewhere.
Board onLineFour(const std::array<int, 5>& symbols) {
    Board board;
    board.fill(10);
    const SHZGameNumber::Line& line = SHZGameNumber::_scoreLines()[3];
    // Window numbers start at 1 and board indices at 0, hence the subtraction: the five symbols
    // land at indices 0, 6, 12, 8 and 4.
    for (std::size_t i = 0; i < line.size(); ++i)
        board[static_cast<std::size_t>(line[i] - 1)] = symbols[i];
    return board;
}

class SHZLine : public ::testing::TestWithParam<slotcases::LineCase> {};

TEST_P(SHZLine, ShowsTheRunFromAnEndOfTheLine) {
    const slotcases::LineCase& c = GetParam();
    const SHZGameNumber::Line& line = SHZGameNumber::_scoreLines()[3];
    const LineWinRecord record = SHZMainGameRules::determineTheLine(onLineFour(c.symbols), line, 4);
    std::vector<int> windows;
    for (int position : c.positions)
        windows.push_back(line[static_cast<std::size_t>(position)]);
    EXPECT_EQ(record.int_num, c.pairs);
    EXPECT_EQ(record.array, windows);
    EXPECT_EQ(record.idx, 4);
}

INSTANTIATE_TEST_SUITE_P(Lines, SHZLine, ::testing::ValuesIn(slotcases::lineCases()), casenames::ByName{});

class SHZFullScreen : public ::testing::TestWithParam<slotcases::BoardCase> {};

// The expected list is rebuilt line by line and compared whole, so order, line numbers and windows
// all count. On a full board every line is expected with all five windows and 4 pairs; otherwise a
// line counts from 2 pairs, which is three symbols in a run.
TEST_P(SHZFullScreen, NamesTheKindAndShowsEveryLineWonOnAFullBoard) {
    const slotcases::BoardCase& c = GetParam();
    const Board board = c.board;
    EXPECT_EQ(SHZMainGameRules::isFullScreen(board), c.kind);
    const std::vector<LineWinRecord> won = SHZMainGameRules::winningLines(board);
    std::vector<LineWinRecord> expected;
    for (std::size_t i = 0; i < SHZGameNumber::kLines; ++i) {
        const SHZGameNumber::Line& line = SHZGameNumber::_scoreLines()[i];
        const int idx = static_cast<int>(i + 1);
        if (c.kind) {
            expected.push_back({4, true, {line.begin(), line.end()}, idx});
        } else if (LineWinRecord record = SHZMainGameRules::determineTheLine(board, line, idx); record.int_num >= 2) {
            expected.push_back(record);
        }
    }
    EXPECT_EQ(won, expected);
}

INSTANTIATE_TEST_SUITE_P(Boards, SHZFullScreen, ::testing::ValuesIn(slotcases::boardCases()), casenames::ByName{});

// The good list runs 0 to 9 and then 0 to 4, so it touches both limits: icon 0 becomes symbol 1
// and icon 9 becomes symbol 10.
TEST(SHZSpinBoard, TakesFifteenSymbolsOfZeroToNineOnly) {
    ordered_json icons = ordered_json::array();
    for (int i = 0; i < 15; ++i)
        icons.push_back(i % 10);
    const auto board = SHZMainGameRules::spinBoard(icons);
    ASSERT_TRUE(board);
    EXPECT_EQ((*board)[0], 1);
    EXPECT_EQ((*board)[9], 10);

    // Each bad list is a copy of the good one with a single change, so a refusal can only come
    // from that change. A numeric string is refused as well as a wrong number, and so is a null
    // value in place of the list.
    ordered_json fourteen = icons;
    fourteen.erase(fourteen.begin());
    ordered_json ten = icons;
    ten[3] = 10;
    ordered_json negative = icons;
    negative[14] = -1;
    ordered_json text = icons;
    text[0] = "1";
    for (const ordered_json& bad : {fourteen, ten, negative, text, ordered_json()})
        EXPECT_FALSE(SHZMainGameRules::spinBoard(bad)) << bad.dump();
}

TEST(SHZBetScore, ReadsAPlainPositiveDecimalOnly) {
    EXPECT_EQ(SHZMainGameRules::betScoreOf("90"), 90);
    EXPECT_EQ(SHZMainGameRules::betScoreOf("900000"), 900000);
    // Refused are zero and negative values, separators, a trailing space, an exponent, and a
    // number too large for 64 bits. The trailing space and "9,000" show that reading must not stop
    // at the first odd character and keep what came before.
    for (const char* bad : {"", "0", "-90", "9,000", "90 ", "1e3", "99999999999999999999"})
        EXPECT_FALSE(SHZMainGameRules::betScoreOf(bad)) << bad;
}

}  // namespace
