#pragma once
// The dice double-up's model: sends the player's call (150/2) and takes the server's two dice and the
// new amount held; a reply with a die outside 1-6 is ignored (logged) and the screen keeps waiting. The
// history of outcomes lives for the whole run.
#include <memory>
#include <vector>

#include "app/games/shz/thanGame/SHZThanGamePage.h"
#include "app/modules/game/HCGameModel.h"

class SHZThanGameLayerModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    const SHZThanGameState& state() const { return state_; }
    // The outcomes of every throw since the program started, oldest first, at most twelve.
    static std::vector<int>& _bet_notes();

    // The screen the throws are told to (held weakly). Without one, a view that is itself a
    // SHZThanGamePage is told.
    void pageAttached(std::weak_ptr<SHZThanGamePage> page);

    void setWanJiaResult(int call) { state_._wanjiaResult = call; }
    // The last throw's outcome joins the history (once the screen shows it).
    void noteThrow();
    void sendMessageMyGame();
    void severDataBack(const NetMessage& message);

private:
    std::shared_ptr<SHZThanGamePage> page() const;
    SHZThanGameState state_;
    std::weak_ptr<SHZThanGamePage> page_;
};
