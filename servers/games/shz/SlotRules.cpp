/*
 * Prices boards and bonus turns without drawing symbols or moving coins. A board goes through
 * payout, which looks for a full board first and otherwise reads nine lines off it, each priced by
 * linePay from the runs at its two ends. Bonus turns are priced apart by maryTurnWin. Wins scale
 * with the per-line bet, so perLineBetOf has to turn a spin's total bet into that first.
 */
#include "servers/games/shz/SlotRules.h"

#include <map>
#include <vector>

#include "reels/PayLines.h"

namespace servers::slot {

namespace {

struct PayRow {
    std::array<std::int64_t, 3> multiple;  // runs of 3, 4 and 5 windows
    std::int64_t allMultiple;
};

// By symbol id 1-10, then the two full-board groups (11 weapons, 12 the second group).
const std::map<int, PayRow>& payTable() {
    static const std::map<int, PayRow> rows{
        {1, {{2, 5, 20}, 450}},        {2, {{3, 10, 40}, 900}},     {3, {{5, 15, 60}, 1350}},
        {4, {{7, 20, 100}, 2250}},     {5, {{10, 30, 160}, 3600}},  {6, {{15, 40, 200}, 4500}},
        {7, {{20, 80, 400}, 9000}},    {8, {{50, 200, 1000}, 22500}}, {9, {{0, 0, 2000}, 45000}},
        {10, {{1, 3, 6}, 1800}},       {11, {{0, 0, 0}, 135}},      {12, {{0, 0, 0}, 450}},
    };
    return rows;
}

const std::array<std::array<int, 5>, kLines>& payLines() {
    // Window numbers count from 1, row by row, so payout subtracts 1 for the board index. {1, 7,
    // 13, 9, 5} goes from the top left down to the bottom middle and up again.
    static const std::array<std::array<int, 5>, kLines> lines{{{6, 7, 8, 9, 10},
                                                               {1, 2, 3, 4, 5},
                                                               {11, 12, 13, 14, 15},
                                                               {1, 7, 13, 9, 5},
                                                               {11, 7, 3, 9, 15},
                                                               {1, 2, 8, 4, 5},
                                                               {11, 12, 8, 14, 15},
                                                               {6, 12, 13, 14, 10},
                                                               {6, 2, 3, 4, 10}}};
    return lines;
}

const std::vector<reels::BoardGroup>& groups() {
    static const std::vector<reels::BoardGroup> made{{{1, 2, 3}, 11}, {{5, 6, 7}, 12}};
    return made;
}

std::int64_t runPay(const reels::Run& run, std::int64_t perLineBet) {
    if (!run.counts()) return 0;
    const auto row = payTable().find(run.symbol);
    if (row == payTable().end()) return 0;
    // A run of n windows has n - 1 pairs: three windows give index 0, five give index 2.
    return row->second.multiple[static_cast<std::size_t>(run.pairs - 2)] * perLineBet;
}

}  // namespace

std::int64_t linePay(const std::array<int, 5>& symbols, std::int64_t perLineBet) {
    const reels::LineRuns runs = reels::scanLine(symbols, kWild);
    // A run over the whole line is seen from both ends, and adding both would pay it twice: five
    // of symbol 1 at a bet of 10 pay 200, not 400.
    if (runs.left.pairs == 4) return runPay(runs.left, perLineBet);
    return runPay(runs.left, perLineBet) + runPay(runs.right, perLineBet);
}

SpinOutcome payout(const Board& board, std::int64_t perLineBet) {
    SpinOutcome outcome;
    outcome.fullBoard = reels::fullBoard(std::vector<int>(board.begin(), board.end()), groups());
    if (outcome.fullBoard) {
        outcome.win = payTable().at(*outcome.fullBoard).allMultiple * perLineBet;
    } else {
        for (const auto& line : payLines()) {
            std::array<int, 5> symbols{};
            for (std::size_t i = 0; i < line.size(); ++i)
                symbols[i] = board[static_cast<std::size_t>(line[i] - 1)];
            outcome.win += linePay(symbols, perLineBet);
        }
    }
    int wilds = 0;
    // Indexes 5 to 9 are the middle row. The wilds need not be neighbours, and a full board earns
    // its Mary games too.
    for (std::size_t window = 5; window < 10; ++window)
        wilds += board[window] == kWild ? 1 : 0;
    if (wilds >= 3) outcome.maryGames = wilds - 2;
    return outcome;
}

std::int64_t maryTurnWin(const MaryTurn& turn, std::int64_t perLineBet) {
    static constexpr std::array<std::int64_t, 8> odds{2, 5, 10, 20, 50, 70, 100, 200};
    std::int64_t win = 0;
    if (turn.ring >= 1 && turn.ring <= 8) {
        for (int symbol : turn.centre)
            if (symbol == turn.ring) win += odds[static_cast<std::size_t>(turn.ring - 1)] * perLineBet;
    }
    const auto& c = turn.centre;
    int left = 1;
    while (left < 4 && c[static_cast<std::size_t>(left)] == c[0]) ++left;
    int right = 1;
    while (right < 4 && c[static_cast<std::size_t>(3 - right)] == c[3]) ++right;
    // Centre 3, 3, 3, 5 with ring 3 at a bet of 10 earns 3 × 100 from the ring and 200 from the
    // run, 500 in all.
    if (left == 4) {
        win += 500 * perLineBet;
    } else if (left == 3 || right == 3) {
        win += 20 * perLineBet;
    }
    return win;
}

std::optional<std::int64_t> perLineBetOf(std::int64_t totalBet, int level) {
    // At level 1 a total of 900 is 100 a line, with unit 10 and step 10, the highest; 990 would be
    // step 11 and gives none.
    if (level < 1 || level > 4 || totalBet <= 0 || totalBet % kLines != 0) return std::nullopt;
    std::int64_t unit = 1;
    for (int i = 0; i < level; ++i)
        unit *= 10;
    const std::int64_t perLine = totalBet / kLines;
    if (perLine % unit != 0) return std::nullopt;
    const std::int64_t step = perLine / unit;
    if (step < 1 || step > kSteps) return std::nullopt;
    return perLine;
}

}  // namespace servers::slot
