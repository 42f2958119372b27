#pragma once
// A bitmap font: glyph pictures cut from one image. Our glyph-sheet format is JSON beside the image:
//   {"image": "gold.png", "lineHeight": 40, "base": 32,
//    "glyphs": {"0": {"x": 0, "y": 0, "w": 20, "h": 32, "xoffset": 0, "yoffset": 4, "xadvance": 22}, ...}}
// Keys are single UTF-8 characters; x, y are the glyph's top-left in the image (rows down); xoffset, yoffset
// place it from the pen position at the line's top; xadvance moves the pen.
// Without a sheet, a number font is drawn from the TrueType fallback at run time.
#include <map>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

struct BitmapGlyph {
    int x = 0, y = 0, w = 0, h = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

class BitmapFont {
public:
    // The glyphs the generated number font carries.
    static constexpr const char* kNumberGlyphs = "0123456789万亿×W+−-.,:/";

    // Loads a sheet by name over the search paths, cached; a missing sheet gives the generated number font,
    // a broken one too, after one error line naming the file.
    static std::shared_ptr<const BitmapFont> load(const std::string& name);
    static std::shared_ptr<const BitmapFont> fromJson(const std::string& sheetText,
                                                      const std::string& sheetPath, std::string* error);
    // Glyphs rendered from the TrueType fallback at a pixel size.
    static std::shared_ptr<const BitmapFont> generate(const std::string& glyphs, int pixelSize);

    const Image& image() const { return image_; }
    const std::string& imageKey() const { return imageKey_; }
    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    const BitmapGlyph* glyph(char32_t cp) const;

private:
    Image image_;
    std::string imageKey_;  // names the picture for texture caching
    int lineHeight_ = 0;
    int base_ = 0;
    std::map<char32_t, BitmapGlyph> glyphs_;
};

}  // namespace engine
