#pragma once
// Simple symbols drawn in a square: coin, gift, shop, settings, service, rank, task, loudspeaker, and the
// small signs of the screens (close, back, help, sound, tick, plus, phone, notice, gender …).
#include <string>
#include <vector>

#include "art/Canvas.h"
#include "art/TextMask.h"

namespace art {

// Draws `name` centred at (cx, cy) within a square of side `size`; false for a name it does not know.
// `tint` (alpha > 0) replaces the symbol's own main colour.
bool drawSymbol(Canvas& canvas, TextMaker& text, const std::string& name, float cx, float cy, float size,
                Color tint = {});
const std::vector<std::string>& symbolNames();

// A caption centred on (cx, cy), fitted to `maxWidth`, with an outline and a soft drop shadow.
struct CaptionStyle {
    Color fill{1, 1, 1, 1};
    Color outline{0, 0, 0, 0.6f};
    int outlineWidth = 2;
    float shadow = 0.35f;          // drop shadow opacity; 0 for none
    Color fillBottom{0, 0, 0, 0};  // alpha > 0: the fill is a top-to-bottom gradient
};
void drawCaption(Canvas& canvas, TextMaker& text, const std::string& caption, float cx, float cy,
                 float pixelSize, float maxWidth, const CaptionStyle& style);

}  // namespace art
