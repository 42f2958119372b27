#pragma once
// One drawer per role: the look a picture of that role gets from its table entry.
#include <string>
#include <vector>

#include "art/ArtTable.h"
#include "art/Canvas.h"
#include "art/TextMask.h"

namespace art {

// Paints `picture` onto a canvas of its size; throws std::runtime_error for an unknown role or symbol.
void drawImage(const PictureEntry& picture, Canvas& canvas, TextMaker& text);
const std::vector<std::string>& roleNames();

}  // namespace art
