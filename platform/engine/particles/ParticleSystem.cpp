/*
 * Puts the emitter simulation on a scene node: settings are loaded and applied through
 * configure(), each update feeds the emitter the node's current anchor point, and each draw turns
 * the live particles into one batch of textured triangles. The position type decides the
 * coordinate space on both sides: free particles are simulated in world space and drawn as they
 * are, while grouped ones stay in node space until draw() applies the node's transform. The two
 * choices must agree.
 */
#include "engine/particles/ParticleSystem.h"

#include <cmath>
#include <numbers>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// The picture of a particle without a texture: a soft white dot.
TexturePtr softDot() {
    // Built on first use and then shared by the systems that name no texture.
    static TexturePtr dot = [] {
        constexpr int kSize = 32;
        Image image(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Samples pixel centres mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives
                // 0.96875, so the dot is symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1 - d, 0.0f, 1.0f);
                // Squaring softens the edge: halfway out, a is 0.5 and the stored alpha is 64.
                // Beyond the unit circle it is 0.
                image.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * a * 255))});
            }
        }
        return std::make_shared<Texture>("generated:particle-dot", std::move(image));
    }();
    return dot;
}

}  // namespace

ParticleSystemPtr ParticleSystem::create(const std::string& file, std::uint32_t seed) {
    auto system = std::make_shared<ParticleSystem>();
    system->setSeed(seed);
    system->initWithFile(file);
    return system;
}

bool ParticleSystem::initWithFile(const std::string& file) {
    ParticleConfig config;
    std::string error;
    loaded_ = ParticleConfig::fromFile(file, config, &error);
    if (!loaded_) {
        static std::set<std::string> reported;
        // The set is shared by all systems, so a bad file used by many nodes logs a single error.
        if (reported.insert(file).second) {
            HC_LOG(Error) << error;
        }
        // Starts from defaults again, since a failed load may have filled part of the config. With
        // maxParticles 0 the emitter's spawn loop never runs.
        config = ParticleConfig();
        config.maxParticles = 0;
    }
    configure(config);
    return loaded_;
}

ParticleSystemPtr ParticleSystem::createWithConfig(const ParticleConfig& config, std::uint32_t seed) {
    auto system = std::make_shared<ParticleSystem>();
    system->setSeed(seed);
    system->configure(config);
    system->loaded_ = true;
    return system;
}

ParticleSystem::ParticleSystem() {
    setAnchorPoint({0.5f, 0.5f});
}

void ParticleSystem::configure(const ParticleConfig& config) {
    // Clears live particles and restarts emission. The blend pair is replaced too, so a
    // setBlendFunc override has to come after this.
    emitter_.setConfig(config);
    blend_ =
        BlendFunc{static_cast<std::uint32_t>(config.blendSrc), static_cast<std::uint32_t>(config.blendDst)};
    texture_ =
        config.texture.empty() ? softDot() : TextureCache::instance().addImage(config.texture, {32, 32});
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

Vec2 ParticleSystem::emitterPoint() const {
    const Vec2 anchor = anchorPointInPoints();
    // Births are fixed in the world, so a moving node leaves its earlier particles behind as a
    // trail.
    if (config().positionType == ParticleConfig::PositionType::Free) return convertToWorldSpace(anchor);
    return anchor;
}

void ParticleSystem::update(double dt) {
    const Vec2 at = emitterPoint();
    emitter_.update(static_cast<float>(dt), at.x, at.y);
    // Stays last: leaving the parent may drop the final reference to this system, and no member is
    // touched afterwards.
    if (autoRemove_ && emitter_.finished()) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    const auto& particles = emitter_.particles();
    if (particles.empty() || !texture_) return;
    const bool free = config().positionType == ParticleConfig::PositionType::Free;
    // Free particles live in the world and keep the emitter's scale; grouped ones move with the node.
    const float worldScale = std::sqrt(std::abs(world.determinant()));
    std::vector<Vertex>& vertices = drawn_;
    // Clearing keeps the capacity, so steady frames need no new allocation.
    vertices.clear();
    const float tint[3] = {context.color.r / 255.f, context.color.g / 255.f, context.color.b / 255.f};
    const float alpha = context.opacity / 255.f;
    for (const Particle& p : particles) {
        const Color4B color =
            Color4F(p.color.r * tint[0], p.color.g * tint[1], p.color.b * tint[2], p.color.a * alpha)
                .toColor4B();
        if (color.a == 0) continue;
        // World scale is the square root of the transform's area factor: scaling by 2 and 8 gives
        // 4. Grouped quads get their scale from world.apply below instead, and using both would
        // count it twice.
        const float half = p.size / 2 * (free ? worldScale : 1.0f);
        const float a = -p.rotation * std::numbers::pi_v<float> / 180.0f;  // clockwise spin
        const Vec2 ax{std::cos(a) * half, std::sin(a) * half};
        // The first half-axis turned by 90 degrees, which keeps the quad square at any rotation.
        const Vec2 ay{-ax.y, ax.x};
        Vec2 centre{p.x + p.originX, p.y + p.originY};
        Vec2 corners[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
        if (!free) {
            for (Vec2& c : corners)
                c = world.apply(c);
        }
        // Texture v runs downwards while y runs up, so the bottom corners take v = 1.
        const Vertex bl{corners[0], color, {0, 1}}, br{corners[1], color, {1, 1}};
        const Vertex tr{corners[2], color, {1, 0}}, tl{corners[3], color, {0, 0}};
        vertices.insert(vertices.end(), {bl, br, tr, bl, tr, tl});
    }
    if (!vertices.empty()) renderer.drawTriangles(vertices, texture_.get(), blend_);
}

}  // namespace engine
