#pragma once
// The pool of coin nodes, per coin type, for the life of the program: a coin is taken (a free one, else a
// new one whose timeline starts on its root for good) and handed back when its flight ends. A list holds
// at most 201 coins; a coin beyond them is used once and destroyed on release. Coins still busy when the
// fishing scene closes are dropped from the pool (they leave with the scene); free ones stay for reuse.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "layout/Timeline.h"

struct VUDARewardEntityData {
    engine::NodePtr root;
    layout::TimelinePtr animation;
    bool rewardFree = false;
    bool rewardOutPool = false;
};
using VUDARewardPtr = std::shared_ptr<VUDARewardEntityData>;

namespace VUDARewardEntity {

inline constexpr std::size_t kPoolLimit = 200;  // a new coin joins while the list holds this many or fewer

using Pool = std::map<int, std::vector<VUDARewardPtr>>;
// Coin type -> its list, for the program's life.
Pool& rewardPool();

// A coin of the type (1: the gold coin), or null when its prefab cannot be built.
VUDARewardPtr createReward(int type);
void releaseReward(const VUDARewardPtr& reward);
// The scene closed: coins still busy went with it and leave their lists for good; free ones stay.
void sceneClosed();

}  // namespace VUDARewardEntity
