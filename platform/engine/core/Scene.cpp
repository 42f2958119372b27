#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene::Scene() {
    setContentSize({kDesignWidth, kDesignHeight});
    setName("Scene");
}

// The world goes first: the bodies of the scene's nodes leave it before the nodes go.
Scene::~Scene() {
    physicsWorld_.reset();
}

ScenePtr Scene::create() {
    return std::make_shared<Scene>();
}

ScenePtr Scene::createWithPhysics() {
    auto scene = std::make_shared<Scene>();
    scene->physicsWorld_ = std::make_unique<PhysicsWorld>();
    return scene;
}

}  // namespace engine
