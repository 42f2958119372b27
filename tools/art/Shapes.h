#pragma once
// Shorthands over a canvas for the symbol and role drawers: each shape filled with a paint, its box known.
#include <string>
#include <vector>

#include "art/Canvas.h"
#include "art/TextMask.h"

namespace art {

class Shapes {
public:
    static constexpr float kNone = -1e9f;

    Shapes(Canvas& canvas, TextMaker& text) : canvas_(canvas), text_(text) {}
    Canvas& canvas() { return canvas_; }
    TextMaker& text() { return text_; }

    void disc(float cx, float cy, float r, const Paint& paint, float opacity = 1);
    void ellipse(float cx, float cy, float rx, float ry, const Paint& paint, float opacity = 1);
    // Only the part with y <= maxY and x >= minX, when given.
    void ring(float cx, float cy, float r, float halfWidth, const Paint& paint, float maxY = kNone,
              float minX = kNone);
    void rect(float cx, float cy, float halfW, float halfH, const Paint& paint, float opacity = 1);
    void rrect(float cx, float cy, float halfW, float halfH, float radius, const Paint& paint,
               float opacity = 1);
    void segment(Vec a, Vec b, float halfWidth, const Paint& paint, float opacity = 1);
    void polygon(const std::vector<Vec>& points, const Paint& paint, float opacity = 1);
    void outline(const std::vector<Vec>& points, float halfWidth, const Paint& paint);
    void star(float cx, float cy, float outer, float inner, const Paint& paint, int tips = 5);
    // One glyph or short text centred at (cx, cy), `outline` drawn around it when its alpha > 0.
    void glyph(const std::string& utf8, float cx, float cy, float pixelSize, Color fill, Color outline);

private:
    Canvas& canvas_;
    TextMaker& text_;
};

Box boxOf(const std::vector<Vec>& points);

}  // namespace art
