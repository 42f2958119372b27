#pragma once
// A clean director with one running scene for each test, and a node that records when it is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        scene = engine::Scene::create();
        engine::Director::get().runWithScene(scene);
    }
    void TearDown() override { engine::Director::resetForTests(); }

    static engine::Director& director() { return engine::Director::get(); }
    static void stepFrames(int frames, double dt) {
        for (int i = 0; i < frames; ++i)
            engine::Director::get().step(dt);
    }
    static engine::NodePtr box(const std::string& name, engine::Rect rect, int z = 0,
                               const engine::NodePtr& parent = nullptr) {
        auto node = engine::Node::create();
        node->setName(name);
        node->setPosition(rect.origin);
        node->setContentSize(rect.size);
        if (parent) parent->addChild(node, z);
        return node;
    }

    engine::ScenePtr scene;
};

// Appends its name and draw context to a shared log whenever it is drawn.
struct DrawRecord {
    std::string name;
    engine::DrawContext context;
};

class RecordingNode : public engine::Node {
public:
    explicit RecordingNode(std::vector<DrawRecord>& log) : log_(log) {}
    static std::shared_ptr<RecordingNode> create(std::vector<DrawRecord>& log, const std::string& name) {
        auto node = std::make_shared<RecordingNode>(log);
        node->setName(name);
        return node;
    }
    void draw(engine::Renderer&, const engine::AffineTransform&,
              const engine::DrawContext& context) override {
        log_.push_back({name(), context});
    }

private:
    std::vector<DrawRecord>& log_;
};

}  // namespace enginetest
