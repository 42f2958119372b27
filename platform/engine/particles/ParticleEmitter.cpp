/*
 * Simulates a particle effect on plain data: it turns elapsed time into whole spawns, gives each
 * newborn randomised motion and per-second rates of change, then integrates and ages the live
 * particles. An update emits first and moves afterwards, so a particle born in a step is also
 * advanced by that step's full dt. Randomness comes from one seeded generator, so the order of the
 * draws is part of the result: adding or moving one changes what a given seed produces.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

ParticleColor clamped(ParticleColor c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config, std::uint32_t seed)
    : config_(std::move(config)), random_(seed) {
    // Room for the configured maximum, so spawning up to that count does not reallocate.
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
}

void ParticleEmitter::setConfig(ParticleConfig config) {
    config_ = std::move(config);
    // Live particles carry rates worked out from the old settings, so they are dropped; reset()
    // alone would leave them flying.
    particles_.clear();
    reset();
}

void ParticleEmitter::reset() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleEmitter::stop() {
    active_ = false;
    emitCounter_ = 0;
}

float ParticleEmitter::spread() {
    // The distribution is built afresh for each draw, so random_ holds the whole random state and
    // reseeding it is enough to repeat a run.
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_);
}

void ParticleEmitter::spawn(float emitterX, float emitterY) {
    const auto& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * spread());
    // The rates below divide by the lifetime, so a particle without one is dropped here; the
    // caller still counts it as emitted.
    if (p.timeToLive <= 0) return;
    p.x = c.positionVarX * spread();
    p.y = c.positionVarY * spread();
    if (c.positionType == ParticleConfig::PositionType::Free) {
        p.originX = emitterX;
        p.originY = emitterY;
    } else {
        p.x += emitterX;
        p.y += emitterY;
    }
    const float angle = (c.angle + c.angleVar * spread()) * std::numbers::pi_v<float> / 180.0f;
    const float speed = c.speed + c.speedVar * spread();
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
    auto pick = [&](const ParticleColor& base, const ParticleColor& var) {
        // Braced lists evaluate left to right, which fixes the draw order as r, g, b, a.
        return clamped({base.r + var.r * spread(), base.g + var.g * spread(), base.b + var.b * spread(),
                        base.a + var.a * spread()});
    };
    const ParticleColor start = pick(c.startColor, c.startColorVar);
    const ParticleColor end = pick(c.endColor, c.endColorVar);
    const float life = p.timeToLive;
    p.color = start;
    // Alpha going from 1 to 0 over a 2 second life gives -0.5 a second.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * spread());
    // A negative end size reuses the start size already drawn, so the rate below comes out as 0.
    const float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * spread());
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = c.startSpin + c.startSpinVar * spread();
    const float endSpin = c.endSpin + c.endSpinVar * spread();
    p.deltaRotation = (endSpin - p.rotation) / life;
    particles_.push_back(p);
}

void ParticleEmitter::update(float dt, float emitterX, float emitterY) {
    if (dt <= 0) return;
    const auto& c = config_;
    if (active_) {
        const float rate = c.emissionRate > 0 ? c.emissionRate : static_cast<float>(c.maxParticles) / c.life;
        // The fraction carries over between updates: 100 a second at dt 0.016 adds 1.6, which
        // spawns one particle and keeps 0.6.
        emitCounter_ += dt * rate;
        while (emitCounter_ >= 1.0f && static_cast<int>(particles_.size()) < c.maxParticles) {
            spawn(emitterX, emitterY);
            emitCounter_ -= 1.0f;
        }
        if (static_cast<int>(particles_.size()) >= c.maxParticles)
            emitCounter_ = std::min(emitCounter_, 1.0f);
        elapsed_ += dt;
        // Tested after emission, so a duration of 0 still emits for one update.
        if (c.duration >= 0 && elapsed_ >= c.duration) stop();
    }
    for (auto& p : particles_) {
        p.timeToLive -= dt;
        // Radial acceleration pushes away from the spawn point, tangential turns around it.
        float rx = 0, ry = 0;
        const float len = std::hypot(p.x, p.y);
        // A particle exactly at its origin has no outward direction, so only gravity acts on it.
        if (len > 0) rx = p.x / len, ry = p.y / len;
        const float tx = -ry, ty = rx;
        const float ax = c.gravityX + rx * p.radialAccel + tx * p.tangentialAccel;
        const float ay = c.gravityY + ry * p.radialAccel + ty * p.tangentialAccel;
        p.vx += ax * dt;
        p.vy += ay * dt;
        // Uses the velocity just updated above; swapping the two steps would change the paths.
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.color = clamped({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                           p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
}

}  // namespace engine
