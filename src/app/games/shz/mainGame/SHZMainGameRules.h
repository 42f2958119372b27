#pragma once
// The main reel screen's rules as plain functions: which pay lines a board shows as won, whether it is a
// full board, what a spin reply may carry, and the spin request's bet read from the total-bet label.
// No node, no service: the model applies them and the stand-in table pays by the same line runs.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/shz/other/SHZGameNumber.h"

// One pay line's outcome.
struct LineWinRecord {
    int int_num = 0;         // matched neighbour pairs of the run: 2, 3, or 4 for all five windows
    bool isWin = false;
    std::vector<int> array;  // the windows (1-15) of the run
    int idx = 0;             // the line, 1-9
    bool operator==(const LineWinRecord&) const = default;
};

namespace SHZMainGameRules {

using Board = std::array<int, SHZGameNumber::kWindows>;  // symbol ids 1-10 in window order

// The run a line of five windows shows as won; int_num 0 (no windows) when it shows none.
LineWinRecord determineTheLine(const Board& board, const SHZGameNumber::Line& windows, int idx);
// The full-board kind of fifteen ids: that id when all are equal, 11 for weapons only (1-3), 12 for the
// second group only (5-7), else none.
std::optional<int> isFullScreen(const Board& board);
// Every pay line's record that the board shows as won, in line order: on a full board each line over
// its five windows, else the lines whose run counts.
std::vector<LineWinRecord> winningLines(const Board& board);

// The fifteen ids (1-10) of a spin reply's Icons; none unless it holds exactly fifteen symbols of 0-9.
std::optional<Board> spinBoard(const nlohmann::ordered_json& icons);
// The spin request's BetScore from the total-bet label's text: a plain decimal integer above 0 that fits
// 64 bits, else none.
std::optional<std::int64_t> betScoreOf(const std::string& text);

// The total bet of the nine lines at a room level (1-4) and a bet step (1-10).
std::int64_t totalBetOf(int level, int step);
// The bet step after a press of raise or lower at a level with a score; none when the score cannot
// cover the new step (the step stays). Raising from 10 wraps to 1 unchecked; lowering from 1 wraps to
// 10 only when its total bet fits the score.
std::optional<int> betStepUp(int level, int step, std::int64_t score);
std::optional<int> betStepDown(int level, int step, std::int64_t score);

// One tick of the idle count, with the seconds counted so far: the warning hidden below 120, else shown
// with the seconds left (180 - t); at 180 the screen leaves.
struct IdleTick {
    bool warningShown = false;
    int secondsLeft = 0;
    bool leave = false;
    bool operator==(const IdleTick&) const = default;
};
inline constexpr int kIdleWarnAt = 120;
inline constexpr int kIdleLeaveAt = 180;
IdleTick idleTick(int counted);

}  // namespace SHZMainGameRules
