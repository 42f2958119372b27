#pragma once
// The main reel screen's model: the game-server login's answer and the player push, the spin request
// and its reply turned into the fifteen windows' symbols and the won pay lines, pending Mary games after
// a reconnection, relief money, the quick recharge and the recharge push. It computes no amount: every
// win is the server's. It tells its screen what happened through SHZMainGamePage; it never touches a
// node and never calls the view.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/shz/mainGame/SHZMainGameLayerPage.h"
#include "app/games/shz/mainGame/SHZMainGameRules.h"
#include "app/modules/game/HCGameModel.h"

// What the model knows of the spin in play.
struct SHZMainGameState {
    bool _isBackOnSever = false;    // the current spin's reply has arrived
    std::optional<int> _isAllFull;  // the last reply's full-board kind
    bool _isReconnection = false;   // the player push said the player was seated again
    bool operator==(const SHZMainGameState&) const = default;
};

class SHZMainGameLayerModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    static constexpr int _intLineOfNumber = 9;
    static constexpr const char* _theTimerKey = SHZMainGamePage::_theTimerKey;

    // The main screen's adapter, handed by the view when it opens. It lives as long as the view; a
    // model whose view has gone tells nobody. None handed: a view that is its own page (a test's).
    void pageAttached(std::weak_ptr<SHZMainGamePage> page);

    const SHZMainGameState& state() const { return state_; }
    SHZMainGameState& state() { return state_; }
    // The symbols (1-10) of the run's last spin reply, empty before the first; outlives the screen.
    static std::vector<int>& _receiveBackmarkAry();
    // The won lines of the spin on show, in line order; emptied by resetNumber.
    static std::vector<LineWinRecord>& _windowWinAry();

    // 0 the spin with the total-bet label's amount, 1 the relief query, 2 the relief claim.
    void sendMessageMyGame(int kind);
    void resetNumber();

    // (151, 0): only a refusal is answered here; the player push follows a success.
    void sverLoginSuccessful(const NetMessage& message);
    void sverSitdown(const NetMessage& message);
    void sverScenario(const NetMessage& message);
    void severDataBack(const NetMessage& message);
    void queryBenefits(const NetMessage& message);
    void receiveBenefits(const NetMessage& message);
    void paySuccess(const NetMessage& message);
    void logOut(const NetMessage& message);

    // 0.2 s after a spin reply: the windows take the reply's symbols and the won lines are listed.
    void setWindowSpriteFrame();
    void showCharityAlert();
    void gotoPayView();

private:
    std::shared_ptr<SHZMainGamePage> page() const;

    SHZMainGameState state_;
    std::weak_ptr<SHZMainGamePage> page_;
};
