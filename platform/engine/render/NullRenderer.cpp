/*
 * Turns draw calls into running totals and works out one frame's share as the difference between
 * the totals at endFrame and the snapshot from beginFrame. Clip pushes and pops move a separate
 * depth, whose peak is kept with the totals.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

namespace engine {

void NullRenderer::beginFrame(Color4B clear) {
    lastClear_ = clear;
    frameStart_ = counts_;
}

void NullRenderer::endFrame() {
    ++counts_.frames;
    // The frame count is a fixed 1 and the clip depth is the peak held in the totals, not a
    // difference.
    lastFrame_ = {1,
                  counts_.quads - frameStart_.quads,
                  counts_.texturedQuads - frameStart_.texturedQuads,
                  counts_.triangleBatches - frameStart_.triangleBatches,
                  counts_.vertices - frameStart_.vertices,
                  counts_.clipPushes - frameStart_.clipPushes,
                  counts_.maxClipDepth};
}

void NullRenderer::drawQuad(const TexturedQuad& quad) {
    ++counts_.quads;
    if (quad.texture) ++counts_.texturedQuads;
    lastQuad_ = quad;
}

void NullRenderer::drawTriangles(std::span<const Vertex> vertices, const Texture* texture, BlendFunc blend) {
    (void)texture, (void)blend;
    ++counts_.triangleBatches;
    counts_.vertices += vertices.size();
}

void NullRenderer::pushClipRect(const Rect& designRect) {
    (void)designRect;
    ++counts_.clipPushes;
    ++clipDepth_;
    counts_.maxClipDepth = std::max(counts_.maxClipDepth, clipDepth_);
}

void NullRenderer::popClipRect() {
    // The depth is unsigned, so a pop without a push must not go below 0.
    if (clipDepth_ > 0) --clipDepth_;
}

}  // namespace engine
