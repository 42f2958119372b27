#pragma once
// A game's table until the game itself is built: the scene under the game's view name, showing the game,
// the room and the game server's answer to the login that its model sends on entry; the back key asks
// and leaves as the game will, logging out.
#include <string>
#include <vector>

#include "app/modules/game/HCGame.h"
#include "app/modules/game/HCGameModel.h"

// What the stand-in model tells its table.
class HCStandInTableView {
public:
    virtual ~HCStandInTableView() = default;
    virtual void showLoginResult(int errorCode) = 0;
};

class HCStandInTable : public HCGame, public HCStandInTableView {
public:
    static constexpr const char* kTitle = "StandIn_Title";
    static constexpr const char* kStatus = "StandIn_Status";

    void onCreate() override;
    void showLoginResult(int errorCode) override;

protected:
    // The game's name as the table shows it.
    virtual std::string gameTitle() const = 0;
};

class HCStandInTableModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    void onCreate() override;
    void loginResult(const NetMessage& message);
};
