#pragma once
// The dice double-up's model: sends the player's call (150/2) and takes the server's two dice and the
// new amount held; a reply with a die outside 1-6 is ignored (logged) and the screen keeps waiting. The
// history of outcomes lives for the whole run.
#include <vector>

#include "app/modules/game/HCGameModel.h"

// What the model tells the double-up screen.
class SHZThanGamePage {
public:
    virtual ~SHZThanGamePage() = default;
    // The server threw the dice: the screen reveals them.
    virtual void getDataForServerAction() = 0;
};

struct SHZThanGameState {
    int _diceLResult = 2;
    int _diceRResult = 2;
    int _serverResult = 0;  // 0 small, 1 draw, 2 big
    int _wanjiaResult = 2;  // the player's call, same coding
    bool operator==(const SHZThanGameState&) const = default;
};

class SHZThanGameLayerModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    const SHZThanGameState& state() const { return state_; }
    // The outcomes of every throw since the program started, oldest first, at most twelve.
    static std::vector<int>& _bet_notes();

    void setWanJiaResult(int call) { state_._wanjiaResult = call; }
    void sendMessageMyGame();
    void severDataBack(const NetMessage& message);

private:
    SHZThanGamePage* page() const;
    SHZThanGameState state_;
};
