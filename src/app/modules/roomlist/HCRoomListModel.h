#pragma once
// The room list's model: it drops the message table of the game played before, keeps the player record
// current, answers the recharge push and presets the game-server login of the chosen room. It keeps no
// state of its own and tells its view the coins through HCRoomListModelView.
#include <cstdint>
#include <vector>

#include "app/core/HCRoomTable.h"
#include "packages/mvc/ModelBase.h"

class HCRoomListModelView {
public:
    virtual ~HCRoomListModelView() = default;
    virtual void showScore(std::int64_t score) = 0;
};

class HCRoomListModel : public ModelBase {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // Releases one game's message table, then asks for the player record.
    void onCreate() override;
    void gameLogin(const RoomEntry& room);

    void paySuccess(const NetMessage& message);
    void receiveUserInfo(const NetMessage& message);

private:
    HCRoomListModelView* listView() const;
};
