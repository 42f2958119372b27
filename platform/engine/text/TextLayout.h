#pragma once
// Breaks text into lines for a label: "\n" always breaks; inside an area, lines wrap at spaces and at any
// wide (CJK) character, and a word longer than the area is cut.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width of one code point in pixels.
using AdvanceFn = std::function<float(char32_t)>;

struct TextLine {
    std::string text;
    float width = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float widest = 0;
};

// maxWidth <= 0: no wrapping.
TextLayoutResult layoutText(std::string_view text, float maxWidth, const AdvanceFn& advance);

// The deterministic measure used without pixels: wide code points are 1 em, others 0.55 em; a line is 1.25
// em.
float approximateAdvance(char32_t cp, float fontSize);
inline float approximateLineHeight(float fontSize) {
    return fontSize * 1.25f;
}

}  // namespace engine
