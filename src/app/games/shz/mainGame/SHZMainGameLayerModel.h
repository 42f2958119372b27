#pragma once
// The main reel screen's model: the game-server login's answer and the player push, the spin request
// and its reply turned into the fifteen windows' symbols and the won pay lines, pending Mary games after
// a reconnection, relief money, the quick recharge and the recharge push. It computes no amount: every
// win is the server's. It tells its screen what happened through SHZMainGamePage and never touches a node.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/games/shz/mainGame/SHZMainGameRules.h"
#include "app/modules/game/HCGameModel.h"

// What the model tells the main screen.
class SHZMainGamePage {
public:
    virtual ~SHZMainGamePage() = default;
    // The player push filled the slot's player record: the screen shows it.
    virtual void forAssignment() = 0;
    // A credit (true) or a stake (false) of the shown score: with an amount, that amount; without one,
    // the pending win (which it then clears).
    virtual void speciallyGoodEffect(bool credit, std::optional<std::int64_t> amount = std::nullopt) = 0;
    // Leaves the game.
    virtual void backRoom() = 0;
    virtual void resetStartAndAutomaticBtn() = 0;
    virtual void setStartBtnType(int type) = 0;
    virtual void setAutomaticBtnType(int type) = 0;
    virtual bool isAutomatic() const = 0;
    virtual void setAutomatic(bool on) = 0;
    // The text of the total-bet label, which the spin request sends.
    virtual std::string allBetScoreText() const = 0;
    // Each window 1-15 takes its symbol.
    virtual void setWindowTypes(const SHZMainGameRules::Board& board) = 0;
};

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
    static constexpr const char* _theTimerKey = "shz_Main_";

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
    SHZMainGamePage* page() const;

    SHZMainGameState state_;
};
