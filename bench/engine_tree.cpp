// Node lifetime at scale: removing all N children, removing N children one by one in random order, and
// changing the z order of N children before one frame draws them; each beside a flat loop over plain
// arrays doing the same work. Every child of the removal benches runs an action and a per-frame update.
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "PerUnit.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;
using benchsupport::nanosOf;

constexpr double kFrame = 1.0 / 60;

struct Tree {
    ScenePtr scene;
    NodePtr parent;
};

// A running scene with one parent of n children; `busy` children run an action and an update.
Tree buildTree(std::size_t n, bool busy) {
    Director::resetForTests();
    Tree tree{Scene::create(), Node::create()};
    Director::get().runWithScene(tree.scene);
    tree.scene->addChild(tree.parent);
    for (std::size_t i = 0; i < n; ++i) {
        auto node = Node::create();
        node->setContentSize({20, 20});
        node->setPosition({static_cast<float>(i % 100) * 10, static_cast<float>(i / 100 % 60) * 10});
        tree.parent->addChild(node, static_cast<int>(i % 7));
        if (busy) {
            node->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
            node->scheduleUpdate();
        }
    }
    Director::get().step(kFrame);  // starts the actions and sorts the draw order
    return tree;
}

// The flat counterpart of a busy node: its own allocation, an action's and an update's.
struct FlatAction {
    double elapsed = 0, duration = 1;
};
struct FlatNode {
    float x = 0, y = 0;
    int z = 0;
    std::unique_ptr<FlatAction> action = std::make_unique<FlatAction>();
    std::function<void(double)> update = [](double) {};
};

std::vector<std::unique_ptr<FlatNode>> flatNodes(std::size_t n) {
    std::vector<std::unique_ptr<FlatNode>> nodes(n);
    for (auto& node : nodes)
        node = std::make_unique<FlatNode>();
    return nodes;
}

std::vector<std::size_t> shuffled(std::size_t n) {
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    return order;
}

void RemoveAllChildren(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    int exits = 0;
    benchsupport::perUnit(
        state, n,
        [&] {
            Tree tree = buildTree(n, true);
            return nanosOf([&] {
                tree.parent->removeAllChildren();
                Director::get().step(kFrame);  // whatever the removal left for the frame
            });
        },
        [&] {
            auto nodes = flatNodes(n);
            return nanosOf([&] {
                for (auto& node : nodes)
                    exits += node->z;  // the exit call each one gets
                nodes.clear();
            });
        });
    benchmark::DoNotOptimize(exits);
    Director::resetForTests();
}
HC_SCALING(RemoveAllChildren);

void RemoveSingly(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto order = shuffled(n);
    benchsupport::perUnit(
        state, n,
        [&] {
            Tree tree = buildTree(n, true);
            std::vector<Node*> kids;
            for (const NodePtr& child : tree.parent->children())
                kids.push_back(child.get());
            return nanosOf([&] {
                for (std::size_t i : order)
                    kids[i]->removeFromParent();
                Director::get().step(kFrame);
            });
        },
        [&] {
            auto nodes = flatNodes(n);
            return nanosOf([&] {
                for (std::size_t i : order)
                    nodes[i].reset();
            });
        });
    Director::resetForTests();
}
HC_SCALING(RemoveSingly);

void ReorderZ(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::mt19937 random(5);
    std::uniform_int_distribution<int> zs(0, 99);
    Tree tree = buildTree(n, false);
    std::vector<NodePtr> kids = tree.parent->children();
    auto flat = flatNodes(n);
    struct Key {
        int z;
        std::uint64_t arrival;
        FlatNode* node;
    };
    std::vector<Key> keys(n);
    std::uint64_t arrivals = 0;
    float sink = 0;
    benchsupport::perUnit(
        state, n,
        [&] {
            return nanosOf([&] {
                for (const NodePtr& kid : kids)
                    kid->setLocalZOrder(zs(random));
                Director::get().drawScene();
            });
        },
        [&] {
            return nanosOf([&] {
                for (std::size_t i = 0; i < n; ++i)
                    keys[i] = {flat[i]->z = zs(random), ++arrivals, flat[i].get()};
                std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
                    return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
                });
                for (const Key& key : keys)
                    sink += key.node->x + key.node->y;  // the draw that visits them in order
            });
        });
    benchmark::DoNotOptimize(sink);
    Director::resetForTests();
}
HC_SCALING(ReorderZ);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setLevel(engine::LogLevel::Warn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
