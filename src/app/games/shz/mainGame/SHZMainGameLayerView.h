#pragma once
// The slot's main screen: fifteen reel windows under the layout's artwork, the nine pay lines over them,
// the player's block, the bets and the start, automatic, shop and back buttons. It runs the spin cycle
// (stake, spin, reply, stop, win show, then the win panel or the Mary game), automatic play, the idle
// exit and the first-spin hint; its model talks to the game server and tells it what happened.
#include <memory>
#include <string>

#include "app/games/shz/mainGame/SHZMainGameLayerModel.h"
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

class SHZMainGameLayerView : public HCGame, public SHZMainGamePage, public SHZBiBeiHost {
public:
    static const ViewClass& viewClass();
    static constexpr const char* _theTimerKey = SHZMainGameLayerModel::_theTimerKey;
    static constexpr const char* kAllBet = "SHZ_First_allbetscore";
    static constexpr const char* kBet = "SHZ_First_betscore";
    static constexpr const char* kExitPanel = "SHZ_exit_panel";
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

    // --- what the model tells the screen
    void forAssignment() override;
    void speciallyGoodEffect(bool credit, std::optional<std::int64_t> amount = std::nullopt) override;
    void backRoom() override;
    void resetStartAndAutomaticBtn() override;
    void setStartBtnType(int type) override;
    void setAutomaticBtnType(int type) override;
    bool isAutomatic() const override { return _isAutomatic; }
    void setAutomatic(bool on) override { _isAutomatic = on; }
    std::string allBetScoreText() const override;
    void setWindowTypes(const SHZMainGameRules::Board& board) override;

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
    void setSubsection();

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
    void showText(const char* name, const std::string& text);
    std::int64_t shownScore() const;

    std::shared_ptr<SHZMainGameLayerModel> model_;
};
