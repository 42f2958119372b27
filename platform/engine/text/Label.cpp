/*
 * Keeps a label's measured layout in step with its text and style, and draws it either as one
 * rasterised picture or as quads from the glyph atlas. A setter that finds a real difference ends
 * in changed(), which measures at once, so the content size is right before anything is drawn, but
 * only marks the picture and the quads as stale. draw() counts consecutive changed frames to pick
 * the path, and the stale half it needs is rebuilt there. The quads hold raw pointers into the
 * atlas, so its generation is compared before they are reused.
 */
#include "engine/text/Label.h"

#include <SDL_ttf.h>

#include <cmath>

#include "engine/render/RenderMode.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontCache.h"
#include "engine/text/Utf8.h"

namespace engine {

LabelPtr Label::create(const std::string& text, const std::string& font, float size, Size area,
                       TextHAlign hAlign, TextVAlign vAlign) {
    // The style is filled in directly rather than through the setters, so the text is measured
    // once, and an empty text is measured too, which setString would skip as unchanged.
    auto label = std::make_shared<Label>();
    TextStyle style;
    style.font = font;
    style.size = size;
    style.areaWidth = area.width;
    style.areaHeight = area.height;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    label->style_ = style;
    label->text_ = text;
    label->changed();
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

void Label::changed() {
    // The cut is a byte offset on a code point boundary, so substr cannot split a character. A
    // text of exactly 2048 code points is shown whole; one of 2049 shows 2048 and the ellipsis.
    const std::size_t cut = utf8::prefixLength(text_, kMaxShownCodePoints);
    shown_ = cut < text_.size() ? text_.substr(0, cut) + "\u2026" : text_;
    block_ = RenderMode::drawsPixels() ? TextRasterizer::measure(shown_, style_)
                                       : TextRasterizer::measureApproximately(shown_, style_);
    Node::setContentSize({block_.width, block_.height});
    pictureDirty_ = true;
    glyphsDirty_ = true;
    // Style changes pass through here as well, so a label whose colour changes every frame counts
    // as changing just like one whose text does.
    changedSinceDraw_ = true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    changed();
}

void Label::setStyle(const TextStyle& style) {
    // Compares every field of the style, so setting a value it already has costs no measuring and
    // does not extend the change streak.
    if (style == style_) return;
    style_ = style;
    changed();
}

void Label::setFontName(const std::string& font) {
    TextStyle s = style_;
    s.font = font;
    setStyle(s);
}

void Label::setFontSize(float size) {
    TextStyle s = style_;
    s.size = size;
    setStyle(s);
}

void Label::setTextColor(Color4B color) {
    TextStyle s = style_;
    s.color = {color.r, color.g, color.b, color.a};
    setStyle(s);
}

void Label::enableOutline(Color4B color, int width) {
    TextStyle s = style_;
    s.outlineColor = {color.r, color.g, color.b, color.a};
    // A negative width becomes 0, which means no outline everywhere the style is read.
    s.outlineWidth = std::max(0, width);
    setStyle(s);
}

void Label::disableOutline() {
    TextStyle s = style_;
    s.outlineWidth = 0;
    setStyle(s);
}

void Label::enableShadow(Color4B color, Vec2 offset) {
    TextStyle s = style_;
    s.shadow = true;
    s.shadowColor = {color.r, color.g, color.b, color.a};
    s.shadowDx = offset.x;
    s.shadowDy = offset.y;
    setStyle(s);
}

void Label::disableShadow() {
    TextStyle s = style_;
    s.shadow = false;
    setStyle(s);
}

void Label::setDimensions(float width, float height) {
    TextStyle s = style_;
    // Each axis stands alone: with 0 on one of them that side takes its natural size while the
    // other keeps the area.
    s.areaWidth = std::max(0.0f, width);
    s.areaHeight = std::max(0.0f, height);
    setStyle(s);
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    TextStyle s = style_;
    s.hAlign = h;
    s.vAlign = v;
    setStyle(s);
}

// Rebuilds the picture only when asked for. While draw() uses the atlas it does not come here, so
// the picture may stay stale for many changes and is then rasterised once from the latest text.
const TexturePtr& Label::texture() {
    if (!RenderMode::drawsPixels()) return texture_;
    if (pictureDirty_ || !texture_) {
        // rasterize measures again and hands its layout back, so block_ matches the pixels.
        Image picture = TextRasterizer::rasterize(shown_, style_, &block_);
        ++rasterizeCount_;
        pictureDirty_ = false;
        if (!texture_) {
            texture_ = std::make_shared<Texture>("label:" + shown_.substr(0, utf8::prefixLength(shown_, 8)),
                                                 std::move(picture));
        } else {
            // The existing texture object is kept and given new pixels, so its pointer stays the
            // same; its name still carries the first characters of the text it was created with.
            texture_->setPixels(std::move(picture));
        }
    }
    return texture_;
}

void Label::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    if (!RenderMode::drawsPixels()) return;
    // The streak counts draws with a change since the draw before. create() counts as the first
    // change, so a new label altered before its second and third draws reaches 3 on the third; one
    // unchanged draw sets it back to 0. It is updated before the early return below, so empty or
    // transparent frames count too.
    changeStreak_ = changedSinceDraw_ ? changeStreak_ + 1 : 0;
    changedSinceDraw_ = false;
    if (text_.empty() || context.opacity == 0) return;
    // Glyph mode outlasts the streak: a label that stops changing goes on drawing its finished
    // quads, and only a missing font in layOutGlyphs ends it.
    if (!glyphMode_ && changeStreak_ >= kChangingFrames) glyphMode_ = true;
    // A cleared atlas has destroyed the glyphs and pages the quads point to, so they must be laid
    // out again before drawGlyphs reads them.
    if (glyphMode_ && atlasGeneration_ != GlyphAtlas::instance().generation()) glyphsDirty_ = true;
    if (glyphMode_ && (!glyphsDirty_ || layOutGlyphs())) {
        drawGlyphs(renderer, world, context);
        return;
    }
    const TexturePtr& picture = texture();
    if (!picture || picture->pixelsWide() == 0 || picture->pixelsHigh() == 0) return;
    const Size s = contentSize();
    TexturedQuad quad;
    quad.corners = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                    world.apply({0, s.height})};
    quad.color = Color4B(context.color, context.opacity);
    quad.texture = picture.get();
    quad.blend = blend_;
    renderer.drawQuad(quad);
}

// Turns the measured block into clipped quads, following the same line and pen positions as
// TextRasterizer::rasterize so that switching paths does not move the text. Returns false without
// a font, and draw() then falls back to the picture.
bool Label::layOutGlyphs() {
    const int pixelSize = static_cast<int>(std::lround(style_.size));
    const int ow = style_.outlineWidth;
    TTF_Font* font = FontCache::instance().font(style_.font, pixelSize);
    TTF_Font* outlineFont = ow > 0 ? FontCache::instance().font(style_.font, pixelSize, ow) : nullptr;
    if (!font) {
        glyphMode_ = false;
        return false;
    }
    glyphs_.clear();
    TextRasterizer::placeLines(block_, style_, placedLines_);
    const int sdx = TextRasterizer::shadowDx(style_), sdy = TextRasterizer::shadowDy(style_);
    const float width = block_.width, height = block_.height;
    auto& atlas = GlyphAtlas::instance();
    for (const auto& placed : placedLines_) {
        const std::string& text = block_.layout.lines[placed.line].text;
        struct Layer {
            TTF_Font* font;
            int x, y;
        };
        // Layers are stored in painting order. With outline 2, a line placed at x 0 and a shadow 3
        // to the right, the outline goes to 0, the fill to 2 and the outlined shadow to 3. Without
        // an outline font the shadow uses the plain glyphs and goes to 5, still 3 from the fill.
        Layer layers[3] = {{nullptr, 0, 0}, {nullptr, 0, 0}, {font, placed.x + ow, placed.y + ow}};
        if (style_.shadow) {
            layers[0] = {outlineFont ? outlineFont : font, placed.x + sdx + (outlineFont ? 0 : ow),
                         placed.y + sdy + (outlineFont ? 0 : ow)};
        }
        if (outlineFont) layers[1] = {outlineFont, placed.x, placed.y};
        for (int layer = 0; layer < 3; ++layer) {
            const Layer& l = layers[layer];
            if (!l.font) continue;
            // SDL_ttf starts a line's picture at its leftmost ink when that lies left of the first pen.
            int pen = 0, leftmost = 0;
            for (std::size_t i = 0; i < text.size();) {
                if (const AtlasGlyph* g = atlas.glyph(l.font, utf8::next(text, i))) {
                    leftmost = std::min(leftmost, pen + g->left);
                    pen += g->advance;
                }
            }
            // Shifts the line so that its leftmost ink lands on the layer's x: a first glyph with
            // left -2 starts the pen at 2, and 2 - 2 gives 0.
            pen = -leftmost;
            for (std::size_t i = 0; i < text.size();) {
                const AtlasGlyph* g = atlas.glyph(l.font, utf8::next(text, i));
                if (!g) continue;
                if (!g->page) {
                    pen += g->advance;
                    continue;
                }
                // Picture pixels (rows down) to node space, cut to the label's picture as stamping is.
                const float x0 = static_cast<float>(l.x + pen + g->left), y0 = static_cast<float>(l.y);
                pen += g->advance;
                const float x1 = std::min(width, x0 + static_cast<float>(g->width));
                const float y1 = std::min(height, y0 + static_cast<float>(g->height));
                const float cx0 = std::max(0.0f, x0), cy0 = std::max(0.0f, y0);
                if (x1 <= cx0 || y1 <= cy0) continue;
                // Flips rows into y up: in a label 30 high, rows 2 to 22 become y 8 to 28. The
                // last two values record the cut, so a glyph starting at x -3 is drawn from 0 with
                // cutX 3.
                glyphs_.push_back({Rect(cx0, height - y1, x1 - cx0, y1 - cy0), g, layer, cx0 - x0, cy0 - y0});
            }
        }
    }
    glyphsDirty_ = false;
    atlasGeneration_ = atlas.generation();
    return true;
}

void Label::drawGlyphs(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    // The order must match GlyphQuad::layer, which indexes the tinted colours.
    const Rgba colours[3] = {style_.shadowColor, style_.outlineColor, style_.color};
    Color4B shown[3];
    for (int i = 0; i < 3; ++i) {
        // The products are computed as int and fit a byte again after the division: 200 under a
        // node value of 128 gives 100.
        shown[i] = {static_cast<std::uint8_t>(colours[i].r * context.color.r / 255),
                    static_cast<std::uint8_t>(colours[i].g * context.color.g / 255),
                    static_cast<std::uint8_t>(colours[i].b * context.color.b / 255),
                    static_cast<std::uint8_t>(colours[i].a * context.opacity / 255)};
    }
    TexturedQuad quad;
    quad.blend = blend_;
    constexpr float page = static_cast<float>(GlyphAtlas::kPageSize);
    for (const GlyphQuad& q : glyphs_) {
        const AtlasGlyph& g = *q.glyph;
        const Rect& r = q.local;
        quad.corners = {world.apply({r.minX(), r.minY()}), world.apply({r.maxX(), r.minY()}),
                        world.apply({r.maxX(), r.maxY()}), world.apply({r.minX(), r.maxY()})};
        quad.texture = g.page;
        quad.color = shown[q.layer];
        // The cut moves the start into the glyph: one at page x 100 with cutX 3 samples from 103 /
        // 1024. The far edges follow from the quad's clipped size, as one texel covers one unit of
        // node space.
        const float u0 = (static_cast<float>(g.x) + q.cutX) / page, v0 = (static_cast<float>(g.y) + q.cutY) / page;
        const float u1 = u0 + r.size.width / page, v1 = v0 + r.size.height / page;
        // Corners run from bottom left counterclockwise, while page rows run down, so the lower
        // corners take v1.
        quad.uvs = {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v0}};
        renderer.drawQuad(quad);
    }
}

}  // namespace engine
