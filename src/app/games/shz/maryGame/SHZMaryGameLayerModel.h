#pragma once
// The Mary screen's model: asks for a turn (150/3, empty), takes the server's four centre symbols, the
// ring's symbol and the running total, picks where the ring's light lands and lays out the turn's step
// schedule; a reply that does not read as a turn is ignored (logged) and the screen keeps waiting. It
// counts the step timer's calls, judges the turn's end (an exit uses up a Mary game) and tells the
// screen's page. Collecting credits the total; the host's ready signal leads to the login scene.
#include <memory>
#include <optional>
#include <vector>

#include "app/games/shz/maryGame/SHZMaryGamePage.h"
#include "app/games/shz/maryGame/SHZMaryGameRules.h"
#include "app/modules/game/HCGameModel.h"

class SHZMaryGameLayerModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // The screen's page, held weakly.
    void pageAttached(std::weak_ptr<SHZMaryGamePage> page) { page_ = std::move(page); }
    const SHZMaryGameRules::SHZMaryGameState& state() const { return state_; }

    void serverReadly();
    void severDataBack(const NetMessage& message);
    // The landing (draw 1-4 of the ring symbol's four positions, random when none is given), the step
    // schedule from the lit position, then the screen starts the turn.
    void afterGetDataFromServer(std::optional<int> draw = std::nullopt);
    // Every counter back to its start.
    void resetNumber();
    void sendMessageMyGame();
    // One call of the step timer: a step is told to the page; the call after the last step ends the turn,
    // judges it (an exit lowers the Mary games left) and tells the page.
    SHZMaryGameRules::SHZMaryTick inCircles();
    // The Mary total joins the player's coins; the main screen opens.
    void collect();
    // The screen closed: no Mary game is left to it, the counters start again; on the way to the login
    // scene the slot's visit ends.
    void screenClosed();

private:
    std::shared_ptr<SHZMaryGamePage> page() const { return page_.lock(); }
    SHZMaryGameRules::SHZMaryGameState state_;
    std::weak_ptr<SHZMaryGamePage> page_;
};
