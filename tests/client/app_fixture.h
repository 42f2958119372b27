#pragma once
// A started client (HCConfig's singletons, HCApp) on a clean director and a test host, with layout
// modules made in code for the test views and helpers to tap, press keys and run frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HCApp.h"
#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/HCConfig.h"
#include "app/host/HCUtilsGlobal.h"
#include "app/manager/HCUIManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/store/KeyValueStore.h"
#include "host/Codec.h"
#include "host/TestHost.h"
#include "layout/Loader.h"
#include "packages/mvc/mvc.h"
#include "services_fixture.h"

namespace apptest {

// A layout node made in code: name, size, position and children.
struct Box {
    std::string name;
    engine::Size size;
    engine::Vec2 position;
    std::vector<Box> children;
};

inline engine::NodePtr build(const Box& box) {
    auto node = engine::Node::create();
    node->setName(box.name);
    node->setContentSize(box.size);
    node->setPosition(box.position);
    for (const Box& child : box.children)
        node->addChild(build(child));
    return node;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        clienttest::resetEngineAndServices();
        services().installed.settings = settings;
        services().installed.protectedSettings = std::make_shared<engine::MemoryStore>();
        services().installed.codec = &codec;
        HCConfig::load(&host, "windows");
        services().installed.HCApp = AppBase::create<HCApp>();
        host.attach(entry);
    }
    void TearDown() override {
        host.detach();
        for (const std::string& module : modules_)
            layout::Loader::instance().removeModule(module);
        clienttest::resetEngineAndServices();
    }

    // The layout of a key of HCConfig.viewPath, built in code for this test.
    void layoutFor(const std::string& key, Box root) {
        const std::string module = *HCConfig::layoutModule(key);
        layout::Loader::instance().addModule(module, [root](const nlohmann::json&) {
            return layout::Created{build(root), layout::Timeline::create()};
        });
        modules_.push_back(module);
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            engine::Director::get().step(1.0 / 60);
    }
    // A press and release at a point of the design screen.
    static void tapAt(engine::Vec2 point) {
        engine::Director::get().dispatchTouch(engine::TouchPhase::Began, point);
        engine::Director::get().dispatchTouch(engine::TouchPhase::Ended, point);
    }
    // The centre of a node's content rectangle on the design screen.
    static engine::Vec2 centreOf(const engine::NodePtr& node) {
        const engine::Size size = node->contentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    static void backKey() {
        engine::Director::get().dispatchKey(engine::KeyCode::Back, true);
        engine::Director::get().dispatchKey(engine::KeyCode::Back, false);
    }
    static HCUIManager& ui() { return services().HCUIManager(); }
    static std::shared_ptr<ViewBase> enter(const std::string& viewName) {
        ui().showScene(viewName);
        runFrames(1);
        return services().HCUIManager().HCCurrentScene();
    }

    host::TestHost host;
    host::Codec codec;
    HCUtilsGlobal entry;
    std::shared_ptr<engine::MemoryStore> settings = std::make_shared<engine::MemoryStore>();

private:
    std::vector<std::string> modules_;
};

}  // namespace apptest
