/*
 * Draws a playing card, or one piece of one, as the picture entry's options ask. drawCard picks
 * the part and reads style, rank, suit and ink through small readers that throw std::runtime_error
 * on a value they don't know, then calls the painter for that part. A whole face is built in
 * layers: the blank, then one corner drawn on a canvas of its own and composed twice, then a large
 * suit or a court picture in the middle. Sizes are worked out as shares of the canvas, with lower
 * limits for thin lines, so a card keeps its proportions at different sizes.
 */
#include "art/Cards.h"

#include <stdexcept>
#include <string>

#include "art/Shapes.h"
#include "art/Symbols.h"

namespace art {
namespace {

// None means that no suit was given, which a joker or a piece with its own ink may do; a misspelt
// suit throws in suitOf instead.
enum class Suit { None, Spade, Heart, Club, Diamond };

// styleOf fills these by position, so the order of the fields must match its lists of seven
// colours.
struct CardStyle {
    Color face, rim, back, backRim, dots, plate, emblem;
};

CardStyle styleOf(const PictureEntry& s) {
    CardStyle style;
    const std::string name = s.optionText("style", "classic");
    if (name == "classic") {
        style = {{1, 1, 1, 1},
                 {0.35f, 0.35f, 0.38f, 1},
                 {0.16f, 0.27f, 0.63f, 1},
                 {0.98f, 0.98f, 0.98f, 1},
                 {0.47f, 0.59f, 0.9f, 1},
                 {0.78f, 0.16f, 0.16f, 1},
                 {1, 0.86f, 0.35f, 1}};
    } else if (name == "gold") {
        style = {{1, 0.98f, 0.94f, 1},   {0.78f, 0.59f, 0.24f, 1}, {0.7f, 0.16f, 0.18f, 1},
                 {1, 0.9f, 0.67f, 1},    {0.9f, 0.67f, 0.35f, 1},  {0.95f, 0.75f, 0.3f, 1},
                 {0.55f, 0.1f, 0.08f, 1}};
    } else {
        throw std::runtime_error("unknown card style " + name);
    }
    // The style's own colours are the fallbacks, so an entry with a single colour changes just the
    // face. The back's rim, dots, plate and emblem come from the style alone.
    style.face = s.color(0, style.face);
    style.rim = s.color(1, style.rim);
    style.back = s.color(2, style.back);
    return style;
}

// The option, or in a sequence its entry for this frame.
nlohmann::json perFrame(const PictureEntry& s, const char* one, const char* list) {
    // The list wins over the single option, also for a picture outside a sequence, which is frame
    // 0. A list option that is not an array is passed over.
    if (auto it = s.options.find(list); it != s.options.end() && it->is_array()) {
        // A short list is an error rather than repeated: three entries serve frames 0 to 2, and
        // frame 3 throws.
        if (static_cast<std::size_t>(s.frame) >= it->size())
            throw std::runtime_error(std::string(list) + " holds no entry for frame " +
                                     std::to_string(s.frame));
        return (*it)[static_cast<std::size_t>(s.frame)];
    }
    if (auto it = s.options.find(one); it != s.options.end()) return *it;
    // Null stands for "not given"; the callers test for it and choose their own default.
    return nullptr;
}

std::string rankOf(const PictureEntry& s) {
    static const char* const kRanks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    nlohmann::json rank = perFrame(s, "rank", "ranks");
    // Uses the number in the name, not the frame index, so names counted from 0 fail the range
    // check below on their first frame.
    if (rank.is_null() && s.frames > 1) rank = s.number;
    if (rank.is_number_integer()) {
        const int n = rank.get<int>();
        if (n < 1 || n > 13)
            throw std::runtime_error("a card's rank runs from 1 to 13, not " + std::to_string(n));
        // The table starts at the ace, so 1 gives "A", 10 gives "10" and 11 gives "J".
        return kRanks[n - 1];
    }
    // Catches a missing rank as well as a value of another type, such as 2.5.
    if (!rank.is_string()) throw std::runtime_error("the card names no rank");
    const std::string text = rank.get<std::string>();
    // Text must match exactly: "j" is refused, and so is "1", though the number 1 means the ace.
    for (const char* known : kRanks) {
        if (text == known) return text;
    }
    if (text == "joker") return text;
    throw std::runtime_error("unknown card rank " + text);
}

Suit suitOf(const PictureEntry& s) {
    const nlohmann::json suit = perFrame(s, "suit", "suits");
    if (suit.is_null()) return Suit::None;
    // A value that is not text becomes an empty name, matches no suit and ends in the throw below,
    // which prints it as it stood in the table.
    const std::string name = suit.is_string() ? suit.get<std::string>() : std::string();
    if (name == "spade") return Suit::Spade;
    if (name == "heart") return Suit::Heart;
    if (name == "club") return Suit::Club;
    if (name == "diamond") return Suit::Diamond;
    throw std::runtime_error("unknown card suit " + suit.dump());
}

// A given ink wins over the suit, so a heart can be drawn black. With neither there is nothing to
// go by, and it throws; a joker without a suit therefore needs an ink.
Color inkOf(const PictureEntry& s, Suit suit) {
    static const Color kRed{0.78f, 0.09f, 0.13f, 1}, kBlack{0.12f, 0.12f, 0.14f, 1};
    const std::string ink = s.optionText("ink");
    if (ink == "red") return kRed;
    if (ink == "black") return kBlack;
    if (!ink.empty()) throw std::runtime_error("unknown card ink " + ink);
    if (suit == Suit::None) throw std::runtime_error("the card names neither a suit nor an ink");
    return suit == Suit::Heart || suit == Suit::Diamond ? kRed : kBlack;
}

// Source-over of `src` onto `dst` with its top-left at (ox, oy), turned half round when asked.
void compose(Canvas& dst, const Canvas& src, int ox, int oy, bool turned = false) {
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            // Reading both axes backwards is a half turn, not a mirror image: in a 10 by 20
            // source, (0, 0) takes the pixel at (9, 19).
            const Color s = turned ? src.at(src.width() - 1 - x, src.height() - 1 - y) : src.at(x, y);
            const int dx = ox + x, dy = oy + y;
            // Skipping clear source pixels also keeps `a` above zero for the division in channel.
            if (s.a <= 0 || dx < 0 || dy < 0 || dx >= dst.width() || dy >= dst.height()) continue;
            const Color d = dst.at(dx, dy);
            const float a = s.a + d.a * (1 - s.a);
            // Both colours are straight, so each is weighted by its alpha and the sum divided by
            // the new alpha.
            auto channel = [&](float sc, float dc) { return (sc * s.a + dc * d.a * (1 - s.a)) / a; };
            dst.set(dx, dy, {channel(s.r, d.r), channel(s.g, d.g), channel(s.b, d.b), a});
        }
    }
}

// A suit mark filling a square of side `size` centred at (cx, cy), made of one shape so no seam shows.
void suitMark(Canvas& c, Suit suit, float cx, float cy, float size, Color ink) {
    const float k = size;
    Distance shape;
    if (suit == Suit::Heart || suit == Suit::Spade) {
        // A heart; the spade is one turned upside down, on a foot.
        const float flip = suit == Suit::Heart ? 1.0f : -1.0f;
        // The heart's lobes sit 0.16 of the size above the centre. Upside down that would be 0.16
        // below; the spade's are lifted to 0.1 to leave room for the foot.
        const float lobeY = cy + flip * -0.16f * k + (suit == Suit::Spade ? -0.06f * k : 0);
        const float tipY = suit == Suit::Heart ? cy + 0.46f * k : cy - 0.48f * k;
        const float baseY = lobeY + flip * 0.05f * k;
        // The wedge's wide side lies slightly towards the tip from the lobe centres, where its
        // corners are still hidden inside the lobes, so no points stick out at the sides.
        const std::vector<Vec> wedge{{cx - 0.455f * k, baseY}, {cx + 0.455f * k, baseY}, {cx, tipY}};
        const std::vector<Vec> foot{
            {cx, cy}, {cx - 0.17f * k, cy + 0.48f * k}, {cx + 0.17f * k, cy + 0.48f * k}};
        const bool spade = suit == Suit::Spade;
        // Captures by value because the point lists end with this block, while the shape is used
        // by the fill after it. The smallest of the distances is the union of the parts.
        shape = [=](float x, float y) {
            float d = std::min({sdCircle(x, y, cx - 0.22f * k, lobeY, 0.245f * k),
                                sdCircle(x, y, cx + 0.22f * k, lobeY, 0.245f * k), sdPolygon(x, y, wedge)});
            if (spade) d = std::min(d, sdPolygon(x, y, foot));
            return d;
        };
    } else if (suit == Suit::Diamond) {
        const std::vector<Vec> points{
            {cx, cy - 0.48f * k}, {cx + 0.36f * k, cy}, {cx, cy + 0.48f * k}, {cx - 0.36f * k, cy}};
        shape = [=](float x, float y) { return sdPolygon(x, y, points); };
    } else if (suit == Suit::Club) {
        // The foot's top starts inside the small middle disc, which closes the gap that the three
        // leaves leave between them.
        const std::vector<Vec> foot{
            {cx, cy - 0.02f * k}, {cx - 0.17f * k, cy + 0.48f * k}, {cx + 0.17f * k, cy + 0.48f * k}};
        shape = [=](float x, float y) {
            return std::min({sdCircle(x, y, cx, cy - 0.25f * k, 0.205f * k),
                             sdCircle(x, y, cx - 0.235f * k, cy + 0.07f * k, 0.205f * k),
                             sdCircle(x, y, cx + 0.235f * k, cy + 0.07f * k, 0.205f * k),
                             sdCircle(x, y, cx, cy - 0.02f * k, 0.12f * k), sdPolygon(x, y, foot)});
        };
    } else {
        // Reached when a suit piece is given an ink but no suit: inkOf accepts that, but there is
        // no shape to draw.
        throw std::runtime_error("the card names no suit");
    }
    // The shapes stay within half the size from the centre, so this box with its spare pixel cuts
    // nothing off.
    c.fill(shape, {cx - k / 2 - 1, cy - k / 2 - 1, cx + k / 2 + 1, cy + k / 2 + 1}, solid(ink));
}

// A rank in bold ink, as high as `size`, no wider than `maxWidth`.
void rankText(Canvas& c, TextMaker& t, const std::string& rank, float cx, float cy, float size,
              float maxWidth, Color ink) {
    // An outline in the colour of the fill thickens the letters. It is at least 1 and grows with
    // the size: 30 gives 1, 176 gives 4.
    CaptionStyle style;
    style.fill = ink;
    style.outline = ink;
    style.outlineWidth = std::max(1, static_cast<int>(size / 40));
    style.shadow = 0;
    drawCaption(c, t, rank, cx, cy, size, maxWidth, style);
}

// Blank and back both use this radius, so the two sides of a card have the same outline. A 200 by
// 300 card gets 18.
float cornerRadius(const Canvas& c) {
    return std::max(2.0f, static_cast<float>(std::min(c.width(), c.height())) * 0.09f);
}

// The lower limit takes over when the shorter side is under 75 pixels, so the rim does not fade
// away on small cards.
float rimWidth(const Canvas& c) {
    return std::max(1.5f, static_cast<float>(std::min(c.width(), c.height())) * 0.02f);
}

void blank(Canvas& c, const CardStyle& style) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float r = cornerRadius(c), bw = rimWidth(c);
    // The whole card is filled in the rim's colour first; the face laid over it leaves the rim
    // showing. The half pixel keeps the soft edge within the canvas.
    c.fill([=](float x, float y) { return sdRoundRect(x, y, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, r); },
           c.bounds(), solid(style.rim));
    // Taking the rim width off the radius too keeps the two corner arcs concentric, so the rim is
    // equally wide round the bend.
    c.fill([=](float x, float y) { return sdRoundRect(x, y, w / 2, h / 2, w / 2 - bw, h / 2 - bw, r - bw); },
           c.bounds(), verticalGradient(0, style.face, h, darker(style.face, 0.05f)));
}

void back(Canvas& c, TextMaker& t, const PictureEntry& s, const CardStyle& style) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The back's rim is 1.6 times the face's: 6.4 pixels against 4 on a 200 by 300 card.
    const float r = cornerRadius(c), bw = rimWidth(c) * 1.6f;
    c.fill([=](float x, float y) { return sdRoundRect(x, y, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, r); },
           c.bounds(), solid(style.backRim));
    auto field = [=](float x, float y) {
        return sdRoundRect(x, y, w / 2, h / 2, w / 2 - bw, h / 2 - bw, std::max(1.0f, r - bw));
    };
    c.fill(field, c.bounds(), verticalGradient(0, lighter(style.back, 0.1f), h, darker(style.back, 0.3f)));
    // A lattice of dots over the field, offset every other row.
    const float step = std::max(4.0f, std::min(w, h) * 0.1f), dot = step * 0.2f;
    Shapes g(c, t);
    int row = 0;
    for (float y = bw + step * 0.8f; y < h - bw - step * 0.5f; y += step, ++row) {
        // Odd rows start half a step further right. On a 200 by 300 card the step is 20, so rows
        // begin at 22.4 and 32.4 in turn.
        for (float x = bw + step * (row % 2 ? 1.3f : 0.8f); x < w - bw - step * 0.5f; x += step)
            g.disc(x, y, dot, solid(style.dots));
    }
    const float inset = bw + step * 0.35f;
    // Drawn after the dots, so this thin inner frame lies over any it touches.
    c.stroke(
        [=](float x, float y) {
            return sdRoundRect(x, y, w / 2, h / 2, w / 2 - inset, h / 2 - inset, std::max(1.0f, r - inset));
        },
        c.bounds(), std::max(0.8f, bw * 0.3f), solid(withAlpha(style.backRim, 0.7f)));
    // Without a caption the back ends here, with no plate in the middle.
    if (s.caption.empty()) return;
    const float pw = w * 0.5f, ph = h * 0.33f;
    g.rrect(w / 2, h / 2, pw / 2, ph / 2, std::min(pw, ph) * 0.17f,
            verticalGradient(h / 2 - ph / 2, style.plate, h / 2 + ph / 2, darker(style.plate, 0.25f)));
    CaptionStyle text;
    text.fill = style.emblem;
    text.outline = darker(style.plate, 0.5f);
    text.outlineWidth = 1;
    text.shadow = 0;
    // The height and width limits are shares of the plate, not of the card, to leave a margin
    // around the emblem.
    drawCaption(c, t, s.caption, w / 2, h / 2, ph * 0.68f, pw * 0.9f, text);
}

// The picture of a court card: a framed panel with a crown over its letter, and the suit in two corners
// when it names one.
void court(Canvas& c, TextMaker& t, const std::string& rank, Color ink, Suit suit = Suit::None) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float r = std::min(w, h) * 0.12f, bw = std::max(1.5f, std::min(w, h) * 0.04f);
    c.fill([=](float x, float y) { return sdRoundRect(x, y, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, r); },
           c.bounds(), solid(ink));
    c.fill([=](float x, float y) { return sdRoundRect(x, y, w / 2, h / 2, w / 2 - bw, h / 2 - bw, r - bw); },
           c.bounds(), verticalGradient(0, {1, 0.93f, 0.75f, 1}, h, {0.94f, 0.78f, 0.47f, 1}));
    drawSymbol(c, t, "crown", w / 2, h * 0.26f, std::min(w * 0.56f, h * 0.3f), ink);
    CaptionStyle letter;
    letter.fill = ink;
    letter.outline = {1, 1, 1, 1};
    letter.outlineWidth = std::max(1, static_cast<int>(h / 66));
    letter.shadow = 0;
    drawCaption(c, t, rank, w / 2, h * 0.65f, h * 0.46f, w * 0.9f, letter);
    // The court picture inside a whole face comes without a suit, since the card's own corners
    // already show it.
    if (suit == Suit::None) return;
    // The centre lies 0.62 of the mark in from the frame; half of the mark takes 0.5, which leaves
    // a gap of 0.12.
    const float mark = std::min(w, h) * 0.24f, in = bw + mark * 0.62f;
    suitMark(c, suit, in, in, mark, ink);
    // Placed in the opposite corner but upright, unlike the corners of a whole face, which are
    // turned.
    suitMark(c, suit, w - in, h - in, mark, ink);
}

// The joker's picture over a blank face: its name down the left, a crowned star beside it.
void joker(Canvas& c, TextMaker& t, Color ink) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const char* const letters[] = {"J", "O", "K", "E", "R"};
    // The letter centres run from 0.12 to 0.52 of the height, one letter height apart, down the
    // left side.
    for (int i = 0; i < 5; ++i)
        rankText(c, t, letters[i], w * 0.15f, h * (0.12f + 0.1f * static_cast<float>(i)), h * 0.1f, w * 0.2f,
                 ink);
    Shapes g(c, t);
    // The outer radius is limited by both sides, so the star ends by 0.9 of the width. The crown
    // is placed and sized from it and follows when it shrinks.
    const float cx = w * 0.58f, cy = h * 0.6f, outer = std::min(w * 0.32f, h * 0.24f);
    g.star(cx, cy, outer, outer * 0.45f, verticalGradient(cy - outer, lighter(ink, 0.25f), cy + outer, ink));
    drawSymbol(c, t, "crown", cx, cy - outer * 1.25f, outer * 1.1f, ink);
}

}  // namespace

void drawCard(Canvas& canvas, TextMaker& text, const PictureEntry& s) {
    const std::string part = s.optionText("part", "face");
    // The canvas should have the entry's size: these positions come from the entry, while the
    // blank and the back measure the canvas.
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // Blank and back are handled before rank and suit are read, so their entries need to name
    // neither.
    if (part == "blank") return blank(canvas, styleOf(s));
    if (part == "back") return back(canvas, text, s, styleOf(s));
    if (part == "suit") {
        const Suit suit = suitOf(s);
        return suitMark(canvas, suit, w / 2, h / 2, std::min(w, h) * 0.94f, inkOf(s, suit));
    }
    // Paints no face of its own. The suit is read only to find the ink when none is given.
    if (part == "joker") return joker(canvas, text, inkOf(s, suitOf(s)));
    // The parts from here on all need a valid rank and an ink. A misspelt part gets this far too,
    // so a missing rank is reported before the wrong part name.
    const std::string rank = rankOf(s);
    const Suit suit = suitOf(s);
    const Color ink = inkOf(s, suit);
    if (part == "rank") return rankText(canvas, text, rank, w / 2, h / 2, h * 0.88f, w * 0.96f, ink);
    if (part == "court") return court(canvas, text, rank, ink, suit);
    if (part != "face") throw std::runtime_error("unknown card part " + part);

    blank(canvas, styleOf(s));
    // A joker leaves before the suit check, as its ink alone is enough.
    if (rank == "joker") return joker(canvas, text, ink);
    if (suit == Suit::None) throw std::runtime_error("the card names no suit");
    // One corner (rank over suit), drawn again turned half round in the opposite corner.
    Canvas corner(s.width, s.height);
    rankText(corner, text, rank, w * 0.16f, h * 0.13f, h * 0.17f, w * 0.28f, ink);
    suitMark(corner, suit, w * 0.16f, h * 0.27f, h * 0.11f, ink);
    // The corner canvas is as large as the card, so turning all of it carries the rank from (0.16,
    // 0.13) to (0.84, 0.87) of the card without separate positions.
    compose(canvas, corner, 0, 0);
    compose(canvas, corner, 0, 0, true);
    if (rank == "J" || rank == "Q" || rank == "K") {
        // Painted on a smaller canvas so that court can measure itself by its own size. A 200 by
        // 300 card gets a 100 by 168 picture at (50, 66).
        Canvas picture(static_cast<int>(w * 0.5f), static_cast<int>(h * 0.56f));
        court(picture, text, rank, ink);
        compose(canvas, picture, static_cast<int>((w - static_cast<float>(picture.width())) / 2),
                static_cast<int>((h - static_cast<float>(picture.height())) / 2));
    } else {
        // The other ranks, the ace included, show one large suit rather than a counted set of
        // marks. The smaller limit wins: on a 200 by 300 card 100, not 120.
        suitMark(canvas, suit, w / 2, h / 2, std::min(w * 0.5f, h * 0.4f), ink);
    }
}

}  // namespace art
