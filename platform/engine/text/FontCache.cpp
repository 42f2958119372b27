/*
 * Turns font names into open SDL_ttf handles and shares them between callers. A name is first
 * resolved to a path, then looked up together with size and outline among the open fonts, and
 * opened on a miss. Paths that fail to open are remembered, which sends their names to the
 * fallback from then on. The cache owns the handles: callers must not close them or keep them past
 * clear().
 */
#include "engine/text/FontCache.h"

#include "engine/text/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    // At exit the glyph atlas may be gone already; nothing draws after this.
    closeAll();
}

void FontCache::clear() {
    // The atlas knows glyphs by font: a font opened later may take a closed one's address.
    GlyphAtlas::instance().clear();
    closeAll();
}

void FontCache::closeAll() {
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f);
    fonts_.clear();
    // broken_ is kept, so a file that failed once is not tried again after a clear.
    resolved_.clear();
}

const std::string& FontCache::fallbackPath() {
    // Searched once, on the first call; the first file found wins, and an empty result is kept for
    // the run as well.
    static const std::string path = [] {
        for (const char* candidate : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                      "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
                                      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return std::string(candidate);
        }
        return std::string();
    }();
    return path;
}

std::string FontCache::resolve(std::string_view name) {
    if (auto it = resolved_.find(name); it != resolved_.end()) return it->second;
    std::string path;
    // Only names with a font file's ending are searched for; "Arial" or "" goes straight to the
    // fallback.
    const bool looksLikeFile =
        name.ends_with(".ttf") || name.ends_with(".ttc") || name.ends_with(".otf") || name.ends_with(".TTF");
    if (looksLikeFile) path = FileUtils::instance().fullPathForFilename(name);
    if (path.empty() || broken_.count(path)) path = fallbackPath();
    resolved_.emplace(std::string(name), path);
    return path;
}

TTF_Font* FontCache::open(const std::string& path, int pixelSize, int outline) {
    if (!ttfReady_) {
        // ttfReady_ stays false after a failed start, so the next request tries again.
        if (!TTF_WasInit() && TTF_Init() != 0) {
            HC_LOG(Error) << "cannot start the font engine: " << TTF_GetError();
            return nullptr;
        }
        ttfReady_ = true;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    // The outline belongs to the handle itself, which is why font() makes it part of the key.
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return f;
}

TTF_Font* FontCache::font(std::string_view name, int pixelSize, int outline) {
    // Done before the key is built, so sizes 0 and -5 share the entry for 1.
    pixelSize = std::max(1, pixelSize);
    std::string path = resolve(name);
    if (path.empty()) return nullptr;
    auto key = std::make_tuple(path, pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = open(path, pixelSize, outline);
    if (!f && path != fallbackPath()) {
        HC_LOG(Error) << "font " << path << " cannot be opened (" << TTF_GetError()
                      << "); the fallback font stands in";
        broken_.insert(path);
        // Other names may already be resolved to this path; dropping the answers makes them
        // resolve again with broken_ in force.
        resolved_.clear();
        return font(fallbackPath(), pixelSize, outline);
    }
    // A failure is not stored in fonts_, so a later call tries to open the font again.
    if (!f) return nullptr;
    fonts_.emplace(std::move(key), f);
    return f;
}

}  // namespace engine
