#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"

namespace {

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
        EXPECT_GT(p.vy, 0) << "angle 90 ± 30 starts upwards";
        EXPECT_LE(std::abs(p.x), 10.0f + 60.0f * 0.1f);
    }
    const float redAtStart = emitter.particles().front().color.r;
    for (int i = 0; i < 30; ++i)
        emitter.update(0.1f, 0, 0);
    EXPECT_FALSE(emitter.active()) << "duration 0.3 s";
    EXPECT_TRUE(emitter.finished()) << "every particle lives at most 1.5 s";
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
    freeEmitter.update(0.01f, 500, 0);
    ASSERT_FALSE(freeEmitter.particles().empty());
    EXPECT_EQ(freeEmitter.particles().front().originX, 0.0f);
    config.positionType = engine::ParticleConfig::PositionType::Grouped;
    engine::ParticleEmitter grouped(config, 1);
    grouped.update(0.05f, 0, 0);
    EXPECT_LT(std::abs(grouped.particles().front().x), 20.0f);
}

TEST(Particles, WrongTypesAreErrorsNamingTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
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
