#pragma once
// The simulation behind a particle system: spawns, moves and ages particles. Knows nothing of nodes or
// drawing; positions are in the space the caller gives the emitter's origin in. Deterministic under a seed.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/particles/ParticleConfig.h"

namespace engine {

struct Particle {
    float x = 0, y = 0;              // relative to `originX/Y`
    float originX = 0, originY = 0;  // where the emitter was at spawn (free) or 0 (grouped)
    float vx = 0, vy = 0;
    float radialAccel = 0, tangentialAccel = 0;
    ParticleColor color, deltaColor;  // per second
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleConfig config = {}, std::uint32_t seed = 1);

    const ParticleConfig& config() const { return config_; }
    void setConfig(ParticleConfig config);
    void setSeed(std::uint32_t seed) { random_.seed(seed); }

    // Advances by dt seconds with the emitter at (emitterX, emitterY).
    void update(float dt, float emitterX, float emitterY);
    // Starts emitting again from the beginning; `stop` ends emission and lets live particles finish.
    void reset();
    void stop();

    bool active() const { return active_; }
    // Emission ended and the last particle died.
    bool finished() const { return !active_ && particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

private:
    float spread();  // uniform in [-1, 1]
    void spawn(float emitterX, float emitterY);

    ParticleConfig config_;
    std::mt19937 random_;
    std::vector<Particle> particles_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
};

}  // namespace engine
