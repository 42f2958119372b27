#pragma once
// One table of pay lines and one of full boards that both sides are tested against: which windows the
// client shows as won, and what the stand-in slot table pays for. Symbols are the client's ids 1-10
// (9 the wild); X, Y and Z are distinct ordinary symbols.
#include <array>
#include <optional>
#include <ostream>
#include <vector>

namespace slotcases {

inline constexpr int X = 4, Y = 6, Z = 2, W = 9;

struct LineCase {
    const char* name;
    std::array<int, 5> symbols;  // left to right
    int pairs;                   // int_num of the line's record; 0 for no win
    std::vector<int> positions;  // the run's windows as positions 0-4, in the order the run lists them
};
inline void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

inline const std::vector<LineCase>& lineCases() {
    static const std::vector<LineCase> cases{
        {"threeFromTheLeft", {X, X, X, Y, Z}, 2, {0, 1, 2}},
        {"threeFromTheRight", {Y, Z, X, X, X}, 2, {4, 3, 2}},
        {"fourFromTheLeft", {X, X, X, X, Y}, 3, {0, 1, 2, 3}},
        {"fiveAlike", {X, X, X, X, X}, 4, {0, 1, 2, 3, 4}},
        {"twoAtEachEnd", {X, X, Y, X, X}, 0, {}},
        {"runNotAtAnEnd", {Y, X, X, X, Z}, 0, {}},
        {"leadingWilds", {W, W, X, Y, Z}, 2, {0, 1, 2}},
        {"fourWildsThenASymbol", {W, W, W, W, Y}, 4, {0, 1, 2, 3, 4}},
        {"wildsBetweenTwoSymbols", {X, W, W, W, Y}, 4, {0, 1, 2, 3, 4}},
        {"differentRunsAtBothEnds", {X, X, W, Y, Y}, 4, {0, 1, 2, 3, 4}},
        {"wildRunFromTheRight", {X, Y, W, W, W}, 3, {4, 3, 2, 1}},
    };
    return cases;
}

struct BoardCase {
    const char* name;
    std::array<int, 15> board;
    std::optional<int> kind;  // the full-board kind: a symbol id, 11 all weapons, 12 the second group
};
inline void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

inline const std::vector<BoardCase>& boardCases() {
    static const std::vector<BoardCase> cases{
        {"allFives", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 5},
        {"allOnesIsTheSymbol", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
        {"weaponsMixed", {1, 2, 3, 3, 2, 1, 1, 2, 3, 3, 2, 1, 1, 2, 3}, 11},
        {"weaponsWithAWild", {1, 2, 3, 3, 2, 1, 1, 9, 3, 3, 2, 1, 1, 2, 3}, std::nullopt},
        {"secondGroupMixed", {5, 6, 7, 7, 6, 5, 5, 6, 7, 7, 6, 5, 5, 6, 7}, 12},
        {"fourIsNotInTheSecondGroup", {4, 5, 6, 6, 5, 4, 4, 5, 6, 6, 5, 4, 4, 5, 6}, std::nullopt},
    };
    return cases;
}

}  // namespace slotcases
