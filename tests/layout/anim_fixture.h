#pragma once
// The animation modules of ClAnim, found over the client's own search paths and the build's art tree, on a
// running scene.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "layout/Loader.h"

namespace anim::testing {

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        const std::string res = std::string(HC_SOURCE_DIR) + "/res";
        engine::FileUtils::instance().setSearchPaths({res, res + "/ClAnim"});
        // The modules and their pictures are written by the build into its art tree.
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        layout::Loader::instance().clearCache();
        scene_ = engine::Scene::create();
        engine::Director::get().runWithScene(scene_);
    }
    void TearDown() override {
        engine::Director::resetForTests();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        engine::FileUtils::instance().setMirror("", "");
        layout::Loader::instance().clearCache();
    }

    // Whole director frames at 60 a second.
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::get().step(1.0 / 60);
    }

    // A fresh copy of the module with its root at `at` on the scene, as the screens place it; not playing.
    layout::Created place(const std::string& module, engine::Vec2 at = {568, 320}) {
        layout::Created made = layout::create(module);
        made.root->setPosition(at);
        scene_->addChild(made.root);
        made.root->runAction(made.animation);
        return made;
    }

private:
    engine::ScenePtr scene_;
    std::vector<std::string> savedPaths_;
};

inline engine::Node& at(const layout::Created& made, const std::string& path) {
    engine::NodePtr node = made.root->findByPath(path);
    if (!node) throw std::runtime_error("no node " + path);
    return *node;
}

// Opacity as a number, so that failures print it as one.
inline int alpha(const layout::Created& made, const std::string& path) {
    return at(made, path).opacity();
}

// The picture a sprite shows, as the layout names it.
inline std::string picture(const layout::Created& made, const std::string& path) {
    auto* sprite = dynamic_cast<engine::Sprite*>(&at(made, path));
    if (!sprite || !sprite->texture()) return "";
    return sprite->texture()->key();
}

// Whether any part of the node's content lies inside the design screen.
inline bool onScreen(const engine::Node& node) {
    const engine::Rect box = node.worldBoundingBox();
    return box.maxX() > 0 && box.minX() < 1136 && box.maxY() > 0 && box.minY() < 640;
}

}  // namespace anim::testing
