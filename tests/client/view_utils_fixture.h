#pragma once
// A clean director running a scene whose view is the current scene view, the view and effect utilities
// on a fresh client context, and a host-like clock that steps the engine and the timer lists together.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCStateMachine.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsView.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "packages/mvc/ViewBase.h"
#include "services_fixture.h"

namespace viewtest {

inline const std::string kSceneView = "hall.HCHallView";

class ViewUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clienttest::resetEngineAndServices();
        services().installed.HCStateMachine = std::make_shared<HCStateMachine>();
        services().installed.HCUtilsMouse = std::make_shared<HCUtilsMouse>();
        services().installed.HCUtilsEffect =
            std::make_shared<HCUtilsEffect>([] { return services().HCUIManager().HCCurrentScene(); });
        services().installed.HCUtilsView = std::make_shared<HCUtilsView>();
        services().installed.HCPromptCtrl = std::make_shared<HCPromptCtrl>();
        services().installed.HCUIManager = std::make_shared<HCUIManager>();

        scene = engine::Scene::create();
        scene->setName(kSceneView);
        view = std::make_shared<ViewBase>();
        view->ctor(nullptr, kSceneView);
        scene->addChild(view);
        services().HCUIManager().setCurrentScene(view);
        engine::Director::get().runWithScene(scene);
        // The timer lists have run before, as in a client that has been up for a while.
        services().HCStateMachine().run(clockMs);
    }
    void TearDown() override {
        clienttest::resetEngineAndServices();
    }

    // Host ticks of 50 ms, each with its engine frame.
    void advance(double seconds) {
        for (long n = std::lround(seconds * 20); n > 0; --n) {
            clockMs += 50;
            engine::Director::get().step(0.05);
            services().HCStateMachine().run(clockMs);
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
    static HCUtilsView& utilsView() { return services().HCUtilsView(); }
    static HCUtilsEffect& effect() { return services().HCUtilsEffect(); }

    engine::ScenePtr scene;
    std::shared_ptr<ViewBase> view;
    std::int64_t clockMs = 1000;
};

}  // namespace viewtest
