#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene::Scene() {
    setContentSize({kDesignWidth, kDesignHeight});
    setName("Scene");
}

ScenePtr Scene::create() {
    return std::make_shared<Scene>();
}

ScenePtr Scene::createWithPhysics() {
    auto scene = std::make_shared<Scene>();
    scene->physicsWorld_ = true;
    return scene;
}

}  // namespace engine
