#pragma once
// The table's contact listener: the physics world's gravity is none, and every first touch of a bullet
// and a fish is handed to the scene as (bullet id, fish id), under the top-level error handler. It lives
// as long as the scene's view node it is registered on.
#include <cstdint>
#include <functional>

#include "engine/core/Node.h"

namespace engine {
class PhysicsWorld;
struct PhysicsContact;
}  // namespace engine

class VUDACollision {
public:
    using Report = std::function<void(std::int64_t bulletID, std::int64_t fishID)>;

    // `viewNode` is the scene view's node, on the scene that holds `world`.
    VUDACollision(engine::PhysicsWorld* world, const engine::NodePtr& viewNode, Report report);

    // The scene's receiveCollision, under the top-level error handler: an error is logged and goes no
    // further.
    void doCollision(std::int64_t bulletID, std::int64_t fishID) const;
    // Turns one contact into a report: the node named "Bullet" gives the bullet id, the other the fish id.
    // A contact without both nodes is ignored.
    void onContactBegin(const engine::PhysicsContact& contact) const;

private:
    Report report_;
};
