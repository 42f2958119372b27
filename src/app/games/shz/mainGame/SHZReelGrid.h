#pragma once
// The main screen's fifteen reel windows: placed on the screen at each showing (made once a visit and
// kept in the shared record between showings), spun together, stopped at once or one after another, and
// lit for a win. It is told what happened; the screen runs the spin cycle.
#include <memory>
#include <vector>

#include "app/games/shz/mainGame/SHZMainGameRules.h"

namespace engine {
class Node;
}
class SHZWindowsNodeView;

class SHZReelGrid {
public:
    static constexpr int kWindowZ = 1;
    static constexpr double kStopStep = 0.1;  // between two windows' stops

    // The screen was shown: the visit's windows (made with random symbols the first time) stand at
    // their grid places at z 1, each with a fresh border; kept windows show the last spin's symbols.
    void placed(engine::Node& screen, const std::vector<int>& lastSpin);
    void spinStarted();
    void stoppedAtOnce();
    // Window k stops 0.1 × (k - 1) s from now.
    void stoppedStaggered();
    void symbolsShown(const SHZMainGameRules::Board& board);
    // The win show on the windows: every window dimmed; line k's windows lit after k - 1 s with one
    // border each line, then after L s each plays its symbol's sound and win animation with the show's
    // border (a flashing one on a full board).
    void winShown(const std::vector<LineWinRecord>& lines, bool fullBoard);
    void coloursRestored();
    void showsStopped();

    static std::vector<std::shared_ptr<SHZWindowsNodeView>>& windows();
};
