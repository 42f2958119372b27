#pragma once
// The Mary screen's model: asks for a turn (150/3, empty), takes the server's four centre symbols, the
// ring's symbol and the running total, picks where the ring's light lands and lays out the turn's step
// schedule; a reply that does not read as a turn is ignored (logged) and the screen keeps waiting. The
// host's ready signal leads to the login scene.
#include <optional>
#include <vector>

#include "app/games/shz/maryGame/SHZMaryGameRules.h"
#include "app/modules/game/HCGameModel.h"

// What the model tells the Mary screen.
class SHZMaryGamePage {
public:
    virtual ~SHZMaryGamePage() = default;
    // A turn's schedule is laid out: the light runs and the centre windows spin.
    virtual void startLogic() = 0;
};

class SHZMaryGameLayerModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    const SHZMaryGameRules::SHZMaryGameState& state() const { return state_; }

    void serverReadly();
    void severDataBack(const NetMessage& message);
    // The landing (draw 1-4 of the ring symbol's four positions, random when none is given), the step
    // schedule from the lit position, then the screen starts the turn.
    void afterGetDataFromServer(std::optional<int> draw = std::nullopt);
    // Every counter back to its start.
    void resetNumber();
    void sendMessageMyGame();
    // One call of the step timer on the model's counters.
    SHZMaryGameRules::SHZMaryTick inCircles();
    // The turn's steps are counted from 0 again.
    void turnEnded() { state_._countRvery = 0; }

private:
    SHZMaryGamePage* page() const;
    SHZMaryGameRules::SHZMaryGameState state_;
};
