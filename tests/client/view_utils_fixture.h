#pragma once
// A clean director running a scene whose view is the current scene view, the view and effect utilities
// on a fresh client context, and a host-like clock that steps the engine and the timer lists together.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/HCGlobals.h"
#include "app/core/HCStateMachine.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsView.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "packages/mvc/ViewBase.h"

namespace viewtest {

inline const std::string kSceneView = "hall.HCHallView";

class ViewUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        HCGlobals::resetForTests();
        HC().HCStateMachine = std::make_shared<HCStateMachine>();
        HC().HCUtilsMouse = std::make_shared<HCUtilsMouse>();
        HC().HCUtilsEffect = std::make_shared<HCUtilsEffect>();
        HC().HCUtilsView = std::make_shared<HCUtilsView>();
        HC().HCPromptCtrl = std::make_shared<HCPromptCtrl>();

        scene = engine::Scene::create();
        scene->setName(kSceneView);
        view = std::make_shared<ViewBase>();
        view->ctor(nullptr, kSceneView);
        scene->addChild(view);
        HC().HCCurrentScene = view;
        engine::Director::get().runWithScene(scene);
        // The timer lists have run before, as in a client that has been up for a while.
        HC().HCStateMachine->run(clockMs);
    }
    void TearDown() override {
        engine::Director::resetForTests();
        HCGlobals::resetForTests();
    }

    // Host ticks of 50 ms, each with its engine frame.
    void advance(double seconds) {
        for (long n = std::lround(seconds * 20); n > 0; --n) {
            clockMs += 50;
            engine::Director::get().step(0.05);
            HC().HCStateMachine->run(clockMs);
        }
    }
    static void tap(engine::Vec2 point) {
        engine::Director::get().dispatchTouch(engine::TouchPhase::Began, point);
        engine::Director::get().dispatchTouch(engine::TouchPhase::Ended, point);
    }
    static void backKey() {
        engine::Director::get().dispatchKey(engine::KeyCode::Back, true);
        engine::Director::get().dispatchKey(engine::KeyCode::Back, false);
    }
    static HCUtilsView& utilsView() { return *HC().HCUtilsView; }
    static HCUtilsEffect& effect() { return *HC().HCUtilsEffect; }

    engine::ScenePtr scene;
    std::shared_ptr<ViewBase> view;
    std::int64_t clockMs = 1000;
};

}  // namespace viewtest
