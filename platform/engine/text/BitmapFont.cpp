/*
 * Builds bitmap fonts in two ways, from a JSON glyph sheet with its image or by rendering
 * characters through SDL_ttf into one strip, and hands both out as the same read-only type.
 * Loading by name tries the sheet first and turns to the generated font when that yields nothing,
 * so the caller gets a font either way. Loaded and generated fonts sit in separate static maps
 * that are not emptied during the run, so a sheet that appears or changes later is not picked up.
 */
#include "engine/text/BitmapFont.h"

#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/text/FontCache.h"
#include "engine/text/Utf8.h"

namespace engine {

const BitmapGlyph* BitmapFont::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? nullptr : &it->second;
}

std::shared_ptr<const BitmapFont> BitmapFont::fromJson(const std::string& sheetText,
                                                       const std::string& sheetPath, std::string* error) {
    // With exceptions off, a syntax error gives a discarded value, which is not an object, so
    // broken text and a wrong shape fail at the same check.
    auto doc = nlohmann::json::parse(sheetText, nullptr, false);
    if (!doc.is_object() || !doc.contains("glyphs") || !doc["glyphs"].is_object()) {
        if (error) *error = "not a glyph sheet";
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>();
    const std::string imageName = doc.value("image", std::string());
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so "gold.json" has an empty
    // folder; "fonts/gold.json" gives "fonts/".
    std::string folder = sheetPath.substr(0, sheetPath.rfind('/') + 1);
    std::string imagePath = imageName.empty() ? std::string() : folder + imageName;
    std::string why;
    font->image_ = imagePath.empty() ? Image() : Image::load(imagePath, &why);
    if (font->image_.empty()) {
        if (error)
            *error = "glyph image " + (imagePath.empty() ? std::string("(none)") : imagePath) + ": " + why;
        return nullptr;
    }
    font->imageKey_ = imagePath;
    font->lineHeight_ = doc.value("lineHeight", 0);
    font->base_ = doc.value("base", font->lineHeight_);
    for (const auto& [key, g] : doc["glyphs"].items()) {
        auto cps = utf8::decode(key);
        // A key such as "10" or "" is not one character; the entry is skipped and the rest of the
        // sheet still loads.
        if (cps.size() != 1 || !g.is_object()) continue;
        // Missing numbers count as 0, except xadvance, which falls back to the glyph's width so
        // that characters do not pile up.
        BitmapGlyph glyph{g.value("x", 0),
                          g.value("y", 0),
                          g.value("w", 0),
                          g.value("h", 0),
                          g.value("xoffset", 0),
                          g.value("yoffset", 0),
                          g.value("xadvance", g.value("w", 0))};
        font->glyphs_[cps[0]] = glyph;
        // The line grows to hold its lowest glyph: with lineHeight 40, a glyph with yoffset 12 and
        // h 32 makes it 44.
        font->lineHeight_ = std::max(font->lineHeight_, glyph.yoffset + glyph.h);
    }
    return font;
}

std::shared_ptr<const BitmapFont> BitmapFont::generate(const std::string& glyphs, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::shared_ptr<const BitmapFont>> cache;
    auto key = std::make_pair(glyphs, pixelSize);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto font = std::make_shared<BitmapFont>();
    constexpr int kOutline = 2;
    // Outline width is a setting of the open font, so fill and outline need a handle each. If
    // either is null, the cells stay undrawn but each glyph still moves the pen by half the pixel
    // size.
    TTF_Font* fill = FontCache::instance().font(FontCache::fallbackPath(), pixelSize);
    TTF_Font* outline = FontCache::instance().font(FontCache::fallbackPath(), pixelSize, kOutline);
    const auto cps = utf8::decode(glyphs);
    // Room for the outline on both sides plus two spare pixels. At size 32 a cell is 32 + 4 + 2 =
    // 38, and character i starts at x = 38 * i in a single row.
    const int cell = pixelSize + 2 * kOutline + 2;
    font->image_ = Image(cell * static_cast<int>(cps.size()), cell);
    font->imageKey_ = "generated:number-font:" + std::to_string(pixelSize);
    font->lineHeight_ = fill ? TTF_FontLineSkip(fill) + 2 * kOutline : cell;
    font->base_ = fill ? TTF_FontAscent(fill) + kOutline : pixelSize;
    // A space moves the pen and draws nothing.
    font->glyphs_[U' '] = BitmapGlyph{0, 0, 0, 0, 0, 0, pixelSize / 3};
    for (std::size_t i = 0; i < cps.size(); ++i) {
        BitmapGlyph g;
        g.x = static_cast<int>(i) * cell;
        g.w = cell;
        g.h = cell;
        g.xadvance = pixelSize / 2;
        if (fill && outline) {
            const std::string text = utf8::encode(cps[i]);
            SDL_Surface* back = TTF_RenderUTF8_Blended(outline, text.c_str(), SDL_Color{40, 24, 0, 255});
            SDL_Surface* front = TTF_RenderUTF8_Blended(fill, text.c_str(), SDL_Color{255, 255, 255, 255});
            Image b = Image::fromSurface(back);
            Image f = Image::fromSurface(front);
            // Both images are still used after this, so they must hold their own pixels and not
            // point into the surfaces.
            if (back) SDL_FreeSurface(back);
            if (front) SDL_FreeSurface(front);
            // Cut to the cell, or a wide character would run into its neighbour's cell in the
            // strip.
            Image glyphImage(std::min(cell, b.width()), std::min(cell, b.height()));
            glyphImage.draw(b, 0, 0);
            // The outlined picture is larger by kOutline on each side, so the white one is shifted
            // by that much to sit in its middle.
            glyphImage.draw(f, kOutline, kOutline);
            font->image_.draw(glyphImage, g.x, 0);
            g.w = glyphImage.width();
            g.h = glyphImage.height();
            // The width without the outline: outlines of neighbouring characters overlap a little
            // instead of spreading the text.
            g.xadvance = f.width();
        }
        font->glyphs_[cps[i]] = g;
    }
    cache.emplace(std::move(key), font);
    return font;
}

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const BitmapFont>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const BitmapFont> font;
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    if (path.empty()) {
        HC_LOG(Warn) << "bitmap font " << name << " is missing; a generated number font stands in";
    } else {
        std::string error;
        font = fromJson(FileUtils::instance().getStringFromFile(path), path, &error);
        if (!font) {
            HC_LOG(Error) << "bitmap font " << path << " cannot be read (" << error
                          << "); a generated number font stands in";
        }
    }
    if (!font) font = generate(kNumberGlyphs, 32);
    cache.emplace(name, font);
    return font;
}

}  // namespace engine
