/*
 * Draws captions and small named pictures from code. A symbol request looks its name up in one
 * table, takes the caller's tint or the symbol's own colour, and runs the drawer found there with
 * a centre and a size. Drawers give their offsets as fractions of that size, with y growing
 * downward, so a symbol scales as a whole. They paint from back to front, which makes the order of
 * calls part of the picture. Captions bypass the table and place text masks straight on the
 * canvas.
 */
#include "art/Symbols.h"

#include <map>

#include "art/Shapes.h"

namespace art {

// Settles the font size first, then renders the same text at that size for fill and outline so the
// two masks line up. Layers go down as shadow, outline, fill. Empty text, a text maker that is not
// ok, or an empty mask draws nothing.
void drawCaption(Canvas& canvas, TextMaker& text, const std::string& caption, float cx, float cy,
                 float pixelSize, float maxWidth, const CaptionStyle& style) {
    if (caption.empty() || !text.ok()) return;
    // The casts drop fractions, so a pixel size of 23.9 asks for 23.
    const int size = text.fittingSize(caption, static_cast<int>(pixelSize), static_cast<int>(maxWidth));
    const TextMask fill = text.line(caption, size);
    if (fill.empty()) return;
    const int fx = static_cast<int>(std::lround(cx - static_cast<float>(fill.width) / 2));
    const int fy = static_cast<int>(std::lround(cy - static_cast<float>(fill.height) / 2));
    if (style.outlineWidth > 0 && style.outline.a > 0) {
        const TextMask outline = text.line(caption, size, style.outlineWidth);
        // The outline mask starts outlineWidth further left and up, which keeps its letters
        // centred behind the fill.
        const int ox = fx - style.outlineWidth, oy = fy - style.outlineWidth;
        if (style.shadow > 0) {
            // The shadow falls further for larger text: size 42 drops it 3 pixels, and sizes below
            // 28 drop it 1.
            const int drop = std::max(1, size / 14);
            canvas.drawMask(outline.coverage, outline.width, outline.height, ox, oy + drop,
                            solid({0, 0, 0, 1}), style.shadow);
        }
        canvas.drawMask(outline.coverage, outline.width, outline.height, ox, oy, solid(style.outline));
    } else if (style.shadow > 0) {
        // Without an outline the shadow is cast by the plain letters, at a fixed offset of 1 right
        // and 2 down.
        canvas.drawMask(fill.coverage, fill.width, fill.height, fx + 1, fy + 2, solid({0, 0, 0, 1}),
                        style.shadow);
    }
    // A bottom colour with zero alpha means a flat fill. Otherwise the blend runs over the middle
    // of the mask, where the letters mostly are: with fy 10 and height 40 it goes from y 18 to y
    // 42.
    const Paint paint =
        style.fillBottom.a > 0
            ? verticalGradient(static_cast<float>(fy) + static_cast<float>(fill.height) * 0.2f, style.fill,
                               static_cast<float>(fy) + static_cast<float>(fill.height) * 0.8f,
                               style.fillBottom)
            : solid(style.fill);
    canvas.drawMask(fill.coverage, fill.width, fill.height, fx, fy, paint);
}

namespace {

constexpr float kPi = 3.14159265f;

const Color kGold{1.0f, 0.80f, 0.25f, 1};
const Color kGoldDark{0.72f, 0.45f, 0.06f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kRed{0.88f, 0.20f, 0.18f, 1};
const Color kGreen{0.27f, 0.72f, 0.30f, 1};
const Color kBlue{0.22f, 0.52f, 0.90f, 1};
const Color kPink{0.93f, 0.42f, 0.62f, 1};
const Color kInk{0.20f, 0.16f, 0.14f, 1};

// Zero alpha stands for "no tint given", so a fully transparent tint cannot be asked for.
Color pick(Color tint, Color own) {
    return tint.a > 0 ? tint : own;
}

// A round badge behind a sign: lit from the top left, with a darker rim.
void badge(Shapes& g, float cx, float cy, float r, Color base) {
    // A dark disc slightly lower than the badge; the next disc hides all but a thin crescent of
    // shadow at the bottom.
    g.disc(cx, cy + r * 0.06f, r, solid(withAlpha(darker(base, 0.6f), 0.45f)));
    g.disc(
        cx, cy, r,
        radialGradient(cx - r * 0.35f, cy - r * 0.4f, r * 1.6f, lighter(base, 0.35f), darker(base, 0.25f)));
    // The band is centred at 0.94 r with half width 0.06 r, so its outer edge falls exactly on the
    // badge's edge.
    g.ring(cx, cy, r - r * 0.06f, r * 0.06f, solid(darker(base, 0.4f)));
    g.ellipse(cx, cy - r * 0.45f, r * 0.6f, r * 0.3f, solid(withAlpha(kWhite, 0.22f)));
}

// Here s is the side of the square the coin sits in. The shadow reaches lowest, at 1.08 * 0.46 s =
// 0.497 s below the centre, and so stays just inside that square.
void coin(Shapes& g, float cx, float cy, float s, Color main) {
    const float r = s * 0.46f;
    g.disc(cx, cy + r * 0.08f, r, solid(withAlpha(darker(main, 0.7f), 0.5f)));
    g.disc(cx, cy, r,
           radialGradient(cx - r * 0.3f, cy - r * 0.35f, r * 1.5f, lighter(main, 0.55f), darker(main, 0.2f)));
    // The minimum widths on both rings keep them from fading out on small coins; for this one the
    // minimum applies when r is below 10.
    g.ring(cx, cy, r - r * 0.05f, std::max(0.6f, r * 0.06f), solid(darker(main, 0.45f)));
    g.ring(cx, cy, r * 0.7f, std::max(0.5f, r * 0.05f), solid(withAlpha(darker(main, 0.35f), 0.8f)));
    // The sign is left out on very small coins, because glyph draws nothing below 4 pixels: s 10
    // asks for 4.37 and gets a sign, s 9 asks for 3.93 and does not.
    g.glyph("金", cx, cy + r * 0.02f, r * 0.95f, darker(main, 0.5f), withAlpha(lighter(main, 0.6f), 0.7f));
}

void coins(Shapes& g, float cx, float cy, float s, Color main) {
    // A small pile: three coins lying flat, one standing in front.
    for (int i = 0; i < 3; ++i) {
        // The pile is built from the bottom up so that higher coins cover lower ones. With s 100
        // the centres lie 28, 17 and 6 below cy.
        const float y = cy + s * 0.28f - static_cast<float>(i) * s * 0.11f;
        // The darker copy, a little lower, shows as the coin's edge and gives it thickness.
        g.ellipse(cx - s * 0.12f, y + s * 0.03f, s * 0.3f, s * 0.12f, solid(darker(main, 0.45f)));
        g.ellipse(cx - s * 0.12f, y, s * 0.3f, s * 0.12f,
                  verticalGradient(y - s * 0.12f, lighter(main, 0.4f), y + s * 0.12f, darker(main, 0.15f)));
    }
    // Drawn last so that it stands in front of the pile.
    coin(g, cx + s * 0.16f, cy + s * 0.02f, s * 0.62f, main);
}

// The outline has five corners: a flat top, the widest point at mid and a tip at the bottom. With
// s 100 these heights are -30, -10 and 38 from cy. The facets reuse the same corners, so a change
// to the gem's proportions carries over to them.
void diamond(Shapes& g, float cx, float cy, float s, Color main) {
    const float w = s * 0.44f, top = cy - s * 0.3f, mid = cy - s * 0.1f, bottom = cy + s * 0.38f;
    std::vector<Vec> gem{
        {cx - w * 0.55f, top}, {cx + w * 0.55f, top}, {cx + w, mid}, {cx, bottom}, {cx - w, mid}};
    g.polygon(gem, verticalGradient(top, lighter(main, 0.5f), bottom, darker(main, 0.3f)));
    g.polygon({{cx - w * 0.55f, top}, {cx + w * 0.55f, top}, {cx + w, mid}, {cx - w, mid}},
              solid(withAlpha(lighter(main, 0.6f), 0.7f)));
    g.polygon({{cx - w * 0.25f, mid}, {cx + w * 0.25f, mid}, {cx, bottom}}, solid(withAlpha(kWhite, 0.25f)));
    // The outline comes last so that the facets do not paint over its inner half.
    g.outline(gem, std::max(0.6f, s * 0.02f), solid(darker(main, 0.5f)));
}

// Only the box and lid follow the main colour; the ribbon stays gold. The lid reaches down to cy -
// 0.03 s and the box begins at cy - 0.1 s, so the two overlap and no gap shows between them.
void gift(Shapes& g, float cx, float cy, float s, Color main) {
    const Color ribbon = kGold;
    g.rrect(cx, cy + s * 0.14f, s * 0.34f, s * 0.24f, s * 0.04f,
            verticalGradient(cy - s * 0.1f, lighter(main, 0.15f), cy + s * 0.38f, darker(main, 0.25f)));
    g.rrect(cx, cy - s * 0.12f, s * 0.4f, s * 0.09f, s * 0.04f,
            verticalGradient(cy - s * 0.21f, lighter(main, 0.3f), cy - s * 0.03f, main));
    // This band runs from cy - 0.22 s to cy + 0.38 s, covering the full height of lid and box, and
    // is therefore drawn after both.
    g.rect(cx, cy + s * 0.08f, s * 0.06f, s * 0.3f, solid(ribbon));
    g.rect(cx, cy - s * 0.12f, s * 0.4f, s * 0.035f, solid(withAlpha(ribbon, 0.9f)));
    g.ellipse(cx - s * 0.12f, cy - s * 0.26f, s * 0.12f, s * 0.07f, solid(ribbon));
    g.ellipse(cx + s * 0.12f, cy - s * 0.26f, s * 0.12f, s * 0.07f, solid(ribbon));
    // The smaller dark ellipses make the bow's loops look open.
    g.ellipse(cx - s * 0.12f, cy - s * 0.26f, s * 0.05f, s * 0.03f, solid(darker(ribbon, 0.3f)));
    g.ellipse(cx + s * 0.12f, cy - s * 0.26f, s * 0.05f, s * 0.03f, solid(darker(ribbon, 0.3f)));
    // The two loops just touch at cx, and the knot covers that point.
    g.disc(cx, cy - s * 0.23f, s * 0.055f, solid(darker(ribbon, 0.15f)));
}

// The handle is a ring cut at its own centre height, which leaves the upper half. It goes down
// first so that the bag lies over its ends.
void shop(Shapes& g, float cx, float cy, float s, Color main) {
    // A shopping bag with a coin on it.
    g.ring(cx, cy - s * 0.14f, s * 0.15f, s * 0.035f, solid(darker(main, 0.45f)), cy - s * 0.14f);
    std::vector<Vec> bag{{cx - s * 0.3f, cy - s * 0.12f},
                         {cx + s * 0.3f, cy - s * 0.12f},
                         {cx + s * 0.36f, cy + s * 0.4f},
                         {cx - s * 0.36f, cy + s * 0.4f}};
    g.polygon(bag, verticalGradient(cy - s * 0.12f, lighter(main, 0.25f), cy + s * 0.4f, darker(main, 0.2f)));
    // The handle ends at cy - 0.14 s and the bag starts at cy - 0.12 s; the outline's half width
    // of 0.02 s bridges that distance.
    g.outline(bag, std::max(0.7f, s * 0.02f), solid(darker(main, 0.45f)));
    // The coin stays gold even when the bag is tinted.
    coin(g, cx, cy + s * 0.15f, s * 0.34f, kGold);
}

// Builds the whole wheel as one distance function and uses it for shadow, body and outline, so the
// three cannot drift apart. It goes to the canvas directly because Shapes has no call for a custom
// shape.
void gear(Shapes& g, float cx, float cy, float s, Color main) {
    const float r = s * 0.3f, hole = s * 0.12f;
    auto shape = [=](float x, float y) {
        float d = sdCircle(x, y, cx, cy, r);
        const float a = std::atan2(y - cy, x - cx);
        // Eight teeth: the angle folded into one tooth's sector, then a box there.
        const float sector = 2 * kPi / 8;
        // Adding a full turn keeps the fmod argument positive, and the half sector puts the tooth
        // in the middle of its range. An angle of 50 degrees becomes 432.5, leaves 27.5 after
        // division by 45, and ends as 5; an angle of -50 ends as -5.
        const float local = std::fmod(a + kPi * 2 + sector / 2, sector) - sector / 2;
        const float dist = std::hypot(x - cx, y - cy);
        // Places the pixel at its folded angle near the positive x axis, so a single box describes
        // the eight teeth.
        const float tx = dist * std::cos(local), ty = dist * std::sin(local);
        // The tooth runs from 0.29 s to 0.45 s. Its inner end lies inside the disc of radius 0.3
        // s, so no gap opens, and its outer end stays within the box even after the shadow's
        // shift.
        const float tooth = sdRoundRect(tx, ty, r + s * 0.07f, 0, s * 0.08f, s * 0.065f, s * 0.02f);
        // The smaller distance joins disc and tooth; the larger one with the hole's sign reversed
        // then cuts the hole out.
        d = std::min(d, tooth);
        return std::max(d, -sdCircle(x, y, cx, cy, hole));
    };
    const Box box{cx - s * 0.5f, cy - s * 0.5f, cx + s * 0.5f, cy + s * 0.5f};
    // Sampling the shape 0.03 s higher moves its picture 0.03 s lower, which makes the shadow.
    g.canvas().fill([=](float x, float y) { return shape(x, y - s * 0.03f); }, box,
                    solid(withAlpha(darker(main, 0.7f), 0.5f)));
    g.canvas().fill(
        shape, box,
        radialGradient(cx - r * 0.4f, cy - r * 0.5f, s * 0.7f, lighter(main, 0.5f), darker(main, 0.15f)));
    // The hole is part of the shape, so the stroke follows its edge as well as the teeth.
    g.canvas().stroke(shape, box, std::max(0.5f, s * 0.015f), solid(darker(main, 0.5f)));
    g.ring(cx, cy, s * 0.19f, s * 0.025f, solid(withAlpha(darker(main, 0.3f), 0.7f)));
}

// The headband is the part of a ring above cy + 0.02 s. The ear pieces sit at the ring's radius,
// 0.3 s to either side, and cover its cut ends.
void headset(Shapes& g, float cx, float cy, float s, Color main) {
    g.ring(cx, cy, s * 0.3f, s * 0.05f, solid(darker(main, 0.2f)), cy + s * 0.02f);
    for (float side : {-1.0f, 1.0f}) {
        g.rrect(cx + side * s * 0.3f, cy + s * 0.08f, s * 0.09f, s * 0.15f, s * 0.06f,
                verticalGradient(cy - s * 0.07f, lighter(main, 0.35f), cy + s * 0.23f, darker(main, 0.2f)));
    }
    g.segment({cx + s * 0.3f, cy + s * 0.22f}, {cx + s * 0.12f, cy + s * 0.36f}, s * 0.025f,
              solid(darker(main, 0.3f)));
    // Overlaps the end of the arm, which lies about 0.04 s from this centre, within the radius of
    // 0.055 s.
    g.disc(cx + s * 0.08f, cy + s * 0.37f, s * 0.055f, solid(darker(main, 0.35f)));
}

// The handles are full rings; the cup is painted afterwards and hides their inner parts.
void trophy(Shapes& g, float cx, float cy, float s, Color main) {
    for (float side : {-1.0f, 1.0f})
        g.ring(cx + side * s * 0.24f, cy - s * 0.14f, s * 0.11f, s * 0.035f, solid(darker(main, 0.25f)));
    auto cup = [=](float x, float y) {
        const float bowl = sdCircle(x, y, cx, cy - s * 0.2f, s * 0.27f);
        // Cuts the top off the circle to leave a flat rim. The circle would reach up to cy - 0.47
        // s, but pixels above cy - 0.32 s get a positive distance and fall outside.
        return std::max(bowl, cy - s * 0.32f - y);
    };
    const Box box{cx - s * 0.3f, cy - s * 0.35f, cx + s * 0.3f, cy + s * 0.1f};
    g.canvas().fill(
        cup, box, verticalGradient(cy - s * 0.32f, lighter(main, 0.5f), cy + s * 0.07f, darker(main, 0.15f)));
    g.canvas().stroke(cup, box, std::max(0.5f, s * 0.015f), solid(darker(main, 0.45f)));
    // The stem starts at cy + 0.05 s, inside the bowl, whose lowest point is cy + 0.07 s.
    g.rect(cx, cy + s * 0.15f, s * 0.05f, s * 0.1f, solid(darker(main, 0.1f)));
    g.rrect(cx, cy + s * 0.33f, s * 0.22f, s * 0.07f, s * 0.03f,
            verticalGradient(cy + s * 0.26f, lighter(main, 0.2f), cy + s * 0.4f, darker(main, 0.3f)));
    g.star(cx, cy - s * 0.12f, s * 0.1f, s * 0.045f, solid(withAlpha(kWhite, 0.85f)));
}

// Layers board, sheet, clip and then three rows. Only the board follows the main colour; sheet,
// clip and marks keep fixed colours so that they stay readable under a tint.
void clipboard(Shapes& g, float cx, float cy, float s, Color main) {
    g.rrect(cx, cy + s * 0.04f, s * 0.3f, s * 0.4f, s * 0.05f,
            verticalGradient(cy - s * 0.36f, lighter(main, 0.2f), cy + s * 0.44f, darker(main, 0.25f)));
    g.rrect(cx, cy + s * 0.07f, s * 0.23f, s * 0.31f, s * 0.02f, solid({0.98f, 0.97f, 0.92f, 1}));
    g.rrect(cx, cy - s * 0.34f, s * 0.12f, s * 0.06f, s * 0.03f, solid({0.6f, 0.62f, 0.66f, 1}));
    for (int i = 0; i < 3; ++i) {
        // The rows lie at -0.1 s, 0.03 s and 0.16 s from cy, within the sheet.
        const float y = cy - s * 0.1f + static_cast<float>(i) * s * 0.13f;
        g.segment({cx - s * 0.05f, y}, {cx + s * 0.16f, y}, s * 0.018f, solid({0.55f, 0.55f, 0.58f, 1}));
        // The small tick is two strokes sharing their lowest point, and the rounding of the
        // strokes closes the corner.
        g.segment({cx - s * 0.17f, y}, {cx - s * 0.13f, y + s * 0.04f}, s * 0.022f, solid(kGreen));
        g.segment({cx - s * 0.13f, y + s * 0.04f}, {cx - s * 0.07f, y - s * 0.04f}, s * 0.022f,
                  solid(kGreen));
    }
}

void loudspeaker(Shapes& g, float cx, float cy, float s, Color main) {
    std::vector<Vec> horn{{cx - s * 0.16f, cy - s * 0.1f},
                          {cx + s * 0.2f, cy - s * 0.32f},
                          {cx + s * 0.2f, cy + s * 0.32f},
                          {cx - s * 0.16f, cy + s * 0.1f}};
    // The rear block ends at cx - 0.15 s, just past the horn's narrow end at cx - 0.16 s, so the
    // horn painted next covers the joint.
    g.rrect(cx - s * 0.26f, cy, s * 0.11f, s * 0.12f, s * 0.03f, solid(darker(main, 0.2f)));
    g.polygon(horn,
              verticalGradient(cy - s * 0.32f, lighter(main, 0.35f), cy + s * 0.32f, darker(main, 0.15f)));
    g.outline(horn, std::max(0.5f, s * 0.02f), solid(darker(main, 0.45f)));
    g.rrect(cx + s * 0.22f, cy, s * 0.035f, s * 0.32f, s * 0.02f, solid(darker(main, 0.3f)));
    // Both sound waves are rings around the horn's mouth, and the minimum x leaves just their
    // right-hand arcs. The outer one is fainter, as if the sound were dying away.
    g.ring(cx + s * 0.24f, cy, s * 0.15f, s * 0.025f, solid(withAlpha(main, 0.8f)), Shapes::kNone,
           cx + s * 0.34f);
    g.ring(cx + s * 0.24f, cy, s * 0.25f, s * 0.025f, solid(withAlpha(main, 0.55f)), Shapes::kNone,
           cx + s * 0.42f);
}

// The paper keeps its own colour, while the rods and the written lines follow the main one. The
// rods come after the paper so that they cover its top and bottom edges.
void scroll(Shapes& g, float cx, float cy, float s, Color main) {
    const Color paper{0.99f, 0.94f, 0.80f, 1};
    g.rect(cx, cy, s * 0.3f, s * 0.3f,
           verticalGradient(cy - s * 0.3f, paper, cy + s * 0.3f, darker(paper, 0.1f)));
    for (float side : {-1.0f, 1.0f}) {
        // The corner radius equals the half height, which makes the rod's ends fully round. The
        // gradient is worked out from the rod's own centre so that both rods are lit from above.
        g.rrect(cx, cy + side * s * 0.32f, s * 0.36f, s * 0.06f, s * 0.06f,
                verticalGradient(cy + side * s * 0.32f - s * 0.06f, lighter(main, 0.3f),
                                 cy + side * s * 0.32f + s * 0.06f, darker(main, 0.2f)));
    }
    for (int i = 0; i < 3; ++i) {
        const float y = cy - s * 0.13f + static_cast<float>(i) * s * 0.13f;
        g.segment({cx - s * 0.18f, y}, {cx + s * 0.18f, y}, s * 0.02f,
                  solid(withAlpha(darker(main, 0.2f), 0.8f)));
    }
}

// The arm is measured along x and y, not along the stroke: an arm of 10 gives strokes about 28
// long before their ends are added.
void cross(Shapes& g, float cx, float cy, float arm, float half, Color c) {
    g.segment({cx - arm, cy - arm}, {cx + arm, cy + arm}, half, solid(c));
    g.segment({cx - arm, cy + arm}, {cx + arm, cy - arm}, half, solid(c));
}

// Draws in a flat colour because the callers put it on a badge. The switch chooses between two
// arcs to the right of the cone and a cross in the same place; the cross is red whatever main is.
void speaker(Shapes& g, float cx, float cy, float s, Color main, bool on) {
    g.rect(cx - s * 0.2f, cy, s * 0.08f, s * 0.1f, solid(main));
    g.polygon({{cx - s * 0.14f, cy - s * 0.1f},
               {cx + s * 0.06f, cy - s * 0.26f},
               {cx + s * 0.06f, cy + s * 0.26f},
               {cx - s * 0.14f, cy + s * 0.1f}},
              solid(main));
    if (on) {
        g.ring(cx + s * 0.06f, cy, s * 0.13f, s * 0.03f, solid(main), Shapes::kNone, cx + s * 0.14f);
        g.ring(cx + s * 0.06f, cy, s * 0.24f, s * 0.03f, solid(main), Shapes::kNone, cx + s * 0.18f);
    } else {
        cross(g, cx + s * 0.22f, cy, s * 0.09f, s * 0.035f, kRed);
    }
}

// Two strokes in a darker tone, then the same two narrower and 0.03 s higher. What remains visible
// of the first pair is an edge that is heaviest at the bottom.
void tick(Shapes& g, float cx, float cy, float s, Color main) {
    g.segment({cx - s * 0.3f, cy}, {cx - s * 0.08f, cy + s * 0.22f}, s * 0.09f, solid(darker(main, 0.35f)));
    g.segment({cx - s * 0.08f, cy + s * 0.22f}, {cx + s * 0.34f, cy - s * 0.28f}, s * 0.09f,
              solid(darker(main, 0.35f)));
    g.segment({cx - s * 0.3f, cy - s * 0.03f}, {cx - s * 0.08f, cy + s * 0.19f}, s * 0.065f, solid(main));
    g.segment({cx - s * 0.08f, cy + s * 0.19f}, {cx + s * 0.34f, cy - s * 0.31f}, s * 0.065f, solid(main));
}

void phone(Shapes& g, float cx, float cy, float s, Color main) {
    g.rrect(cx, cy, s * 0.2f, s * 0.36f, s * 0.06f, solid(darker(main, 0.5f)));
    // The screen ends at cy + 0.25 s, which leaves room on the body for the button at cy + 0.3 s.
    g.rrect(cx, cy - s * 0.02f, s * 0.16f, s * 0.27f, s * 0.02f,
            verticalGradient(cy - s * 0.29f, lighter(main, 0.5f), cy + s * 0.25f, main));
    g.disc(cx, cy + s * 0.3f, s * 0.03f, solid(lighter(main, 0.4f)));
}

// Takes no colour: the base follows from the flag, so a tint given to drawSymbol does not change
// these two symbols.
void gender(Shapes& g, float cx, float cy, float s, bool female) {
    const Color base = female ? kPink : kBlue;
    badge(g, cx, cy, s * 0.46f, base);
    const float r = s * 0.15f, w = s * 0.045f;
    if (female) {
        g.ring(cx, cy - s * 0.07f, r, w, solid(kWhite));
        // Starts where the ring's centre line ends: 0.07 s above cy plus a radius of 0.15 s gives
        // 0.08 s below it.
        g.segment({cx, cy + s * 0.08f}, {cx, cy + s * 0.3f}, w, solid(kWhite));
        g.segment({cx - s * 0.09f, cy + s * 0.2f}, {cx + s * 0.09f, cy + s * 0.2f}, w, solid(kWhite));
    } else {
        const float ox = cx - s * 0.05f, oy = cy + s * 0.06f;
        g.ring(ox, oy, r, w, solid(kWhite));
        const Vec tip{cx + s * 0.24f, cy - s * 0.23f};
        // 0.7 is close to the cosine of 45 degrees, so the shaft leaves the ring on its centre
        // line. The tip lies 0.185 s further along both axes, which keeps the shaft at exactly 45
        // degrees.
        g.segment({ox + r * 0.7f, oy - r * 0.7f}, tip, w, solid(kWhite));
        // The two barbs run level and upright from the tip, which is right for a 45 degree shaft;
        // moving the tip off that line would make the arrowhead look skewed.
        g.segment(tip, {tip.x - s * 0.13f, tip.y}, w, solid(kWhite));
        g.segment(tip, {tip.x, tip.y + s * 0.13f}, w, solid(kWhite));
    }
}

// Horns and ears are painted first so that the head covers their roots. The side factor mirrors
// the x offsets, so one set of numbers serves left and right.
void bull(Shapes& g, float cx, float cy, float s, Color main) {
    const Color horn{0.97f, 0.92f, 0.78f, 1};
    for (float side : {-1.0f, 1.0f}) {
        g.polygon({{cx + side * s * 0.16f, cy - s * 0.16f},
                   {cx + side * s * 0.44f, cy - s * 0.3f},
                   {cx + side * s * 0.38f, cy - s * 0.42f},
                   {cx + side * s * 0.26f, cy - s * 0.3f},
                   {cx + side * s * 0.1f, cy - s * 0.26f}},
                  verticalGradient(cy - s * 0.42f, horn, cy - s * 0.16f, darker(horn, 0.25f)));
        g.ellipse(cx + side * s * 0.3f, cy - s * 0.1f, s * 0.12f, s * 0.06f, solid(darker(main, 0.15f)));
    }
    g.ellipse(
        cx, cy + s * 0.02f, s * 0.24f, s * 0.28f,
        radialGradient(cx - s * 0.08f, cy - s * 0.12f, s * 0.4f, lighter(main, 0.25f), darker(main, 0.2f)));
    g.ellipse(cx, cy + s * 0.2f, s * 0.17f, s * 0.11f, solid({0.96f, 0.76f, 0.66f, 1}));
    g.disc(cx - s * 0.06f, cy + s * 0.2f, s * 0.03f, solid(darker(main, 0.5f)));
    g.disc(cx + s * 0.06f, cy + s * 0.2f, s * 0.03f, solid(darker(main, 0.5f)));
    g.disc(cx - s * 0.1f, cy - s * 0.04f, s * 0.04f, solid(kInk));
    g.disc(cx + s * 0.1f, cy - s * 0.04f, s * 0.04f, solid(kInk));
    // Both highlights are shifted 0.01 s to the right rather than mirrored, so that the eyes catch
    // the same light.
    g.disc(cx - s * 0.09f, cy - s * 0.055f, s * 0.013f, solid(kWhite));
    g.disc(cx + s * 0.11f, cy - s * 0.055f, s * 0.013f, solid(kWhite));
    g.ring(cx, cy + s * 0.33f, s * 0.06f, s * 0.018f, solid(kGold), cy + s * 0.33f);
}

void fish(Shapes& g, float cx, float cy, float s, Color main) {
    // A shark-like fish facing left: body, tail, fin, eye.
    g.polygon({{cx + s * 0.2f, cy},
               {cx + s * 0.46f, cy - s * 0.22f},
               {cx + s * 0.4f, cy},
               {cx + s * 0.46f, cy + s * 0.2f}},
              solid(darker(main, 0.15f)));
    // The fin's base lies inside the body ellipse, and so does the start of the tail; the body
    // drawn next hides both joints.
    g.polygon(
        {{cx - s * 0.04f, cy - s * 0.12f}, {cx + s * 0.08f, cy - s * 0.34f}, {cx + s * 0.16f, cy - s * 0.1f}},
        solid(darker(main, 0.1f)));
    g.ellipse(cx - s * 0.04f, cy, s * 0.3f, s * 0.15f,
              verticalGradient(cy - s * 0.15f, lighter(main, 0.3f), cy + s * 0.15f, darker(main, 0.2f)));
    g.ellipse(cx - s * 0.06f, cy + s * 0.06f, s * 0.22f, s * 0.06f,
              solid(withAlpha(lighter(main, 0.7f), 0.7f)));
    g.disc(cx - s * 0.22f, cy - s * 0.03f, s * 0.035f, solid(kInk));
    g.disc(cx - s * 0.215f, cy - s * 0.04f, s * 0.012f, solid(kWhite));
}

// Two discs form the lobes, a triangle the point and a second triangle the stalk. They share one
// flat colour, so the joints between them do not show.
void suitSpade(Shapes& g, float cx, float cy, float s, Color c) {
    g.disc(cx - s * 0.2f, cy + s * 0.05f, s * 0.2f, solid(c));
    g.disc(cx + s * 0.2f, cy + s * 0.05f, s * 0.2f, solid(c));
    g.polygon({{cx - s * 0.38f, cy + s * 0.0f}, {cx, cy - s * 0.45f}, {cx + s * 0.38f, cy + s * 0.0f}},
              solid(c));
    g.polygon({{cx, cy + s * 0.05f}, {cx + s * 0.14f, cy + s * 0.42f}, {cx - s * 0.14f, cy + s * 0.42f}},
              solid(c));
}

void cards(Shapes& g, float cx, float cy, float s, Color main) {
    // Draws a card centred at (x, y), tilted clockwise for positive degrees. The suit and letter
    // on the front are placed upright and do not turn with the card, which suits small tilts.
    auto card = [&](float x, float y, float degrees, bool front) {
        const float a = degrees * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        const float hw = s * 0.2f, hh = s * 0.28f;
        auto shape = [=](float px, float py) {
            const float dx = px - x, dy = py - y;
            // Turns the pixel back into the card's own frame, where the card is an upright
            // rectangle around the origin.
            return sdRoundRect(dx * ca + dy * sa, -dx * sa + dy * ca, 0, 0, hw, hh, s * 0.04f);
        };
        // The half diagonal of a card is about 0.344 s, so 0.4 s holds it at whatever tilt, with
        // room for the shadow's shift of about 0.036 s.
        const Box box{x - s * 0.4f, y - s * 0.4f, x + s * 0.4f, y + s * 0.4f};
        g.canvas().fill([=](float px, float py) { return shape(px - s * 0.02f, py - s * 0.03f); }, box,
                        solid({0, 0, 0, 0.3f}));
        g.canvas().fill(shape, box, solid(kWhite));
        g.canvas().stroke(shape, box, std::max(0.5f, s * 0.012f), solid({0.6f, 0.6f, 0.65f, 1}));
        if (front) {
            suitSpade(g, x, y, s * 0.22f, kInk);
            // Dropped by glyph on small pictures: s 28 asks for 3.92 pixels, below its limit of 4,
            // while s 29 asks for 4.06.
            g.glyph("A", x - s * 0.11f, y - s * 0.17f, s * 0.14f, kInk, {});
        } else {
            // Adding to the distance shrinks the shape and leaves a white border: a pixel 0.03 s
            // inside the card's edge becomes 0.005 s outside the coloured area.
            g.canvas().fill([=](float px, float py) { return shape(px, py) + s * 0.035f; }, box, solid(main));
        }
    };
    // The back card goes first so that the front one overlaps it.
    card(cx - s * 0.1f, cy + s * 0.02f, -14, false);
    card(cx + s * 0.1f, cy, 10, true);
}

void slot(Shapes& g, float cx, float cy, float s, Color main) {
    g.rrect(cx - s * 0.03f, cy + s * 0.02f, s * 0.36f, s * 0.34f, s * 0.07f,
            verticalGradient(cy - s * 0.32f, lighter(main, 0.3f), cy + s * 0.36f, darker(main, 0.25f)));
    g.rrect(cx - s * 0.03f, cy - s * 0.02f, s * 0.28f, s * 0.14f, s * 0.03f, solid({0.98f, 0.96f, 0.9f, 1}));
    // Places the digits at -0.18 s, 0 and 0.18 s from the window's centre. They disappear when s
    // is below 20, as glyph then gets less than 4 pixels.
    for (int i = -1; i <= 1; ++i)
        g.glyph("7", cx - s * 0.03f + static_cast<float>(i) * s * 0.18f, cy - s * 0.02f, s * 0.2f, kRed, {});
    g.segment({cx + s * 0.36f, cy + s * 0.1f}, {cx + s * 0.42f, cy - s * 0.22f}, s * 0.025f,
              solid({0.7f, 0.7f, 0.75f, 1}));
    g.disc(cx + s * 0.42f, cy - s * 0.24f, s * 0.055f, solid(kRed));
    g.rect(cx - s * 0.03f, cy + s * 0.25f, s * 0.2f, s * 0.03f, solid(darker(main, 0.45f)));
}

void crown(Shapes& g, float cx, float cy, float s, Color main) {
    std::vector<Vec> c{{cx - s * 0.36f, cy + s * 0.22f},
                       {cx - s * 0.4f, cy - s * 0.2f},
                       {cx - s * 0.18f, cy},
                       {cx, cy - s * 0.32f},
                       {cx + s * 0.18f, cy},
                       {cx + s * 0.4f, cy - s * 0.2f},
                       {cx + s * 0.36f, cy + s * 0.22f}};
    g.polygon(c, verticalGradient(cy - s * 0.32f, lighter(main, 0.5f), cy + s * 0.22f, darker(main, 0.2f)));
    g.outline(c, std::max(0.5f, s * 0.015f), solid(darker(main, 0.5f)));
    // The band spans cy + 0.21 s to cy + 0.31 s, so it overlaps the crown's lower edge at cy +
    // 0.22 s and covers the outline there.
    g.rect(cx, cy + s * 0.26f, s * 0.36f, s * 0.05f, solid(darker(main, 0.15f)));
    g.disc(cx, cy + s * 0.08f, s * 0.05f, solid(kRed));
}

void spinner(Shapes& g, float cx, float cy, float s, Color main) {
    for (int i = 0; i < 12; ++i) {
        // Starts at the top and goes clockwise, since y grows downward; dot 3 is at the right.
        const float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 12;
        // Dividing by 11, the last index, makes the final dot fully opaque: the alphas run from
        // 0.25 to 1.
        const float alpha = 0.25f + 0.75f * static_cast<float>(i) / 11;
        g.disc(cx + std::cos(a) * s * 0.38f, cy + std::sin(a) * s * 0.38f, s * 0.07f,
               solid(withAlpha(main, alpha)));
    }
}

using Drawer = void (*)(Shapes&, float, float, float, Color);

// The one list of symbols, built on the first call and then shared by drawSymbol and symbolNames,
// so a new entry is both drawable and listed. The lambdas capture nothing, which is what lets them
// be stored as plain function pointers. The colour beside a drawer applies when the caller gives
// no tint.
const std::map<std::string, std::pair<Drawer, Color>>& drawers() {
    static const std::map<std::string, std::pair<Drawer, Color>> table = {
        {"coin", {coin, kGold}},
        {"coins", {coins, kGold}},
        {"diamond", {diamond, {0.35f, 0.75f, 1.0f, 1}}},
        {"gift", {gift, kRed}},
        {"shop", {shop, {0.95f, 0.45f, 0.2f, 1}}},
        {"settings", {gear, {0.62f, 0.70f, 0.80f, 1}}},
        {"service", {headset, {0.3f, 0.75f, 0.95f, 1}}},
        {"rank", {trophy, kGold}},
        {"task", {clipboard, {0.55f, 0.38f, 0.22f, 1}}},
        {"loudspeaker", {loudspeaker, kGold}},
        {"notice", {scroll, {0.8f, 0.3f, 0.2f, 1}}},
        {"tick", {tick, kGreen}},
        {"phone", {phone, kBlue}},
        {"bull", {bull, {0.62f, 0.36f, 0.2f, 1}}},
        {"fish", {fish, {0.95f, 0.68f, 0.2f, 1}}},
        {"cards", {cards, {0.75f, 0.15f, 0.2f, 1}}},
        {"slot", {slot, {0.75f, 0.16f, 0.14f, 1}}},
        {"crown", {crown, kGold}},
        {"spinner", {spinner, kGold}},
        {"star",
         {[](Shapes& g, float cx, float cy, float s, Color c) {
              g.star(cx, cy + s * 0.03f, s * 0.46f, s * 0.2f, solid(darker(c, 0.4f)));
              g.star(cx, cy, s * 0.46f, s * 0.2f,
                     verticalGradient(cy - s * 0.4f, lighter(c, 0.5f), cy + s * 0.4f, darker(c, 0.1f)));
          },
          kGold}},
        {"close",
         {[](Shapes& g, float cx, float cy, float s, Color c) {
              badge(g, cx, cy, s * 0.46f, c);
              cross(g, cx, cy, s * 0.15f, s * 0.055f, kWhite);
          },
          kRed}},
        {"plus",
         {[](Shapes& g, float cx, float cy, float s, Color c) {
              badge(g, cx, cy, s * 0.44f, c);
              g.rect(cx, cy, s * 0.22f, s * 0.05f, solid(kWhite));
              g.rect(cx, cy, s * 0.05f, s * 0.22f, solid(kWhite));
          },
          kGreen}},
        {"pen",
         {[](Shapes& g, float cx, float cy, float s, Color c) {
              badge(g, cx, cy, s * 0.44f, c);
              // A pencil lying from its tip at the lower left to its end at the upper right.
              const float k = 0.7071f * s;
              // Turns a position along the pencil and across it into canvas coordinates, rotated
              // by 45 degrees. With s 100, the tip at (-0.3, 0) lands about 21.2 left of the
              // centre and 21.2 below it.
              auto at = [&](float along, float across) {
                  return Vec{cx + (along + across) * k, cy + (across - along) * k};
              };
              g.polygon({at(-0.14f, -0.075f), at(0.26f, -0.075f), at(0.26f, 0.075f), at(-0.14f, 0.075f)},
                        solid(kGold));
              // Repaints the last 0.06 of the gold shaft, so it has to follow it.
              g.polygon({at(0.2f, -0.075f), at(0.26f, -0.075f), at(0.26f, 0.075f), at(0.2f, 0.075f)},
                        solid(lighter(c, 0.5f)));
              g.polygon({at(-0.14f, -0.075f), at(-0.3f, 0), at(-0.14f, 0.075f)}, solid(kWhite));
          },
          {0.85f, 0.45f, 0.15f, 1}}},
        {"help",
         {[](Shapes& g, float cx, float cy, float s, Color c) {
              badge(g, cx, cy, s * 0.44f, c);
              g.glyph("?", cx, cy, s * 0.6f, kWhite, withAlpha(darker(c, 0.5f), 0.8f));
          },
          kBlue}},
        {"back",
         {[](Shapes& g, float cx, float cy, float s, Color c) {
              badge(g, cx, cy, s * 0.44f, c);
              g.polygon(
                  {{cx - s * 0.24f, cy}, {cx - s * 0.02f, cy - s * 0.2f}, {cx - s * 0.02f, cy + s * 0.2f}},
                  solid(kWhite));
              // The shaft begins at cx - 0.04 s, slightly inside the arrowhead, whose base is at
              // cx - 0.02 s.
              g.rect(cx + s * 0.08f, cy, s * 0.12f, s * 0.07f, solid(kWhite));
          },
          {0.25f, 0.6f, 0.85f, 1}}},
        {"sound",
         {[](Shapes& g, float cx, float cy, float s, Color c) {
              badge(g, cx, cy, s * 0.44f, c);
              // Scaled to 0.8 so that the outer arc, ending about 0.24 s right of the centre,
              // stays well within the badge's radius of 0.44 s.
              speaker(g, cx - s * 0.02f, cy, s * 0.8f, kWhite, true);
          },
          {0.2f, 0.65f, 0.45f, 1}}},
        {"sound-off",
         {[](Shapes& g, float cx, float cy, float s, Color c) {
              badge(g, cx, cy, s * 0.44f, c);
              speaker(g, cx - s * 0.04f, cy, s * 0.8f, kWhite, false);
          },
          {0.5f, 0.5f, 0.52f, 1}}},
        {"dot",
         {[](Shapes& g, float cx, float cy, float s, Color c) {
              // The next disc is 0.06 s smaller, so this one remains visible as a dark rim.
              g.disc(cx, cy, s * 0.46f, solid(darker(c, 0.35f)));
              g.disc(cx, cy, s * 0.4f,
                     radialGradient(cx - s * 0.12f, cy - s * 0.14f, s * 0.5f, lighter(c, 0.4f), c));
              g.ellipse(cx - s * 0.08f, cy - s * 0.17f, s * 0.16f, s * 0.08f, solid(withAlpha(kWhite, 0.6f)));
          },
          {0.95f, 0.15f, 0.12f, 1}}},
        {"male", {[](Shapes& g, float cx, float cy, float s, Color) { gender(g, cx, cy, s, false); }, kBlue}},
        {"female",
         {[](Shapes& g, float cx, float cy, float s, Color) { gender(g, cx, cy, s, true); }, kPink}},
    };
    return table;
}

}  // namespace

// Draws the symbol centred at (cx, cy) in a square of about the given size. An unknown name
// returns false and leaves the canvas untouched, so the caller can report it. A tint with zero
// alpha keeps the symbol's own colour.
bool drawSymbol(Canvas& canvas, TextMaker& text, const std::string& name, float cx, float cy, float size,
                Color tint) {
    const auto& table = drawers();
    auto it = table.find(name);
    if (it == table.end()) return false;
    Shapes g(canvas, text);
    it->second.first(g, cx, cy, size, pick(tint, it->second.second));
    return true;
}

// Copies the names once, on the first call. They come out in sorted order because the table is a
// map, and the returned reference stays valid for later calls.
const std::vector<std::string>& symbolNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, drawer] : drawers())
            out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace art
