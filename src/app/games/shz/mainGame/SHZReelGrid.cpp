/*
 * Drives the reel windows held in the shared SHZGameNumber record, so the grid has no state of its
 * own and the windows outlast the screen that shows them. placed has to run first: while the list
 * is empty the other calls have nothing to work on. winShown picks animation and sound by each
 * window's current symbol, so symbolsShown must have set the board before it.
 */
#include "app/games/shz/mainGame/SHZReelGrid.h"

#include "app/core/HCRandom.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/other/SHZWindowsNodeView.h"
#include "engine/nodes/Sprite.h"

namespace {

// These faces are only filling. Id 10, which a board can hold, is not dealt here.
int randomSymbol() {
    return HCRandom::between(1, 9);
}

}  // namespace

std::vector<std::shared_ptr<SHZWindowsNodeView>>& SHZReelGrid::windows() {
    return SHZGameNumber::instance()._windowNodeAry;
}

void SHZReelGrid::placed(engine::Node& screen, const std::vector<int>& lastSpin) {
    auto& kept = windows();
    const engine::NodePtr parent = screen.shared_from_this();
    // An empty list means that the windows have yet to be made. They get random faces even if
    // lastSpin holds symbols, and need none of the resetting below.
    if (kept.empty()) {
        for (int k = 1; k <= SHZGameNumber::kWindows; ++k) {
            auto window = SHZWindowsNodeView::create();
            window->_intIdx = k;
            window->_mod->winInstance = window;
            window->setPosition(SHZWindowsNodeView::gridPosition(k));
            window->createBorder(parent, SHZWindowsNodeView::gridPosition(k));
            window->_mod->setType(randomSymbol());
            screen.addChild(window, kWindowZ);
            kept.push_back(window);
        }
        return;
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto& window = kept[i];
        const int k = static_cast<int>(i) + 1;
        // A kept window may still hang under an earlier screen, and a node can have only one
        // parent, so it is detached before it is added here. The shared list keeps it alive in
        // between.
        window->removeFromParent();
        window->stopAllActions();
        // The last showing may have ended in the middle of a spin. Stopping the window's own
        // actions does not stop those of its sprite and strips, so each is stopped by itself, and
        // the strips are hidden to leave the plain symbol.
        window->_sprite->stopAllActions();
        for (const auto& strip : {window->_turnSp, window->_turnSpTwo}) {
            strip->stopAllActions();
            strip->setVisible(false);
        }
        window->_mod->_isAction = false;
        window->setPosition(SHZWindowsNodeView::gridPosition(k));
        window->createBorder(parent, SHZWindowsNodeView::gridPosition(k));
        window->_mod->setType(i < lastSpin.size() ? lastSpin[i] : randomSymbol());
        screen.addChild(window, kWindowZ);
    }
}

void SHZReelGrid::spinStarted() {
    for (const auto& window : windows()) {
        window->stopActionOrAnimation();
        window->runningTurn();
    }
}

void SHZReelGrid::stoppedAtOnce() {
    for (const auto& window : windows())
        window->setPause();
}

void SHZReelGrid::stoppedStaggered() {
    // Window 1 stops at once, window 2 after 0.1 s and window 15 after 1.4 s.
    double delay = 0;
    for (const auto& window : windows()) {
        window->setPause(delay);
        delay += kStopStep;
    }
}

void SHZReelGrid::symbolsShown(const SHZMainGameRules::Board& board) {
    const auto& kept = windows();
    for (std::size_t i = 0; i < kept.size() && i < board.size(); ++i)
        kept[i]->_mod->setType(board[i]);
}

void SHZReelGrid::winShown(const std::vector<LineWinRecord>& lines, bool fullBoard) {
    auto& kept = windows();
    for (const auto& window : kept)
        window->changeBlackOrColor(false);
    SHZGameNumber& number = SHZGameNumber::instance();
    // This border is drawn once and shared by all windows in the closing show, while lineBorder is
    // drawn anew for each line.
    const int showBorder = HCRandom::between(1, 4);
    const double lineCount = static_cast<double>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int lineBorder = HCRandom::between(1, 4);
        for (int index : lines[k].array) {
            // Records number the windows from 1; a number with no window in the list is skipped
            // rather than indexed.
            if (index < 1 || index > static_cast<int>(kept.size())) continue;
            const auto& window = kept[static_cast<std::size_t>(index - 1)];
            const int symbol = window->_mod->_intType;
            // With three lines, k gives delays of 0, 1 and 2 s, and lineCount makes the closing
            // show wait 3 s. A window on two lines gets both calls once for each line.
            window->runActionOne(symbol, static_cast<double>(k), lineBorder);
            SymbolPayRow* row = number.getWindowMeessage(symbol);
            // A symbol without a pay row or a sound entry passes null for it. Otherwise this
            // points at the slot inside the shared map, not at a copy.
            SoundSlot* sound = nullptr;
            if (row) {
                const auto slot = number._mainSound.find(row->name);
                if (slot != number._mainSound.end()) sound = &slot->second;
            }
            window->runActionTwo(row ? row->animation : nullptr, lineCount, showBorder, fullBoard, sound);
        }
    }
}

void SHZReelGrid::coloursRestored() {
    for (const auto& window : windows())
        window->changeBlackOrColor(true);
}

void SHZReelGrid::showsStopped() {
    for (const auto& window : windows())
        window->stopActionOrAnimation();
}
