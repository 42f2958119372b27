#pragma once
// Builds and releases a fish's nodes. A frame-built kind is a root "Node" with the sprite "Node_Fish" and
// a timeline made here: one track of its swim frames then its dead frames, the ranges "swim" and "dead" (a
// kind without dead frames gets a "dead" that holds its last swim frame). A prefab kind is its prefab, with
// its child fish put into the slots "Node_Fish/Node_<i>". The timeline runs on the root, so pausing the
// root stops it too.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "engine/core/Node.h"
#include "layout/Timeline.h"

struct VUDAFish2DEntityData {
    engine::NodePtr root;
    layout::TimelinePtr animation;
    std::vector<VUDAFish2DEntityData> fishChildren;
    bool fishDeadLoop = false;
    int bodyKind = 0;                                 // whose outline the hit body takes
    const std::vector<VUDAPoint>* outline = nullptr;  // that outline, from the kind table's cache
};

namespace VUDAFish2DEntity {

// The entity of a fish of a server kind (1-45) with its child kinds; none (logged) for a kind that cannot
// be built. The root is named "Fish", tagged with the id and carries the hit body (its body kind's
// outline, in the fish group); the timeline runs on it, not yet playing.
std::optional<VUDAFish2DEntityData> createFish(std::int64_t id, int kind, const std::vector<int>& children);
// A frame-built kind's node and timeline alone (a child fish): no name, no tag.
std::optional<VUDAFish2DEntityData> createFrameFish(int kind);
// Removes the child fish and then the root from their parents; the child list is emptied.
void releaseFish(VUDAFish2DEntityData& entity);

}  // namespace VUDAFish2DEntity
