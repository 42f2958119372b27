#include "engine/text/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>

namespace engine {

GlyphAtlas& GlyphAtlas::instance() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::clear() {
    ++generation_;
    glyphs_.clear();
    pages_.clear();
}

bool GlyphAtlas::place(int width, int height, Page*& page, int& x, int& y) {
    if (width > kPageSize || height > kPageSize) return false;
    // Shelves: glyphs side by side on a row as tall as the tallest of them, a new row when one is full.
    for (auto& p : pages_) {
        if (p->shelfX + width > kPageSize) {
            p->shelfY += p->shelfHeight + 1;
            p->shelfX = 0;
            p->shelfHeight = 0;
        }
        if (p->shelfY + height <= kPageSize) {
            page = p.get();
            x = p->shelfX;
            y = p->shelfY;
            p->shelfX += width + 1;  // a clear column between glyphs keeps smooth sampling from bleeding
            p->shelfHeight = std::max(p->shelfHeight, height);
            return true;
        }
    }
    auto fresh = std::make_unique<Page>();
    fresh->texture =
        std::make_shared<Texture>("glyph-atlas:" + std::to_string(pages_.size()), Image(kPageSize, kPageSize));
    pages_.push_back(std::move(fresh));
    return place(width, height, page, x, y);
}

const AtlasGlyph* GlyphAtlas::glyph(TTF_Font* font, char32_t cp) {
    if (!font) return nullptr;
    const auto key = std::make_pair(font, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance >= 0 ? &it->second : nullptr;
    AtlasGlyph& g = glyphs_[key];
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0) {
        g.advance = -1;
        return nullptr;
    }
    g.advance = advance;
    // SDL_ttf starts a line's picture at the leftmost ink, so a glyph reaching left of its pen is drawn
    // that much earlier.
    g.left = std::min(0, minx);
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    const Image picture = Image::fromSurface(surface);
    if (surface) SDL_FreeSurface(surface);
    Page* page = nullptr;
    int x = 0, y = 0;
    if (picture.empty() || !place(picture.width(), picture.height(), page, x, y)) return &g;
    Image& pixels = page->texture->editPixels();
    for (int row = 0; row < picture.height(); ++row) {
        for (int col = 0; col < picture.width(); ++col)
            pixels.set(x + col, y + row, picture.at(col, row));
    }
    g.page = page->texture.get();
    g.x = x, g.y = y, g.width = picture.width(), g.height = picture.height();
    return &g;
}

}  // namespace engine
