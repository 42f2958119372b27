#pragma once
// The root of what the director shows: 1136 x 640 at (0, 0), anchored at its lower left.
#include <memory>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Scene;
using ScenePtr = std::shared_ptr<Scene>;

class Scene : public Node {
public:
    static ScenePtr create();
    // A scene with a contact world, which the director steps every frame while the scene runs.
    static ScenePtr createWithPhysics();
    Scene();
    ~Scene() override;

    // Null for a scene made without one.
    PhysicsWorld* physicsWorld() const { return physicsWorld_.get(); }

private:
    std::unique_ptr<PhysicsWorld> physicsWorld_;
};

}  // namespace engine
