#pragma once
// Role fishKind, the fishing table's fish: a head-up fish of its picture's size, drawn inside its hit
// outline, its number on its body and its tail beating across a swim sequence; greyed and still when dead.
// Also the round backing plates the special fish turn their child fish on.
#include "art/ArtTable.h"
#include "art/Canvas.h"
#include "art/TextMask.h"

namespace art {

// Options: "polygon" [x1, y1, x2, y2, ...] the outline in pixels from the picture's centre, y up (the whole
// picture when absent); "part" "swim" (default), "dead", "plate" (a backing or score plate), "coin" (a
// gold coin turning across its sequence) or "shard" (an ice shard, point up).
void drawFish(const PictureEntry& picture, Canvas& canvas, TextMaker& text);

}  // namespace art
