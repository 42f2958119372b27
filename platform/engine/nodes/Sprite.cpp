/*
 * Turns a texture or a sprite frame into textured quads that fill the node's content rectangle.
 * Every picture source ends up as a frame, with plain textures wrapped in one that covers them
 * whole, so the drawing code handles a single form. The pieces method computes the geometry, one
 * rectangle or up to nine, and both the quad drawing and the triangle list build on it. The size
 * follows the picture until a caller sets one, after which new pictures are stretched to that
 * size.
 */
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

// Callers must check for null here, unlike with the other create functions.
SpritePtr Sprite::createWithSpriteFrameName(const std::string& name) {
    auto frame = SpriteFrameCache::instance().getSpriteFrame(name);
    return frame ? createWithSpriteFrame(std::move(frame)) : nullptr;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setTexture(const std::string& fileOrFrame) {
    if (auto frame = SpriteFrameCache::instance().findSpriteFrame(fileOrFrame)) return setSpriteFrame(frame);
    // The name is kept so that setContentSize can ask for a new placeholder; setting a texture
    // object or a frame clears it.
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

// A null texture still gets a frame, but an empty one, and pieces then reports nothing to draw.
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

// The rectangle's width and height are those of the upright picture even when rotated, while its
// origin is in the stored texture.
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

// A frame without an original size falls back to its rectangle. Calling the base setter directly
// leaves sizeSetByUser_ false, so the next picture can resize the sprite again.
void Sprite::adoptPictureSize() {
    if (sizeSetByUser_ || !frame_) return;
    Size size = frame_->originalSize;
    if (size.width <= 0 || size.height <= 0) size = frame_->rect.size;
    settingOwnSize_ = true;
    Node::setContentSize(size);
    settingOwnSize_ = false;
}

void Sprite::setContentSize(Size size) {
    // The flag is not cleared again in this class, so one outside call fixes the size for good.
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

// Needs a texture and a frame, which callers check first. Flips are applied in upright frame
// pixels before any rotation, so they mirror the picture as seen: in a frame 30 wide, fx = 10
// reads column 20. For a rotated rectangle at (10, 20) sized 30 by 40, frame point (0, 0) reads
// texel (50, 20), the top right of a stored block 40 wide and 30 high.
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

Sprite::Piece Sprite::piece(Rect local, float fx0, float fy0, float fx1, float fy1) const {
    // fy0 is the top row of the piece in frame pixels, fy1 its bottom.
    return {local, {uvAt(fx0, fy1), uvAt(fx1, fy1), uvAt(fx1, fy0), uvAt(fx0, fy0)}};
}

int Sprite::pieces(Pieces& out) const {
    if (!texture_ || !frame_) return 0;
    const Size cs = contentSize();
    const Rect& r = frame_->rect;
    const float rw = r.size.width, rh = r.size.height;
    if (cs.width <= 0 || cs.height <= 0 || rw <= 0 || rh <= 0) return 0;
    if (!scale9_) {
        // A trimmed frame covers only its share of the original picture, so it is placed within
        // that and scaled with it. With an original of 100 by 100, a rectangle of 60 by 40, offset
        // (5, -10) and content of 200 by 200, the piece starts at (50, 40) and measures 120 by 80.
        // Flipping x negates the offset and moves the start to x = 30, the mirror image.
        Size original = frame_->originalSize;
        if (original.width <= 0 || original.height <= 0) original = r.size;
        const float sx = cs.width / original.width, sy = cs.height / original.height;
        const float ox = isFlippedX() ? -frame_->offset.x : frame_->offset.x;
        const float oy = isFlippedY() ? -frame_->offset.y : frame_->offset.y;
        const Rect local(((original.width - rw) / 2 + ox) * sx, ((original.height - rh) / 2 + oy) * sy,
                         rw * sx, rh * sy);
        if (local.size.width <= 0 || local.size.height <= 0) return 0;
        out[0] = piece(local, 0, 0, rw, rh);
        return 1;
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
    // With caps of 10 on each side, a width of 100 cuts at 0, 10, 90, 100. A width of 10 gives kx
    // = 0.5 and cuts at 0, 5, 5, 10, so the middle column is empty and skipped below.
    const float nx[4] = {0, left * kx, cs.width - right * kx, cs.width};
    const float ny[4] = {cs.height, cs.height - top * ky, bottom * ky, 0};  // node y of each frame row
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Node y grows upwards while rows run down, so the lower edge of a row is the next
            // entry of ny.
            const Rect local(nx[col], ny[row + 1], nx[col + 1] - nx[col], ny[row] - ny[row + 1]);
            if (local.size.width <= 0 || local.size.height <= 0) continue;
            out[static_cast<std::size_t>(n++)] = piece(local, fx[col], fy[row], fx[col + 1], fy[row + 1]);
        }
    }
    return n;
}

std::vector<Vertex> Sprite::localTriangles(Color4B color) const {
    std::vector<Vertex> out;
    Pieces all;
    const int n = pieces(all);
    out.reserve(static_cast<std::size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
        const Piece& p = all[static_cast<std::size_t>(i)];
        const Rect& l = p.local;
        const Vertex bl{{l.minX(), l.minY()}, color, p.uvs[0]};
        const Vertex br{{l.maxX(), l.minY()}, color, p.uvs[1]};
        const Vertex tr{{l.maxX(), l.maxY()}, color, p.uvs[2]};
        const Vertex tl{{l.minX(), l.maxY()}, color, p.uvs[3]};
        out.insert(out.end(), {bl, br, tr, bl, tr, tl});
    }
    return out;
}

// The offset is added before the cut, so fromX and toX are compared with the moved picture. The
// default equal bounds turn cutting off.
void Sprite::drawPicture(Renderer& renderer, const AffineTransform& world, Color4B color, Vec2 offset,
                         float fromX, float toX) const {
    Pieces all;
    const int n = pieces(all);
    const bool cut = fromX < toX;
    TexturedQuad quad;
    quad.color = color;
    quad.texture = texture_.get();
    quad.blend = blend_;
    for (int i = 0; i < n; ++i) {
        const Piece& p = all[static_cast<std::size_t>(i)];
        float x0 = p.local.minX() + offset.x, x1 = p.local.maxX() + offset.x;
        const float y0 = p.local.minY() + offset.y, y1 = p.local.maxY() + offset.y;
        std::array<Vec2, 4> uvs = p.uvs;
        if (cut) {
            // Keeps the overlap of the piece with the range. A piece from 0 to 100 cut to 25 to 60
            // gives ta = 0.25 and tb = 0.6; the bottom edge interpolates from corner 0 to 1 and
            // the top edge from 3 to 2, preserving the corner order the quad uses.
            const float a = std::max(x0, fromX), b = std::min(x1, toX);
            if (b <= a) continue;
            // Texture coordinates are affine across the piece, so the cut edges interpolate them.
            const float ta = (a - x0) / (x1 - x0), tb = (b - x0) / (x1 - x0);
            uvs = {p.uvs[0].lerp(p.uvs[1], ta), p.uvs[0].lerp(p.uvs[1], tb), p.uvs[3].lerp(p.uvs[2], tb),
                   p.uvs[3].lerp(p.uvs[2], ta)};
            x0 = a, x1 = b;
        }
        quad.corners = {world.apply({x0, y0}), world.apply({x1, y0}), world.apply({x1, y1}),
                        world.apply({x0, y1})};
        quad.uvs = uvs;
        renderer.drawQuad(quad);
    }
}

Vec2 Sprite::uvAtContentPoint(Vec2 local) const {
    if (!texture_ || !frame_) return {};
    const Size cs = contentSize();
    const Rect& r = frame_->rect;
    const float fx = cs.width > 0 ? local.x / cs.width * r.size.width : 0;
    // Content y grows upwards and frame rows run down, so the top of the content maps to row 0.
    const float fy = cs.height > 0 ? (1 - local.y / cs.height) * r.size.height : 0;
    return uvAt(fx, fy);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    drawPicture(renderer, world, Color4B(context.color, context.opacity));
}

}  // namespace engine
