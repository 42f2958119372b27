/*
 * Turns shapes, given as signed distance functions, and paints, given as colour functions, into
 * blended pixels. Canvas::fill asks both at each pixel centre near the shape, makes coverage from
 * the distance and hands it on to Canvas::over, the one place where colours are blended. stroke
 * reaches it through fill, while fillCoverage and drawMask bring coverage of their own. over
 * checks no bounds, so these callers clip first. The buffer keeps straight alpha throughout, and
 * rgba8 multiplies it in or cleans up transparent edges only on the way out.
 */
#include "art/Canvas.h"

namespace art {

// t is not clamped, so a value outside 0..1 runs past the two colours; the gradients below clamp
// it first.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// White is given c's own alpha, so the mix moves the colour and leaves the alpha as it was; darker
// does the same with black.
Color lighter(Color c, float amount) {
    return mix(c, {1, 1, 1, c.a}, amount);
}

Color darker(Color c, float amount) {
    return mix(c, {0, 0, 0, c.a}, amount);
}

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

Color greyed(Color c) {
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Squeezes the range to 0.35..0.8: black becomes 0.35 and white 0.8, so contrast drops as well
    // as colour.
    const float g = 0.35f + l * 0.45f;
    return {g, g, g, c.a};
}

// The edges must differ, as their difference is the divisor. With edge0 above edge1 the ramp runs
// the other way.
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float sdRoundRect(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    // A radius above half the shorter side would make the corner circles overlap, so it stops
    // there and the ends become half circles.
    radius = std::min({radius, halfW, halfH});
    const float qx = std::abs(x - cx) - (halfW - radius);
    const float qy = std::abs(y - cy) - (halfH - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root measures outside the inner corner box, the min term inside it. With half sides 10
    // and 5 and radius 2, the centre gives 0 - 3 - 2 = -5, the distance to the nearest long side.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdCircle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float sdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Scaled circle, corrected by the gradient's length: close enough for one-pixel edges.
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    const float k = std::sqrt(dx * dx + dy * dy);
    // At the centre the gradient is zero and the division below means nothing, so the depth is
    // given directly.
    if (k == 0) return -std::min(rx, ry);
    const float gx = dx / rx, gy = dy / ry;
    const float g = std::sqrt(gx * gx + gy * gy);
    return (k - 1) * k / std::max(g, 1e-6f);
}

float sdSegment(float x, float y, Vec a, Vec b, float halfWidth) {
    const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float len2 = bx * bx + by * by;
    // Clamping the projection to the segment gives round ends; when a and b coincide, h is 0 and
    // the shape is a disc around a.
    const float h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - bx * h, py - by * h) - halfWidth;
}

float sdPolygon(float x, float y, const std::vector<Vec>& v) {
    // Too few points enclose nothing: a huge distance counts as far outside, so fill paints no
    // pixel.
    if (v.size() < 3) return 1e9f;
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1;
    // j trails i by one, so the first round handles the closing edge from the last point to the
    // first.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = x - v[i].x, wy = y - v[i].y;
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
        // Each edge crossing flips the sign, for either winding. One end of the edge is tested
        // with >= and the other with <, so a vertex shared by two edges is not counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<Vec> starPoints(float cx, float cy, float outer, float inner, int tips, float turnDegrees) {
    std::vector<Vec> points;
    const float step = 3.14159265f / static_cast<float>(tips);
    const float turn = turnDegrees * 3.14159265f / 180;
    // Tips and notches alternate, starting with a tip at `turn`: 5 tips give 10 points, 36 degrees
    // apart.
    for (int i = 0; i < tips * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = turn + step * static_cast<float>(i);
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

Paint solid(Color c) {
    return [c](float, float) { return c; };
}

Paint verticalGradient(float y0, Color top, float y1, Color bottom) {
    return [=](float, float y) {
        // An empty or reversed range would divide by zero or flip the ramp; it gives `top`
        // everywhere instead.
        const float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        return mix(top, bottom, t);
    };
}

Paint radialGradient(float cx, float cy, float radius, Color centre, Color edge) {
    return [=](float x, float y) {
        const float t = std::clamp(std::hypot(x - cx, y - cy) / std::max(radius, 1e-3f), 0.0f, 1.0f);
        return mix(centre, edge, t);
    };
}

// Sizes below 1 are raised to 1, so the buffer is never empty. pixels_ is sized from width_ and
// height_, which must therefore stay declared before it.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

Color Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

// x and y must already be inside the canvas. Dividing by the new alpha keeps the stored colour
// straight: alpha 0.5 over alpha 0.5 gives 0.75, of which the new colour makes up two thirds.
void Canvas::over(int x, int y, Color c, float coverage) {
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    Color& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 0) return;
    const float keep = d.a * (1 - sa);
    d.r = (c.r * sa + d.r * keep) / outA;
    d.g = (c.g * sa + d.g * keep) / outA;
    d.b = (c.b * sa + d.b * keep) / outA;
    d.a = outA;
}

namespace {

struct Span {
    int x0, y0, x1, y1;
};

// Rounds outwards to whole pixels, with x1 and y1 excluded. A box wholly off the canvas gives an
// empty range, so the loops do nothing.
Span clip(const Box& b, int w, int h) {
    return {std::max(0, static_cast<int>(std::floor(b.x0))), std::max(0, static_cast<int>(std::floor(b.y0))),
            std::min(w, static_cast<int>(std::ceil(b.x1))), std::min(h, static_cast<int>(std::ceil(b.y1)))};
}

}  // namespace

void Canvas::fill(const Distance& shape, const Box& where, const Paint& paint, float opacity) {
    // The soft edge reaches half a pixel beyond the shape, so the box is widened to keep it from
    // being cut.
    const Span s = clip(where.grown(1), width_, height_);
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // An edge through the pixel centre covers half of it; half a pixel further in it is
            // full, half a pixel further out nothing.
            const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            if (coverage > 0) over(x, y, paint(px, py), coverage * opacity);
        }
    }
}

void Canvas::stroke(const Distance& shape, const Box& where, float halfWidth, const Paint& paint,
                    float opacity) {
    fill([&](float x, float y) { return std::abs(shape(x, y)) - halfWidth; }, where.grown(halfWidth), paint,
         opacity);
}

void Canvas::fillCoverage(const std::function<float(float, float)>& coverage, const Box& where,
                          const Paint& paint) {
    // The box is not widened here, so `where` must hold the whole soft shape.
    const Span s = clip(where, width_, height_);
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float c = coverage(px, py);
            if (c > 0) over(x, y, paint(px, py), c);
        }
    }
}

void Canvas::drawMask(const std::vector<float>& mask, int maskW, int maskH, int x, int y, const Paint& paint,
                      float opacity) {
    for (int my = 0; my < maskH; ++my) {
        const int ty = y + my;
        if (ty < 0 || ty >= height_) continue;
        for (int mx = 0; mx < maskW; ++mx) {
            const int tx = x + mx;
            if (tx < 0 || tx >= width_) continue;
            // mask must hold maskW * maskH values. The paint is asked in canvas coordinates, so a
            // gradient lies across the picture and not across the mask.
            const float c = mask[static_cast<std::size_t>(my) * maskW + mx];
            if (c > 0)
                over(tx, ty, paint(static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f),
                     c * opacity);
        }
    }
}

void Canvas::scaleAlpha(float factor) {
    for (auto& p : pixels_)
        p.a = std::clamp(p.a * factor, 0.0f, 1.0f);
}

void Canvas::darken(float amount) {
    for (auto& p : pixels_)
        p = darker(p, amount);
}

void Canvas::grey() {
    for (auto& p : pixels_)
        p = greyed(p);
}

std::vector<unsigned char> Canvas::rgba8(bool premultiplied) const {
    std::vector<unsigned char> out(pixels_.size() * 4);
    auto byte = [](float v) {
        // Rounds to the nearest step rather than cutting off: 0.5 becomes 128.
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    // Returns before the bleeding below, since colour in a transparent pixel would be added to the
    // screen by such blends.
    if (premultiplied) {
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            const Color& p = pixels_[i];
            out[i * 4] = byte(p.r * p.a);
            out[i * 4 + 1] = byte(p.g * p.a);
            out[i * 4 + 2] = byte(p.b * p.a);
            out[i * 4 + 3] = byte(p.a);
        }
        return out;
    }
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& p = pixels_[i];
        if (byte(p.a) == 0) continue;  // untouched pixels stay 0, so equal pictures are equal bytes
        out[i * 4] = byte(p.r);
        out[i * 4 + 1] = byte(p.g);
        out[i * 4 + 2] = byte(p.b);
        out[i * 4 + 3] = byte(p.a);
    }
    // Transparent pixels next to the picture take its colour: a smooth scaler mixes them in at the edges,
    // and black there would show as a dark rim.
    for (int pass = 0; pass < 2; ++pass) {
        // Reads from `out` and writes to the copy, so colour moves exactly one pixel per pass; in
        // place it would smear along the scan direction.
        std::vector<unsigned char> bled = out;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
                // A pixel coloured by the first pass still has alpha 0 but is no longer empty, so
                // it is kept and feeds its neighbours in the second pass.
                if (out[i + 3] != 0 || out[i] || out[i + 1] || out[i + 2]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        const std::size_t j = (static_cast<std::size_t>(ny) * width_ + nx) * 4;
                        if (out[j + 3] == 0 && !out[j] && !out[j + 1] && !out[j + 2]) continue;
                        r += out[j], g += out[j + 1], b += out[j + 2], ++n;
                    }
                }
                if (n == 0) continue;
                // Plain mean of the neighbours that hold something; alpha is left at 0, so the
                // picture looks the same unscaled.
                bled[i] = static_cast<unsigned char>(r / n);
                bled[i + 1] = static_cast<unsigned char>(g / n);
                bled[i + 2] = static_cast<unsigned char>(b / n);
            }
        }
        out = std::move(bled);
    }
    return out;
}

}  // namespace art
