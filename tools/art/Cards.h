#pragma once
// Playing cards, for every card table: a whole face, or the pieces a table lays over a blank face itself.
//   options.part   "face" (default: rank and suit in two corners, a big suit or a court picture between),
//                  "blank" (the face alone), "back", "rank", "suit", "court" (the picture of a J, Q or K,
//                  with its suit in two corners when one is given),
//                  "joker" (the joker's picture, laid over a blank face)
//   options.rank   "A", "2" .. "10", "J", "Q", "K" or "joker"; a number 1..13 counts from the ace. In a
//                  sequence "ranks" gives one per frame, else the number in the name is the rank.
//   options.suit   "spade", "heart", "club" or "diamond" ("suits" one per frame in a sequence)
//   options.ink    "red" or "black": by the suit when not given (hearts and diamonds red)
//   options.style  "classic" (white face, blue back) or "gold" (cream face, gold rim, red back);
//                  colors [face, rim, back] override the style's
//   caption        the emblem in the middle of a back
#include "art/ArtTable.h"
#include "art/Canvas.h"
#include "art/TextMask.h"

namespace art {

void drawCard(Canvas& canvas, TextMaker& text, const PictureEntry& picture);

}  // namespace art
