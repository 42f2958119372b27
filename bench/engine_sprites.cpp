// Moving sprites at scale: one frame of N sprites each running an action, spawning and killing a moving
// sprite among N, and a bounding-box contact test of 16 bullets against N fish read through the node API;
// each beside a flat loop over plain arrays doing the same work.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "PerUnit.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"

namespace {

using namespace engine;
using benchsupport::nanosOf;

constexpr double kFrame = 1.0 / 60;

// All sprites share one texture, so spawning does not pay for an image. Its 40 by 20 size is
// repeated as plain numbers in stepFlat, and the two must change together.
TexturePtr texture() {
    static TexturePtr shared = std::make_shared<Texture>("bench:fish", Image(40, 20, {90, 160, 220, 255}));
    return shared;
}

// The sprite comes back without a parent; the caller adds it to a layer. Its action goes out for 2
// s and back for 2 s, so it stays near its random start. stepFlat copies this path.
SpritePtr movingSprite(std::mt19937& random) {
    std::uniform_real_distribution<float> x(0, 1136), y(0, 640);
    auto sprite = Sprite::createWithTexture(texture());
    sprite->setPosition({x(random), y(random)});
    sprite->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(2, {40, 10}), MoveBy::create(2, {-40, -10}))));
    return sprite;
}

struct Pond {
    ScenePtr scene;
    NodePtr layer;
};

// Replaces whatever scene an earlier benchmark left. The layer's offset of (8, 4) is the one
// stepFlat applies.
Pond buildPond(std::size_t n, std::mt19937& random) {
    Director::resetForTests();
    Pond pond{Scene::create(), Node::create()};
    Director::get().runWithScene(pond.scene);
    pond.layer->setPosition({8, 4});
    pond.scene->addChild(pond.layer);
    for (std::size_t i = 0; i < n; ++i)
        pond.layer->addChild(movingSprite(random));
    // One frame before timing, so the first-frame work of newly added sprites and actions is not
    // measured.
    Director::get().step(kFrame);
    return pond;
}

// A moving sprite in flat form: its motion and the corners it would be drawn at.
struct FlatSprite {
    // position is worked out from start each time instead of being added to, so rounding errors do
    // not build up over many frames.
    Vec2 start, position, delta{40, 10};
    double elapsed = 0;
};
struct Corners {
    Vec2 p[4];
};

// Expects out to hold at least as many entries as sprites, since it writes by index without
// growing it.
void stepFlat(std::vector<FlatSprite>& sprites, std::vector<Corners>& out, double dt) {
    const Vec2 layer{8, 4};
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        FlatSprite& s = sprites[i];
        // Wraps at 4 s, the length of the out-and-back action.
        s.elapsed = std::fmod(s.elapsed + dt, 4.0);
        // Rises from 0 to 1 over the first 2 s and falls back over the next 2: 1 s gives 0.5, 2 s
        // gives 1 and 3 s gives 0.5 again.
        const float t = static_cast<float>(s.elapsed < 2 ? s.elapsed / 2 : 2 - s.elapsed / 2);
        s.position = {s.start.x + s.delta.x * t, s.start.y + s.delta.y * t};
        // Subtracting half the sprite's size makes position its centre. A sprite that started at
        // (100, 50) is at (120, 55) after 1 s, so its corners run from (108, 49) to (148, 69) once
        // the layer offset is added.
        const AffineTransform world = AffineTransform::translation(layer.x, layer.y) *
                                      AffineTransform::translation(s.position.x - 20, s.position.y - 10);
        out[i] = {{world.apply({0, 0}), world.apply({40, 0}), world.apply({40, 20}), world.apply({0, 20})}};
    }
}

std::vector<FlatSprite> flatSprites(std::size_t n, std::mt19937& random) {
    std::uniform_real_distribution<float> x(0, 1136), y(0, 640);
    std::vector<FlatSprite> sprites(n);
    for (auto& s : sprites)
        s.start = s.position = {x(random), y(random)};
    return sprites;
}

void FrameOfMovingSprites(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    // A fixed seed gives the same layout on every run. The flat sprites draw later numbers from
    // the same generator, so their positions differ but their range does not.
    std::mt19937 random(3);
    Pond pond = buildPond(n, random);
    auto flat = flatSprites(n, random);
    std::vector<Corners> corners(n);
    benchsupport::perUnit(
        state, n, [&] { return nanosOf([&] { Director::get().step(kFrame); }); },
        [&] { return nanosOf([&] { stepFlat(flat, corners, kFrame); }); });
    benchmark::DoNotOptimize(corners.data());
    Director::resetForTests();
}
HC_SCALING(FrameOfMovingSprites);

// Each unit spawns a moving sprite and kills a random one, so N stays; a frame runs (untimed) after
// every batch so the spawned ones start moving.
void SpawnAndKill(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kBatch = 256;
    std::mt19937 random(9);
    Pond pond = buildPond(n, random);
    // Raw pointers that own nothing; the layer keeps the sprites alive. They stay usable because a
    // slot is overwritten as soon as its sprite is removed.
    std::vector<Node*> alive;
    for (const NodePtr& child : pond.layer->children())
        alive.push_back(child.get());
    // Each flat sprite is its own heap allocation, so that side also pays for an allocation and a
    // release per unit.
    std::vector<std::unique_ptr<FlatSprite>> flat;
    for (std::size_t i = 0; i < n; ++i)
        flat.push_back(std::make_unique<FlatSprite>());
    benchsupport::perUnit(
        state, kBatch,
        [&] {
            const double ns = nanosOf([&] {
                for (std::size_t i = 0; i < kBatch; ++i) {
                    SpritePtr born = movingSprite(random);
                    pond.layer->addChild(born);
                    // Chosen before the new sprite enters alive, so a sprite cannot be removed in
                    // the same pass that spawned it. The modulo needs at least one sprite.
                    const std::size_t victim = random() % alive.size();
                    alive[victim]->removeFromParent();
                    alive[victim] = born.get();
                }
            });
            Director::get().step(kFrame);
            return ns;
        },
        [&] {
            return nanosOf([&] {
                for (std::size_t i = 0; i < kBatch; ++i) {
                    auto born = std::make_unique<FlatSprite>();
                    const std::size_t victim = random() % flat.size();
                    // The assignment frees the old sprite, which makes this one line both the kill
                    // and the replacement.
                    flat[victim] = std::move(born);
                }
            });
        });
    Director::resetForTests();
}
HC_SCALING(SpawnAndKill);

// 16 bullets against N fish, every pair tested on the world bounding boxes, after a frame that moved them.
void BoundingBoxPairs(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kBullets = 16;
    std::mt19937 random(21);
    Pond pond = buildPond(n, random);
    // A copy taken before the bullets join the same layer, so it holds the n fish and no bullets.
    std::vector<NodePtr> fish = pond.layer->children();
    std::vector<NodePtr> bullets;
    for (std::size_t i = 0; i < kBullets; ++i) {
        auto bullet = Sprite::createWithTexture(texture());
        // Replaces the size taken from the 40 by 20 texture. Bullets run no action, so they stay
        // in a row 70 apart, from 0 to 1050.
        bullet->setContentSize({12, 12});
        bullet->setPosition({static_cast<float>(i) * 70, 320});
        pond.layer->addChild(bullet);
        bullets.push_back(bullet);
    }
    // Boxes for the flat side are read once, so its loop times the rectangle tests alone, while
    // the node loop asks both nodes for their boxes at every pair.
    std::vector<Rect> fishBoxes(n), bulletBoxes(kBullets);
    for (std::size_t i = 0; i < n; ++i)
        fishBoxes[i] = fish[i]->worldBoundingBox();
    for (std::size_t i = 0; i < kBullets; ++i)
        bulletBoxes[i] = bullets[i]->worldBoundingBox();
    std::size_t hits = 0;
    // The unit is one pair: 1 000 fish make 16 000 units per call.
    benchsupport::perUnit(
        state, n * kBullets,
        [&] {
            // Runs before the clock starts, so the frame itself is not counted.
            Director::get().step(kFrame);
            return nanosOf([&] {
                for (const NodePtr& bullet : bullets)
                    for (const NodePtr& one : fish)
                        hits += bullet->worldBoundingBox().intersectsRect(one->worldBoundingBox());
            });
        },
        [&] {
            return nanosOf([&] {
                for (const Rect& bullet : bulletBoxes)
                    for (const Rect& one : fishBoxes)
                        hits += bullet.intersectsRect(one);
            });
        });
    // Both loops add to hits, and using the sum here keeps the compiler from dropping the tests.
    benchmark::DoNotOptimize(hits);
    Director::resetForTests();
}
HC_SCALING(BoundingBoxPairs);

}  // namespace

// Written out in place of BENCHMARK_MAIN so the log level is set before any benchmark runs.
// Initialize must come before the run, since it reads the benchmark flags from the command line.
int main(int argc, char** argv) {
    engine::Log::setLevel(engine::LogLevel::Warn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
