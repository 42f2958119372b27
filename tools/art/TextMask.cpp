/*
 * Renders single lines of text through SDL_ttf into float coverage masks, and measures lines to
 * find a size that fits. Both go through one cache of fonts keyed by size and outline, filled on
 * first use and closed by the destructor. When the constructor cannot open the font, lines come
 * back empty and sizes come back unchanged.
 */
#include "art/TextMask.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace art {

TextMaker::TextMaker(std::string fontPath) : path_(std::move(fontPath)) {
    if (path_.empty()) return;
    if (!TTF_WasInit() && TTF_Init() != 0) return;
    ready_ = font(20, 0) != nullptr;
}

TextMaker::~TextMaker() {
    for (auto& [key, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
}

TTF_Font* TextMaker::font(int size, int outline) {
    auto key = std::make_pair(size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    // A failed open is stored as null too, so the same size is not tried again and callers must
    // check the result.
    fonts_.emplace(key, f);
    return f;
}

TextMask TextMaker::line(const std::string& utf8, int pixelSize, int outline) {
    TextMask mask;
    if (!ready_ || utf8.empty()) return mask;
    TTF_Font* f = font(std::max(4, pixelSize), std::max(0, outline));
    if (!f) return mask;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return mask;
    // In RGBA32 the bytes lie in the order R, G, B, A on either endianness, so the coverage can be
    // read from byte 3 of each pixel.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return mask;
    mask.width = surface->w;
    mask.height = surface->h;
    mask.coverage.resize(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height));
    SDL_LockSurface(surface);
    for (int y = 0; y < mask.height; ++y) {
        const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < mask.width; ++x)
            mask.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                          static_cast<std::size_t>(x)] = static_cast<float>(row[x * 4 + 3]) / 255;
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return mask;
}

int TextMaker::fittingSize(const std::string& utf8, int pixelSize, int maxWidth, int minSize) {
    if (!ready_) return pixelSize;
    for (int size = pixelSize; size > minSize; --size) {
        int w = 0, h = 0;
        if (TTF_Font* f = font(size, 0); f && TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0 && w <= maxWidth)
            return size;
    }
    // Returned without being measured, so a long line can still be wider than maxWidth at this
    // size.
    return minSize;
}

}  // namespace art
