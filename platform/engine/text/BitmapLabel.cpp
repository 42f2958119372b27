/*
 * Draws text as one textured quad per character, for two kinds of node. BitmapLabel places its
 * glyphs when the font or text changes and drawing walks the stored list, while AtlasLabel stores
 * decoded characters and works out the cells as it draws. Both describe a character by a rectangle
 * in node space, with y up, and one in image pixels, with rows down, and leave the mapping to a
 * shared helper. An AtlasLabel needs its cell size before its text, because the content size is
 * computed when the text is set.
 */
#include "engine/text/BitmapLabel.h"

#include <SDL_ttf.h>

#include <map>
#include <tuple>

#include "engine/render/TextureCache.h"
#include "engine/text/FontCache.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// One texture per font picture, shared by every label using it.
TexturePtr textureFor(const std::shared_ptr<const BitmapFont>& font) {
    // An address alone does not prove that the font is the same one. The weak pointer tells
    // whether the font first seen there still lives; if not, the texture is made anew. It also
    // lets fonts go, where a shared pointer would keep them alive.
    static std::map<const BitmapFont*, std::pair<std::weak_ptr<const BitmapFont>, TexturePtr>> textures;
    auto it = textures.find(font.get());
    if (it != textures.end() && !it->second.first.expired()) return it->second.second;
    auto texture = std::make_shared<Texture>(font->imageKey(), font->image());
    textures[font.get()] = {font, texture};
    return texture;
}

// One glyph as an upright quad, so the software path copies it and the GPU path batches it.
void drawGlyph(Renderer& renderer, TexturedQuad& quad, const AffineTransform& world, const Rect& local,
               const Rect& pixels, float tw, float th) {
    // Pixel edges over the texture's size: a glyph at x 20 with width 20 in a texture 200 wide
    // spans u 0.1 to 0.2.
    const float u0 = pixels.minX() / tw, u1 = pixels.maxX() / tw;
    const float v0 = pixels.minY() / th, v1 = pixels.maxY() / th;
    quad.corners = {world.apply({local.minX(), local.minY()}), world.apply({local.maxX(), local.minY()}),
                    world.apply({local.maxX(), local.maxY()}), world.apply({local.minX(), local.maxY()})};
    // The first two corners are the bottom of the glyph in node space, and the bottom in the image
    // is the larger row, so they take v1. Swapping v0 and v1 would turn the text upside down.
    quad.uvs = {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v0}};
    renderer.drawQuad(quad);
}

// Cells of `width` x `height` with the characters from `start` drawn from the TrueType fallback.
Image generatedStrip(const std::string& name, int width, int height, char32_t start) {
    // Must match the 16 in AtlasLabel::create(), which states the texture's size as w * 16 by h.
    // From '0' the strip reaches '?'.
    constexpr int kCells = 16;
    Image strip(width * kCells, height);
    // Four fifths of the cell's height, but at least 8: a cell 40 high uses size 32, one 6 high
    // uses 8.
    TTF_Font* font = FontCache::instance().font(FontCache::fallbackPath(), std::max(8, height * 4 / 5));
    for (int i = 0; i < kCells; ++i) {
        const std::string glyph = utf8::encode(start + static_cast<char32_t>(i));
        SDL_Surface* surface =
            font ? TTF_RenderUTF8_Blended(font, glyph.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        Image g = Image::fromSurface(surface);
        if (surface) SDL_FreeSurface(surface);
        // Centred both ways. A glyph wider than its cell gets a negative offset and spills over
        // evenly on both sides.
        strip.draw(g, i * width + (width - g.width()) / 2, (height - g.height()) / 2);
    }
    (void)name;
    return strip;
}

}  // namespace

BitmapLabelPtr BitmapLabel::create(const std::string& text, const std::string& fontFile) {
    auto label = std::make_shared<BitmapLabel>();
    label->setFont(fontFile);
    label->setString(text);
    return label;
}

BitmapLabel::BitmapLabel() {
    setAnchorPoint({0.5f, 0.5f});
}

void BitmapLabel::setFont(const std::string& fontFile) {
    font_ =
        fontFile.empty() ? BitmapFont::generate(BitmapFont::kNumberGlyphs, 32) : BitmapFont::load(fontFile);
    // Has to change together with the font, since the placed glyphs are pixel positions in that
    // font's image.
    texture_ = textureFor(font_);
    layout();
}

void BitmapLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

// Works in two passes. The first splits the text into lines and sets x from the pen position,
// leaving y at 0; the second sets y, which needs the number of lines because node space counts up
// from the bottom.
void BitmapLabel::layout() {
    placed_.clear();
    if (!font_) return;
    const float lineHeight = static_cast<float>(font_->lineHeight());
    std::vector<std::vector<Placed>> lines(1);
    std::vector<float> widths(1, 0.0f);
    for (char32_t cp : utf8::decode(text_)) {
        if (cp == U'\n') {
            lines.emplace_back();
            widths.push_back(0);
            continue;
        }
        const BitmapGlyph* g = font_->glyph(cp);
        // Skipped before the pen moves, so an unknown character leaves no gap.
        if (!g) continue;
        lines.back().push_back({Rect(widths.back() + static_cast<float>(g->xoffset), 0,
                                     static_cast<float>(g->w), static_cast<float>(g->h)),
                                *g});
        widths.back() += static_cast<float>(g->xadvance);
    }
    float widest = 0;
    for (float w : widths)
        widest = std::max(widest, w);
    const float height = lineHeight * static_cast<float>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float top = height - lineHeight * static_cast<float>(i);  // node y of the line's top
        for (auto& p : lines[i]) {
            // Two lines of height 40 make 80, so the first line's top is 80 and the second's 40.
            // On the first, a glyph with yoffset 4 and h 32 gets y = 80 - 4 - 32 = 44.
            p.local.origin.y = top - static_cast<float>(p.glyph.yoffset) - p.local.size.height;
            placed_.push_back(p);
        }
    }
    // The width is the furthest pen position, not the edge of the last picture. Text made up only
    // of unknown characters keeps its line height; empty text has none.
    setContentSize({widest, placed_.empty() && text_.empty() ? 0 : height});
}

void BitmapLabel::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    if (placed_.empty() || !texture_ || context.opacity == 0) return;
    // At least 1, because drawGlyph() divides by it.
    const float tw = static_cast<float>(std::max(1, texture_->pixelsWide()));
    const float th = static_cast<float>(std::max(1, texture_->pixelsHigh()));
    TexturedQuad quad;
    quad.color = Color4B(context.color, context.opacity);
    quad.texture = texture_.get();
    for (const auto& p : placed_) {
        const Rect pixels(static_cast<float>(p.glyph.x), static_cast<float>(p.glyph.y),
                          static_cast<float>(p.glyph.w), static_cast<float>(p.glyph.h));
        drawGlyph(renderer, quad, world, p.local, pixels, tw, th);
    }
}

AtlasLabelPtr AtlasLabel::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                 int itemHeight, char32_t startChar) {
    auto label = std::make_shared<AtlasLabel>();
    // At least 1, because draw() divides the texture's size by the cell's.
    label->itemWidth_ = std::max(1, itemWidth);
    label->itemHeight_ = std::max(1, itemHeight);
    label->startChar_ = startChar;
    auto& cache = TextureCache::instance();
    label->texture_ = cache.addImage(charMapFile, Size(static_cast<float>(label->itemWidth_ * 16),
                                                       static_cast<float>(label->itemHeight_)));
    if (label->texture_->isPlaceholder()) {
        // A plain placeholder would show coloured boxes; a strip of real glyphs keeps numbers readable.
        static std::map<std::tuple<std::string, int, int, char32_t>, TexturePtr> strips;
        auto key = std::make_tuple(charMapFile, label->itemWidth_, label->itemHeight_, startChar);
        // A new key adds an empty pointer that is filled at once through the reference, so labels
        // with the same file, cell size and start character share one strip.
        auto& strip = strips[key];
        if (!strip) {
            const int w = label->itemWidth_, h = label->itemHeight_;
            // The texture is given a function that draws the strip. It captures copies, so it does
            // not depend on this call's variables.
            strip = std::make_shared<Texture>(
                "generated:atlas:" + charMapFile, w * 16, h,
                [charMapFile, w, h, startChar] { return generatedStrip(charMapFile, w, h, startChar); },
                true);
        }
        label->texture_ = strip;
    }
    label->setString(text);
    return label;
}

AtlasLabel::AtlasLabel() {
    setAnchorPoint({0.5f, 0.5f});
}

// Each character takes a full cell, a newline or one without a picture included, just as draw()
// moves x on for every code.
void AtlasLabel::setString(const std::string& text) {
    text_ = text;
    codes_ = utf8::decode(text_);
    const auto n = codes_.size();
    setContentSize(
        {static_cast<float>(n) * static_cast<float>(itemWidth_), n ? static_cast<float>(itemHeight_) : 0});
}

void AtlasLabel::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    if (!texture_ || text_.empty() || context.opacity == 0) return;
    // The grid comes from the texture's real size, so an image may have other than 16 columns; a
    // partial cell at the right or bottom edge is not used.
    const int columns = std::max(1, texture_->pixelsWide() / itemWidth_);
    const int rows = std::max(1, texture_->pixelsHigh() / itemHeight_);
    const float tw = static_cast<float>(texture_->pixelsWide()),
                th = static_cast<float>(texture_->pixelsHigh());
    TexturedQuad quad;
    quad.color = Color4B(context.color, context.opacity);
    quad.texture = texture_.get();
    float x = 0;
    for (char32_t cp : codes_) {
        // Signed, so that a character before startChar_ goes negative and is skipped instead of
        // wrapping round. From '0' with 16 columns, '5' is index 5 in row 0, and 'A' is index 17,
        // column 1 of row 1, drawn only if the image has a second row.
        const long index = static_cast<long>(cp) - static_cast<long>(startChar_);
        if (index >= 0 && index < static_cast<long>(columns) * rows) {
            const int col = static_cast<int>(index % columns), row = static_cast<int>(index / columns);
            const Rect pixels(static_cast<float>(col * itemWidth_), static_cast<float>(row * itemHeight_),
                              static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
            drawGlyph(renderer, quad, world,
                      Rect(x, 0, static_cast<float>(itemWidth_), static_cast<float>(itemHeight_)), pixels, tw,
                      th);
        }
        x += static_cast<float>(itemWidth_);
    }
}

}  // namespace engine
