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

}  // namespace SHZMainGameRules
