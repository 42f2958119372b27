/*
 * Finds runs of matching symbols on a five-window line, scanning once from each end, then picks
 * what to show for the two results; a separate check finds boards filled by one symbol or group.
 */
#include "reels/PayLines.h"

#include <algorithm>

namespace reels {

namespace {

// One scan over the line in the order given (outer end first).
Run scan(const std::array<int, 5>& symbols, const std::array<int, 5>& order, int wild) {
    // Wilds are overwritten in this copy, so each scan starts afresh and the original symbols stay
    // readable below.
    std::array<int, 5> working = symbols;
    Run run;
    int count = 0;
    std::vector<int> covered;
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        int& first = working[static_cast<std::size_t>(order[i])];
        int& second = working[static_cast<std::size_t>(order[i + 1])];
        // With wild W, the line W W 3 3 5 first pairs W with W, then the second W becomes 3, and
        // the run stops at 5: 3 pairs, windows 0 to 3, symbol 3.
        if (first == wild) {
            first = second;
        } else if (second == wild) {
            second = first;
        }
        if (first != second) {
            if (i == 0) return run;  // no run from this end
            break;
        }
        ++count;
        if (i == 0) covered.push_back(order[i]);
        covered.push_back(order[i + 1]);
    }
    if (count < 2) return run;
    run.pairs = count;
    run.positions = covered;
    run.symbol = wild;
    for (int position : covered) {
        if (symbols[static_cast<std::size_t>(position)] != wild) {
            run.symbol = symbols[static_cast<std::size_t>(position)];
            break;
        }
    }
    return run;
}

}  // namespace

LineRuns scanLine(const std::array<int, 5>& symbols, int wild) {
    return {scan(symbols, {0, 1, 2, 3, 4}, wild), scan(symbols, {4, 3, 2, 1, 0}, wild)};
}

LineShown shownRun(const LineRuns& runs) {
    // Two runs of three or more always cover all five windows, sharing the middle. Their symbols
    // may differ: 3 3 W 5 5 counts from both ends.
    if (runs.left.counts() && runs.right.counts()) return {4, {0, 1, 2, 3, 4}};
    if (runs.left.counts()) return {runs.left.pairs, runs.left.positions};
    if (runs.right.counts()) return {runs.right.pairs, runs.right.positions};
    return {};
}

std::optional<int> fullBoard(const std::vector<int>& board, const std::vector<BoardGroup>& groups) {
    if (board.empty()) return std::nullopt;
    if (std::all_of(board.begin(), board.end(), [&](int s) { return s == board.front(); })) return board.front();
    for (const BoardGroup& group : groups) {
        if (std::all_of(board.begin(), board.end(), [&](int s) { return group.members.count(s) > 0; }))
            return group.kind;
    }
    return std::nullopt;
}

}  // namespace reels
