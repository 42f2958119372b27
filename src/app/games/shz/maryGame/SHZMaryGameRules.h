#pragma once
// The Mary game's rules as plain functions: where the ring's light lands for a symbol, the step
// schedule of a turn from the lit position, one call of the step timer, the ring's and the centre
// windows' wins and which reply may be used. The Mary total is the server's.
#include <array>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace SHZMaryGameRules {

inline constexpr int kRing = 24;
inline constexpr int kExit = 9;
inline constexpr int kRunLaps = 16;
inline constexpr int kRingPlates = 8;  // plates 1-8 stand for the ring symbols 1-8

// The ring position (1-24) a symbol (1-10) lands on for a draw r of 1-4; 0 for anything else.
int landing(int symbol, int draw);
// A turn's step schedule from the lit position (0-based index `beforePoint`) to position p (1-24): the
// four slow starting steps, 16 + p + back - 1 quick ones (back = (24 - beforePoint) mod 24), the four
// slow ending steps; a step of value v waits v + 1 calls of the step timer.
std::vector<int> schedule(int landing, int beforePoint, int runLaps = kRunLaps);

// The turn's counters and its schedule, as the Mary screen's model keeps them.
struct SHZMaryGameState {
    int _countRvery = 0;   // steps made in the current turn
    int _countTotal = 0;   // steps made since the screen opened; the lit position is this mod 24, plus 1
    int _countTiming = 0;  // calls of the step timer since the last step
    int _runLaps = kRunLaps;
    int _rotateResult = 0;  // the ring's symbol this turn, 1-10
    int _beforePoint = 0;   // 0-based landing of the current turn (between turns: the lit position)
    std::vector<int> _speeds;
    std::vector<int> _rollingResultAry;  // the four centre symbols, left to right
    bool operator==(const SHZMaryGameState&) const = default;
};

// What one call of the step timer did.
enum class SHZMaryCue { None, Start, Loop, Stop };  // zhuandong01, zhuandong02 looped, tingliu
struct SHZMaryTick {
    bool stepped = false;
    SHZMaryCue sound = SHZMaryCue::None;
    bool centreStops = false;  // the centre windows take their symbols and stop
    int faded = 0;             // the position (1-24) whose light fades, with a step
    int lit = 0;               // the position (1-24) lit by the step
    bool turnEnded = false;    // the call after the last step
    bool operator==(const SHZMaryTick&) const = default;
};
// One call of the step timer (every 0.1 s while a turn runs): a step is due when the calls since the
// last one reach its schedule value; the centre stops eight steps before the end; the call after the
// last step ends the turn.
SHZMaryTick inCircles(SHZMaryGameState& state);

// The centre windows (1-4) that show the ring's symbol; none for the exit.
std::vector<int> ringMatches(int ring, const std::array<int, 4>& centre);

// The centre windows' run: three or four equal symbols from the left, else three from the right; the
// windows (1-4) that play and the plate that flashes (9 left, 10 four, 11 right); none without a run.
struct CentreRun {
    std::vector<int> windows;
    int plate = 0;
    bool operator==(const CentreRun&) const = default;
};
std::optional<CentreRun> centreRun(const std::array<int, 4>& symbols);

// What a turn's end shows: the ring's symbol on the centre windows (each plays, with the landing's and
// the symbol's plate flash; plates stand for the symbols 1-8 only), the centre run, and whether the ring
// landed on the exit.
struct SHZMaryJudgement {
    bool exit = false;
    int landing = 0;               // the landed position, 1-24
    std::vector<int> ringWindows;  // centre windows 1-4 showing the ring's symbol
    int ringPlate = 0;             // the plate flashed for each of them, 0 for none
    std::optional<CentreRun> run;
    bool won() const { return !ringWindows.empty() || run.has_value(); }
    bool operator==(const SHZMaryJudgement&) const = default;
};
SHZMaryJudgement judge(const SHZMaryGameState& state);

// A turn's reply: exactly four centre symbols and a ring symbol, all 0-9 on the wire, taken as 1-10;
// none otherwise.
struct Turn {
    std::array<int, 4> centre{};
    int ring = 0;
    bool operator==(const Turn&) const = default;
};
std::optional<Turn> turnOf(const nlohmann::ordered_json& centerIcons, const nlohmann::ordered_json& rollIcon);

}  // namespace SHZMaryGameRules
