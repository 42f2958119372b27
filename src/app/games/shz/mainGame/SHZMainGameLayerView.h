#pragma once
// The slot's main screen: fifteen reel windows under the layout's artwork, the nine pay lines over them,
// the player's block, the bets and the start, automatic, shop and back buttons. It runs the spin cycle
// (stake, spin, reply, stop, win show, then the win panel or the Mary game), automatic play, the idle
// exit and the first-spin hint; its model talks to the game server and tells the screen's adapter
// (SHZMainGameLayerScreen) what happened. The view owns the model, the parts and the adapter and
// implements no page.
#include <memory>
#include <string>

#include "app/games/shz/mainGame/SHZMainGameLayerModel.h"
#include "app/games/shz/mainGame/SHZMainGameLayerScreen.h"
#include "app/games/shz/mainGame/SHZReelGrid.h"
#include "app/games/shz/mainGame/SHZScoreLabel.h"
#include "app/games/shz/mainGame/SHZSpinButtons.h"
#include "app/games/shz/other/SHZBiBeiNodeView.h"
#include "app/modules/game/HCGame.h"

class SHZLinesNodeView;
class SHZZheZhaoLayerColor;
namespace engine {
class ClippingNode;
}

class SHZMainGameLayerView : public HCGame, public SHZBiBeiHost {
public:
    static const ViewClass& viewClass();
    static constexpr const char* _theTimerKey = SHZMainGameLayerModel::_theTimerKey;
    static constexpr const char* kAllBet = SHZMainGameLayerScreen::kAllBet;
    static constexpr const char* kBet = SHZMainGameLayerScreen::kBet;
    static constexpr const char* kExitPanel = SHZMainGameLayerScreen::kExitPanel;
    static constexpr const char* kExitCount = "SHZ_exit_count_txt";
    static constexpr const char* kHint = "SHZ_First_hint";
    static constexpr const char* kDragon = "shz_Dragon_0";
    static constexpr int kPanelZ = 100;
    static constexpr int kSkipZ = 101;
    static constexpr int kLinesZ = 10;
    // A start with a score below the total bet asks for relief money only below this.
    static constexpr std::int64_t kReliefBelow = 1000;

    void onCreate() override;
    void onShow() override;
    void onClose() override;

    // The back key and the back button: leaving, as the screen does it.
    void keyHandler();

    // --- what the win panel asks
    std::optional<int> fullBoard() const override;
    bool isStopGame() const override { return _isStopGame; }
    void collect() override { showOrHiedMaskLayer(false); }

    // --- the spin cycle
    void touchUp(const engine::NodePtr& sender) override;
    void startOnClick();
    void automaticOnClick();
    void touchGo();
    // Stops the reels: by hand at once, or staggered when the reply came in time.
    void myTouchDown(bool byHand, bool staggered);
    void stopTurn();
    void winWindowsAction();
    // true: the win panel over the screen; false: the collect.
    void showOrHiedMaskLayer(bool show);
    void createMaryDragonAnimation();
    // The bet labels show the current per-line and total bet.
    void setSubsection() { screen.setSubsection(); }

    bool _isStopGame = false;
    bool _isAutomatic = false;
    bool _isTurn = false;
    int _exitTime = 0;

    std::shared_ptr<SHZLinesNodeView> _lineLayer;
    std::shared_ptr<SHZBiBeiNodeView> _maskLayer;
    std::shared_ptr<SHZZheZhaoLayerColor> _clickLayer;
    std::shared_ptr<engine::ClippingNode> clipper;

    SHZReelGrid grid;
    SHZSpinButtons buttons;
    SHZScoreLabel score;
    // What the model tells the screen, over the parts and flags above (declared after them, so it goes
    // first).
    SHZMainGameLayerScreen screen{*this, {grid, buttons, score, _isAutomatic, _isStopGame}};

private:
    std::shared_ptr<SHZMainGameLayerModel> model() const;
    std::weak_ptr<SHZMainGameLayerView> weakSelf();
    void after(int timer, double seconds, void (SHZMainGameLayerView::*step)());
    void betPressed(bool up);
    void idleTicked();
    void showHint();
    void hideHint();
    void stopMainSounds();
    void laySkipLayer();
    void removeSkipLayer();

    std::shared_ptr<SHZMainGameLayerModel> model_;
};
