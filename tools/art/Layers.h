#pragma once
// The "layers" role: a picture told as a list of simple layers painted in order (options.layers), for the
// one-off plates, badges and strips that no other role draws. Coordinates are pixels, rows down:
//   {"plate": [x, y, w, h], "radius": r, "colors": [top, bottom], "border": px, "borderColor": c}
//   {"ring": [x, y, w, h], "radius": r, "width": px, "color": c}       a rounded outline, open inside
//   {"disc": [cx, cy, r], "color": c}
//   {"polygon": [[x, y], ...], "color": c}
//   {"line": [x0, y0, x1, y1], "width": px, "color": c}
//   {"radial": [cx, cy, rx, ry], "colors": [centre, edge]}             the whole picture
//   {"text": "...", "at": [cx, cy], "size": px, "color": c, "outline": px, "outlineColor": c}
// Colours are "#rrggbb" or "#rrggbbaa". Any layer of a sequence may add "pulse": [low, high]: its colours'
// alpha is multiplied by low at the sequence's ends and its middle, and by high a quarter and three
// quarters of the way through.
#include "art/ArtTable.h"
#include "art/Canvas.h"
#include "art/TextMask.h"

namespace art {

void drawLayers(Canvas& canvas, TextMaker& text, const PictureEntry& picture);

}  // namespace art
