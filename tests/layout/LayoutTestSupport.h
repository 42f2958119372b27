#pragma once
// A running scene, the fixture folder as the only search path and a fresh loader cache for every test.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "layout/Loader.h"

namespace layout::testing {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({HC_LAYOUT_FIXTURES});
        Loader::instance().clearCache();
        scene_ = engine::Scene::create();
        engine::Director::get().runWithScene(scene_);
    }
    void TearDown() override {
        engine::Director::resetForTests();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        Loader::instance().clearCache();
    }
    // Whole frames at 60 a second.
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::get().step(1.0 / 60);
    }
    const engine::ScenePtr& scene() const { return scene_; }

private:
    engine::ScenePtr scene_;
    std::vector<std::string> savedPaths_;
};

}  // namespace layout::testing
