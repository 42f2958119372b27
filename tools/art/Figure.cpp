/*
 * Paints people out of simple filled shapes, back to front, so what is drawn later covers what was
 * drawn earlier. The girl is laid out in fixed guide units, and a Frame turns those into picture
 * pixels; drawFigure and drawFacePart build different Frames but go through the same eye and mouth
 * code, which is why an overlay lines up with the face beneath it. Avatars have their own 88-unit
 * layout and share just the basic colours. Distances here are negative inside a shape, so the
 * larger of two keeps their overlap and the smaller joins them.
 */
#include "art/Figure.h"

#include <stdexcept>

#include "art/Shapes.h"

namespace art {
namespace {

// The girl's coordinates below are all written for a frame of this size. drawFigure divides by it
// to find the scale, so changing it resizes and shifts her without moving her features relative to
// each other.
constexpr float kGuideW = 330, kGuideH = 470;
// Where her features lie in the guide frame: the hall's face animations are placed over these points.
constexpr Vec kLeftEye{127.6f, 42.6f}, kRightEye{194.4f, 42.6f}, kMouth{171.4f, 110.9f};
// Centre and radii of the face, used for both its fill and its contour line so that the two can't
// drift apart.
constexpr Vec kFace{165, 74};
constexpr float kFaceRx = 56, kFaceRy = 58;

// The face fill and the patches that hide an old eye or mouth use this same flat colour. If the
// face were shaded differently, the patches would show as blotches.
const Color kSkin{1.0f, 0.88f, 0.8f, 1};
const Color kInk{0.22f, 0.12f, 0.14f, 1};
const Color kWhite{1, 1, 1, 1};

// Guide-frame coordinates to picture pixels.
struct Frame {
    // Pixels per guide unit, then the pixel position of the guide's origin. The offsets may be
    // negative when the picture shows just a part of the frame.
    float s = 1, ox = 0, oy = 0;
    // X and Y are for positions and add the offset; radii and thicknesses must go through L, which
    // only scales.
    float X(float u) const { return u * s + ox; }
    float Y(float v) const { return v * s + oy; }
    float L(float d) const { return d * s; }
    Vec P(float u, float v) const { return {X(u), Y(v)}; }
};

struct Look {
    Color hair{0.36f, 0.2f, 0.42f, 1};
    Color dress{0.85f, 0.25f, 0.45f, 1};
    Color eye{0.45f, 0.2f, 0.55f, 1};
    Color trim{1, 0.85f, 0.4f, 1};
};

// Slots 0 to 3 of the picture's colours are hair, dress, eye and trim, in that order, with the
// values in Look as defaults. Changing the order would recolour existing pictures.
Look lookOf(const PictureEntry& picture) {
    Look look;
    look.hair = picture.color(0, look.hair);
    look.dress = picture.color(1, look.dress);
    look.eye = picture.color(2, look.eye);
    look.trim = picture.color(3, look.trim);
    return look;
}

// One eye: open (0), half shut (1) or shut (2). A shut or half-shut eye first covers the open one with skin.
void eye(Shapes& g, const Frame& f, Vec at, int state, Color iris, bool mirrored) {
    const float cx = f.X(at.x), cy = f.Y(at.y);
    const float rx = f.L(12.5f), ry = f.L(11);
    // The patch has radii 15.5 by 13.5 guide units against 12.5 by 11 for the white, so it hides
    // the open eye's white and iris. An open eye gets no patch.
    if (state > 0) g.ellipse(cx, cy, rx + f.L(3), ry + f.L(2.5f), solid(kSkin));
    if (state == 0) {
        g.ellipse(cx, cy, rx, ry, solid(kWhite));
        // The iris sits one unit low and is dark at the top, as if shaded by the lid. The pupil
        // and the two glints must follow it, or it would cover them.
        g.ellipse(cx, cy + f.L(1), f.L(8.5f), f.L(9.5f),
                  verticalGradient(cy - f.L(9), darker(iris, 0.35f), cy + f.L(10), lighter(iris, 0.35f)));
        g.ellipse(cx, cy + f.L(1.5f), f.L(4.2f), f.L(5), solid(darker(iris, 0.7f)));
        g.disc(cx - f.L(3.2f), cy - f.L(3.5f), f.L(2.8f), solid(kWhite));
        g.disc(cx + f.L(3.2f), cy + f.L(4), f.L(1.3f), solid(withAlpha(kWhite, 0.9f)));
        // The lashes: a thick line over the top of the eye, a flick at its outer corner.
        g.ring(cx, cy + f.L(3), f.L(13.5f), f.L(1.8f), solid(kInk), cy - f.L(2));
        // Side turns the flick away from the nose: it points left on the left eye and right on the
        // mirrored one. The glints are not mirrored, so both eyes seem lit from the same side.
        const float side = mirrored ? -1.0f : 1.0f;
        g.segment({cx - side * f.L(12), cy - f.L(4)}, {cx - side * f.L(16), cy - f.L(7)}, f.L(1.5f),
                  solid(kInk));
    } else if (state == 1) {
        // The term cy - py is negative below the eye's middle, so taking the maximum keeps just
        // the lower half of the white. Ten pixels above the middle it is 10, which counts as
        // outside.
        g.canvas().fill(
            [=](float px, float py) { return std::max(sdEllipse(px, py, cx, cy, rx, ry), cy - py); },
            {cx - rx, cy - ry, cx + rx, cy + ry}, solid(kWhite));
        g.canvas().fill(
            [=](float px, float py) {
                return std::max(sdEllipse(px, py, cx, cy + f.L(1), f.L(8.5f), f.L(9.5f)), cy - py);
            },
            {cx - rx, cy - ry, cx + rx, cy + ry}, solid(darker(iris, 0.2f)));
        // The lid line is drawn last to cover the straight cut through white and iris. It runs 13
        // units each way, slightly past the white's 12.5.
        g.segment({cx - f.L(13), cy}, {cx + f.L(13), cy}, f.L(1.8f), solid(kInk));
    } else {
        // Shut: a smiling curve.
        g.ring(cx, cy - f.L(6), f.L(12), f.L(1.7f), solid(kInk), Shapes::kNone);
        g.canvas().fill(
            [=](float px, float py) {
                return std::max(sdEllipse(px, py, cx, cy - f.L(6), f.L(13.8f), f.L(13.8f)),
                                -(py - cy + f.L(0)));
            },
            {cx - rx - f.L(3), cy - ry - f.L(8), cx + rx + f.L(3), cy + f.L(1)}, solid(kSkin));
    }
}

// The mouth: 0 a closed smile, 1 a little open, 2 wide open, 3 half open.
void mouth(Shapes& g, const Frame& f, Vec at, int state, bool cover) {
    const float cx = f.X(at.x), cy = f.Y(at.y);
    // Needed when the mouth is laid over a finished figure, whose closed smile would otherwise
    // show around the new one. The figure itself passes false because its skin is still bare
    // there.
    if (cover) g.ellipse(cx, cy, f.L(15), f.L(9), solid(kSkin));
    const Color lip{0.78f, 0.28f, 0.32f, 1};
    if (state == 0) {
        g.canvas().fill(
            [=](float px, float py) {
                // Taking the absolute distance to the circle and subtracting 1.3 gives a band 2.6
                // units thick along its edge.
                const float d = std::abs(sdCircle(px, py, cx, cy - f.L(7), f.L(9))) - f.L(1.3f);
                // Keeps the part below cy - 2. With the circle's centre at cy - 7 and radius 9,
                // that leaves a shallow arc about 15 units wide whose lowest point is near cy + 2.
                return std::max(d, cy - f.L(2) - py);
            },
            {cx - f.L(12), cy - f.L(8), cx + f.L(12), cy + f.L(6)}, solid(lip));
        return;
    }
    // Wide is 8 by 7 and a little open is 5 by 4. State 3, and any other value that reaches here,
    // gets the half-open 6.5 by 5.
    const float rx = state == 2 ? 8.0f : state == 1 ? 5.0f : 6.5f;
    const float ry = state == 2 ? 7.0f : state == 1 ? 4.0f : 5.0f;
    g.ellipse(cx, cy, f.L(rx), f.L(ry), solid({0.55f, 0.12f, 0.18f, 1}));
    // The tongue is sized from the mouth so that it stays within it: its lower edge lies at 0.45 +
    // 0.4 = 0.85 of the mouth's height radius.
    g.ellipse(cx, cy + f.L(ry * 0.45f), f.L(rx * 0.6f), f.L(ry * 0.4f), solid({0.95f, 0.5f, 0.55f, 1}));
    // The box reaches two units past the mouth to leave room for the outer half of the lip line.
    g.canvas().stroke([=](float px, float py) { return sdEllipse(px, py, cx, cy, f.L(rx), f.L(ry)); },
                      {cx - f.L(rx + 2), cy - f.L(ry + 2), cx + f.L(rx + 2), cy + f.L(ry + 2)}, f.L(0.8f),
                      solid(lip));
}

// Draws the whole girl in guide units. The order of the blocks is what puts hair behind the
// shoulders, sleeves over the arms and bangs over the forehead, so moving a block changes what
// hides what.
void figureIn(Shapes& g, const Frame& f, const Look& look) {
    const Color hairDark = darker(look.hair, 0.3f);
    // Long hair behind everything.
    g.rrect(f.X(165), f.Y(150), f.L(86), f.L(110), f.L(60),
            verticalGradient(f.Y(40), look.hair, f.Y(260), hairDark));
    g.ellipse(f.X(165), f.Y(68), f.L(84), f.L(72), solid(look.hair));
    // The smaller of the two distances joins crown and long hair into one shape, so the line
    // follows their common outline and doesn't cross the hair where they overlap.
    g.canvas().stroke(
        [&](float px, float py) {
            return std::min(sdEllipse(px, py, f.X(165), f.Y(68), f.L(84), f.L(72)),
                            sdRoundRect(px, py, f.X(165), f.Y(150), f.L(86), f.L(110), f.L(60)));
        },
        g.canvas().bounds(), f.L(1.1f), solid(darker(look.hair, 0.5f)));
    // Two tails of hair falling behind her shoulders.
    for (float side : {-1.0f, 1.0f}) {
        g.ellipse(f.X(165 + side * 86), f.Y(190), f.L(19), f.L(122),
                  verticalGradient(f.Y(70), look.hair, f.Y(340), hairDark));
        g.canvas().stroke(
            [&](float px, float py) {
                return sdEllipse(px, py, f.X(165 + side * 86), f.Y(190), f.L(19), f.L(122));
            },
            g.canvas().bounds(), f.L(1.0f), solid(darker(look.hair, 0.5f)));
    }
    // Legs and shoes.
    for (float x : {145.0f, 187.0f}) {
        // The test against 165, the frame's middle, makes the legs lean outward: the left goes
        // from x 145 to 141 and the right from 187 to 191.
        g.segment(f.P(x, 380), f.P(x + (x < 165 ? -4.0f : 4.0f), 455), f.L(12), solid(darker(kSkin, 0.04f)));
        // The stocking is slightly thicker than the leg, 12.5 against 12, so no skin shows at its
        // sides.
        g.segment(f.P(x + (x < 165 ? -2.5f : 2.5f), 418), f.P(x + (x < 165 ? -4.0f : 4.0f), 455), f.L(12.5f),
                  solid({0.97f, 0.95f, 0.98f, 1}));
        g.ellipse(f.X(x + (x < 165 ? -6.0f : 6.0f)), f.Y(462), f.L(18), f.L(10),
                  solid(darker(look.dress, 0.35f)));
    }
    // Arms behind the dress, hands at the sides.
    for (float side : {-1.0f, 1.0f}) {
        // The upper ends of the arms are left rough here; the dress's sleeves are drawn later and
        // cover them.
        g.segment(f.P(165 + side * 58, 168), f.P(165 + side * 72, 262), f.L(12), solid(darker(kSkin, 0.05f)));
        g.disc(f.X(165 + side * 73), f.Y(270), f.L(13), solid(kSkin));
    }
    // The dress: bodice, flared skirt with a frill, a bow at the chest.
    std::vector<Vec> dress{f.P(118, 150), f.P(212, 150), f.P(204, 270),
                           f.P(258, 392), f.P(72, 392),  f.P(126, 270)};
    // The corners run in order round the edge and are already in pixels. The same list serves the
    // fill and the outline.
    g.polygon(dress,
              verticalGradient(f.Y(150), lighter(look.dress, 0.2f), f.Y(392), darker(look.dress, 0.3f)));
    g.outline(dress, f.L(1.2f), solid(darker(look.dress, 0.45f)));
    g.rect(f.X(165), f.Y(272), f.L(40), f.L(6), solid(look.trim));
    // Nine discs 21.3 units apart with radius 11 overlap slightly, so the frill has no gaps. Their
    // centres run from x 80 to about 250, along the hem from 72 to 258.
    for (int i = 0; i < 9; ++i)
        g.disc(f.X(80 + static_cast<float>(i) * 21.3f), f.Y(392), f.L(11), solid(kWhite));
    for (float side : {-1.0f, 1.0f})
        g.ellipse(f.X(165 + side * 54), f.Y(162), f.L(22), f.L(18),
                  verticalGradient(f.Y(144), lighter(look.dress, 0.3f), f.Y(180), look.dress));
    g.polygon({f.P(140, 150), f.P(190, 150), f.P(165, 190)}, solid(kWhite));
    g.polygon({f.P(165, 176), f.P(140, 162), f.P(140, 192)}, solid(look.trim));
    g.polygon({f.P(165, 176), f.P(190, 162), f.P(190, 192)}, solid(look.trim));
    // The knot hides the point where the two halves of the bow meet.
    g.disc(f.X(165), f.Y(176), f.L(6), solid(darker(look.trim, 0.2f)));
    // Neck, face, ears.
    g.rect(f.X(165), f.Y(138), f.L(13), f.L(16), solid(darker(kSkin, 0.06f)));
    g.ellipse(f.X(111), f.Y(80), f.L(8), f.L(12), solid(kSkin));
    g.ellipse(f.X(219), f.Y(80), f.L(8), f.L(12), solid(kSkin));
    g.ellipse(f.X(kFace.x), f.Y(kFace.y), f.L(kFaceRx), f.L(kFaceRy), solid(kSkin));
    g.canvas().stroke(
        [&](float px, float py) {
            return sdEllipse(px, py, f.X(kFace.x), f.Y(kFace.y), f.L(kFaceRx), f.L(kFaceRy));
        },
        g.canvas().bounds(), f.L(0.9f), solid(darker(kSkin, 0.22f)));
    // Bangs with a scalloped edge, and the locks by her cheeks.
    g.canvas().fill(
        [&](float px, float py) {
            // Back from pixels to guide units, so that the scallops grow with the picture instead
            // of becoming more numerous.
            const float u = (px - f.ox) / f.s;
            // The hair ends at 27 in the middle and dips to 34 wherever the sine reaches 1 or -1,
            // first about 18.5 units to either side. Each scallop is about 37 units wide.
            const float edge = f.Y(27 + 7 * std::abs(std::sin((u - 165) * 0.085f)));
            return std::max(sdEllipse(px, py, f.X(165), f.Y(58), f.L(68), f.L(56)), py - edge);
        },
        g.canvas().bounds(), verticalGradient(f.Y(0), lighter(look.hair, 0.15f), f.Y(30), look.hair));
    for (float side : {-1.0f, 1.0f})
        g.ellipse(f.X(165 + side * 57), f.Y(92), f.L(12), f.L(46),
                  verticalGradient(f.Y(50), look.hair, f.Y(140), hairDark));
    g.ring(f.X(165), f.Y(70), f.L(70), f.L(2), solid(withAlpha(kWhite, 0.25f)), f.Y(20));
    // Shine on the hair: a few soft streaks on the crown.
    for (int i = 0; i < 3; ++i) {
        const float u = 128 + static_cast<float>(i) * 24;
        // The streaks start at heights 10, 6 and 10, following the curve of the crown.
        g.segment(f.P(u, 6 + std::abs(static_cast<float>(i) - 1) * 4), f.P(u + 10, 20), f.L(2.2f),
                  solid(withAlpha(kWhite, 0.22f)));
    }
    for (float side : {-1.0f, 1.0f}) {
        // The hair ties sit at x 83 and 247, with a loop seven units to each side of a knot drawn
        // over both.
        const float tx = 165 + side * 82;
        g.ellipse(f.X(tx - 7), f.Y(64), f.L(8), f.L(5), solid(look.trim));
        g.ellipse(f.X(tx + 7), f.Y(64), f.L(8), f.L(5), solid(look.trim));
        g.disc(f.X(tx), f.Y(64), f.L(4), solid(darker(look.trim, 0.25f)));
    }
    // A flower in her hair.
    for (int i = 0; i < 5; ++i) {
        // Five petals a fifth of a turn apart. The centre disc comes after them to cover their
        // inner ends.
        const float a = static_cast<float>(i) * 2 * 3.14159265f / 5;
        g.disc(f.X(222 + 10 * std::cos(a)), f.Y(24 + 10 * std::sin(a)), f.L(7),
               solid(lighter(look.trim, 0.3f)));
    }
    g.disc(f.X(222), f.Y(24), f.L(5), solid(darker(look.trim, 0.25f)));
    // Face: eyes, a small nose, the closed smile.
    eye(g, f, kLeftEye, 0, look.eye, false);
    eye(g, f, kRightEye, 0, look.eye, true);
    g.disc(f.X(168), f.Y(84), f.L(1.6f), solid(darker(kSkin, 0.2f)));
    // A faint blush of her own; the hall's blush animation deepens it.
    for (float side : {-1.0f, 1.0f})
        g.ellipse(f.X(165.5f + side * 50), f.Y(70), f.L(14), f.L(6), solid({1, 0.55f, 0.6f, 0.28f}));
    mouth(g, f, kMouth, 0, false);
}

}  // namespace

// Fits the whole guide frame into the picture without stretching it. Spare width is split evenly
// between the sides, while spare height stays above her so that her feet keep to the bottom.
void drawFigure(Canvas& canvas, TextMaker& text, const PictureEntry& picture) {
    Shapes g(canvas, text);
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    Frame f;
    // The smaller ratio wins. A picture of 660 by 1000 gives min(2, 2.13) = 2, so ox is 0 and oy
    // is 1000 - 940 = 60.
    f.s = std::min(w / kGuideW, h / kGuideH);
    f.ox = (w - kGuideW * f.s) / 2;
    f.oy = h - kGuideH * f.s;
    figureIn(g, f, lookOf(picture));
}

// Draws an overlay for her face. An entry in "states" for this frame wins over "state", which wins
// over the frame number itself; a frame past the end of "states" falls back to the other two.
void drawFacePart(Canvas& canvas, TextMaker& text, const PictureEntry& picture) {
    Shapes g(canvas, text);
    const std::string part = picture.optionText("part");
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    // The picture's centre lies over this point of the guide frame.
    const auto at = picture.options.value("at", nlohmann::json::array({165, 70}));
    Frame f;
    // The scale stays 1, so the picture's size sets how much of the face fits and not how large it
    // is. At 120 by 80 with the default centre, the offsets are -105 and -30, and the left eye
    // lands at (22.6, 12.6).
    f.ox = w / 2 - at[0].get<float>();
    f.oy = h / 2 - at[1].get<float>();
    const Look look = lookOf(picture);
    // Frames 1 2 3 of a blink are open, half, shut; "state" or "states" override.
    int state = static_cast<int>(picture.option("state", static_cast<float>(picture.frame)));
    // "states" [..] gives each frame of the sequence its own state.
    if (auto states = picture.options.find("states"); states != picture.options.end() && states->is_array() &&
                                                   static_cast<std::size_t>(picture.frame) < states->size())
        state = (*states)[static_cast<std::size_t>(picture.frame)].get<int>();
    if (part == "eyes") {
        eye(g, f, kLeftEye, state, look.eye, false);
        eye(g, f, kRightEye, state, look.eye, true);
    } else if (part == "eye") {
        eye(g, f, kLeftEye, state, look.eye, false);
    } else if (part == "mouth") {
        mouth(g, f, kMouth, state, true);
    } else {
        // A misspelt part stops with the picture's name instead of leaving an empty overlay.
        throw std::runtime_error(picture.name + ": unknown face part " + part);
    }
}

void drawAvatar(Canvas& canvas, TextMaker& text, const PictureEntry& picture) {
    Shapes g(canvas, text);
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    // The shorter side counts as 88 units, so a 176-pixel square has a scale of 2.
    const float s = std::min(w, h) / 88;
    // The "face" option allows a picture to show a face other than the one its own number gives.
    const int n = static_cast<int>(picture.option("face", static_cast<float>(picture.number)));
    const bool female = picture.optionText("gender") == "female";
    static const Color backs[] = {{0.95f, 0.75f, 0.3f, 1}, {0.95f, 0.6f, 0.7f, 1}, {0.7f, 0.6f, 0.95f, 1},
                                  {0.55f, 0.85f, 0.8f, 1}, {0.5f, 0.7f, 0.95f, 1}, {0.6f, 0.85f, 0.5f, 1}};
    static const Color hairs[] = {{0.25f, 0.2f, 0.2f, 1}, {0.45f, 0.25f, 0.15f, 1}, {0.2f, 0.15f, 0.3f, 1},
                                  {0.85f, 0.6f, 0.3f, 1}, {0.15f, 0.15f, 0.2f, 1},  {0.5f, 0.3f, 0.15f, 1}};
    // The absolute value keeps the index from going negative, and colours repeat after six: 7 uses
    // the same pair as 1. The accessories below compare n itself, so 6 shares the colours of 0 but
    // not its hat.
    const Color back = picture.color(0, backs[std::abs(n) % 6]);
    const Color hair = picture.color(1, hairs[std::abs(n) % 6]);
    const float cx = w / 2;
    g.rrect(cx, h / 2, w / 2, h / 2, 14 * s,
            radialGradient(cx, h * 0.35f, w * 0.8f, lighter(back, 0.45f), darker(back, 0.15f)));
    // Shoulders.
    const Color shirt = female ? Color{0.95f, 0.4f, 0.55f, 1} : Color{0.25f, 0.45f, 0.75f, 1};
    g.ellipse(cx, h + 6 * s, 34 * s, 26 * s, solid(n == 0 ? Color{0.15f, 0.15f, 0.2f, 1} : shirt));
    // Long hair goes over the shoulders but under the face, so it has to be drawn between them.
    if (female) g.rrect(cx, 58 * s, 30 * s, 26 * s, 14 * s, solid(hair));
    g.ellipse(cx, 46 * s, 24 * s, 26 * s, solid(kSkin));
    // Hair: a fringe for everyone, long for the women, a top hat for the banker.
    if (female) {
        g.canvas().fill(
            [&](float px, float py) {
                // Keeps the hair above a wavy edge between 34 and 37 units from the top. Dividing
                // by s makes the waves scale with the avatar.
                return std::max(sdEllipse(px, py, cx, 40 * s, 27 * s, 26 * s),
                                py - (34 + 3 * std::abs(std::sin((px - cx) / s * 0.3f))) * s);
            },
            g.canvas().bounds(), solid(hair));
        const Color bow = n == 2 ? Color{0.95f, 0.85f, 0.3f, 1} : Color{0.9f, 0.2f, 0.3f, 1};
        g.ellipse(cx + 16 * s, 20 * s, 7 * s, 5 * s, solid(bow));
        g.ellipse(cx + 27 * s, 22 * s, 7 * s, 5 * s, solid(bow));
        g.disc(cx + 21 * s, 21 * s, 3 * s, solid(darker(bow, 0.3f)));
        g.ellipse(cx - 14 * s, 56 * s, 5 * s, 3 * s, solid({1, 0.55f, 0.6f, 0.55f}));
        g.ellipse(cx + 14 * s, 56 * s, 5 * s, 3 * s, solid({1, 0.55f, 0.6f, 0.55f}));
    } else {
        g.canvas().fill(
            [&](float px, float py) {
                // A single slow wave gives a lopsided fringe: its edge is at about 28.6 in the
                // middle but near 36 at 20 units to the left.
                return std::max(sdEllipse(px, py, cx, 36 * s, 26 * s, 20 * s),
                                py - (32 - 4 * std::sin((px - cx) / s * 0.12f + 1)) * s);
            },
            g.canvas().bounds(), solid(hair));
    }
    if (n == 0) {
        g.rrect(cx, 14 * s, 15 * s, 12 * s, 2 * s, solid({0.12f, 0.12f, 0.15f, 1}));
        // The brim overlaps the foot of the crown, and the red band is painted last so that it
        // stays visible above the brim.
        g.rrect(cx, 25 * s, 26 * s, 3 * s, 2 * s, solid({0.12f, 0.12f, 0.15f, 1}));
        g.rect(cx, 20 * s, 15 * s, 2 * s, solid({0.85f, 0.2f, 0.2f, 1}));
    }
    // Eyes and smile.
    for (float side : {-1.0f, 1.0f}) {
        g.ellipse(cx + side * 9 * s, 46 * s, 3.2f * s, 4 * s, solid({0.2f, 0.12f, 0.12f, 1}));
        g.disc(cx + side * 9 * s - 1 * s, 44.5f * s, 1.2f * s, solid(kWhite));
    }
    if (n == 5) {
        for (float side : {-1.0f, 1.0f})
            g.ring(cx + side * 9 * s, 46 * s, 6.5f * s, 1.1f * s, solid({0.2f, 0.2f, 0.25f, 1}));
        g.segment({cx - 2.5f * s, 46 * s}, {cx + 2.5f * s, 46 * s}, 1 * s, solid({0.2f, 0.2f, 0.25f, 1}));
    }
    if (n == 0) g.ellipse(cx, 58 * s, 9 * s, 2.5f * s, solid(hair));
    g.canvas().fill(
        [&](float px, float py) {
            // Smile made as in mouth(): a band round a circle, cut so that just the part below 57
            // units remains. It follows the moustache and so stays visible on top of it.
            return std::max(std::abs(sdCircle(px, py, cx, 53 * s, 7 * s)) - 1.2f * s, 57 * s - py);
        },
        g.canvas().bounds(), solid({0.75f, 0.3f, 0.3f, 1}));
}

}  // namespace art
