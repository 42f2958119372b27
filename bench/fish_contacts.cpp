// The fishing table's contact world: fish (eight-point outlines, turning as they swim) and bullets (boxes
// flying 12 pixels a frame) carried and tested every 1/60 s step, beside a brute-force test of every pair
// of the same bodies, on the same outlines, in the same run.
//
// Counters: world_us (one world step: carrying every body and finding the new contacts), brute_us (the
// all-pairs test of the outlines that step left), speedup (brute_us / world_us) and ns_per_body (world
// step per body). The sea grows with the number of fish, so that a bullet meets about as many fish at
// every count and ns_per_body shows how the step scales.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Vec2;

constexpr int kBullets = 100;
constexpr int kFishGroup = -1001, kBulletGroup = -1002;

struct Moving {
    engine::NodePtr node;
    Vec2 velocity;
    float spin = 0;
};

engine::PhysicsBodyPtr tagged(engine::PhysicsBodyPtr body, int group) {
    body->setGroup(group);
    body->setCategoryBitmask(1);
    body->setContactTestBitmask(1);
    body->setCollisionBitmask(0);
    return body;
}

// Separating axes of two convex outlines (counter-clockwise): true when no edge normal of either parts
// them.
bool overlaps(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    const auto parted = [](const std::vector<Vec2>& edges, const std::vector<Vec2>& other) {
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const Vec2 p = edges[i], q = edges[(i + 1) % edges.size()];
            const Vec2 n{q.y - p.y, p.x - q.x};  // outward for a counter-clockwise outline
            const float limit = n.x * p.x + n.y * p.y;
            bool allOutside = true;
            for (const Vec2& v : other) {
                if (n.x * v.x + n.y * v.y <= limit) {
                    allOutside = false;
                    break;
                }
            }
            if (allOutside) return true;
        }
        return false;
    };
    return !parted(a, b) && !parted(b, a);
}

bool filtered(const engine::PhysicsBody& a, const engine::PhysicsBody& b) {
    if (a.group() < 0 && a.group() == b.group()) return true;
    return (a.categoryBitmask() & b.contactTestBitmask()) == 0 || (b.categoryBitmask() & a.contactTestBitmask()) == 0;
}

void FishContacts(benchmark::State& state) {
    using namespace engine;
    const int fishCount = static_cast<int>(state.range(0));
    Director::resetForTests();
    auto scene = Scene::createWithPhysics();
    Director::get().runWithScene(scene);
    PhysicsWorld& world = *scene->physicsWorld();
    std::size_t contacts = 0;
    world.addContactBeginListener(scene, [&](const PhysicsContact&) { return ++contacts, true; });

    const float grow = std::sqrt(static_cast<float>(fishCount) / 300.f);
    const float width = 1136 * grow, height = 640 * grow;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, width), y(0, height), unit(-1, 1);
    std::vector<Moving> moving;
    std::vector<PhysicsBody*> bodies;
    const std::vector<Vec2> outline{{0, 40}, {14, 28}, {18, 0}, {12, -26}, {0, -36}, {-12, -26}, {-18, 0}, {-14, 28}};
    for (int i = 0; i < fishCount; ++i) {
        auto fish = Node::create();
        fish->setPosition({x(random), y(random)});
        fish->setRotation(unit(random) * 180);
        fish->setPhysicsBody(tagged(PhysicsBody::createPolygon(outline), kFishGroup));
        scene->addChild(fish);
        bodies.push_back(fish->physicsBody().get());
        moving.push_back({fish, {unit(random) * 1.5f, unit(random) * 1.5f}, unit(random)});
    }
    for (int i = 0; i < kBullets; ++i) {
        auto bullet = Node::create();
        bullet->setPosition({x(random), y(random)});
        const float d = unit(random) * 3.14159f;
        bullet->setRotation(d * 180 / 3.14159f);
        bullet->setPhysicsBody(tagged(PhysicsBody::createBox({20, 36}), kBulletGroup));
        scene->addChild(bullet);
        bodies.push_back(bullet->physicsBody().get());
        moving.push_back({bullet, {std::sin(d) * 11.8f, std::cos(d) * 11.8f}, 0});
    }
    const auto move = [&] {
        for (Moving& m : moving) {
            Vec2 p = m.node->position();
            p.x += m.velocity.x, p.y += m.velocity.y;
            if (p.x < 0 || p.x > width) m.velocity.x = -m.velocity.x;
            if (p.y < 0 || p.y > height) m.velocity.y = -m.velocity.y;
            m.node->setPosition(p);
            if (m.spin != 0) m.node->setRotation(m.node->rotation() + m.spin);
        }
    };
    move();
    world.step(1.0 / 60);

    double worldSeconds = 0, bruteSeconds = 0;
    std::size_t bruteHits = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        move();
        const auto start = Clock::now();
        world.step(1.0 / 60);
        const auto carried = Clock::now();
        std::size_t hits = 0;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            for (std::size_t j = i + 1; j < bodies.size(); ++j) {
                if (!filtered(*bodies[i], *bodies[j]) && overlaps(bodies[i]->worldPoints(), bodies[j]->worldPoints()))
                    ++hits;
            }
        }
        benchmark::DoNotOptimize(hits);
        bruteHits += hits;
        const auto done = Clock::now();
        worldSeconds += std::chrono::duration<double>(carried - start).count();
        bruteSeconds += std::chrono::duration<double>(done - carried).count();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["world_us"] = worldSeconds / steps * 1e6;
    state.counters["brute_us"] = bruteSeconds / steps * 1e6;
    state.counters["speedup"] = worldSeconds > 0 ? bruteSeconds / worldSeconds : 0;
    state.counters["ns_per_body"] = worldSeconds / steps * 1e9 / (fishCount + kBullets);
    state.counters["overlaps"] = static_cast<double>(bruteHits) / steps;
    state.counters["new_contacts"] = static_cast<double>(contacts) / steps;
    Director::resetForTests();
}

BENCHMARK(FishContacts)->Arg(100)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
