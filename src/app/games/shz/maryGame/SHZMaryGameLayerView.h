#pragma once
// The Mary bonus screen: a ring of 24 icons around four centre reel windows. Each turn is asked of the
// server (150/3); its reply decides the four centre symbols, the ring's symbol and the running total, and
// the screen runs the light around the ring (slow, fast, slow), stops the centre windows and shows what
// the landing and the centre runs won. An exit on the ring uses up one Mary game; after the last one the
// settlement offers the dice double-up or collecting. The back key asks before it collects and leaves.
#include <memory>

#include "app/games/shz/maryGame/SHZMaryGameLayerModel.h"
#include "app/games/shz/maryGame/SHZMaryParts.h"
#include "packages/mvc/ViewBase.h"

class SHZMaryGameLayerView : public ViewBase, public SHZMaryGamePage {
public:
    static const ViewClass& viewClass();
    static constexpr const char* _theTimerKey = "shz_mary_";
    static constexpr const char* kMainScene = "shz.mainGame.SHZMainGameLayerView";
    static constexpr const char* kDoubleUpScene = "shz.thanGame.SHZThanGameLayerView";
    static constexpr const char* kTimes = "Mary_times";
    static constexpr const char* kTotalWin = "Mary_totalwin";
    static constexpr const char* kCredit = "Mary_credit";
    static constexpr const char* kTotalBet = "Mary_totalbrt";
    static constexpr int kLayoutZ = 2;
    // The waits of the screen, under its prefix.
    static constexpr const char* kStepTimer = "shz_mary_inCircles";
    static constexpr const char* kRequestWait = "shz_mary_request";
    static constexpr const char* kSettlementWait = "shz_mary_settlement";

    void onCreate() override;
    void keyHandler();
    void onShow() override;
    void forAssignment();
    void onClose() override;
    void touchUp(const engine::NodePtr& sender) override;

    void spriteShowHide(const SHZMaryGameRules::SHZMaryTick& tick);
    void stopMiddleWindow();
    void inCircles();
    void stopOuterRing();
    void creatSettlement();
    void middleWindowsWinning(const SHZMaryGameRules::CentreRun& run);
    void judgingWinningResultsWindows();
    void judgingWinningResults();
    void startLogic() override;
    void getDataFromServer();
    // Collecting (the settlement's button, or the back key's confirmation): the total is added to the
    // player's coins and the main screen opens.
    void collect();

    SHZMaryRing ring;
    SHZMaryCentre centre;
    SHZMaryPlates plates;
    SHZMarySettlement settlement;
    bool _isWinning = false;
    bool _isBack = false;

private:
    std::shared_ptr<SHZMaryGameLayerModel> model() const;
    std::weak_ptr<SHZMaryGameLayerView> weakSelf();
    // A keyed wait of the screen that calls `step` on it while it lives.
    void after(const char* key, double seconds, void (SHZMaryGameLayerView::*step)());
    void showText(const char* name, const std::string& text);
    void playSound(const char* key, bool loop = false);
    void stopSound(const char* key);

    std::shared_ptr<SHZMaryGameLayerModel> model_;
};
