#pragma once
// The contact bodies of the fishing table. Fish and bullets each keep to a group of their own, so that a
// bullet meets fish and nothing else; no body pushes another (collision mask 0): they follow their nodes.
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsBody.h"

namespace VUDAHitBody {

inline constexpr int kFishGroup = -1001;
inline constexpr int kBulletGroup = -1002;

// A fish's outline (its kind's polygon, around the fish's position point).
engine::PhysicsBodyPtr fish(const std::vector<VUDAPoint>& outline);
// A bullet's box, of its picture's size, centred on the bullet.
engine::PhysicsBodyPtr bullet(engine::Size size);

}  // namespace VUDAHitBody
