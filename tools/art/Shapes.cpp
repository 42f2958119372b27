/*
 * Turns simple geometric shapes into canvas work: a function giving the distance from a pixel to
 * the shape's edge, negative inside, together with a box that encloses the shape. The canvas does
 * the painting, so a box that is too small would cut the shape off. Text takes another path: it is
 * rendered to a coverage mask, centred on the wanted point and drawn as a mask.
 */
#include "art/Shapes.h"

namespace art {

// Starts inside out so that the first point sets the four sides. An empty list returns that
// inverted box, with x0 greater than x1.
Box boxOf(const std::vector<Vec>& points) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vec& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

void Shapes::disc(float cx, float cy, float r, const Paint& paint, float opacity) {
    canvas_.fill([=](float x, float y) { return sdCircle(x, y, cx, cy, r); },
                 {cx - r, cy - r, cx + r, cy + r}, paint, opacity);
}

void Shapes::ellipse(float cx, float cy, float rx, float ry, const Paint& paint, float opacity) {
    canvas_.fill([=](float x, float y) { return sdEllipse(x, y, cx, cy, rx, ry); },
                 {cx - rx, cy - ry, cx + rx, cy + ry}, paint, opacity);
}

void Shapes::ring(float cx, float cy, float r, float halfWidth, const Paint& paint, float maxY, float minX) {
    canvas_.fill(
        [=](float x, float y) {
            // The absolute value turns the disc into a band around its edge. With r 10 and
            // halfWidth 2, a pixel 11 from the centre gives 1 - 2 = -1, inside, and one at 13
            // gives 3 - 2 = 1, outside.
            float d = std::abs(sdCircle(x, y, cx, cy, r)) - halfWidth;
            // Taking the larger distance keeps what lies inside both shapes, here the band and the
            // half plane above maxY. kNone fails the strict test and so leaves the ring whole.
            if (maxY > kNone) d = std::max(d, y - maxY);
            if (minX > kNone) d = std::max(d, minX - x);
            return d;
        },
        Box{cx - r, cy - r, cx + r, cy + r}.grown(halfWidth), paint);
}

void Shapes::rect(float cx, float cy, float halfW, float halfH, const Paint& paint, float opacity) {
    rrect(cx, cy, halfW, halfH, 0, paint, opacity);
}

void Shapes::rrect(float cx, float cy, float halfW, float halfH, float radius, const Paint& paint,
                   float opacity) {
    canvas_.fill([=](float x, float y) { return sdRoundRect(x, y, cx, cy, halfW, halfH, radius); },
                 {cx - halfW, cy - halfH, cx + halfW, cy + halfH}, paint, opacity);
}

void Shapes::segment(Vec a, Vec b, float halfWidth, const Paint& paint, float opacity) {
    // A level or upright segment has a box without thickness, so the box is grown by the half
    // width.
    canvas_.fill(
        [=](float x, float y) { return sdSegment(x, y, a, b, halfWidth); },
        Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.grown(halfWidth),
        paint, opacity);
}

void Shapes::polygon(const std::vector<Vec>& points, const Paint& paint, float opacity) {
    // The lambda borrows the points, so it must not outlive this call.
    canvas_.fill([&points](float x, float y) { return sdPolygon(x, y, points); }, boxOf(points), paint,
                 opacity);
}

void Shapes::outline(const std::vector<Vec>& points, float halfWidth, const Paint& paint) {
    canvas_.stroke([&points](float x, float y) { return sdPolygon(x, y, points); }, boxOf(points), halfWidth,
                   paint);
}

void Shapes::star(float cx, float cy, float outer, float inner, const Paint& paint, int tips) {
    polygon(starPoints(cx, cy, outer, inner, tips), paint);
}

void Shapes::glyph(const std::string& utf8, float cx, float cy, float pixelSize, Color fill, Color outline) {
    if (!text_.ok() || pixelSize < 4) return;
    const int size = static_cast<int>(std::lround(pixelSize));
    const TextMask mask = text_.line(utf8, size);
    if (mask.empty()) return;
    // Centres the mask on whole pixels: a width of 11 at cx 20 gives 14.5, rounded to 15.
    const int x = static_cast<int>(std::lround(cx - static_cast<float>(mask.width) / 2));
    const int y = static_cast<int>(std::lround(cy - static_cast<float>(mask.height) / 2));
    if (outline.a > 0) {
        // Whole-number division: size 30 gives 2, and sizes below 24 give 1.
        const int w = std::max(1, size / 12);
        const TextMask around = text_.line(utf8, size, w);
        // Drawn before the fill so that the letters stay on top. The shift by w allows for the
        // border the outline adds at the left and top.
        canvas_.drawMask(around.coverage, around.width, around.height, x - w, y - w, solid(outline));
    }
    canvas_.drawMask(mask.coverage, mask.width, mask.height, x, y, solid(fill));
}

}  // namespace art
