#pragma once
// A running scene for the custom widgets, with the click binding's singletons, and helpers that build a
// widget from layout text and touch it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCStateMachine.h"
#include "app/utils/HCUtilsMouse.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "layout/Loader.h"
#include "services_fixture.h"

namespace widgettest {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        clienttest::resetEngineAndServices();
        services().installed.HCStateMachine = std::make_shared<HCStateMachine>();
        services().installed.HCUtilsMouse = std::make_shared<HCUtilsMouse>();
        scene = engine::Scene::create();
        engine::Director::get().runWithScene(scene);
    }
    void TearDown() override {
        clienttest::resetEngineAndServices();
    }

    // The root's only child of a layout whose root holds `node` (JSON of one node).
    template <class T>
    static std::shared_ptr<T> fromLayout(const std::string& node) {
        const std::string text =
            R"({"type": "layout", "root": {"kind": "Node", "name": "Root", "children": [)" + node + "]}}";
        layout::Created made = layout::Loader::instance().createFromText(text, "widget_test.json");
        auto widget = std::dynamic_pointer_cast<T>(made.root->children().front());
        made.root->removeChild(widget, false);
        return widget;
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine::Director::get().step(1.0 / 60);
    }
    static void touch(engine::TouchPhase phase, engine::Vec2 point) {
        engine::Director::get().dispatchTouch(phase, point);
    }

    engine::ScenePtr scene;
};

}  // namespace widgettest
