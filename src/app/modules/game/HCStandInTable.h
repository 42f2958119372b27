#pragma once
// A game's table until the game itself is built: the scene under the game's view name, showing the game
// and the room, whose model logs in to the game server on entry; the back key asks and leaves as the
// game will, logging out.
#include <string>

#include "app/modules/game/HCGame.h"
#include "app/modules/game/HCGameModel.h"

class HCStandInTable : public HCGame {
public:
    static constexpr const char* kTitle = "StandIn_Title";

    void onCreate() override;

protected:
    // The game's name as the table shows it.
    virtual std::string gameTitle() const = 0;
};

class HCStandInTableModel : public HCGameModel {
public:
    void onCreate() override;
};
