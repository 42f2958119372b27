#pragma once
// Turns a label's text and style into lines and pixels. Colours are baked in; the node's own colour and
// opacity are applied when the picture is drawn.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "engine/text/TextLayout.h"

namespace engine {

enum class TextHAlign { Left = 0, Center = 1, Right = 2 };
enum class TextVAlign { Top = 0, Center = 1, Bottom = 2 };

struct TextStyle {
    std::string font;  // a file name over the search paths, or any name for the fallback font
    float size = 20;
    Rgba color{255, 255, 255, 255};
    int outlineWidth = 0;  // 0: no outline
    Rgba outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Rgba shadowColor{0, 0, 0, 255};
    float shadowDx = 0, shadowDy = 0;     // design pixels, y up
    float areaWidth = 0, areaHeight = 0;  // 0 x 0: the natural size
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    bool operator==(const TextStyle&) const = default;
};

struct TextBlock {
    TextLayoutResult layout;
    float width = 0, height = 0;  // the content size: the area when one is set
    float lineHeight = 0;
};

// Where one line's picture goes in the label's picture (rows down), before the outline's and shadow's
// offsets; lines past an area's height are not placed.
struct PlacedLine {
    std::size_t line = 0;
    int x = 0, y = 0;
};

class TextRasterizer {
public:
    // Layout with the deterministic measure (no font needed).
    static TextBlock measureApproximately(std::string_view text, const TextStyle& style);
    // Layout with the real font's metrics.
    static TextBlock measure(std::string_view text, const TextStyle& style);
    // Pixels of the text at its content size; `block` receives the layout used.
    static Image rasterize(std::string_view text, const TextStyle& style, TextBlock* block = nullptr);
    // The lines of a measured block as rasterize places them; `out` is cleared first.
    static void placeLines(const TextBlock& block, const TextStyle& style, std::vector<PlacedLine>& out);
    // The shadow's offset in picture pixels (rows down), 0 without a shadow.
    static int shadowDx(const TextStyle& style);
    static int shadowDy(const TextStyle& style);
};

}  // namespace engine
