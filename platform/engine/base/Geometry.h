/*
 * Small values, passed around by copy, that carry layout and drawing arithmetic. Vec2 and Size
 * make up Rect, and AffineTransform maps points, directions and rectangles between coordinate
 * spaces. Transforms are chained with operator*, inner one first, and undone with inverted. Much
 * of it is constexpr; the parts that call square root, trigonometry or rounding functions are not.
 * The free functions at the end only forward to the members.
 */
#pragma once
// Value types for design-space geometry: points, sizes, rectangles, colours and 2D affine transforms.
// Design space has its origin at the lower left, y up; angles are degrees, positive clockwise.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    // Compares the floats exactly, with no tolerance, so two results reached by different
    // arithmetic may differ in the last bit.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counterclockwise of this vector with y up: (1, 0) cross (0, 1) is 1.
    // Zero means the two are parallel or one of them is zero.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    float length() const { return std::hypot(x, y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    // t is not clamped: 0 gives this point and 1 gives `to`, while 1.5 from 0 to 10 runs on to 15.
    constexpr Vec2 lerp(Vec2 to, float t) const { return *this + (to - *this) * t; }
    // Component-wise product, e.g. anchor point times content size.
    constexpr Vec2 scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
    constexpr Vec2 toVec2() const { return {width, height}; }
};

// Stored as the lower left corner plus a size. The tests below take width and height as not
// negative; with a negative width minX exceeds maxX and no point is inside.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr Vec2 center() const { return {midX(), midY()}; }
    constexpr bool operator==(const Rect&) const = default;

    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // True unless one rectangle lies wholly past the other on some axis. The comparisons are
        // strict, so rectangles that only share an edge do intersect, in line with containsPoint.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // The overlap, or an empty rectangle at the origin when there is none.
    constexpr Rect intersection(const Rect& o) const {
        float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        // Touching edges pass this test and give a rectangle of zero width or height: {0, 0, 10,
        // 10} with {10, 0, 5, 10} gives {10, 0, 0, 10}.
        if (x1 < x0 || y1 < y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr Rect unionWith(const Rect& o) const {
        // An empty rectangle is not skipped. Starting from a default Rect pulls the result to the
        // origin: joined with {50, 50, 10, 10} it gives {0, 0, 60, 60}. Start from the first real
        // rectangle instead.
        float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B red() { return {255, 0, 0}; }
    static constexpr Color3B green() { return {0, 255, 0}; }
    static constexpr Color3B blue() { return {0, 0, 255}; }
    static constexpr Color3B yellow() { return {255, 255, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    // Pairs an opaque colour with an alpha; rgb() goes the other way and drops the alpha.
    constexpr Color4B(Color3B c, std::uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B&) const = default;
    constexpr Color3B rgb() const { return {r, g, b}; }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr explicit Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr bool operator==(const Color4F&) const = default;
    Color4B toColor4B() const {
        auto to8 = [](float v) {
            // Clamping comes first because a value outside 0..255 would wrap in eight bits.
            // Rounding, not truncating, brings a channel that came from Color4B back to the same
            // number; 0.5 becomes 127.5 and then 128.
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
        };
        return {to8(r), to8(g), to8(b), to8(a)};
    }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty. (a, b) is the image of the x axis, (c, d) of the y axis.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise by `degrees`, the design-space convention.
    static AffineTransform rotation(float degrees) {
        float r = degrees * 3.14159265358979323846f / 180.f;
        float s = std::sin(r), co = std::cos(r);
        // At 90 degrees this is {0, -1, 1, 0}, which sends up (0, 1) to right (1, 0), hence
        // clockwise.
        return {co, -s, s, co, 0, 0};
    }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (for directions and sizes).
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The axis-aligned box around the transformed rectangle.
    Rect applyRect(const Rect& r) const {
        // All four corners are needed, since after a rotation any of them may be the outermost.
        // Turning {0, 0, 10, 20} by 90 degrees gives {0, -10, 20, 10}. Taking the minimum and
        // maximum also keeps the size from going negative under a mirroring scale.
        Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                     apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // The factor by which areas grow: scale(2, 3) gives 6. It is negative when the transform
    // mirrors.
    constexpr float determinant() const { return a * d - b * c; }
    // Scale 0 on an axis (or a flattening skew) makes the transform singular: nothing maps back.
    bool isInvertible() const { return std::fabs(determinant()) > 1e-12f; }
    // The inverse; identity when singular (callers check isInvertible first where it matters).
    AffineTransform inverted() const {
        float det = determinant();
        // The same limit as in isInvertible, so the two agree on what is singular; change them
        // together.
        if (std::fabs(det) <= 1e-12f) return {};
        float inv = 1.f / det;
        // The translation is the old one sent back through the inverted linear part. For scale 2
        // and tx 10 the result has scale 0.5 and tx -5, so 3 goes to 16 and back to 3.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    constexpr bool operator==(const AffineTransform&) const = default;
};

// outer * inner applies `inner` first: parentToWorld * nodeToParent = nodeToWorld.
constexpr AffineTransform operator*(const AffineTransform& outer, const AffineTransform& inner) {
    // Order matters: translation(10, 0) * scale(2, 2) takes (1, 1) to (12, 2), while the swapped
    // product takes it to (22, 2). The inner translation goes through the outer linear part before
    // the outer one is added.
    return {outer.a * inner.a + outer.c * inner.b,
            outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d,
            outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.tx + outer.c * inner.ty + outer.tx,
            outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

// Keeps the operator's order, with the transform applied last given first.
constexpr AffineTransform multiply(const AffineTransform& outer, const AffineTransform& inner) {
    return outer * inner;
}
inline AffineTransform invert(const AffineTransform& t) {
    return t.inverted();
}
constexpr Vec2 pointApplyTransform(Vec2 p, const AffineTransform& t) {
    return t.apply(p);
}
inline Rect rectApplyTransform(const Rect& r, const AffineTransform& t) {
    return t.applyRect(r);
}

}  // namespace engine
