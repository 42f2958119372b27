/*
 * Answers questions about boards, spin replies, bets and the idle count from its arguments and the
 * SHZGameNumber tables alone, keeping nothing between calls. A reply's icons become board ids in
 * spinBoard, and the line functions work on those ids. winningLines asks first for a full board
 * and scans the lines one by one only when there is none. Both bet steps measure a new stake with
 * totalBetOf.
 */
#include "app/games/shz/mainGame/SHZMainGameRules.h"

#include <charconv>

#include "reels/PayLines.h"

namespace SHZMainGameRules {

namespace {

const std::vector<reels::BoardGroup>& fullBoardGroups() {
    static const std::vector<reels::BoardGroup> groups{
        {{SHZGameNumber::INT_FUZI, SHZGameNumber::INT_YINGQIANG, SHZGameNumber::INT_DADAO},
         SHZGameNumber::kAllWeapons},
        {{SHZGameNumber::INT_LINGCHONG, SHZGameNumber::INT_SONGJIANG, SHZGameNumber::INT_TITIANXINGDAO},
         SHZGameNumber::kAllHeroes}};
    return groups;
}

}  // namespace

// The scan sees five symbols at positions 0-4 of the line. Its positions are mapped back through
// windows, so the record names windows of the board: position 2 of a line becomes the third window
// number in it.
LineWinRecord determineTheLine(const Board& board, const SHZGameNumber::Line& windows, int idx) {
    std::array<int, 5> symbols{};
    for (std::size_t i = 0; i < windows.size(); ++i)
        symbols[i] = board[static_cast<std::size_t>(windows[i] - 1)];
    const reels::LineShown shown = reels::shownRun(reels::scanLine(symbols, SHZGameNumber::INT_SHUIHUZHUAN));
    LineWinRecord record;
    record.idx = idx;
    record.int_num = shown.pairs;
    record.isWin = shown.pairs >= 2;
    for (int position : shown.positions)
        record.array.push_back(windows[static_cast<std::size_t>(position)]);
    return record;
}

std::optional<int> isFullScreen(const Board& board) {
    return reels::fullBoard(std::vector<int>(board.begin(), board.end()), fullBoardGroups());
}

std::vector<LineWinRecord> winningLines(const Board& board) {
    std::vector<LineWinRecord> won;
    const auto& lines = SHZGameNumber::_scoreLines();
    // A full board skips the scan, because a mixed one (ids 1, 2 and 3 together) would give short
    // runs or none. Each line is then recorded with 4 pairs and all its windows.
    const bool full = isFullScreen(board).has_value();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int idx = static_cast<int>(i + 1);
        if (full) {
            won.push_back({4, true, std::vector<int>(lines[i].begin(), lines[i].end()), idx});
            continue;
        }
        LineWinRecord record = determineTheLine(board, lines[i], idx);
        if (record.int_num >= 2) won.push_back(std::move(record));
    }
    return won;
}

std::optional<Board> spinBoard(const nlohmann::ordered_json& icons) {
    if (!icons.is_array() || icons.size() != SHZGameNumber::kWindows) return std::nullopt;
    Board board{};
    for (std::size_t i = 0; i < board.size(); ++i) {
        const auto& icon = icons[i];
        if (!icon.is_number_integer()) return std::nullopt;
        const auto symbol = icon.get<std::int64_t>();
        // The reply counts symbols from 0 and the board from 1, so 0 becomes 1 and 9 becomes 10.
        // The range is tested on the 64-bit value, before the cast to int could cut a large number
        // down to a valid-looking one.
        if (symbol < 0 || symbol > 9) return std::nullopt;
        board[i] = static_cast<int>(symbol) + 1;
    }
    return board;
}

std::optional<std::int64_t> betScoreOf(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The last != end test refuses text that is only partly a number: "500" gives 500, while
    // "5,000" stops at the comma and gives none.
    if (error != std::errc() || last != end || text.empty() || value <= 0) return std::nullopt;
    return value;
}

std::int64_t totalBetOf(int level, int step) {
    const auto& rows = SHZGameNumber::_houseScore();
    const auto row = rows.find(level);
    // Steps count from 1 and the row from 0. An unknown level or a step out of range gives 0
    // before the row is indexed.
    if (row == rows.end() || step < 1 || step > SHZGameNumber::kSteps) return 0;
    return row->second[static_cast<std::size_t>(step - 1)] * SHZGameNumber::kLines;
}

std::optional<int> betStepUp(int level, int step, std::int64_t score) {
    if (step >= SHZGameNumber::kSteps) return 1;
    const int next = step + 1;
    if (totalBetOf(level, next) > score) return std::nullopt;
    return next;
}

std::optional<int> betStepDown(int level, int step, std::int64_t score) {
    // Going down from a step above 1 ignores the score, so a player whose score has dropped can
    // still lower the bet.
    if (step > 1) return step - 1;
    if (totalBetOf(level, SHZGameNumber::kSteps) > score) return std::nullopt;
    return SHZGameNumber::kSteps;
}

IdleTick idleTick(int counted) {
    IdleTick tick;
    // At 119 nothing is set; at 120 the warning shows 60 seconds; at 179 it shows 1; from 180 on
    // the warning is off and leave is set, even if the exact tick was missed.
    if (counted < kIdleWarnAt) return tick;
    tick.secondsLeft = kIdleLeaveAt - counted;
    tick.warningShown = counted < kIdleLeaveAt;
    tick.leave = counted >= kIdleLeaveAt;
    return tick;
}

}  // namespace SHZMainGameRules
