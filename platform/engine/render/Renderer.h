#pragma once
// What the node tree draws through. The traversal is shared; a renderer only puts pixels somewhere
// (a window, an offscreen picture, nowhere). Coordinates are design pixels, origin lower left, y up.
#include <array>
#include <cstdint>
#include <span>

#include "engine/base/DesignSize.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

class Texture;  // defined by the rendering layer (render/Texture.h)

// GL-style blend factor codes, kept as numbers so layouts and particle files can carry them through.
struct BlendFunc {
    std::uint32_t src = 770;  // SRC_ALPHA
    std::uint32_t dst = 771;  // ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;

    static constexpr BlendFunc alphaNonPremultiplied() { return {770, 771}; }
    static constexpr BlendFunc alphaPremultiplied() { return {1, 771}; }
    static constexpr BlendFunc additive() { return {770, 1}; }
};

// One corner of a triangle: design position, colour (tint times displayed opacity) and texture coordinate.
// Texture coordinates are 0..1 with v = 0 at the top row of the image.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 uv;
};

// A textured (or, with a null texture, solid) quadrilateral already in design space.
// Corners go counter-clockwise: bottom-left, bottom-right, top-right, top-left; uvs follow the same order.
struct TexturedQuad {
    std::array<Vec2, 4> corners{};
    std::array<Vec2, 4> uvs{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
    Color4B color;
    const Texture* texture = nullptr;
    BlendFunc blend;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;
    virtual void drawQuad(const TexturedQuad& quad) = 0;
    // A triangle list: every three vertices make one triangle. The vertices are used before the call
    // returns, so callers draw from buffers they reuse.
    virtual void drawTriangles(std::span<const Vertex> vertices, const Texture* texture, BlendFunc blend) = 0;
    // Clips to the intersection of the pushed rectangles (design space) until the matching pop.
    virtual void pushClipRect(const Rect& designRect) = 0;
    virtual void popClipRect() = 0;
    virtual Size designSize() const { return {kDesignWidth, kDesignHeight}; }

    // Stencil clipping: what is drawn after beginStencil is the stencil; what is drawn after
    // beginStencilContent shows only where the stencil's alpha is above the threshold (or, inverted, where
    // it is not), until endStencil. A threshold of 1 or more counts every drawn stencil pixel.
    // False: no stencil clipping here; the caller draws the content alone.
    virtual bool beginStencil(float alphaThreshold, bool inverted) {
        (void)alphaThreshold;
        (void)inverted;
        return false;
    }
    virtual void beginStencilContent() {}
    virtual void endStencil() {}
    // Offscreen drawing into a width x height picture, one design unit a pixel, design (0, 0) at its lower
    // left. False: nothing is drawn and endOffscreen gives an empty picture.
    virtual bool beginOffscreen(int width, int height, Color4B clear) {
        (void)width;
        (void)height;
        (void)clear;
        return false;
    }
    virtual Image endOffscreen() { return {}; }
    // The last finished frame, RGBA with the top row first; empty when nothing is drawn.
    virtual Image readPixels() { return {}; }
};

}  // namespace engine
