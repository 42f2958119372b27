// One frame of a busy scene: 10 000 nodes, 2 000 of them running actions, drawn through the null renderer.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kGroups = 100;
constexpr int kPerGroup = 100;
constexpr int kNodes = kGroups * kPerGroup;
// 10 000 / 2 000 = 5, so every fifth node runs an action. The group nodes are extra and are not
// part of kNodes.
constexpr int kActionEvery = kNodes / 2000;

void EngineFrame(benchmark::State& state) {
    using namespace engine;
    // The benchmark library may call this function several times while it settles the iteration
    // count, so each call starts from a reset director.
    Director::resetForTests();
    auto scene = Scene::create();
    int made = 0;
    for (int g = 0; g < kGroups; ++g) {
        auto group = Node::create();
        // Ten groups to a row, with integer division choosing the row: group 37 lands at (770,
        // 180).
        group->setPosition({static_cast<float>(g % 10) * 110, static_cast<float>(g / 10) * 60});
        scene->addChild(group, g % 3);
        for (int i = 0; i < kPerGroup; ++i, ++made) {
            auto node = Node::create();
            node->setContentSize({20, 20});
            node->setAnchorPoint({0.5f, 0.5f});
            node->setPosition({static_cast<float>(i % 10) * 10, static_cast<float>(i / 10) * 6});
            group->addChild(node, i % 5);
            // A group's size is a multiple of five, so each group gets 20 acting nodes, and all of
            // them have z order 0.
            if (made % kActionEvery == 0) {
                // A 1.5 s cycle whose two moves cancel out, so nodes do not drift however many
                // frames run.
                node->runAction(RepeatForever::create(Sequence::create(
                    MoveBy::create(0.5, {3, 0}), RotateBy::create(0.5, 90), MoveBy::create(0.5, {-3, 0}))));
            }
        }
    }
    Director& director = Director::get();
    director.runWithScene(scene);
    director.step(1.0 / 60);  // sorts the draw orders once
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        director.step(1.0 / 60);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // Averaged over all timed frames: a 1 ms frame gives 100 ns per node.
    state.counters["ns_per_node"] = ns / (static_cast<double>(state.iterations()) * kNodes);
    state.counters["actions"] = static_cast<double>(director.actionManager().totalActions());
    Director::resetForTests();
}

BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
