#pragma once
// Builds and releases a bullet's node: the bullet prefab with the picture of its level (the energy
// cannon's own picture when it is on), named "Bullet", tagged with the bullet's id, carrying a box body
// of its picture's size.
#include <cstdint>
#include <string>

#include "engine/core/Node.h"

struct VUDABulletEntityData {
    engine::NodePtr root;
};

namespace VUDABulletEntity {

inline constexpr const char* kPrefab = "Games/VUDA/Source/Prefab/Bullet/VUDA_Bullet";
inline constexpr const char* kName = "Bullet";

// "vuda_bullet_<level>.png", or "vuda_bullet_<level>_e.png" for the energy cannon.
std::string pictureOf(int level, bool energy);
// The chair does not change the node.
VUDABulletEntityData createBullet(std::int64_t id, int level, int chair, bool energy);
// Takes the root off its parent, its actions and body with it.
void releaseBullet(VUDABulletEntityData& entity);

}  // namespace VUDABulletEntity
