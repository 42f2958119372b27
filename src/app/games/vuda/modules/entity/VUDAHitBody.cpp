/*
 * Makes the table's two kinds of contact body, a polygon from an outline and a box from a size,
 * and passes both through inGroup.
 */
#include "app/games/vuda/modules/entity/VUDAHitBody.h"

namespace VUDAHitBody {

namespace {

// Fish and bullets get identical masks here, so the group number alone tells the two apart.
engine::PhysicsBodyPtr inGroup(engine::PhysicsBodyPtr body, int group) {
    body->setGroup(group);
    body->setCategoryBitmask(1);
    body->setContactTestBitmask(1);
    body->setCollisionBitmask(0);
    return body;
}

}  // namespace

engine::PhysicsBodyPtr fish(const std::vector<VUDAPoint>& outline) {
    std::vector<engine::Vec2> points;
    points.reserve(outline.size());
    for (const VUDAPoint& p : outline)
        points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    return inGroup(engine::PhysicsBody::createPolygon(points), kFishGroup);
}

engine::PhysicsBodyPtr bullet(engine::Size size) {
    return inGroup(engine::PhysicsBody::createBox(size), kBulletGroup);
}

}  // namespace VUDAHitBody
