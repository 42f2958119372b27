#pragma once
// Shapes drawn in node space: lines, rectangles (filled, bordered or both), polygons, circles and dots,
// each with its own colour and alpha, tinted by the node's displayed colour and opacity.
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class DrawNode;
using DrawNodePtr = std::shared_ptr<DrawNode>;

class DrawNode : public Node {
public:
    static DrawNodePtr create();

    void drawLine(Vec2 from, Vec2 to, Color4F color, float width = 1);
    // Outline only.
    void drawRect(Vec2 origin, Vec2 destination, Color4F color, float width = 1);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    // Filled with `fill` (transparent for none) and bordered `borderWidth` wide (0 for none).
    void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border);
    void drawCircle(Vec2 center, float radius, Color4F color, float width = 1, int segments = 48);
    void drawSolidCircle(Vec2 center, float radius, Color4F color, int segments = 48);
    void drawDot(Vec2 center, float radius, Color4F color) { drawSolidCircle(center, radius, color, 24); }
    void clear() { triangles_.clear(); }
    bool empty() const { return triangles_.empty(); }

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

private:
    struct Corner {
        Vec2 position;
        Color4F color;
    };
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
    void fillConvexOrFan(const std::vector<Vec2>& points, Color4F color);

    std::vector<Corner> triangles_;
    std::vector<Vertex> drawn_;  // reused from frame to frame
    BlendFunc blend_;
};

}  // namespace engine
