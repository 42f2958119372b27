#pragma once
// Opens TrueType fonts through SDL2_ttf. Any name a layout uses resolves to a real font: the file when the
// search paths hold it, else the Chinese-capable system font. A file that fails to open is logged once by
// name and replaced by that fallback.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static FontCache& instance();
    ~FontCache();

    // The font file that serves `name` ("font.ttf", "Arial", "" ...).
    std::string resolve(std::string_view name);
    // An open font at a pixel size with an outline width; nullptr only when no font at all can be opened.
    TTF_Font* font(std::string_view name, int pixelSize, int outline = 0);
    // The Chinese-capable font installed on the system; "" when none is.
    static const std::string& fallbackPath();
    void clear();

private:
    FontCache() = default;
    void closeAll();
    TTF_Font* open(const std::string& path, int pixelSize, int outline);

    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::map<std::string, std::string, std::less<>> resolved_;
    std::set<std::string> broken_;
    bool ttfReady_ = false;
};

}  // namespace engine
