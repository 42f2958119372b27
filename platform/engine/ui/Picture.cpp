#include "engine/ui/Picture.h"

#include <array>

namespace engine::ui {

void Picture::load(const std::string& name) {
    name_ = name;
    if (name.empty()) {
        sprite_.reset();
        return;
    }
    sprite_ = Sprite::create();
    sprite_->setFlippedX(flipX_);
    sprite_->setFlippedY(flipY_);
    if (size_.width > 0 && size_.height > 0) sprite_->setContentSize(size_);  // a stand-in drawn at our size
    sprite_->setTexture(name);
    if (scale9_) sprite_->setCapInsets(insets_);
    sprite_->setScale9Enabled(scale9_);
}

Size Picture::naturalSize() const {
    if (!sprite_) return {};
    const SpriteFramePtr frame = sprite_->spriteFrame();
    if (!frame) return {};
    if (frame->originalSize.width > 0 && frame->originalSize.height > 0) return frame->originalSize;
    return frame->rect.size;
}

void Picture::setScale9(bool on, const Rect& insets) {
    scale9_ = on;
    insets_ = insets;
    if (!sprite_) return;
    if (on) sprite_->setCapInsets(insets);
    sprite_->setScale9Enabled(on);
}

void Picture::place(Size size, Vec2 origin) {
    size_ = size;
    origin_ = origin;
    if (sprite_ && sprite_->contentSize() != size) sprite_->setContentSize(size);
}

void Picture::setFlipped(bool x, bool y) {
    flipX_ = x;
    flipY_ = y;
    if (!sprite_) return;
    sprite_->setFlippedX(x);
    sprite_->setFlippedY(y);
}

std::vector<Vertex> Picture::triangles(const DrawContext& context) const {
    if (!sprite_ || size_.width <= 0 || size_.height <= 0) return {};
    auto vertices = sprite_->localTriangles(Color4B(context.color, context.opacity));
    for (auto& v : vertices)
        v.position += origin_;
    return vertices;
}

void Picture::draw(Renderer& renderer, const AffineTransform& widgetWorld, const DrawContext& context) const {
    auto vertices = triangles(context);
    if (vertices.empty()) return;
    for (auto& v : vertices)
        v.position = widgetWorld.apply(v.position);
    renderer.drawTriangles(vertices, sprite_->texture().get(), sprite_->blendFunc());
}

namespace {

// Clips a triangle to fromX <= x <= toX, interpolating positions and texture coordinates.
void clipTriangle(const std::array<Vertex, 3>& tri, float fromX, float toX, std::vector<Vertex>& out) {
    std::vector<Vertex> poly(tri.begin(), tri.end());
    auto clipAgainst = [&poly](auto inside, auto cross) {
        std::vector<Vertex> result;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vertex& a = poly[i];
            const Vertex& b = poly[(i + 1) % poly.size()];
            const bool ina = inside(a), inb = inside(b);
            if (ina) result.push_back(a);
            if (ina != inb) result.push_back(cross(a, b));
        }
        poly = std::move(result);
    };
    auto crossAt = [](float x) {
        return [x](const Vertex& a, const Vertex& b) {
            const float t = (x - a.position.x) / (b.position.x - a.position.x);
            return Vertex{a.position.lerp(b.position, t), a.color, a.uv.lerp(b.uv, t)};
        };
    };
    clipAgainst([fromX](const Vertex& v) { return v.position.x >= fromX; }, crossAt(fromX));
    if (poly.size() >= 3) clipAgainst([toX](const Vertex& v) { return v.position.x <= toX; }, crossAt(toX));
    for (std::size_t i = 1; i + 1 < poly.size(); ++i)
        out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
}

}  // namespace

void Picture::drawBetween(Renderer& renderer, const AffineTransform& widgetWorld, const DrawContext& context,
                          float fromX, float toX) const {
    if (toX <= fromX) return;
    auto vertices = triangles(context);
    std::vector<Vertex> clipped;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        clipTriangle({vertices[i], vertices[i + 1], vertices[i + 2]}, fromX, toX, clipped);
    }
    if (clipped.empty()) return;
    for (auto& v : clipped)
        v.position = widgetWorld.apply(v.position);
    renderer.drawTriangles(clipped, sprite_->texture().get(), sprite_->blendFunc());
}

}  // namespace engine::ui
