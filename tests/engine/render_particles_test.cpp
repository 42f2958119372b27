/*
 * Checks particle emission with fixed seeds, so that results can be repeated. The first tests
 * drive ParticleEmitter directly, passing a time step and the emitter's position to update(), and
 * feed faulty JSON to ParticleConfig. The later ones put ParticleSystem nodes on a scene and
 * advance them through the shared Director. Nearly all of them start from the fountain() settings,
 * whose rates and limits explain the numbers expected.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"

namespace {

// The bounds used below follow from these values: life 0.5 to 1.5 s, angle 60 to 120, speed 80 to
// 120. EXPECT does not stop the function, so after a parsing error the caller still gets a config.
engine::ParticleConfig fountain() {
    engine::ParticleConfig c;
    std::string error;
    const auto doc = nlohmann::json::parse(R"({
        "maxParticles": 50, "emissionRate": 100, "life": 1, "lifeVar": 0.5, "angle": 90, "angleVar": 30,
        "speed": 100, "speedVar": 20, "gravity": [0, -200], "positionVar": [10, 0], "duration": 0.3,
        "startColor": [255, 0, 0, 255], "endColor": [0, 0, 255, 0], "startSize": 10, "endSize": 2,
        "blend": "normal"})");
    EXPECT_TRUE(engine::ParticleConfig::fromJson(doc, c, &error)) << error;
    return c;
}

std::vector<engine::Particle> run(std::uint32_t seed, int steps) {
    engine::ParticleEmitter emitter(fountain(), seed);
    for (int i = 0; i < steps; ++i)
        emitter.update(1.0f / 60, 100, 100);
    return emitter.particles();
}

TEST(Particles, SameSeedSameParticlesOtherSeedOthers) {
    const auto a = run(7, 10), b = run(7, 10), c = run(8, 10);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
    // Starting from the size comparison also guards the loop: with different sizes it is never
    // entered, so c is not read past its end.
    bool differs = a.size() != c.size();
    for (std::size_t i = 0; !differs && i < a.size(); ++i)
        differs = a[i].x != c[i].x;
    EXPECT_TRUE(differs);
}

TEST(Particles, EmitsRisesFallsFadesAndFinishesAfterItsDuration) {
    engine::ParticleEmitter emitter(fountain(), 3);
    emitter.update(0.1f, 0, 0);
    ASSERT_EQ(emitter.particles().size(), 10u) << "100 a second for a tenth of a second";
    for (const auto& p : emitter.particles()) {
        // The slowest rise is 80 * sin 60, about 69, and gravity takes at most 200 * 0.1 = 20 from
        // it in this step.
        EXPECT_GT(p.vy, 0) << "angle 90 ± 30 starts upwards";
        // Birth lies within 10 of the emitter, and the fastest sideways speed is 120 * cos 60 =
        // 60.
        EXPECT_LE(std::abs(p.x), 10.0f + 60.0f * 0.1f);
    }
    const float redAtStart = emitter.particles().front().color.r;
    // Three more seconds, well past the 0.3 s of emission plus the longest life of 1.5 s.
    for (int i = 0; i < 30; ++i)
        emitter.update(0.1f, 0, 0);
    EXPECT_FALSE(emitter.active()) << "duration 0.3 s";
    EXPECT_TRUE(emitter.finished()) << "every particle lives at most 1.5 s";
    // The same seed repeats the first step, so the red noted from the earlier emitter serves as a
    // starting value here too.
    engine::ParticleEmitter again(fountain(), 3);
    again.update(0.1f, 0, 0);
    again.update(0.4f, 0, 0);
    for (const auto& p : again.particles()) {
        EXPECT_LT(p.color.r, redAtStart);
        EXPECT_LT(p.size, 10.0f);
    }
    EXPECT_LE(again.particles().size(), 50u);
}

TEST(Particles, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
    auto config = fountain();
    config.gravityY = 0;
    engine::ParticleEmitter freeEmitter(config, 1);
    freeEmitter.update(0.05f, 0, 0);
    // The emitter jumps to 500, but a particle born at 0 must keep its origin.
    freeEmitter.update(0.01f, 500, 0);
    ASSERT_FALSE(freeEmitter.particles().empty());
    EXPECT_EQ(freeEmitter.particles().front().originX, 0.0f);
    config.positionType = engine::ParticleConfig::PositionType::Grouped;
    engine::ParticleEmitter grouped(config, 1);
    grouped.update(0.05f, 0, 0);
    // At most 10 from the birth position plus 60 * 0.05 = 3 of travel, so 13 at the furthest.
    EXPECT_LT(std::abs(grouped.particles().front().x), 20.0f);
}

TEST(Particles, WrongTypesAreErrorsNamingTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // Covers a string for a number, an array that is too short, an unknown word and a bad element
    // inside an array. The error text must contain the key each time.
    for (auto c :
         {Case{R"({"life": "long"})", "life"}, Case{R"({"gravity": [1]})", "gravity"},
          Case{R"({"blend": "glow"})", "blend"}, Case{R"({"startColor": [1, "x", 3]})", "startColor"}}) {
        engine::ParticleConfig config;
        std::string error;
        EXPECT_FALSE(engine::ParticleConfig::fromJson(nlohmann::json::parse(c.json), config, &error))
            << c.json;
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
    }
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// Resets the Director on both sides of each test, so no scene is carried over.
class ParticleNodes : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::resetForTests(); }
    void TearDown() override { engine::Director::resetForTests(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::get().step(1.0 / 60);
    }
};

TEST_F(ParticleNodes, EmitOnlyWhileOnTheRunningSceneAndRepeatUnderASeed) {
    auto scene = engine::Scene::create();
    engine::Director::get().runWithScene(scene);
    auto onScreen = engine::ParticleSystem::createWithConfig(fountain(), 5);
    // Same settings, seed and position as the first system, so the two must match particle by
    // particle.
    auto twin = engine::ParticleSystem::createWithConfig(fountain(), 5);
    auto offScreen = engine::ParticleSystem::createWithConfig(fountain(), 5);
    onScreen->setPosition(300, 300);
    twin->setPosition(300, 300);
    scene->addChild(onScreen);
    scene->addChild(twin);
    frames(10);
    EXPECT_GT(onScreen->particleCount(), 0u);
    EXPECT_EQ(offScreen->particleCount(), 0u) << "nothing is emitted off the scene";
    ASSERT_EQ(onScreen->particleCount(), twin->particleCount());
    for (std::size_t i = 0; i < onScreen->particleCount(); ++i) {
        EXPECT_EQ(onScreen->particles()[i].x, twin->particles()[i].x);
    }
    onScreen->removeFromParent(false);
    const auto held = onScreen->particleCount();
    frames(5);
    // At 0.25 s in total, emission would still be within its 0.3 s, so a system that kept running
    // would have gained about 8 particles.
    EXPECT_EQ(onScreen->particleCount(), held) << "a detached emitter waits";
}

TEST_F(ParticleNodes, ABrokenFileIsNamedOnceAndEmitsNothing) {
    namespace fs = std::filesystem;
    const auto dir = fs::temp_directory_path() / ("hc_particles_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the contents are on disk before
    // anything reads them.
    std::ofstream(dir / "bad.plist") << "<plist><dict>old</dict></plist>";
    std::ofstream(dir / "typo.json") << R"({"speed": "fast"})";
    // The search paths belong to a shared instance. This copy is put back at the end so that other
    // tests find their files again.
    auto saved = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({dir.string()});
    engine::LogCapture log;
    auto scene = engine::Scene::create();
    engine::Director::get().runWithScene(scene);
    for (const char* name : {"bad.plist", "typo.json", "missing.plist"}) {
        auto system = engine::ParticleSystem::create(name);
        // A second load of the same name must fail without another log entry; the search after the
        // first match checks that.
        engine::ParticleSystem::create(name);
        EXPECT_FALSE(system->loaded());
        scene->addChild(system);
        const auto first = log.text().find(name);
        EXPECT_NE(first, std::string::npos) << log.text();
        EXPECT_EQ(log.text().find(name, first + 1), std::string::npos) << "logged once: " << log.text();
    }
    EXPECT_NE(log.text().find("speed"), std::string::npos) << "the bad key is named";
    frames(5);
    for (const auto& child : scene->children()) {
        // The cast is not checked at run time, so nothing but ParticleSystem nodes may be added to
        // this scene.
        EXPECT_EQ(std::static_pointer_cast<engine::ParticleSystem>(child)->particleCount(), 0u);
    }
    engine::FileUtils::instance().setSearchPaths(saved);
    fs::remove_all(dir);
}

}  // namespace
