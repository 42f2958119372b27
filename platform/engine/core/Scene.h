#pragma once
// The root of what the director shows: 1136 x 640 at (0, 0), anchored at its lower left.
#include <memory>

#include "engine/core/Node.h"

namespace engine {

class Scene;
using ScenePtr = std::shared_ptr<Scene>;

class Scene : public Node {
public:
    static ScenePtr create();
    // A scene whose physics world the physics layer attaches to.
    static ScenePtr createWithPhysics();
    Scene();

    bool physicsWorld() const { return physicsWorld_; }

private:
    bool physicsWorld_ = false;
};

}  // namespace engine
