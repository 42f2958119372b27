#pragma once
// What the stand-in slot table pays: nine pay lines over fifteen windows (five columns, three rows, row
// by row from the top left), read by the same line runs the client shows. Symbols here are the client's
// ids 1-10 (9 the wild); the wire carries them less one.
#include <array>
#include <cstdint>
#include <optional>

namespace servers::slot {

using Board = std::array<int, 15>;
inline constexpr int kWild = 9;
inline constexpr int kLines = 9;
inline constexpr int kSteps = 10;

struct SpinOutcome {
    std::int64_t win = 0;
    int maryGames = 0;
    std::optional<int> fullBoard;  // the full-board kind when the board is one
};

// A run of 3, 4 or 5 windows pays its symbol's first, second or third multiple times the per-line bet;
// a line with a counting run at each end pays both, a line whose run covers all five windows pays it
// once; a full board pays its kind's full-board multiple instead of the lines. A middle row with three,
// four or five wilds awards one, two or three Mary games.
SpinOutcome payout(const Board& board, std::int64_t perLineBet);
// What one line pays, its five symbols left to right.
std::int64_t linePay(const std::array<int, 5>& symbols, std::int64_t perLineBet);

// One Mary turn: four centre symbols (1-10, left to right) and the ring's symbol (1-10; 9 is the exit).
inline constexpr int kMaryExit = 9;
struct MaryTurn {
    std::array<int, 4> centre{};
    int ring = 0;
};
// What a Mary turn adds to the Mary total: each centre window showing the ring's symbol pays that
// symbol's odds (1-8: 2, 5, 10, 20, 50, 70, 100, 200) times the per-line bet (the exit and 将 pay
// nothing); a centre run of three equal symbols from the left or the right pays 20 times it, four pay
// 500 times (once).
std::int64_t maryTurnWin(const MaryTurn& turn, std::int64_t perLineBet);

// The per-line bet of a spin's total bet in a room of this level (1-4): the total must be 9 times
// 10^level times a step of 1-10; none otherwise.
std::optional<std::int64_t> perLineBetOf(std::int64_t totalBet, int level);

}  // namespace servers::slot
