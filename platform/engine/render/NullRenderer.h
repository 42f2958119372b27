#pragma once
// Draws nothing and counts what it was asked to draw; the default renderer in tests and benchmarks.
#include <cstddef>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    struct Counts {
        std::size_t frames = 0;
        std::size_t quads = 0;
        std::size_t texturedQuads = 0;
        std::size_t triangleBatches = 0;
        std::size_t vertices = 0;
        std::size_t clipPushes = 0;
        std::size_t maxClipDepth = 0;
    };

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawQuad(const TexturedQuad& quad) override;
    void drawTriangles(std::span<const Vertex> vertices, const Texture* texture, BlendFunc blend) override;
    void pushClipRect(const Rect& designRect) override;
    void popClipRect() override;

    const Counts& counts() const { return counts_; }
    // Counts of the last complete frame only.
    const Counts& lastFrame() const { return lastFrame_; }
    std::size_t clipDepth() const { return clipDepth_; }
    const TexturedQuad& lastQuad() const { return lastQuad_; }
    Color4B lastClear() const { return lastClear_; }
    void resetCounts() { counts_ = {}; }

private:
    Counts counts_;
    Counts frameStart_;
    Counts lastFrame_;
    std::size_t clipDepth_ = 0;
    TexturedQuad lastQuad_;
    Color4B lastClear_;
};

}  // namespace engine
