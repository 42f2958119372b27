#include "engine/nodes/Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpritePtr Sprite::create() {
    return std::make_shared<Sprite>();
}

SpritePtr Sprite::create(const std::string& fileOrFrame) {
    auto sprite = create();
    sprite->setTexture(fileOrFrame);
    return sprite;
}

SpritePtr Sprite::createWithTexture(TexturePtr texture) {
    auto sprite = create();
    sprite->setTexture(std::move(texture));
    return sprite;
}

SpritePtr Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
    auto sprite = create();
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

SpritePtr Sprite::createWithSpriteFrameName(const std::string& name) {
    auto frame = SpriteFrameCache::instance().getSpriteFrame(name);
    return frame ? createWithSpriteFrame(std::move(frame)) : nullptr;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setTexture(const std::string& fileOrFrame) {
    if (auto frame = SpriteFrameCache::instance().findSpriteFrame(fileOrFrame)) return setSpriteFrame(frame);
    fileName_ = fileOrFrame;
    const Size size = sizeSetByUser_ ? contentSize() : Size{};
    texture_ = TextureCache::instance().addImage(fileOrFrame, size);
    showWholeTexture();
}

void Sprite::setTexture(TexturePtr texture) {
    fileName_.clear();
    texture_ = std::move(texture);
    showWholeTexture();
}

void Sprite::showWholeTexture() {
    auto frame = std::make_shared<SpriteFrame>();
    frame->texture = texture_;
    if (texture_) {
        frame->rect = Rect(Vec2{}, texture_->contentSize());
        frame->originalSize = texture_->contentSize();
    }
    frame_ = std::move(frame);
    adoptPictureSize();
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    auto frame = std::make_shared<SpriteFrame>();
    frame->texture = texture_;
    frame->rect = rect;
    frame->rotated = rotated;
    frame->originalSize = rect.size;
    frame_ = std::move(frame);
    adoptPictureSize();
}

void Sprite::setSpriteFrame(SpriteFramePtr frame) {
    if (!frame) return;
    frame_ = std::move(frame);
    texture_ = frame_->texture;
    fileName_.clear();
    adoptPictureSize();
}

bool Sprite::setSpriteFrame(const std::string& name) {
    auto frame = SpriteFrameCache::instance().getSpriteFrame(name);
    if (!frame) return false;
    setSpriteFrame(std::move(frame));
    return true;
}

void Sprite::adoptPictureSize() {
    if (sizeSetByUser_ || !frame_) return;
    Size size = frame_->originalSize;
    if (size.width <= 0 || size.height <= 0) size = frame_->rect.size;
    settingOwnSize_ = true;
    Node::setContentSize(size);
    settingOwnSize_ = false;
}

void Sprite::setContentSize(Size size) {
    if (!settingOwnSize_) sizeSetByUser_ = true;
    Node::setContentSize(size);
    // A stand-in picture is redrawn at the new size so its label stays legible.
    if (!settingOwnSize_ && texture_ && texture_->isPlaceholder() && !fileName_.empty() && size.width >= 1 &&
        size.height >= 1) {
        texture_ = TextureCache::instance().placeholder(fileName_, static_cast<int>(size.width),
                                                        static_cast<int>(size.height));
        showWholeTexture();
    }
}

void Sprite::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    scale9_ = true;
}

Vec2 Sprite::uvAt(float fx, float fy) const {
    const float tw = static_cast<float>(std::max(1, texture_->pixelsWide()));
    const float th = static_cast<float>(std::max(1, texture_->pixelsHigh()));
    const Rect& r = frame_->rect;
    if (isFlippedX()) fx = r.size.width - fx;
    if (isFlippedY()) fy = r.size.height - fy;
    if (frame_->rotated) {
        // Stored turned 90 degrees clockwise: frame (fx, fy) sits at (h - fy, fx) of the stored block.
        return {(r.origin.x + r.size.height - fy) / tw, (r.origin.y + fx) / th};
    }
    return {(r.origin.x + fx) / tw, (r.origin.y + fy) / th};
}

void Sprite::appendQuad(std::vector<Vertex>& out, Rect local, float fx0, float fy0, float fx1, float fy1,
                        Color4B color) const {
    if (local.size.width <= 0 || local.size.height <= 0) return;
    // fy0 is the top row of the piece in frame pixels, fy1 its bottom.
    const Vertex bl{{local.minX(), local.minY()}, color, uvAt(fx0, fy1)};
    const Vertex br{{local.maxX(), local.minY()}, color, uvAt(fx1, fy1)};
    const Vertex tr{{local.maxX(), local.maxY()}, color, uvAt(fx1, fy0)};
    const Vertex tl{{local.minX(), local.maxY()}, color, uvAt(fx0, fy0)};
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

std::vector<Vertex> Sprite::localTriangles(Color4B color) const {
    std::vector<Vertex> out;
    if (!texture_ || !frame_) return out;
    const Size cs = contentSize();
    const Rect& r = frame_->rect;
    const float rw = r.size.width, rh = r.size.height;
    if (cs.width <= 0 || cs.height <= 0 || rw <= 0 || rh <= 0) return out;
    if (!scale9_) {
        Size original = frame_->originalSize;
        if (original.width <= 0 || original.height <= 0) original = r.size;
        const float sx = cs.width / original.width, sy = cs.height / original.height;
        const float ox = isFlippedX() ? -frame_->offset.x : frame_->offset.x;
        const float oy = isFlippedY() ? -frame_->offset.y : frame_->offset.y;
        const Rect local(((original.width - rw) / 2 + ox) * sx, ((original.height - rh) / 2 + oy) * sy,
                         rw * sx, rh * sy);
        appendQuad(out, local, 0, 0, rw, rh, color);
        return out;
    }
    Rect c = capInsets_;
    if (c.size.width <= 0 && c.size.height <= 0 && c.origin.x <= 0 && c.origin.y <= 0) {
        c = Rect(rw / 3, rh / 3, rw / 3, rh / 3);
    }
    // Columns left to right and rows top to bottom, in frame pixels and in node space.
    const float left = std::clamp(c.minX(), 0.0f, rw), right = std::clamp(rw - c.maxX(), 0.0f, rw - left);
    const float top = std::clamp(c.minY(), 0.0f, rh), bottom = std::clamp(rh - c.maxY(), 0.0f, rh - top);
    const float fx[4] = {0, left, rw - right, rw};
    const float fy[4] = {0, top, rh - bottom, rh};
    // Caps keep their size unless the content is smaller than both caps together.
    const float kx = left + right > cs.width ? cs.width / (left + right) : 1.0f;
    const float ky = top + bottom > cs.height ? cs.height / (top + bottom) : 1.0f;
    const float nx[4] = {0, left * kx, cs.width - right * kx, cs.width};
    const float ny[4] = {cs.height, cs.height - top * ky, bottom * ky, 0};  // node y of each frame row
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect local(nx[col], ny[row + 1], nx[col + 1] - nx[col], ny[row] - ny[row + 1]);
            appendQuad(out, local, fx[col], fy[row], fx[col + 1], fy[row + 1], color);
        }
    }
    return out;
}

Vec2 Sprite::uvAtContentPoint(Vec2 local) const {
    if (!texture_ || !frame_) return {};
    const Size cs = contentSize();
    const Rect& r = frame_->rect;
    const float fx = cs.width > 0 ? local.x / cs.width * r.size.width : 0;
    const float fy = cs.height > 0 ? (1 - local.y / cs.height) * r.size.height : 0;
    return uvAt(fx, fy);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    auto vertices = localTriangles(Color4B(context.color, context.opacity));
    if (vertices.empty()) return;
    for (auto& v : vertices)
        v.position = world.apply(v.position);
    if (vertices.size() == 6) {
        // One picture: a quad, which renderers draw fastest and the null renderer records.
        TexturedQuad quad;
        const std::size_t corner[4] = {0, 1, 2, 5};  // bottom-left, bottom-right, top-right, top-left
        for (std::size_t i = 0; i < 4; ++i) {
            quad.corners[i] = vertices[corner[i]].position;
            quad.uvs[i] = vertices[corner[i]].uv;
        }
        quad.color = vertices[0].color;
        quad.texture = texture_.get();
        quad.blend = blend_;
        renderer.drawQuad(quad);
        return;
    }
    renderer.drawTriangles(vertices, texture_.get(), blend_);
}

}  // namespace engine
