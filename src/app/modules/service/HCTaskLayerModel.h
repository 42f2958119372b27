#pragma once
// The task list's model: asks the logon server for the tasks and their progress under the wait spinner,
// keeps the rows (configArray, infoArray), claims a finished task's reward, credits it to the player
// record and shows the award, and presets the game-server login of a go-to button's room. It tells its
// popup through HCTaskLayerPage and listens from its creation until the popup closes.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/HCRoomTable.h"
#include "packages/mvc/ModelBase.h"

// What the task model tells its popup: the rows have arrived (build the table), or changed in place
// (fill every row again).
class HCTaskLayerPage {
public:
    virtual ~HCTaskLayerPage() = default;
    virtual void createTableView() = 0;
    virtual void reloadTableView() = 0;
};

class HCTaskLayerModel : public ModelBase {
public:
    static constexpr int kQueryTasks = 0;
    static constexpr int kClaimReward = 1;

    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // 0: the tasks; 1: the reward of taskId. Both under the wait spinner.
    void sendMessageMyGame(int kind, std::int64_t taskId = 0);
    void queryTaskData(const NetMessage& message);
    void receiveTask(const NetMessage& message);
    void gameLogin(const RoomEntry& room);

    // The tasks in row order and the progress record of each.
    nlohmann::ordered_json configArray = nlohmann::ordered_json::array();
    nlohmann::ordered_json infoArray = nlohmann::ordered_json::array();

private:
    HCTaskLayerPage* page() const;
};
