/*
 * Paints one picture from its table entry: the entry's role is looked up in a map of painter
 * functions, and the painter found there draws on the canvas handed in. Painters get a Ctx that
 * bundles the entry, canvas, text maker and shapes. They lay their parts from back to front, so
 * the order of calls inside a painter is the stacking order. An unknown role, pattern, glow shape
 * or emblem part throws, and so does a symbol that drawSymbolOrFail cannot draw. An opacity below
 * one is applied last, over the finished picture.
 */
#include "art/Roles.h"

#include <cstdint>
#include <map>
#include <stdexcept>

#include "art/Cards.h"
#include "art/Figure.h"
#include "art/Fish.h"
#include "art/Layers.h"
#include "art/Shapes.h"
#include "art/Symbols.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265f;
const Color kWhite{1, 1, 1, 1};
const Color kGold{1.0f, 0.82f, 0.35f, 1};
const Color kDeepGold{0.78f, 0.5f, 0.12f, 1};
const Color kBrownInk{0.32f, 0.16f, 0.06f, 1};

// What a painter works with, built afresh by drawImage for one picture. It owns neither picture,
// canvas nor text maker, so they must outlive it. A lambda that captures x by value copies this
// struct, but the copy's s, c and t still refer to the same objects.
struct Ctx {
    const PictureEntry& s;
    Canvas& c;
    TextMaker& t;
    Shapes g;
    float w, h;
    Ctx(const PictureEntry& picture, Canvas& canvas, TextMaker& text)
        : s(picture),
          c(canvas),
          t(text),
          g(canvas, text),
          w(static_cast<float>(picture.width)),
          h(static_cast<float>(picture.height)) {}
};

// The smallest of the four caps: rounded corners and ornaments stay inside it, so they never stretch.
float smallestCap(const PictureEntry& s) {
    // The insets hold the stretchable middle as x, y, width and height, so the right and bottom
    // caps are what remains. A 100 by 80 picture with the middle at 20, 16, 60, 40 has caps of 20,
    // 16, 20 and 24, giving 16. The floor of 1 keeps a missing cap from giving zero or less.
    const Insets i = s.caps();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    return std::max(1.0f, std::min({i.x, i.y, w - i.x - i.w, h - i.y - i.h}));
}

// A colour that changes only inside the top and bottom caps and is flat between them, so a nine-slice
// picture stretched tall keeps its look (plain pictures just get a lit top and a shaded foot).
Paint capped(const PictureEntry& s, float y0, float y1, Color top, Color mid, Color bottom) {
    const Insets i = s.caps();
    // Each ramp is at least one pixel long, even where a cap is empty. With y0 0, y1 100 and a
    // middle from 30 to 70, rows 0 to 30 run from top to mid, rows 30 to 70 are flat and rows 70
    // to 100 run to bottom. The paint captures by value because it is used after this function has
    // returned.
    const float capTop = std::max(y0 + 1, i.y), capBottom = std::min(y1 - 1, i.y + i.h);
    return [=](float, float y) {
        if (y < capTop) return mix(top, mid, smooth(y0, capTop, y));
        if (y > capBottom) return mix(mid, bottom, smooth(capBottom, y1, y));
        return mid;
    };
}

// The outline is derived from the plate's colour, so the letters stay readable on it without an
// outline colour in the table. Its alpha is forced to 1, because a translucent plate would
// otherwise give a translucent outline. The width is rounded to whole pixels and never falls below
// 1.
CaptionStyle captionStyle(const PictureEntry& s, Color plate) {
    CaptionStyle style;
    style.fill = s.captionColor.value_or(kWhite);
    style.outline = withAlpha(darker(plate, 0.62f), 1);
    style.outlineWidth = std::max(1, static_cast<int>(std::lround(s.option("outline", 2))));
    // Only "disabled" is handled here; a pressed button keeps its caption colours and shows the
    // press through its plate.
    if (s.look == "disabled") {
        style.fill = greyed(style.fill);
        style.outline = greyed(style.outline);
    }
    return style;
}

// The plate of a button: shadow, rim, face, lip and gloss. Returns the face's centre and half sizes.
struct PlateBox {
    // These are the measures of the outer rim; the face inside it is smaller by the border width.
    // Callers use them to place symbol and caption, so the contents move down with a pressed
    // plate.
    float cx, cy, hw, hh, r;
};

// The parts are painted over one another: shadow, rim, face, lip, gloss. The caller passes colours
// already adjusted for the look, while the look is read again here for the geometry and the
// strength of the light.
PlateBox plate(Ctx& x, Color main, Color low, Color rim) {
    const PictureEntry& s = x.s;
    const bool pressed = s.look == "pressed";
    // Room for the shadow is taken from the picture's height, so the plate is shorter than the
    // picture. At height 100 the shadow is 4.5 and the plate spans rows 1 to 94.5.
    const float shadow = std::max(2.0f, x.h * 0.045f);
    float top = 1, bottom = x.h - 1 - shadow;
    // A pressed plate sinks by 0.7 of the shadow's depth and loses its shadow. At height 100 it
    // moves down 3.15 to end at row 97.65, still inside the picture.
    if (pressed) top += shadow * 0.7f, bottom += shadow * 0.7f;
    PlateBox b{x.w / 2, (top + bottom) / 2, x.w / 2 - 1, (bottom - top) / 2, 0};
    float r = s.optionText("shape") == "pill" ? b.hh : std::min(b.hh * 0.62f, 22.0f);
    // The option replaces the radius worked out from the shape, but the nine-slice limit comes
    // after it and holds for both. A corner reaching past its cap would be stretched along with
    // the middle.
    r = s.option("radius", r);
    if (s.nineSlice) r = std::min(r, smallestCap(s) - 2);
    b.r = std::max(2.0f, r);
    const float bw = std::max(1.5f, std::min(x.w, x.h) * 0.035f);
    if (!pressed) x.g.rrect(b.cx, b.cy + shadow, b.hw, b.hh, b.r, solid({0, 0, 0, 0.38f}));
    x.g.rrect(b.cx, b.cy, b.hw, b.hh, b.r, solid(rim));
    // The rim was filled as a whole plate; the face is laid over it smaller by bw on each side,
    // and what stays visible is the border. The radius shrinks by the same amount, so the border
    // keeps its width round the corners.
    const float fhw = b.hw - bw, fhh = b.hh - bw, fr = std::max(1.0f, b.r - bw);
    x.g.rrect(b.cx, b.cy, fhw, fhh, fr,
              capped(s, b.cy - fhh, b.cy + fhh, lighter(main, pressed ? 0.12f : 0.38f), main, low));
    // The lip: a darker crescent along the foot of the face (along the head when pressed).
    const float lip = std::max(1.5f, x.h * 0.05f) * (pressed ? -1.0f : 1.0f);
    // The face's signed distance, negative inside. The lip and the face must use the same
    // measures, or the crescent would leave the face's edge.
    auto face = [=](float px, float py) { return sdRoundRect(px, py, b.cx, b.cy, fhw, fhh, fr); };
    // Kept inside its cap, where a nine-slice stretch leaves it alone.
    const Insets lipCaps = s.caps();
    const float capEdge = pressed ? lipCaps.y : lipCaps.y + lipCaps.h;
    x.c.fill(
        [=](float px, float py) {
            // A point belongs to the lip when it is inside the face but the point `lip` pixels
            // further down is not. That leaves a crescent along the foot. A pressed plate has a
            // negative lip, so the test looks upwards and the crescent moves to the head.
            const float band = std::max(face(px, py), -face(px, py + lip));
            // Taking the larger distance intersects two shapes. The second one is the half plane
            // below the middle for a raised plate, or above it for a pressed one.
            return std::max(band, pressed ? py - capEdge : capEdge - py);
        },
        {b.cx - fhw, b.cy - fhh, b.cx + fhw, b.cy + fhh}, solid(darker(low, 0.28f)));
    // Gloss on the upper part, kept inside the top cap.
    const Insets caps = s.caps();
    const float glossTop = b.cy - fhh + 1.5f;
    // Gloss ends just above the middle of the face. On a nine-slice picture it must also end a
    // pixel before the top cap does, or stretching would pull the highlight out.
    float glossBottom = b.cy - fhh * 0.05f;
    if (s.nineSlice) glossBottom = std::min(glossBottom, caps.y - 1);
    // Caps too low to hold a gloss get none; this also keeps its half height above one pixel.
    if (glossBottom > glossTop + 2) {
        const float gh = (glossBottom - glossTop) / 2;
        // Any look other than "normal" gets the weaker gloss, so pressed and disabled plates both
        // appear flatter.
        const float alpha = s.look == "normal" ? 0.42f : 0.18f;
        x.g.rrect(
            b.cx, glossTop + gh, fhw - bw * 1.5f, gh, std::max(1.0f, fr - bw),
            verticalGradient(glossTop, withAlpha(kWhite, alpha), glossBottom, withAlpha(kWhite, 0.04f)));
    }
    return b;
}

// drawSymbol reports a name it cannot draw by returning false. Turning that into an exception
// stops the run at a misspelt table entry instead of leaving a picture without its symbol.
void drawSymbolOrFail(Ctx& x, const std::string& symbol, float cx, float cy, float size, Color tint = {}) {
    if (!drawSymbol(x.c, x.t, symbol, cx, cy, size, tint))
        throw std::runtime_error("unknown symbol " + symbol);
}

// This changes the whole canvas, so a painter calls it after its last part. The button does not
// use it: it works the look into its colours and the shape of its plate.
void applyLook(Ctx& x) {
    if (x.s.look == "pressed") x.c.darken(0.22f);
    if (x.s.look == "disabled") x.c.grey();
}

// --- roles

void button(Ctx& x) {
    const PictureEntry& s = x.s;
    Color main = s.color(0, {0.96f, 0.64f, 0.16f, 1});
    Color low = s.color(1, darker(main, 0.28f));
    Color rim = s.color(2, darker(main, 0.62f));
    // Greying comes after the defaults for low and rim have been derived from main, so colours
    // given in the table and derived ones are treated alike.
    if (s.look == "disabled") main = greyed(main), low = greyed(low), rim = greyed(rim);
    if (s.look == "pressed") main = darker(main, 0.12f), low = darker(low, 0.12f);
    const PlateBox b = plate(x, main, low, rim);
    // Without a symbol the caption is centred on the plate and may take 84 percent of its width;
    // the symbol branch below moves and narrows that space.
    float captionX = b.cx, room = b.hw * 2 * 0.84f;
    if (!s.symbol.empty()) {
        const float size = std::min(b.hh * 1.7f, x.w * 0.32f);
        if (s.caption.empty()) {
            drawSymbolOrFail(x, s.symbol, b.cx, b.cy, std::min(b.hh * 1.8f, b.hw * 1.8f));
        } else {
            // The symbol stands at the left and the caption is centred in what remains. For a 300
            // by 100 button with a plate half 149 by 46.75, size is 79.5, sx is 54.3 and the
            // symbol's box ends at 94. The caption's centre is then 196.5, and its room is 0.9 of
            // the remaining 205, about 184.5.
            const float sx = b.cx - b.hw + size * 0.62f + 4;
            drawSymbolOrFail(x, s.symbol, sx, b.cy, size);
            captionX = (sx + size * 0.5f + b.cx + b.hw) / 2;
            room = (b.cx + b.hw - (sx + size * 0.5f)) * 0.9f;
        }
    }
    // Here captionSize is in pixels, and the option is not clamped; only the default is held
    // between 12 and 48. A half height of 46.75 gives 44.4.
    const float size = s.option("captionSize", std::clamp(b.hh * 0.95f, 12.0f, 48.0f));
    drawCaption(x.c, x.t, s.caption, captionX, b.cy, size, room, captionStyle(s, main));
}

// An icon with its caption under it, on a soft glass plate when a plate colour is given.
void iconButton(Ctx& x) {
    const PictureEntry& s = x.s;
    // The second colour is what asks for a plate. The first one tints the symbol and the third one
    // outlines the caption, so an entry that sets a caption outline through the colour list gets a
    // plate too.
    if (s.colors.size() > 1) {
        const Color p = s.colors[1];
        x.g.rrect(
            x.w / 2, x.h / 2, x.w / 2 - 1, x.h / 2 - 1, std::min(x.w, x.h) * 0.22f,
            verticalGradient(0, withAlpha(lighter(p, 0.25f), p.a), x.h, withAlpha(darker(p, 0.2f), p.a)));
        // A thin light line one pixel inside the plate's edge; its radius is smaller by the same
        // pixel, so the two curves stay parallel.
        x.c.stroke(
            [&](float px, float py) {
                return sdRoundRect(px, py, x.w / 2, x.h / 2, x.w / 2 - 2, x.h / 2 - 2,
                                   std::min(x.w, x.h) * 0.22f - 1);
            },
            x.c.bounds(), 0.8f, solid(withAlpha(kWhite, 0.35f)));
    }
    const bool captioned = !s.caption.empty();
    // With a caption the icon gives up height: a 100 by 120 picture gets an icon of 74 centred at
    // row 45.6, and the caption is centred at row 96. Without a caption the icon takes 86 percent
    // of the shorter side, and iconY has no effect.
    const float iconSize =
        s.option("iconSize", captioned ? std::min(x.w * 0.74f, x.h * 0.64f) : std::min(x.w, x.h) * 0.86f);
    const float iconY = captioned ? x.h * s.option("iconY", 0.38f) : x.h / 2;
    drawSymbolOrFail(x, s.symbol, x.w / 2, iconY, iconSize, s.color(0, {}));
    if (captioned) {
        // Only the fill and the outline width of this style are kept. The outline is set to the
        // table's colour as given, instead of a darker shade of it.
        CaptionStyle style = captionStyle(x.s, s.color(2, {0.35f, 0.18f, 0.05f, 1}));
        style.outline = s.color(2, {0.3f, 0.14f, 0.04f, 1});
        drawCaption(x.c, x.t, s.caption, x.w / 2, x.h * 0.8f, s.option("captionSize", x.h * 0.27f),
                    x.w * 0.96f, style);
    }
    // Last, so that plate, symbol and caption are darkened or greyed together.
    applyLook(x);
}

// The outer rectangle is filled with the border colour and the inner one laid over it, which
// leaves the border standing as a ring. Trim line and studs follow on top, each placed from the
// border's width.
void frame(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color fill = s.color(0, {0.22f, 0.13f, 0.24f, 1});
    const Color border = s.color(1, {0.93f, 0.72f, 0.32f, 1});
    const Color trim = s.color(2, lighter(border, 0.35f));
    // A plain picture has no stretch to respect, so a third of its shorter side serves as the
    // corner limit.
    const float cap = s.nineSlice ? smallestCap(s) : std::min(x.w, x.h) / 3;
    const float r = std::min(s.option("radius", 22), cap - 3);
    // The default border grows with the picture but stays between 3 and 7 pixels: a shorter side
    // of 300 gives 4.2, and from 500 upwards it is 7. The option is taken without these limits.
    const float bw = s.option("border", std::clamp(std::min(x.w, x.h) * 0.014f, 3.0f, 7.0f));
    const float cx = x.w / 2, cy = x.h / 2, hw = x.w / 2 - 0.5f, hh = x.h / 2 - 0.5f;
    x.g.rrect(cx, cy, hw, hh, r, capped(s, 0, x.h, lighter(border, 0.4f), border, darker(border, 0.35f)));
    x.g.rrect(cx, cy, hw - bw, hh - bw, r - bw,
              capped(s, bw, x.h - bw, lighter(fill, 0.14f), fill, darker(fill, 0.18f)));
    // The trim line runs inside the border at a gap as wide as the border, but at least 3 pixels.
    // A border of 4.2 puts it 8.4 pixels from the edge.
    const float inset = bw + std::max(3.0f, bw);
    x.c.stroke(
        [=](float px, float py) { return sdRoundRect(px, py, cx, cy, hw - inset, hh - inset, r - inset); },
        x.c.bounds(), 0.8f, solid(withAlpha(trim, 0.55f)));
    // Studs need corners with room for them. With a 3 pixel border the inset is 6 and a stud's
    // centre lies 12 pixels in, so its tips reach from 7 to 17, within a cap of 24. A "studs"
    // option of zero turns them off.
    if (cap >= 24 && s.option("studs", 1) > 0) {
        const float d = inset + 6;
        for (float sx : {d, x.w - d}) {
            for (float sy : {d, x.h - d}) {
                x.g.polygon({{sx, sy - 5}, {sx + 5, sy}, {sx, sy + 5}, {sx - 5, sy}}, solid(trim));
            }
        }
    }
}

// The shading is the reverse of the frame's: darker at the head and lighter at the foot, so the
// surface seems to lie below its surroundings.
void panel(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color fill = s.color(0, {0.36f, 0.24f, 0.30f, 1});
    const Color border = s.color(1, darker(fill, 0.4f));
    const float cap = s.nineSlice ? smallestCap(s) : std::min(x.w, x.h) / 2;
    const float r = std::max(1.0f, std::min(s.option("radius", 14), cap - 2));
    const float bw = s.option("border", 2);
    const float cx = x.w / 2, cy = x.h / 2;
    x.g.rrect(cx, cy, x.w / 2 - 0.5f, x.h / 2 - 0.5f, r, solid(border));
    x.g.rrect(cx, cy, x.w / 2 - bw, x.h / 2 - bw, std::max(1.0f, r - bw),
              capped(s, bw, x.h - bw, darker(fill, 0.12f), fill, lighter(fill, 0.06f)));
    // A soft inner shadow under the top edge: the panel reads as set into its frame.
    const float shade = std::min(6.0f, s.caps().y - bw);
    if (shade > 1) {
        x.c.fill(
            [=](float px, float py) {
                // The larger of the two distances keeps the strip inside the rounded fill and
                // above row bw + shade, so the shadow follows the round corners instead of
                // crossing them.
                return std::max(
                    sdRoundRect(px, py, cx, cy, x.w / 2 - bw, x.h / 2 - bw, std::max(1.0f, r - bw)),
                    py - (bw + shade));
            },
            x.c.bounds(), verticalGradient(bw, {0, 0, 0, 0.28f}, bw + shade, {0, 0, 0, 0}));
    }
}

// Built like the panel, but with a fixed 2 pixel border and a flat fill, so that typed text has an
// even ground. The inner shadow obeys the same cap rule and is at most 4 pixels deep.
void input(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color fill = s.color(0, {0.98f, 0.96f, 0.91f, 1});
    const Color border = s.color(1, {0.62f, 0.48f, 0.34f, 1});
    const float cap = s.nineSlice ? smallestCap(s) : std::min(x.w, x.h) / 2;
    const float r = std::max(1.0f, std::min(s.option("radius", x.h * 0.3f), cap - 1));
    const float cx = x.w / 2, cy = x.h / 2;
    x.g.rrect(cx, cy, x.w / 2 - 0.5f, x.h / 2 - 0.5f, r, solid(border));
    x.g.rrect(cx, cy, x.w / 2 - 2, x.h / 2 - 2, std::max(1.0f, r - 1.5f), solid(fill));
    const float shade = std::min(4.0f, s.caps().y - 2);
    if (shade > 1) {
        x.c.fill(
            [=](float px, float py) {
                return std::max(
                    sdRoundRect(px, py, cx, cy, x.w / 2 - 2, x.h / 2 - 2, std::max(1.0f, r - 1.5f)),
                    py - (2 + shade));
            },
            x.c.bounds(), verticalGradient(2, {0, 0, 0, 0.22f}, 2 + shade, {0, 0, 0, 0}));
    }
}

// A pill-shaped trough: loading frames and amount backgrounds.
void trough(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color fill = s.color(0, {0.08f, 0.05f, 0.1f, 0.72f});
    const Color border = s.color(1, {0.9f, 0.7f, 0.32f, 0.95f});
    const float cap = s.nineSlice ? smallestCap(s) : x.h / 2;
    // The default radius of half the height gives round ends. On a nine-slice picture the smallest
    // cap limits it, so a trough that is to look like a pill needs caps of at least half its
    // height.
    const float r = std::min(s.option("radius", x.h / 2), cap);
    const float bw = s.option("border", std::max(1.5f, x.h * 0.08f));
    const float cx = x.w / 2, cy = x.h / 2;
    x.g.rrect(cx, cy, x.w / 2 - 0.5f, x.h / 2 - 0.5f, r, solid(border));
    // Punch the inside to the fill colour (the border only shows around it).
    for (int py = 0; py < x.s.height; ++py) {
        for (int px = 0; px < x.s.width; ++px) {
            // The half pixel moves the sample to the pixel's centre. A distance of -0.5 or less
            // counts as fully inside, 0 as half covered and 0.5 or more as outside, which gives
            // the inner edge one softened pixel.
            const float d = sdRoundRect(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f, cx, cy,
                                        x.w / 2 - bw, x.h / 2 - bw, std::max(1.0f, r - bw));
            const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (inside <= 0) continue;
            const Color edge = x.c.at(px, py);
            // The pixel is replaced by a mix instead of being painted over. The default fill is
            // translucent, and a normal fill would let the border colour laid down before show
            // through the whole trough.
            x.c.set(px, py, mix(edge, fill, inside));
        }
    }
}

// Round ends come from a radius of half the height. The parts are the lit body, the stripes
// clipped to the same outline, and a highlight over rows 0.14 to 0.46 of the height.
void bar(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color main = s.color(0, {1.0f, 0.72f, 0.18f, 1});
    const float cx = x.w / 2, cy = x.h / 2, r = x.h / 2;
    x.g.rrect(cx, cy, x.w / 2, x.h / 2, r, verticalGradient(0, lighter(main, 0.5f), x.h, darker(main, 0.3f)));
    // Slanted stripes: the bar reads as moving even when it stands still.
    const float period = x.h * 1.6f;
    x.c.fill([=](float px, float py) { return sdRoundRect(px, py, cx, cy, x.w / 2, x.h / 2, r); },
             x.c.bounds(),
             [=](float px, float py) {
                 // Adding row and column makes the stripes lean at 45 degrees. At height 40 the
                 // period is 64, so 32 pixels along a row are lightened and the next 32 are not.
                 // The added thousand periods keep fmod's argument positive without shifting the
                 // stripes.
                 const float u = std::fmod(px + py + 1000 * period, period) / period;
                 return withAlpha(kWhite, u < 0.5f ? 0.16f : 0.0f);
             });
    x.g.rrect(cx, x.h * 0.3f, x.w / 2 - r * 0.6f, x.h * 0.16f, x.h * 0.16f, solid(withAlpha(kWhite, 0.35f)));
}

// A bar across a screen edge: top or bottom bars of a scene.
void band(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color top = s.color(0, {0.3f, 0.12f, 0.35f, 0.92f});
    const Color bottom = s.color(1, darker(top, 0.35f));
    const Color edge = s.color(2, {0.95f, 0.75f, 0.35f, 1});
    const Color mid = mix(top, bottom, 0.5f);
    // A constant distance of -1 counts as inside everywhere, so the band covers the canvas from
    // edge to edge without a soft border.
    x.c.fill([](float, float) { return -1.0f; }, x.c.bounds(), capped(s, 0, x.h, top, mid, bottom));
    const std::string where = s.optionText("edge", "bottom");
    const float line = s.option("line", 3);
    // The line lies flush with the chosen edge, and a fainter 2 pixel highlight follows on its
    // inner side. With the default line of 3, the bottom edge has the line over its last 3 rows
    // and the highlight over the 2 rows above. A value other than bottom, top or both draws no
    // line.
    if (where == "bottom" || where == "both") {
        x.g.rect(x.w / 2, x.h - line / 2, x.w / 2, line / 2, solid(edge));
        x.g.rect(x.w / 2, x.h - line - 1, x.w / 2, 1, solid(withAlpha(lighter(edge, 0.5f), 0.6f)));
    }
    if (where == "top" || where == "both") {
        x.g.rect(x.w / 2, line / 2, x.w / 2, line / 2, solid(edge));
        x.g.rect(x.w / 2, line + 1, x.w / 2, 1, solid(withAlpha(lighter(edge, 0.5f), 0.6f)));
    }
}

// Deterministic pseudo-random numbers for patterns.
struct Lcg {
    // The whole state of the generator: the same seed gives the same numbers, so a picture comes
    // out alike on each run. Unsigned arithmetic wraps at 32 bits by definition, and the sequence
    // relies on that.
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits are used because a float holds them exactly. Divided by 2 to the 24th,
        // they give a value from 0 up to but not including 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// Adds one pattern over what is already on the canvas. An empty kind paints nothing, and an
// unknown one throws.
void pattern(Ctx& x, const std::string& kind, Color accent) {
    const float w = x.w, h = x.h;
    // The generator starts anew from the seed in each call. In a list of patterns, adding or
    // removing one therefore leaves the random places of the others as they were.
    Lcg rnd{static_cast<std::uint32_t>(x.s.option("seed", 7))};
    if (kind == "rays") {
        const float cx = w * x.s.option("raysX", 0.5f), cy = h * x.s.option("raysY", 0.38f);
        const int n = 28;
        x.c.fillCoverage(
            [=](float px, float py) {
                const float a = std::atan2(py - cy, px - cx) + kPi;
                // Adding pi brings the angle into 0 to 2 pi, and the fraction tells how far into
                // its own sector the point lies; the first half is lit. n has to be a whole
                // number, or the last ray would break off where the angle wraps, at the left.
                const float u = std::fmod(a / (2 * kPi) * n, 1.0f);
                // The rays fade to nothing at three quarters of the picture's width. In a picture
                // 1000 wide, a point 375 pixels from the centre gets half of the 0.09.
                const float fall = 1 - std::min(1.0f, std::hypot(px - cx, py - cy) / (w * 0.75f));
                return (u < 0.5f ? 0.09f : 0.0f) * fall;
            },
            x.c.bounds(), solid(accent));
    } else if (kind == "diamonds") {
        const float step = x.s.option("step", 46);
        x.c.fillCoverage(
            [=](float px, float py) {
                // u and v are the places between two neighbouring lines of each diagonal family.
                // fmod keeps the sign of its first argument, and px - py is negative below the
                // diagonal, hence the added 10000.
                const float u = std::fmod(px + py + 10000, step), v = std::fmod(px - py + 10000, step);
                const float line = std::min(std::min(u, step - u), std::min(v, step - v));
                // Within 0.2 pixels of a line the coverage is the full 0.1; it falls to nothing at
                // 1.2, which makes thin lines with softened edges.
                return std::clamp(1.2f - line, 0.0f, 1.0f) * 0.1f;
            },
            x.c.bounds(), solid(accent));
    } else if (kind == "bokeh") {
        const int n = static_cast<int>(x.s.option("count", 36));
        for (int i = 0; i < n; ++i) {
            // Each disc draws five numbers in a fixed order: place across, place down, radius,
            // strength, and the tint in the call below. Another draw in between would move all the
            // discs after it. In a picture 1000 wide the radius runs from 6 to just under 41.
            const float bx = rnd.next() * w, by = rnd.next() * h, r = 6 + rnd.next() * w * 0.035f;
            const float alpha = 0.05f + rnd.next() * 0.14f;
            x.c.fillCoverage(
                [=](float px, float py) {
                    const float d = std::hypot(px - bx, py - by) / r;
                    return d >= 1 ? 0.0f : (1 - d * d) * alpha;
                },
                {bx - r, by - r, bx + r, by + r}, solid(lighter(accent, rnd.next() * 0.4f)));
        }
    } else if (kind == "stage") {
        // A lit floor: a wide bright ellipse at the foot of the screen.
        const float cx = w / 2, cy = h * 0.98f;
        x.c.fillCoverage(
            [=](float px, float py) {
                // The ellipse is centred just above the lower edge, so little more than its upper
                // half is seen. It is 0.55 of the width and 0.3 of the height in radius, and
                // coverage falls evenly from 0.45 to nothing at its rim.
                const float d = std::hypot((px - cx) / (w * 0.55f), (py - cy) / (h * 0.3f));
                return d >= 1 ? 0.0f : (1 - d) * 0.45f;
            },
            x.c.bounds(), solid(accent));
    } else if (kind == "waves") {
        for (int i = 0; i < 5; ++i) {
            const float base = h * (0.55f + 0.1f * static_cast<float>(i));
            const float amp = 6 + 3 * static_cast<float>(i), k = 0.012f + 0.002f * static_cast<float>(i);
            // Rows grow downwards, so a point below the wave has a negative distance and is filled
            // down to the foot. The five translucent sheets begin lower one after another and
            // overlap, which deepens the water step by step.
            x.c.fill([=](float px,
                         float py) { return base + amp * std::sin(px * k + static_cast<float>(i)) - py; },
                     x.c.bounds(), solid(withAlpha(darker(accent, 0.1f * static_cast<float>(i)), 0.18f)));
        }
        // Light falling through the water from above.
        for (int i = 0; i < 6; ++i) {
            const float bx = w * (0.1f + 0.16f * static_cast<float>(i)) + rnd.next() * 40;
            x.c.fillCoverage(
                [=](float px, float py) {
                    // The shaft's middle moves 0.35 pixels to the right per row, and its half
                    // width grows from 18. The light also weakens with depth and is gone at the
                    // bottom row.
                    const float u = std::abs(px - bx - (py * 0.35f)) / (18 + py * 0.06f);
                    return u >= 1 ? 0.0f : (1 - u) * 0.1f * (1 - py / h);
                },
                x.c.bounds(), solid(kWhite));
        }
    } else if (kind == "mountains") {
        // The ranges are painted from far to near, and each later one covers the foot of those
        // before. Their base lines lie at 0.62, 0.74 and 0.86 of the height, while the peaks get
        // lower, the colour darker and the alpha higher.
        for (int layer = 0; layer < 3; ++layer) {
            const float base = h * (0.62f + 0.12f * static_cast<float>(layer));
            const float amp = h * (0.12f - 0.03f * static_cast<float>(layer));
            const float k1 = 0.006f + 0.003f * static_cast<float>(layer), k2 = 0.017f;
            const float shift = static_cast<float>(layer) * 1.7f;
            x.c.fill(
                [=](float px, float py) {
                    // Two sine waves of unequal length are added, so that the ridge does not
                    // repeat in an obvious way; shift moves each layer's waves so that the peaks
                    // do not line up.
                    return base -
                           amp * (std::sin(px * k1 + shift) * 0.7f + std::sin(px * k2 + shift * 2) * 0.3f) -
                           py;
                },
                x.c.bounds(),
                solid(withAlpha(darker(accent, 0.25f * static_cast<float>(layer)),
                                0.55f + 0.15f * static_cast<float>(layer))));
        }
    } else if (kind == "felt") {
        x.c.fillCoverage(
            [=](float px, float py) {
                // A lamp's pool of light on the cloth: strongest a little above the middle and
                // gone at the ellipse's rim, which lies partly beyond the picture.
                const float d = std::hypot((px - w / 2) / (w * 0.6f), (py - h * 0.4f) / (h * 0.7f));
                return std::clamp(1 - d, 0.0f, 1.0f) * 0.35f;
            },
            x.c.bounds(), solid(accent));
    } else if (!kind.empty()) {
        throw std::runtime_error("unknown pattern " + kind);
    }
}

// The ground comes first, then the patterns in the order listed, then the vignette, and the words
// last, so that the darkening of the edges does not dim them.
void backdrop(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color top = s.color(0, {0.16f, 0.06f, 0.28f, 1});
    const Color bottom = s.color(1, {0.42f, 0.1f, 0.32f, 1});
    const Color accent = s.color(2, {1.0f, 0.8f, 0.45f, 1});
    x.c.fill([](float, float) { return -1.0f; }, x.c.bounds(), verticalGradient(0, top, x.h, bottom));
    // The option may be a single name or a list of names. A value that is neither string nor array
    // is passed over without an error.
    if (auto p = s.options.find("pattern"); p != s.options.end()) {
        if (p->is_string()) pattern(x, p->get<std::string>(), accent);
        if (p->is_array()) {
            for (const auto& one : *p)
                pattern(x, one.get<std::string>(), accent);
        }
    }
    const float vignette = s.option("vignette", 0.4f);
    if (vignette > 0) {
        x.c.fillCoverage(
            [=](float px, float py) {
                const float d = std::hypot((px - x.w / 2) / (x.w * 0.62f), (py - x.h / 2) / (x.h * 0.62f));
                // Darkening begins at a distance of 0.55 and would be full at 1.15. With the
                // default strength, the middle of a side lies at 0.81 and gets about 0.17, a
                // corner at 1.14 gets about 0.39, and the centre stays clear.
                return std::clamp((d - 0.55f) / 0.6f, 0.0f, 1.0f) * vignette;
            },
            x.c.bounds(), solid({0, 0, 0, 1}));
    }
    if (!s.caption.empty()) {
        CaptionStyle style;
        style.fill = s.captionColor.value_or(kGold);
        style.fillBottom = kDeepGold;
        style.outline = kBrownInk;
        style.outlineWidth = std::max(2, static_cast<int>(x.h * 0.006f));
        // Here captionSize and captionY are shares of the picture's height, unlike the button's
        // size in pixels. At a height of 1000 the default letters are 160 high.
        drawCaption(x.c, x.t, s.caption, x.w / 2, x.h * s.option("captionY", 0.45f),
                    x.h * s.option("captionSize", 0.16f), x.w * 0.9f, style);
    }
    // The subtitle does not depend on the caption: a backdrop may have either one, both or none.
    if (const std::string sub = s.optionText("subtitle"); !sub.empty()) {
        CaptionStyle style;
        style.fill = {1, 0.95f, 0.85f, 1};
        style.outline = {0, 0, 0, 0.5f};
        drawCaption(x.c, x.t, sub, x.w / 2, x.h * s.option("subtitleY", 0.62f), x.h * 0.05f, x.w * 0.8f,
                    style);
    }
}

// A picture of words: titles, the logo lettering.
void title(Ctx& x) {
    const PictureEntry& s = x.s;
    if (s.option("ribbon", 0) > 0) {
        const Color rib = s.color(3, {0.7f, 0.12f, 0.14f, 1});
        const float cx = x.w / 2, cy = x.h / 2, hw = x.w / 2 - x.h * 0.3f, hh = x.h * 0.36f;
        // The notched tails at both ends are painted before the ribbon, so it covers their inner
        // ends and they seem to come out from behind it. Multiplying by side mirrors the one list
        // of points.
        for (float side : {-1.0f, 1.0f}) {
            x.g.polygon({{cx + side * hw * 0.9f, cy - hh * 0.7f},
                         {cx + side * (x.w / 2 - 1), cy - hh * 0.7f},
                         {cx + side * (x.w / 2 - x.h * 0.25f), cy + hh * 0.15f},
                         {cx + side * (x.w / 2 - 1), cy + hh},
                         {cx + side * hw * 0.9f, cy + hh}},
                        solid(darker(rib, 0.3f)));
        }
        x.g.rrect(cx, cy, hw, hh, 4,
                  verticalGradient(cy - hh, lighter(rib, 0.25f), cy + hh, darker(rib, 0.2f)));
        x.g.rect(cx, cy - hh + 2, hw - 2, 1, solid(withAlpha(kGold, 0.8f)));
        x.g.rect(cx, cy + hh - 2, hw - 2, 1, solid(withAlpha(kGold, 0.8f)));
    }
    CaptionStyle style;
    style.fill = s.color(0, {1.0f, 0.96f, 0.7f, 1});
    style.fillBottom = s.color(1, {0.98f, 0.7f, 0.2f, 1});
    style.outline = s.color(2, kBrownInk);
    // Outline and captionSize are pixels here. The defaults follow the height: 100 rows give an
    // outline of 6 and letters of 72.
    style.outlineWidth = std::max(2, static_cast<int>(std::lround(s.option("outline", x.h * 0.06f))));
    // textW and textH describe the box the words should fit in, which may be smaller than the
    // picture. The words are centred on the picture and moved by textX and textY. The sweep
    // repeats these rules for size, width and place, so the two have to be changed together for
    // its light to land on the letters.
    const float boxW = s.option("textW", x.w), boxH = s.option("textH", x.h);
    const float size = s.option("captionSize", boxH * 0.72f);
    drawCaption(x.c, x.t, s.caption, x.w / 2 + s.option("textX", 0), x.h / 2 + s.option("textY", 0), size,
                boxW * 0.9f, style);
}

void icon(Ctx& x) {
    drawSymbolOrFail(x, x.s.symbol, x.w / 2, x.h / 2, std::min(x.w, x.h) * x.s.option("scale", 0.96f),
                     x.s.color(0, {}));
    applyLook(x);
}

// The largest disc that fits, centred; on an oblong picture the longer side keeps an empty margin
// at both ends.
void mask(Ctx& x) {
    x.g.disc(x.w / 2, x.h / 2, std::min(x.w, x.h) / 2 - 0.5f, solid(kWhite));
}

// Soft light: coverage falls off from a core; the sequence's phase can swell or fade it.
void glow(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color core = s.color(0, {1, 0.95f, 0.75f, 1});
    // Only the edge's red, green and blue take part, because the paint below sets its alpha to 1
    // and leaves the fading to the coverage. By default the light therefore keeps its core colour
    // up to the rim.
    const Color edge = s.color(1, withAlpha(core, 0));
    const std::string shape = s.optionText("shape", "disc");
    const float soft = s.option("softness", 1.6f);
    float strength = s.option("strength", 1);
    // In a sequence the light swells and fades once: 0.35 of the strength at phase 0, all of it at
    // phase 0.5. A "pulse" of zero holds it steady.
    if (s.frames > 1 && s.option("pulse", 1) > 0) strength *= 0.35f + 0.65f * std::sin(kPi * s.phase());
    const float w = x.w, h = x.h, cx = w / 2, cy = h / 2;
    std::function<float(float, float)> falloff;
    if (shape == "disc" || shape == "ellipse") {
        falloff = [=](float px, float py) { return std::hypot((px - cx) / (w / 2), (py - cy) / (h / 2)); };
    } else if (shape == "rrect") {
        const float fade = s.option("fade", std::min(w, h) * 0.18f);
        const float hollow = s.option("hollow", 0.35f);
        // Brightest along a rounded rim, fading outwards and, down to `hollow`, inwards.
        falloff = [=](float px, float py) {
            const float d = sdRoundRect(px, py, cx, cy, w / 2 - fade, h / 2 - fade, std::min(w, h) * 0.15f);
            // Outside the rim the falloff reaches 1 after `fade` pixels. Inside it rises the same
            // way but stops at hollow, so the middle keeps some light: with hollow 0.35 and
            // softness 1.6 that is 0.65 to the power 1.6, about half.
            return d <= 0 ? std::min(-d / fade, hollow) : d / fade;
        };
    } else if (shape == "plate") {
        // Even inside a rounded plate `fade` in from the edges, fading out to them.
        const float fade = s.option("fade", std::min(w, h) * 0.1f), radius = s.option("radius", fade * 2);
        falloff = [=](float px, float py) {
            return std::max(0.0f, sdRoundRect(px, py, cx, cy, w / 2 - fade, h / 2 - fade, radius) / fade);
        };
    } else if (shape == "ring") {
        const float r = std::min(w, h) * s.option("ring", 0.38f),
                    fade = std::min(w, h) * s.option("fade", 0.12f);
        falloff = [=](float px, float py) { return std::abs(std::hypot(px - cx, py - cy) - r) / fade; };
    } else if (shape == "beam") {
        // A spotlight hanging from the top centre, widening and fading downwards.
        falloff = [=](float px, float py) {
            const float t = py / h;
            // The beam's half width grows from 0.1 of the picture's width at the top to 0.5 at the
            // foot. The second term below dims it on the way down and leaves a trace at the last
            // row, since it stops at 0.95.
            const float half = w * (0.1f + 0.4f * t);
            return std::max(std::abs(px - cx) / half, t * 0.95f);
        };
        // The lamp's bright mouth is painted first, and the beam from the common fill then lies
        // over it.
        x.g.ellipse(cx, h * 0.03f, w * 0.16f, h * 0.025f, solid(withAlpha(core, 0.9f * strength)));
    } else if (shape == "bar") {
        const bool vertical = h > w;
        falloff = [=](float px, float py) {
            const float across = vertical ? std::abs(px - cx) / (w / 2) : std::abs(py - cy) / (h / 2);
            const float along = vertical ? std::abs(py - cy) / (h / 2) : std::abs(px - cx) / (w / 2);
            // The longer side is taken as the bar's direction. Squaring the distance along it
            // keeps the bar bright for longer: halfway to the end the falloff is only 0.25, while
            // across the bar it would be 0.5.
            return std::max(across, along * along);
        };
    } else if (shape == "blush") {
        falloff = [=](float px, float py) {
            // Two spots at 0.17 and 0.83 of the width; the smaller falloff wins, so a point is lit
            // by the nearer one and the middle stays empty.
            const float l = std::hypot((px - w * 0.17f) / (w * 0.16f), (py - cy) / (h / 2));
            const float r = std::hypot((px - w * 0.83f) / (w * 0.16f), (py - cy) / (h / 2));
            return std::min(l, r);
        };
    } else {
        throw std::runtime_error("unknown glow shape " + shape);
    }
    x.c.fillCoverage(
        [=](float px, float py) {
            const float d = falloff(px, py);
            // The cut at 1 must come before the power, because a negative base with a fractional
            // exponent is not a number.
            return d >= 1 ? 0.0f : std::pow(1 - d, soft) * strength;
        },
        x.c.bounds(),
        [=](float px, float py) {
            return mix(core, withAlpha(edge, 1), std::clamp(falloff(px, py), 0.0f, 1.0f));
        });
}

// A star of light: thin arms crossing at a bright core.
void sparkle(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color core = s.color(0, {1, 0.97f, 0.8f, 1});
    const int arms = static_cast<int>(s.option("arms", 4));
    const float turn = s.option("turn", 0) * kPi / 180;
    const float cx = x.w / 2, cy = x.h / 2, r = std::min(x.w, x.h) / 2;
    x.c.fillCoverage(
        [=](float px, float py) {
            const float dx = px - cx, dy = py - cy, d = std::hypot(dx, dy) / r;
            if (d >= 1) return 0.0f;
            float a = std::atan2(dy, dx) - turn;
            const float sector = kPi * 2 / static_cast<float>(arms);
            // Folds the angle into the sector of the nearest arm, leaving the signed angle to that
            // arm's middle. With 4 arms a sector is 90 degrees: an angle of 100 becomes 145, then
            // 55, then 10 degrees off the arm.
            a = std::fmod(std::abs(a) + sector / 2, sector) - sector / 2;
            // The sine times the distance is the offset from the arm's middle line in pixels, and
            // it is divided by the arm's width there. For r 100 that width is 7 at the core and
            // 3.5 halfway out; the floor of 1 pixel keeps the tips from thinning away to nothing.
            const float thin = std::abs(std::sin(a)) * d * r / std::max(1.0f, r * 0.07f * (1 - d));
            const float arm = std::clamp(1 - thin, 0.0f, 1.0f) * (1 - d);
            // A round core that ends at 1 / 2.2 of the radius, about 0.45, and hides the place
            // where the arms cross.
            const float halo = std::pow(std::max(0.0f, 1 - d * 2.2f), 2.0f);
            return std::clamp(arm + halo, 0.0f, 1.0f);
        },
        x.c.bounds(), solid(core));
}

// A band of light crossing the picture; in a sequence it travels from one side to the other.
void sweep(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color core = s.color(0, {1, 1, 0.9f, 1});
    const float slant = std::tan(s.option("angle", 25) * kPi / 180);
    const float width = s.option("width", 0.12f) * x.w;
    // The band's centre as a share of the width, from -0.2 to 1.2, so that it enters from beyond
    // one side and leaves beyond the other. A single picture uses "at" in place of the phase, and
    // 0.5 puts the band in the middle.
    const float p = -0.2f + 1.4f * (s.frames > 1 ? s.phase() : s.option("at", 0.5f));
    const std::string clip = s.optionText("clip", "rrect");
    const float cx = x.w / 2, cy = x.h / 2;
    const float radius = s.option("radius", std::min(x.w, x.h) * 0.2f);
    const float strength = s.option("strength", 0.85f);
    // A caption takes precedence over "clip": the light then shows only where the letters and
    // their outline are.
    const bool text = !s.caption.empty();
    TextMask letters;
    int lx = 0, ly = 0;
    if (text) {
        const float boxW = s.option("textW", x.w), boxH = s.option("textH", x.h);
        const int size = x.t.fittingSize(s.caption, static_cast<int>(s.option("captionSize", boxH * 0.72f)),
                                         static_cast<int>(boxW * 0.9f));
        letters = x.t.line(s.caption, size,
                           std::max(2, static_cast<int>(std::lround(s.option("outline", boxH * 0.06f)))));
        lx = static_cast<int>(std::lround(cx + s.option("textX", 0) - static_cast<float>(letters.width) / 2));
        ly =
            static_cast<int>(std::lround(cy + s.option("textY", 0) - static_cast<float>(letters.height) / 2));
    }
    x.c.fillCoverage(
        [&](float px, float py) {
            float inside = 1;
            if (text) {
                // Maps the pixel to the letter mask, which is placed at lx, ly. The mask may be
                // smaller than the picture or reach past it, so the bounds are tested before the
                // index is formed.
                const int mx = static_cast<int>(px) - lx, my = static_cast<int>(py) - ly;
                inside = mx < 0 || my < 0 || mx >= letters.width || my >= letters.height
                             ? 0.0f
                             : letters.coverage[static_cast<std::size_t>(my) * letters.width + mx];
            } else if (clip == "rrect") {
                inside = std::clamp(0.5f - sdRoundRect(px, py, cx, cy, x.w / 2 - 1, x.h / 2 - 1, radius),
                                    0.0f, 1.0f);
            } else {
                // Unclipped light fades out before the picture's edges, so no edge ever shows.
                const float mx = x.w * 0.12f, my = x.h * 0.12f;
                inside =
                    smooth(0, mx, px) * smooth(0, mx, x.w - px) * smooth(0, my, py) * smooth(0, my, x.h - py);
            }
            if (inside <= 0) return 0.0f;
            // The distance to the band's middle line along the row; the slant moves that line with
            // the height, and at the centre row it stands exactly at p. At `width` pixels from it
            // the light has dropped to 1 / e, about 0.37.
            const float u = px + (py - cy) * slant - p * x.w;
            const float band = std::exp(-(u * u) / (width * width));
            return band * inside * strength;
        },
        x.c.bounds(), solid(core));
}

// A stencil: an opaque white plate `inset` in from the edges, the shape a clipping node cuts to.
void stencil(Ctx& x) {
    // The default inset and radius of zero give a plain full rectangle. The inset moves all four
    // sides but leaves the radius as given.
    const float inset = x.s.option("inset", 0), r = x.s.option("radius", 0);
    x.g.rrect(x.w / 2, x.h / 2, x.w / 2 - inset, x.h / 2 - inset, r, solid(kWhite));
}

// Light rays round the centre, each brightest along its middle, all fading to the rim; meant to turn.
void rays(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color core = s.color(0, {1, 0.96f, 0.75f, 1});
    const float count = s.option("rays", 12), strength = s.option("strength", 0.7f);
    const float cx = x.w / 2, cy = x.h / 2, radius = std::min(x.w, x.h) / 2;
    x.c.fillCoverage(
        [=](float px, float py) {
            const float dx = px - cx, dy = py - cy, r = std::hypot(dx, dy);
            if (r > radius) return 0.0f;
            const float turn = std::fmod((std::atan2(dy, dx) + kPi) / (2 * kPi) * count, 1.0f);
            // Full light at the middle of a sector and none from a quarter of a sector away, so a
            // ray fills half of it. With 12 rays a sector is 30 degrees and a ray 15 wide, with
            // dark gaps of the same width.
            const float ray = std::clamp(1 - std::abs(turn - 0.5f) * 4, 0.0f, 1.0f);
            return strength * ray * (1 - r / radius);
        },
        x.c.bounds(), solid(core));
}

// A burst: rays turning and swelling over the sequence, a core at the middle.
void flash(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color core = s.color(0, {1, 0.92f, 0.65f, 1});
    // A single picture is drawn as the middle of the sequence, where the burst is bright and about
    // three quarters grown.
    const float t = s.frames > 1 ? s.phase() : 0.5f;
    const int rays = static_cast<int>(s.option("rays", 12));
    const float cx = x.w / 2, cy = x.h / 2, r = std::min(x.w, x.h) / 2 * (0.45f + 0.55f * t);
    // A run of the phase from 0 to 1 turns the burst by 30 degrees. That is the spacing of the
    // default 12 rays, so it ends in the same star pattern it began with.
    const float turn = t * kPi / 6;
    // The brightness starts at 0.2, is greatest near phase 0.45 and is back at 0.2 from about 0.91
    // on, so the burst dies down before the sequence ends.
    const float fade = std::sin(kPi * std::clamp(t * 1.1f, 0.0f, 1.0f)) * 0.8f + 0.2f;
    x.c.fillCoverage(
        [=](float px, float py) {
            // Dividing by the picture's proportions stretches the burst sideways: in a 200 by 100
            // picture a point 100 to the side counts as 50 and lies at the rim of a fully grown
            // burst.
            const float dx = (px - cx) / (x.w / x.h), dy = py - cy, d = std::hypot(dx, dy) / r;
            if (d >= 1) return 0.0f;
            const float a = std::atan2(dy, dx) + turn;
            // The absolute cosine of half the count times the angle has one peak per ray over a
            // full turn, and the eighth power narrows these peaks to thin rays.
            const float ray = std::pow(std::abs(std::cos(a * static_cast<float>(rays) / 2)), 8.0f);
            const float body = ray * (1 - d) * 0.8f + std::pow(std::max(0.0f, 1 - d * 2.5f), 2.0f);
            return std::clamp(body, 0.0f, 1.0f) * fade;
        },
        x.c.bounds(), solid(core));
}

// A speech bubble with its tail towards the speaker.
void bubble(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color fill = s.color(0, {1, 1, 1, 0.96f});
    const Color border = s.color(1, {0.85f, 0.45f, 0.6f, 1});
    const float tail = x.h * 0.22f;
    // The body is moved right and up to leave the lower left corner to the tail. At height 100 the
    // tail takes 22, and the body spans rows 3 to 77.
    const float cx = x.w / 2 + tail * 0.4f, cy = (x.h - tail) / 2 + 1, hw = x.w / 2 - tail * 0.4f - 2,
                hh = (x.h - tail) / 2 - 2;
    const std::vector<Vec> tip{{cx - hw * 0.7f, cy + hh - 4}, {cx - hw * 0.35f, cy + hh - 4}, {3, x.h - 3}};
    x.g.polygon(tip, solid(border));
    x.g.rrect(cx, cy, hw, hh, hh * 0.8f, solid(border));
    x.g.rrect(cx, cy, hw - 2.5f, hh - 2.5f, hh * 0.8f - 2.5f, solid(fill));
    // The tail's fill comes last and starts inside the body, so it paints over the border line
    // between the two and they read as one outline.
    x.g.polygon({{cx - hw * 0.66f, cy + hh - 6}, {cx - hw * 0.39f, cy + hh - 6}, {7, x.h - 7}}, solid(fill));
}

// A row of bulbs along an arch, or with "path" "rim" round the picture's edge; "lit" picks which of them
// shine, "size" is a bulb's radius as a share of the picture's height (of its shorter side on a rim).
void lamps(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color on = s.color(0, {1, 0.9f, 0.55f, 1});
    const std::string lit = s.optionText("lit", "none");
    const bool rim = s.optionText("path", "arch") == "rim";
    const int n = static_cast<int>(s.option("count", 11));
    const float r = (rim ? std::min(x.w, x.h) : x.h) * s.option("size", 0.1f);
    for (int i = 0; i < n; ++i) {
        // An arch has two ends, so its last bulb must reach t 1. A rim is closed, and t 1 would
        // put the last bulb on top of the first, hence the division by n.
        const float t = static_cast<float>(i) / static_cast<float>(rim ? n : n - 1);
        float px = x.w * (0.06f + 0.88f * t);
        float py = x.h * (0.7f - 0.45f * std::sin(kPi * t));
        if (rim) {
            // Evenly along a rectangle inset by two radii, clockwise from the top-left corner.
            const float inset = r * 2.2f, w = x.w - 2 * inset, h = x.h - 2 * inset;
            // The distance walked round the rectangle. Each failed test below has already taken
            // off the side passed. With sides of 100 and 50, t 0.6 is 180: less 100 and less 50
            // leaves 30 on the bottom edge, walked from right to left.
            float d = t * 2 * (w + h);
            if (d < w) {
                px = inset + d, py = inset;
            } else if ((d -= w) < h) {
                px = inset + w, py = inset + d;
            } else if ((d -= h) < w) {
                px = inset + w - d, py = inset + h;
            } else {
                d -= w;
                px = inset, py = inset + h - d;
            }
        }
        // With "odd" or "even" the bulbs in between are not drawn at all; dark bulbs appear only
        // for "none". Such a picture holds just the lit bulbs and can lie over one of the dark
        // row.
        const bool shining = lit == "all" || (lit == "odd" && i % 2 == 1) || (lit == "even" && i % 2 == 0);
        if (shining) {
            // The halo reaches 2.4 radii and is painted before the bulb, so the brighter disc
            // stays sharp at its middle.
            x.c.fillCoverage(
                [=](float qx, float qy) {
                    const float d = std::hypot(qx - px, qy - py) / (r * 2.4f);
                    return d >= 1 ? 0.0f : std::pow(1 - d, 2.2f) * 0.8f;
                },
                {px - r * 2.4f, py - r * 2.4f, px + r * 2.4f, py + r * 2.4f}, solid(on));
            x.g.disc(px, py, r * 0.7f, solid(lighter(on, 0.5f)));
        } else if (lit == "none") {
            x.g.disc(px, py, r, solid({0.45f, 0.32f, 0.22f, 0.9f}));
            x.g.disc(px - r * 0.25f, py - r * 0.25f, r * 0.35f, solid({1, 1, 1, 0.35f}));
        }
    }
}

// A room card: the game's plate, its symbol, the level's name and a dark foot for the room's texts.
void roomCard(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color main = s.color(0, {0.2f, 0.45f, 0.3f, 1});
    const Color rim = s.color(1, kGold);
    const float cx = x.w / 2, cy = x.h / 2, r = std::min(x.w, x.h) * 0.08f;
    // The frame number serves as the room's level: it brightens the plate, strengthens the rays
    // and sets the number of stars, so one entry yields a card for each level.
    const float level = static_cast<float>(s.frame);
    x.g.rrect(cx, cy + 3, x.w / 2 - 2, x.h / 2 - 3, r, solid({0, 0, 0, 0.4f}));
    x.g.rrect(cx, cy, x.w / 2 - 2, x.h / 2 - 3, r,
              verticalGradient(0, lighter(rim, 0.4f), x.h, darker(rim, 0.35f)));
    const float bw = 5;
    x.g.rrect(cx, cy, x.w / 2 - 2 - bw, x.h / 2 - 3 - bw, r - 3,
              radialGradient(cx, x.h * 0.35f, x.h * 0.75f, lighter(main, 0.3f + level * 0.05f),
                             darker(main, 0.45f)));
    // Light rays behind the symbol grow richer with the level.
    const float sy = x.h * s.option("symbolY", 0.4f);
    x.c.fillCoverage(
        [=](float px, float py) {
            const float d = std::hypot(px - cx, py - sy);
            const float inside = std::clamp(
                0.5f - sdRoundRect(px, py, cx, cy, x.w / 2 - 2 - bw, x.h / 2 - 3 - bw, r - 3), 0.0f, 1.0f);
            const float a = std::atan2(py - sy, px - cx);
            // Nine rays, one for each peak of the cosine above 0.4. A whole multiple of the angle
            // leaves no seam where it wraps. Level 0 gives a strength of 0.12 and level 3 gives
            // 0.21.
            const float ray = std::cos(a * 9) > 0.4f ? 0.12f + level * 0.03f : 0.0f;
            return inside * ray * std::max(0.0f, 1 - d / (x.h * 0.55f));
        },
        x.c.bounds(), solid(kGold));
    drawSymbolOrFail(x, s.symbol, cx, sy, std::min(x.w * 0.62f, x.h * 0.42f));
    // Level stars above the symbol, a crown for the top room.
    const int stars = static_cast<int>(level) + 1;
    if (stars >= 4) {
        drawSymbol(x.c, x.t, "crown", cx, x.h * 0.12f, x.w * 0.2f);
    } else {
        for (int i = 0; i < stars; ++i) {
            // Centres the row whatever its length: three stars stand at -1, 0 and 1 steps from the
            // middle, two at half a step either side.
            const float px = cx + (static_cast<float>(i) - static_cast<float>(stars - 1) / 2) * x.w * 0.12f;
            drawSymbol(x.c, x.t, "star", px, x.h * 0.12f, x.w * 0.11f);
        }
    }
    // The level's name on a ribbon, then the foot where the room list writes its figures.
    const float ribbonY = x.h * s.option("ribbonY", 0.66f);
    x.g.rrect(cx, ribbonY, x.w * 0.4f, x.h * 0.055f, 6,
              verticalGradient(ribbonY - x.h * 0.055f, lighter(s.color(2, {0.78f, 0.14f, 0.12f, 1}), 0.2f),
                               ribbonY + x.h * 0.055f, darker(s.color(2, {0.78f, 0.14f, 0.12f, 1}), 0.25f)));
    CaptionStyle style;
    style.fill = {1, 0.97f, 0.82f, 1};
    style.fillBottom = kGold;
    style.outline = kBrownInk;
    drawCaption(x.c, x.t, s.caption, cx, ribbonY, x.h * 0.075f, x.w * 0.72f, style);
    const float footTop = x.h * s.option("footTop", 0.74f);
    x.c.fill(
        [=](float px, float py) {
            // The foot is the card's inner plate cut off above footTop, so its lower corners keep
            // the card's curve.
            return std::max(sdRoundRect(px, py, cx, cy, x.w / 2 - 2 - bw, x.h / 2 - 3 - bw, r - 3),
                            footTop - py);
        },
        x.c.bounds(), solid({0, 0, 0, 0.42f}));
}

// A hall game button: a rich plate, the game's symbol in a medallion, the game's name large.
void gameButton(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color main = s.color(0, {0.7f, 0.2f, 0.2f, 1});
    const Color rim = s.color(1, kGold);
    // The button sits 2 pixels above the middle and is 6 shorter at each half, which leaves room
    // below for the shadow that is shifted down by 4.
    const float cx = x.w / 2, cy = x.h / 2 - 2, hw = x.w / 2 - 3, hh = x.h / 2 - 6, r = hh * 0.45f;
    x.g.rrect(cx, cy + 4, hw, hh, r, solid({0, 0, 0, 0.42f}));
    x.g.rrect(cx, cy, hw, hh, r, verticalGradient(cy - hh, lighter(rim, 0.45f), cy + hh, darker(rim, 0.4f)));
    x.g.rrect(cx, cy, hw - 4, hh - 4, r - 4,
              verticalGradient(cy - hh, lighter(main, 0.35f), cy + hh, darker(main, 0.4f)));
    x.g.rrect(cx, cy - hh * 0.45f, hw - 8, hh * 0.42f, r - 6,
              verticalGradient(cy - hh, withAlpha(kWhite, 0.35f), cy, withAlpha(kWhite, 0.02f)));
    // The medallion lies one half height plus 6 in from the plate's left edge. For 400 by 120, hw
    // is 197 and hh is 54, so mx is 63 and the disc spans about 13 to 113.
    const float mx = cx - hw + hh + 6;
    x.g.disc(
        mx, cy, hh * 0.92f,
        radialGradient(mx - hh * 0.3f, cy - hh * 0.3f, hh * 1.4f, lighter(main, 0.55f), darker(main, 0.3f)));
    x.g.ring(mx, cy, hh * 0.92f, 2.2f, solid(rim));
    drawSymbolOrFail(x, s.symbol, mx, cy, hh * 1.55f);
    CaptionStyle style;
    style.fill = {1, 0.98f, 0.86f, 1};
    // In this role the table's caption colour sets the lower end of the letters' gradient; the
    // upper end stays cream.
    style.fillBottom = s.captionColor.value_or(kGold);
    style.outline = darker(main, 0.7f);
    style.outlineWidth = 3;
    // The text is centred between the medallion's side and the right edge. In the 400 by 120
    // example that is from 117 to 397, so textX is 257, and the name may take 0.92 of the 280
    // pixels. With a subtitle the name moves up to make room.
    const float textX = (mx + hh + cx + hw) / 2;
    drawCaption(x.c, x.t, s.caption, textX, cy - (s.optionText("subtitle").empty() ? 0 : hh * 0.2f),
                hh * 0.72f, (cx + hw - mx - hh) * 0.92f, style);
    if (const std::string sub = s.optionText("subtitle"); !sub.empty()) {
        CaptionStyle small;
        small.fill = {1, 1, 1, 0.92f};
        small.outline = darker(main, 0.6f);
        small.outlineWidth = 1;
        small.shadow = 0;
        drawCaption(x.c, x.t, sub, textX, cy + hh * 0.52f, hh * 0.3f, (cx + hw - mx - hh) * 0.9f, small);
    }
    applyLook(x);
}

// A small game tile: the symbol over the game's short name.
void gameTile(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color main = s.color(0, {0.3f, 0.4f, 0.7f, 1});
    const float cx = x.w / 2, cy = x.h / 2, r = std::min(x.w, x.h) * 0.18f;
    x.g.rrect(cx, cy + 2, x.w / 2 - 2, x.h / 2 - 3, r, solid({0, 0, 0, 0.35f}));
    x.g.rrect(cx, cy, x.w / 2 - 2, x.h / 2 - 3, r, verticalGradient(0, lighter(kGold, 0.3f), x.h, kDeepGold));
    x.g.rrect(cx, cy, x.w / 2 - 5, x.h / 2 - 6, r - 3,
              verticalGradient(0, lighter(main, 0.35f), x.h, darker(main, 0.35f)));
    drawSymbolOrFail(x, s.symbol, cx, x.h * 0.4f, std::min(x.w * 0.6f, x.h * 0.58f));
    CaptionStyle style;
    style.outline = darker(main, 0.65f);
    drawCaption(x.c, x.t, s.caption, cx, x.h * 0.8f, x.h * 0.2f, x.w * 0.86f, style);
    applyLook(x);
}

// A banner page: a backdrop of its own with a symbol and a slogan.
void banner(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color top = s.color(0, {0.9f, 0.3f, 0.2f, 1});
    const Color bottom = s.color(1, darker(top, 0.45f));
    const float r = 12;
    x.g.rrect(x.w / 2, x.h / 2, x.w / 2 - 1, x.h / 2 - 1, r, solid(kGold));
    x.g.rrect(x.w / 2, x.h / 2, x.w / 2 - 4, x.h / 2 - 4, r - 3, verticalGradient(0, top, x.h, bottom));
    x.c.fillCoverage(
        [&](float px, float py) {
            const float a = std::atan2(py - x.h * 0.4f, px - x.w / 2);
            const float inside = std::clamp(
                0.5f - sdRoundRect(px, py, x.w / 2, x.h / 2, x.w / 2 - 4, x.h / 2 - 4, r - 3), 0.0f, 1.0f);
            // Ten wide rays of even strength start at the symbol's centre. They do not fade with
            // distance, so the rounded plate has to clip them to keep them off the gold rim.
            return std::cos(a * 10) > 0.3f ? 0.12f * inside : 0.0f;
        },
        x.c.bounds(), solid(kWhite));
    drawSymbolOrFail(x, s.symbol, x.w / 2, x.h * 0.4f, x.h * 0.5f);
    CaptionStyle style;
    style.fill = {1, 1, 0.9f, 1};
    style.fillBottom = kGold;
    style.outline = darker(top, 0.7f);
    style.outlineWidth = 3;
    drawCaption(x.c, x.t, s.caption, x.w / 2, x.h * 0.8f, x.h * 0.15f, x.w * 0.88f, style);
}

// The login logo's plates: a halo, a framed sign board, a crest.
void emblem(Ctx& x) {
    // One role draws three separate pictures, chosen by "part", from the same two colours.
    const PictureEntry& s = x.s;
    const std::string part = s.optionText("part", "board");
    const Color main = s.color(0, {0.45f, 0.12f, 0.5f, 1});
    const Color rim = s.color(1, kGold);
    const float cx = x.w / 2, cy = x.h / 2;
    if (part == "halo") {
        x.c.fillCoverage(
            [=](float px, float py) {
                const float d = std::hypot((px - cx) / (x.w / 2), (py - cy) / (x.h / 2));
                return d >= 1 ? 0.0f : std::pow(1 - d, 1.4f) * 0.85f;
            },
            x.c.bounds(),
            [=](float px, float py) {
                return mix(lighter(main, 0.45f), main,
                           std::hypot((px - cx) / (x.w / 2), (py - cy) / (x.h / 2)));
            });
        for (int i = 0; i < 18; ++i) {
            // Eighteen small stars, one every 20 degrees, on an ellipse at 0.42 of the width and
            // height, where the halo is already faint.
            const float a = static_cast<float>(i) * 2 * kPi / 18;
            const float px = cx + std::cos(a) * x.w * 0.42f, py = cy + std::sin(a) * x.h * 0.42f;
            x.g.star(px, py, 4, 1.6f, solid(withAlpha(lighter(rim, 0.5f), 0.8f)), 4);
        }
    } else if (part == "board") {
        const float hw = x.w / 2 - 6, hh = x.h / 2 - 8;
        // A six-sided sign, with points at the middle of its left and right sides. The inner board
        // is this outline drawn in towards the centre, so both keep the same corners.
        std::vector<Vec> sign{{cx - hw + hh * 0.4f, cy - hh}, {cx + hw - hh * 0.4f, cy - hh}, {cx + hw, cy},
                              {cx + hw - hh * 0.4f, cy + hh}, {cx - hw + hh * 0.4f, cy + hh}, {cx - hw, cy}};
        x.g.polygon(sign, verticalGradient(cy - hh, lighter(rim, 0.45f), cy + hh, darker(rim, 0.35f)));
        std::vector<Vec> inner;
        for (const Vec& p : sign)
            inner.push_back({cx + (p.x - cx) * 0.965f, cy + (p.y - cy) * 0.92f});
        // The inner outline was scaled less across than down because the board is wide: at half
        // sizes of 200 and 80 the rim is 7 pixels at the side points and 6.4 at top and bottom.
        x.g.polygon(inner, radialGradient(cx, cy - hh * 0.3f, hw, lighter(main, 0.35f), darker(main, 0.45f)));
        x.g.outline(inner, 1.2f, solid(withAlpha(lighter(rim, 0.4f), 0.8f)));
    } else if (part == "crest") {
        drawSymbolOrFail(x, "crown", cx, x.h * 0.3f, x.h * 0.5f);
        drawSymbolOrFail(x, "diamond", cx, x.h * 0.52f, x.h * 0.22f);
        // Wings of gold feathers either side of the crown.
        for (float side : {-1.0f, 1.0f}) {
            for (int i = 0; i < 5; ++i) {
                const float t = static_cast<float>(i) / 4;
                const Vec root{cx + side * x.w * 0.12f, x.h * 0.42f};
                // The feathers share one root and fan out: from t 0 to 1 the tip moves from 0.2 to
                // 0.36 of the width outwards and rises from 0.5 to 0.14 of the height, while the
                // feather gets slightly thinner.
                const Vec tip{cx + side * (x.w * 0.2f + t * x.w * 0.16f), x.h * (0.5f - 0.36f * t)};
                x.g.segment(
                    root, tip, x.h * (0.03f - 0.004f * t),
                    verticalGradient(x.h * 0.1f, lighter(rim, 0.5f), x.h * 0.55f, darker(rim, 0.25f)));
            }
        }
    } else {
        throw std::runtime_error("unknown emblem part " + part);
    }
}

void figure(Ctx& x) {
    drawFigure(x.c, x.t, x.s);
}

void facePart(Ctx& x) {
    drawFacePart(x.c, x.t, x.s);
}

void avatar(Ctx& x) {
    drawAvatar(x.c, x.t, x.s);
}

void layers(Ctx& x) {
    drawLayers(x.c, x.t, x.s);
}

void playingCard(Ctx& x) {
    drawCard(x.c, x.t, x.s);
}

void fishSprite(Ctx& x) {
    drawSymbolOrFail(x, "fish", x.w / 2, x.h / 2, x.w * 0.98f, x.s.color(0, {}));
}

// A poker table's edge across the foot of the screen: wooden rail over green felt.
void tableEdge(Ctx& x) {
    const PictureEntry& s = x.s;
    const Color felt = s.color(0, {0.08f, 0.45f, 0.25f, 1});
    const Color wood = s.color(1, {0.45f, 0.22f, 0.1f, 1});
    x.c.fill(
        [&](float px, float py) {
            // The edge is a parabola, at 0.32 of the height in the middle and 0.42 at the sides,
            // like the near side of a round table. The wood is filled from there down to the
            // bottom.
            return x.h * 0.32f + std::pow((px - x.w / 2) / (x.w / 2), 2.0f) * x.h * 0.1f - py;
        },
        x.c.bounds(), verticalGradient(x.h * 0.25f, lighter(wood, 0.3f), x.h * 0.5f, darker(wood, 0.3f)));
    x.c.fill(
        [&](float px, float py) {
            // The same curve set 0.18 of the height lower. The felt covers the wood below it, and
            // the strip left between the two curves is the rail. Changing the bend means changing
            // all three copies of the formula.
            return x.h * 0.5f + std::pow((px - x.w / 2) / (x.w / 2), 2.0f) * x.h * 0.1f - py;
        },
        x.c.bounds(), verticalGradient(x.h * 0.45f, lighter(felt, 0.2f), x.h, darker(felt, 0.3f)));
    // A gold line along the rail's upper edge, drawn last so that neither fill covers it.
    x.c.stroke(
        [&](float px, float py) {
            return x.h * 0.32f + std::pow((px - x.w / 2) / (x.w / 2), 2.0f) * x.h * 0.1f - py;
        },
        x.c.bounds(), 1, solid(withAlpha(kGold, 0.8f)));
}

using RoleFn = void (*)(Ctx&);

// The table is built at the first call and lives until the program ends, so it is ready even when
// asked for during start-up. To add a role, write a painter taking a Ctx and name it here; the
// name is what the picture's entry must use. The map keeps the names sorted whatever the order
// below.
const std::map<std::string, RoleFn>& roles() {
    static const std::map<std::string, RoleFn> table = {
        {"avatar", avatar},
        {"backdrop", backdrop},
        {"band", band},
        {"banner", banner},
        {"bar", bar},
        {"bubble", bubble},
        {"button", button},
        {"card", playingCard},
        {"emblem", emblem},
        {"face", facePart},
        {"figure", figure},
        {"fish", fishSprite},
        {"flash", flash},
        {"frame", frame},
        {"gameButton", gameButton},
        {"gameTile", gameTile},
        {"glow", glow},
        {"icon", icon},
        {"iconButton", iconButton},
        {"input", input},
        {"lamps", lamps},
        {"layers", layers},
        {"mask", mask},
        {"fishKind", [](Ctx& x) { drawFish(x.s, x.c, x.t); }},
        {"panel", panel},
        {"rays", rays},
        {"roomCard", roomCard},
        {"sparkle", sparkle},
        {"stencil", stencil},
        {"sweep", sweep},
        {"tableEdge", tableEdge},
        {"title", title},
        {"trough", trough},
    };
    return table;
}

}  // namespace

// Draws onto the canvas as it is handed over, without clearing it first. If a painter throws
// halfway, the parts already drawn stay on the canvas.
void drawImage(const PictureEntry& picture, Canvas& canvas, TextMaker& text) {
    auto it = roles().find(picture.role);
    if (it == roles().end()) throw std::runtime_error(picture.name + ": unknown role " + picture.role);
    Ctx x(picture, canvas, text);
    it->second(x);
    // Applied once the painter is done, so overlapping parts fade as one picture instead of
    // showing through one another. A value of 1 or more changes nothing.
    if (const float opacity = picture.option("opacity", 1); opacity < 1) canvas.scaleAlpha(opacity);
}

// Taken from the role map itself, so the list cannot differ from what drawImage accepts. It is
// built once, in the map's sorted order, and the reference stays valid for later calls.
const std::vector<std::string>& roleNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, fn] : roles())
            out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace art
