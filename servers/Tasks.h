#pragma once
// The task book: what each task asks and pays, and the players' progress on it.
#include <cstdint>
#include <string>
#include <vector>

#include "servers/Store.h"

namespace servers {

struct TaskDefinition {
    int id = 0;
    bool open = true;
    std::string name;
    int icon = 1;
    int act = 2;  // the client's go-to target
    std::int64_t count = 1;
    int rewards = 1;      // how often the reward can be taken
    int rewardKind = 99;  // 99 coins, 100 diamonds
    std::int64_t rewardAmount = 0;
};

namespace TaskId {
constexpr int Recharge = 1;
constexpr int BullRounds = 2;
constexpr int SlotSpins = 3;
constexpr int HoldemHands = 4;
constexpr int FishCaught = 5;
}  // namespace TaskId

const std::vector<TaskDefinition>& taskDefinitions();
const TaskDefinition* findTask(int id);
bool rewardWaiting(const Account& account, const TaskDefinition& task);
bool anyRewardWaiting(const Account& account);
// Games and payments report progress here on a copy of the account, which the caller saves.
void addTaskProgress(Account& account, int taskId, std::int64_t amount);

}  // namespace servers
