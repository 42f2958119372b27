#pragma once
// The hall's model: the gate's rooms into the room table, the player record, the broadcasts of the run,
// the daily sign-in state, the red dots, the recharge push and the game-server login of a chosen room.
// It keeps plain state and tells its view what to show through HCHallModelView.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/HCRoomTable.h"
#include "app/modules/hall/HCHallRules.h"
#include "app/modules/public/LocalDataSystem.h"
#include "packages/mvc/ModelBase.h"

// What the hall model tells its view.
class HCHallModelView {
public:
    virtual ~HCHallModelView() = default;
    virtual void showScore(std::int64_t score) = 0;
    virtual void showRedDots(const HCHallRules::RedDots& dots) = 0;
    // A broadcast that has just joined HallNoticeArray.
    virtual void showNotice(const nlohmann::ordered_json& record) = 0;
};

class HCHallModel : public ModelBase, public HCHallQueries {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // Asks the gate for its rooms and the logon server for the player record.
    void onCreate() override;
    // 0: the sign-in state (and isAtou is set); 1: the red dots; anything else nothing.
    void sendMessageMyGame(int code) override;
    // Presets the game-server login for the room; sends nothing.
    void gameLogin(const RoomEntry& room);

    void paySuccess(const NetMessage& message);
    void querySignInData(const NetMessage& message);
    void gameServerListHandler(const NetMessage& message);
    void receiveNotication(const NetMessage& message);
    void receiveUserInfo(const NetMessage& message);
    void queryRedDot(const NetMessage& message);

private:
    HCHallModelView* hallView() const;
};
