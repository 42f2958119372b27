#pragma once
// Pay lines of a five-column reel game. A line is five symbols, leftmost first. A run starts at one end
// of the line and extends inward pair by pair while the two symbols match, a wild taking its
// neighbour's symbol; it counts when it covers at least three windows. Boards are any number of
// symbols in window order.
#include <array>
#include <optional>
#include <set>
#include <vector>

namespace reels {

// One end's run: `pairs` matched neighbour pairs (0 when the run covers fewer than three windows),
// the positions 0-4 it covers from the outer end inward, and the symbol it runs on (the wild itself
// only when every window of the run is wild).
struct Run {
    int pairs = 0;
    std::vector<int> positions;
    int symbol = 0;

    bool counts() const { return pairs >= 2; }
    bool operator==(const Run&) const = default;
};

struct LineRuns {
    Run left;   // from position 0
    Run right;  // from position 4
};

// Scans the line from each end. The working symbols start as the symbols before each scan; at each pair
// a wild first window takes the second's working symbol, else a wild second window takes the first's.
LineRuns scanLine(const std::array<int, 5>& symbols, int wild);

// What a line shows as won: both ends' runs count: all five windows with 4 pairs; one end counts: its
// run; neither: 0 pairs and no windows.
struct LineShown {
    int pairs = 0;
    std::vector<int> positions;
    bool operator==(const LineShown&) const = default;
};
LineShown shownRun(const LineRuns& runs);

// A group of symbols that fills a board as a kind of its own.
struct BoardGroup {
    std::set<int> members;
    int kind = 0;
};
// The full-board kind: every window the same symbol gives that symbol; else the first group whose
// members fill every window gives its kind; else none (an empty board too).
std::optional<int> fullBoard(const std::vector<int>& board, const std::vector<BoardGroup>& groups);

}  // namespace reels
