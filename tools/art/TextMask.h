#pragma once
// Captions rasterised with the client's CJK font into coverage masks the canvas paints with.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace art {

struct TextMask {
    int width = 0, height = 0;
    std::vector<float> coverage;  // rows top to bottom
    bool empty() const { return width == 0 || height == 0; }
};

class TextMaker {
public:
    // Opens the font file; ok() is false when it cannot.
    explicit TextMaker(std::string fontPath);
    ~TextMaker();
    TextMaker(const TextMaker&) = delete;
    TextMaker& operator=(const TextMaker&) = delete;
    bool ok() const { return ready_; }

    // One line at a pixel size; `outline` > 0 gives the glyphs grown by that many pixels.
    TextMask line(const std::string& utf8, int pixelSize, int outline = 0);
    // The largest size up to `pixelSize` whose line fits `maxWidth`, never below `minSize`.
    int fittingSize(const std::string& utf8, int pixelSize, int maxWidth, int minSize = 8);

private:
    _TTF_Font* font(int size, int outline);

    std::string path_;
    bool ready_ = false;
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;
};

}  // namespace art
