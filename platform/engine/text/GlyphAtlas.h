#pragma once
// Glyphs of the TrueType fonts rendered once each, white, into shared pages, so that text that changes every
// frame (scores, counters) is drawn as quads from them instead of rasterising the whole string again.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct AtlasGlyph {
    const Texture* page = nullptr;  // null for a glyph without ink (a space): it only moves the pen
    int x = 0, y = 0, width = 0, height = 0;  // in the page, rows down
    int left = 0;     // where the picture starts relative to the pen, as SDL_ttf places it in a line
    int advance = 0;  // how far the pen moves
};

class GlyphAtlas {
public:
    static GlyphAtlas& instance();
    // The glyph of `cp` in an open font (with its outline, if it has one); null when the font has no metrics
    // for it.
    const AtlasGlyph* glyph(TTF_Font* font, char32_t cp);
    // Drops every glyph and page (fonts closed); glyphs handed out before are not to be used after it.
    void clear();
    // Changes with every clear.
    std::uint64_t generation() const { return generation_; }
    std::size_t pageCount() const { return pages_.size(); }

    static constexpr int kPageSize = 1024;

private:
    struct Page {
        TexturePtr texture;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    bool place(int width, int height, Page*& page, int& x, int& y);

    std::vector<std::unique_ptr<Page>> pages_;
    std::map<std::pair<TTF_Font*, char32_t>, AtlasGlyph> glyphs_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
