#pragma once
// People: the guide girl (the hall's and the login scene's), the parts of her face that the hall's
// animations lay over her picture, and the players' avatars.
#include "art/ArtTable.h"
#include "art/Canvas.h"
#include "art/TextMask.h"

namespace art {

// The girl, drawn in a 330 x 470 frame and scaled to the picture's height, centred across it.
void drawFigure(Canvas& canvas, TextMaker& text, const PictureEntry& picture);
// "eyes" (both, frames open / half / closed), "eye" (her right eye alone, the viewer's left), "mouth"
// (frames closed, open, wide, half): the same strokes as on the figure, so they sit exactly over it.
void drawFacePart(Canvas& canvas, TextMaker& text, const PictureEntry& picture);
// A face by gender and number: hair, colours and a small accessory differ from number to number.
void drawAvatar(Canvas& canvas, TextMaker& text, const PictureEntry& picture);

}  // namespace art
