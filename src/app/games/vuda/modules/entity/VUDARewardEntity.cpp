/*
 * Lends coin nodes from one list per type and takes them back. createReward claims a free coin or
 * builds one, releaseReward detaches it and marks it free, and sceneClosed drops what is still in
 * use.
 */
#include "app/games/vuda/modules/entity/VUDARewardEntity.h"

#include "engine/base/Log.h"
#include "layout/Loader.h"

namespace VUDARewardEntity {

Pool& rewardPool() {
    static Pool pools;
    return pools;
}

VUDARewardPtr createReward(int type) {
    std::vector<VUDARewardPtr>& list = rewardPool()[type];
    for (const VUDARewardPtr& reward : list) {
        if (reward->rewardFree) {
            reward->rewardFree = false;
            return reward;
        }
    }
    layout::Created made;
    // A prefab that fails to load is logged and gives null, before anything has joined the list;
    // releaseReward accepts that null.
    try {
        made = layout::Loader::instance().create("Games/VUDA/Source/Prefab/Effect/Reward/VUDA_Reward_" +
                                                 std::to_string(type));
    } catch (const std::exception& error) {
        HC_LOG(Error) << "vuda: the coin prefab " << type << " failed: " << error.what();
        return nullptr;
    }
    auto reward = std::make_shared<VUDARewardEntityData>(VUDARewardEntityData{made.root, made.animation});
    reward->root->runAction(reward->animation);
    if (list.size() <= kPoolLimit) {
        list.push_back(reward);
    } else {
        reward->rewardOutPool = true;
        HC_LOG(Warn) << "===******===\tRewardPool have too much reward: \t" << type;
    }
    return reward;
}

void releaseReward(const VUDARewardPtr& reward) {
    if (!reward) return;
    if (reward->root) {
        if (reward->rewardOutPool) {
            reward->root->removeFromParent(true);
            reward->root.reset();
            reward->animation.reset();
        } else {
            // Detached without cleanup so that the timeline stays on the root: createReward starts
            // it for new coins, not for reused ones.
            reward->root->removeFromParent(false);
        }
    }
    reward->rewardFree = true;
}

void sceneClosed() {
    for (auto& [type, list] : rewardPool()) {
        std::erase_if(list, [](const VUDARewardPtr& reward) {
            if (reward->rewardFree) return false;
            // A coin's holder may still release it after the scene closed; the mark then sends it
            // down the destroying path.
            reward->rewardOutPool = true;
            return true;
        });
    }
}

}  // namespace VUDARewardEntity
