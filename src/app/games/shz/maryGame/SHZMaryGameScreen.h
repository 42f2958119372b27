#pragma once
// The Mary screen's adapter: it implements the model's page over the screen's parts (the ring, the
// centre windows, the plates, the settlement panel), keeps the four texts, the screen's sounds and its
// keyed waits (all under "shz_mary_"). It shows what the model tells it and what it reads of the shared
// slot record; what its own timers report (a call of the step timer, the next ask due) goes to the
// view's callbacks. It calls neither the model nor the view.
#include <functional>
#include <memory>

#include "app/games/shz/maryGame/SHZMaryGamePage.h"
#include "app/games/shz/maryGame/SHZMaryParts.h"

class SHZMaryGameScreen : public SHZMaryGamePage {
public:
    static constexpr const char* _theTimerKey = "shz_mary_";
    static constexpr const char* kStepTimer = "shz_mary_inCircles";
    static constexpr const char* kRequestWait = "shz_mary_request";
    static constexpr const char* kSettlementWait = "shz_mary_settlement";
    static constexpr const char* kTimes = "Mary_times";
    static constexpr const char* kTotalWin = "Mary_totalwin";
    static constexpr const char* kCredit = "Mary_credit";
    static constexpr const char* kTotalBet = "Mary_totalbrt";

    struct Reports {
        std::function<void()> stepTimerCalled;  // every 0.1 s while a turn runs
        std::function<void()> askDue;           // time to ask for a turn
    };

    // The screen (its node and its layout) opened: the parts found and made, the first ask a second
    // later, the texts and the settlement panel, whose buttons `bind` hands to the view.
    void opened(engine::Node& screen, const engine::Node& layout, const SHZMaryGameRules::SHZMaryGameState& state,
                Reports reports, std::function<void(const engine::NodePtr&)> bind);
    // The screen shows: the looped music.
    void shown();
    // The four texts from the slot record; the settlement panel built when there is none.
    void forAssignment();
    // The screen closed: the panel and the parts gone, every sound of the screen and every wait stopped.
    void closed();

    void startLogic() override;
    void spriteShowHide(const SHZMaryGameRules::SHZMaryTick& tick) override;
    void stopOuterRing(const SHZMaryGameRules::SHZMaryJudgement& judged, bool lastGameUsedUp) override;

    void stopMiddleWindow();
    void judgingWinningResults(const SHZMaryGameRules::SHZMaryJudgement& judged);
    void judgingWinningResultsWindows(const SHZMaryGameRules::SHZMaryJudgement& judged);
    void middleWindowsWinning(const SHZMaryGameRules::CentreRun& run);
    void creatSettlement();

    SHZMaryRing ring;
    SHZMaryCentre centre;
    SHZMaryPlates plates;
    SHZMarySettlement settlement;
    bool _isWinning = false;  // the current turn showed a win
    bool _isBack = false;     // the last Mary game is used up

private:
    // A keyed wait that calls `step` while the screen is open.
    void after(const char* key, double seconds, std::function<void()> step);
    void showText(const char* name, const std::string& text);
    void playSound(const char* key, bool loop = false);
    void stopSound(const char* key);

    std::weak_ptr<engine::Node> screen_;
    std::weak_ptr<engine::Node> layout_;
    const SHZMaryGameRules::SHZMaryGameState* state_ = nullptr;
    Reports reports_;
    std::function<void(const engine::NodePtr&)> bind_;
    // Shared with the waits, which do nothing once the screen has closed.
    std::shared_ptr<bool> open_;
};
