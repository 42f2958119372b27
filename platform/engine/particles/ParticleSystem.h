#pragma once
// A particle emitter node, from one of our particle definition files (docs/particle-format.md). It emits
// while it is on the running scene and waits while it is not; the generator is seeded, so runs repeat.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleSystem;
using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

class ParticleSystem : public Node {
public:
    // A file that is missing or broken is logged once, naming it; the system then emits nothing.
    static ParticleSystemPtr create(const std::string& file, std::uint32_t seed = 1);
    static ParticleSystemPtr createWithConfig(const ParticleConfig& config, std::uint32_t seed = 1);
    ParticleSystem();

    // Takes its settings from a definition file (layouts build the node first); false when the file is
    // missing or broken, which is logged once and leaves a system that emits nothing.
    bool initWithFile(const std::string& file);

    const ParticleConfig& config() const { return emitter_.config(); }
    bool loaded() const { return loaded_; }
    void setSeed(std::uint32_t seed) { emitter_.setSeed(seed); }
    void resetSystem() { emitter_.reset(); }
    void stopSystem() { emitter_.stop(); }
    bool isActive() const { return emitter_.active(); }
    std::size_t particleCount() const { return emitter_.particles().size(); }
    const std::vector<Particle>& particles() const { return emitter_.particles(); }
    // Off by default: a finished system stays in the tree.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    // Overrides the file's pair (a layout's blend wins).
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }

    void onEnter() override;
    void update(double dt) override;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

private:
    void configure(const ParticleConfig& config);
    // Where particles are born: the node's anchor, in the world (free) or in node space (grouped).
    Vec2 emitterPoint() const;

    ParticleEmitter emitter_;
    TexturePtr texture_;
    BlendFunc blend_;
    std::vector<Vertex> drawn_;  // reused from frame to frame
    bool loaded_ = false;
    bool autoRemove_ = false;
};

}  // namespace engine
