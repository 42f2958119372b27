/*
 * Builds shapes as a growing list of coloured triangles in the node's own space and sends them to
 * the renderer on each draw. Outlines are made of drawLine quads and fills of triangle fans, and
 * both end up in triangle. The stored list is not changed by drawing, so the position, tint and
 * opacity of the moment are applied afresh each time.
 */
#include "engine/nodes/DrawNode.h"

#include <cmath>
#include <numbers>

namespace engine {

DrawNodePtr DrawNode::create() {
    return std::make_shared<DrawNode>();
}

void DrawNode::triangle(Vec2 a, Vec2 b, Vec2 c, Color4F color) {
    triangles_.push_back({a, color});
    triangles_.push_back({b, color});
    triangles_.push_back({c, color});
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color, float width) {
    Vec2 d = to - from;
    const float length = d.length();
    // Also keeps the division below from dividing by zero when both ends are the same point.
    if (length <= 0 || width <= 0) return;
    d = d / length;
    // Half a width past each end, so joined segments leave no notch at the corners.
    const Vec2 along = d * (width / 2);
    // The direction turned by a quarter. From (0, 0) to (10, 0) with width 2, the quad spans (-1,
    // -1) to (11, 1).
    const Vec2 side = Vec2{-d.y, d.x} * (width / 2);
    const Vec2 a = from - along, b = to + along;
    triangle(a - side, b - side, b + side, color);
    triangle(a - side, b + side, a + side, color);
}

// The transparent fill makes drawPolygon skip the inside, leaving the outline.
void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4F color, float width) {
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}},
                Color4F(0, 0, 0, 0), width, color);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color, 0, color);
}

void DrawNode::fillConvexOrFan(const std::vector<Vec2>& points, Color4F color) {
    // A fan from the first point: exact for convex shapes, which is what the layouts draw.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        triangle(points[0], points[i], points[i + 1], color);
}

// Fewer than two points draw nothing, and two points draw a single line without inset or fill.
void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border) {
    if (points.size() < 2) return;
    if (fill.a > 0 && points.size() >= 3) fillConvexOrFan(points, fill);
    if (borderWidth > 0 && border.a > 0) {
        // An inset border keeps a w x h rectangle's outline inside (0, 0)-(w, h).
        std::vector<Vec2> inner = points;
        if (points.size() >= 3) {
            Vec2 centre;
            for (const Vec2& p : points)
                centre += p;
            centre = centre / static_cast<float>(points.size());
            for (Vec2& p : inner) {
                const Vec2 towards = centre - p;
                const float len = towards.length();
                if (len > 0) {
                    // Each axis moves half the border width towards the centre, and an axis
                    // already level with it stays. On a 10 x 6 rectangle with border 2, (0, 0)
                    // moves to (1, 1) and (10, 6) to (9, 5); the line's other half then reaches
                    // the original edge.
                    p += Vec2{towards.x == 0 ? 0 : std::copysign(borderWidth / 2, towards.x),
                              towards.y == 0 ? 0 : std::copysign(borderWidth / 2, towards.y)};
                }
            }
        }
        for (std::size_t i = 0; i < inner.size(); ++i) {
            const std::size_t next = (i + 1) % inner.size();
            // With two points the closing edge would draw the same line a second time.
            if (inner.size() == 2 && i == 1) break;
            drawLine(inner[i], inner[next], border, borderWidth);
        }
    }
}

// The line is centred on the radius, so it reaches half the width outside it, unlike the inset
// border of a polygon. Fewer than 8 segments are raised to 8.
void DrawNode::drawCircle(Vec2 center, float radius, Color4F color, float width, int segments) {
    segments = std::max(8, segments);
    Vec2 previous = center + Vec2{radius, 0};
    for (int i = 1; i <= segments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const Vec2 p = center + Vec2{std::cos(a) * radius, std::sin(a) * radius};
        drawLine(previous, p, color, width);
        previous = p;
    }
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, Color4F color, int segments) {
    segments = std::max(8, segments);
    std::vector<Vec2> points;
    // Stops before the full turn, since the last triangle of the fan already ends at the last
    // point and returns to the first.
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(center + Vec2{std::cos(a) * radius, std::sin(a) * radius});
    }
    fillConvexOrFan(points, color);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    if (triangles_.empty() || context.opacity == 0) return;
    std::vector<Vertex>& vertices = drawn_;
    // Clearing keeps the memory, so later draws of the same shape need not allocate it again.
    vertices.clear();
    const float tint[3] = {context.color.r / 255.f, context.color.g / 255.f, context.color.b / 255.f};
    const float alpha = context.opacity / 255.f;
    for (const Corner& c : triangles_) {
        // Multiplies the stored colour by the inherited one: an opacity of 51 scales alpha by 0.2,
        // and white leaves the colour unchanged.
        const Color4F shown(c.color.r * tint[0], c.color.g * tint[1], c.color.b * tint[2], c.color.a * alpha);
        vertices.push_back({world.apply(c.position), shown.toColor4B(), {}});
    }
    renderer.drawTriangles(vertices, nullptr, blend_);
}

}  // namespace engine
