#pragma once
// The nets' pools, one list per level, kept for the program's life so that later visits reuse them. A
// net's timeline runs on its root from the net's making for its whole life, also while it waits in its
// pool. A list keeps at most 21 nets; beyond that a net is made for one use and destroyed on release.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "layout/Timeline.h"

struct VUDANetEntityData {
    engine::NodePtr root;
    layout::TimelinePtr animation;
    bool netFree = false;     // waiting in its pool for reuse
    bool netOutPool = false;  // not kept in a pool
};

namespace VUDANetEntity {

inline constexpr const char* kPrefab = "Games/VUDA/Source/Prefab/Net/VUDA_Net_";
// A list grows while it holds this many or fewer.
inline constexpr std::size_t kPoolGrowsUpTo = 20;

using Pool = std::map<int, std::vector<std::shared_ptr<VUDANetEntityData>>>;
Pool& netPool();

// The first free net of the level's list, or a new one (in the list while it has room).
std::shared_ptr<VUDANetEntityData> createNet(int level);
// Off its parent; a pooled net keeps its timeline for reuse, an out-of-pool one is destroyed.
void releaseNet(VUDANetEntityData& entity);
// The scene closed: nets still busy went with it and leave their lists for good; free ones stay.
void sceneClosed();

}  // namespace VUDANetEntity
