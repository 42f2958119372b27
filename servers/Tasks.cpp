/*
 * Keeps the fixed list of tasks and answers whether an account has a reward to take. The games and
 * payments add to an account's progress by task id, and rewardWaiting() compares that progress
 * with the task's row.
 */
#include "servers/Tasks.h"

namespace servers {

const std::vector<TaskDefinition>& taskDefinitions() {
    static const std::vector<TaskDefinition> tasks{
        {TaskId::Recharge, true, "充值任意金额", 1, 1, 1, 1, 99, 20000},
        {TaskId::BullRounds, true, "百人牛牛玩10局", 2, 4, 10, 1, 99, 5000},
        {TaskId::SlotSpins, true, "水浒传转动50次", 3, 3, 50, 3, 99, 3000},
        {TaskId::HoldemHands, true, "德州扑克玩5局", 4, 5, 5, 1, 99, 5000},
        {TaskId::FishCaught, true, "捕鱼捕获100条鱼", 5, 6, 100, 1, 100, 10},
        {6, false, "敬请期待", 1, 2, 1, 1, 99, 0},
    };
    return tasks;
}

const TaskDefinition* findTask(int id) {
    for (const auto& task : taskDefinitions()) {
        if (task.id == id) return &task;
    }
    return nullptr;
}

bool rewardWaiting(const Account& account, const TaskDefinition& task) {
    // The row with id 6 is closed, so no progress on it can make a reward wait.
    if (!task.open) return false;
    auto it = account.tasks.find(task.id);
    if (it == account.tasks.end()) return false;
    return it->second.count >= task.count && it->second.rewardsTaken < task.rewards;
}

bool anyRewardWaiting(const Account& account) {
    for (const auto& task : taskDefinitions()) {
        if (rewardWaiting(account, task)) return true;
    }
    return false;
}

void addTaskProgress(Account& account, int taskId, std::int64_t amount) {
    if (!findTask(taskId)) return;
    // The first progress on a task creates its entry; counting goes on past the target.
    account.tasks[taskId].count += amount;
}

}  // namespace servers
