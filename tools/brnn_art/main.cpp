// hc-brnn-art: draws the bull table's pictures that carry meaning (the cards with their ranks and suits,
// the hand-type badges, the area strips, the chip plates and the table's buttons with their captions)
// and writes them as PNG files under res/. Deterministic: the same font gives the same bytes.
//   hc-brnn-art --res DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/text/TextRasterizer.h"

namespace {

using engine::Image;
using engine::Rgba;

// The root under which save and glyphSheet place their files. main sets it from --res before any
// drawing starts, and nothing changes it afterwards.
std::filesystem::path gRes;
// Counts pictures that save has written, for main's closing line. The .fnt files from glyphSheet
// bypass save, so they are not included.
int gWritten = 0;

// Writes one picture at a path relative to gRes, creating missing folders first. A failed write
// ends the process with status 1, so callers need no error checks of their own; pictures saved
// earlier in the run stay on disk.
void save(const Image& image, const std::string& name) {
    const auto path = gRes / name;
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    if (!image.savePng(path.string(), &error)) {
        HC_LOG(Error) << "hc-brnn-art: " << name << ": " << error;
        std::exit(1);
    }
    ++gWritten;
}

// Blends each channel, alpha included, from a (t = 0) to b (t = 1). Clamping t means callers may
// overshoot, as the table's background does towards its corners. The subtraction is done in int,
// so falling channels work: 200 to 100 at t = 0.25 gives 175.
Rgba mix(Rgba a, Rgba b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0f, 1.0f)));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Scales the colour's own alpha instead of replacing it, so translucent colours keep their look at
// soft edges: alpha 170 at coverage 0.5 becomes 85. Coverage outside 0 to 1 is clamped, which lets
// plate and disc pass 0.5 - d unchecked.
Rgba withAlpha(Rgba c, float coverage) {
    c.a = static_cast<std::uint8_t>(std::lround(c.a * std::clamp(coverage, 0.0f, 1.0f)));
    return c;
}

// Signed distance from a point to a rounded rectangle (negative inside).
float roundRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    const float cx = x + w / 2, cy = y + h / 2;
    // The shape is symmetric, so fabs folds the point into one quadrant. qx and qy then tell how
    // far it lies beyond the centre of that corner's arc. This needs r to be at most half the
    // shorter side; several callers use exactly half to get round ends.
    const float qx = std::fabs(px - cx) - (w / 2 - r);
    const float qy = std::fabs(py - cy) - (h / 2 - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root handles points beyond the arc's centre in either axis, the min term those deeper
    // inside. On a 160 x 214 plate with r 14, the point (80, 0.5) has qx -66 and qy 13.5, giving
    // 13.5 + 0 - 14 = -0.5, half a pixel inside the top edge.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A rounded plate, filled top to bottom from `top` to `bottom`, anti-aliased at its edge.
void plate(Image& img, float x, float y, float w, float h, float r, Rgba top, Rgba bottom) {
    // Visits every pixel the box touches, including partly covered ones when x or y is fractional.
    // With whole coordinates nothing is lost outside the box: the nearest pixel centre there is
    // already 0.5 away and would get no coverage. Truncation acts as floor only for coordinates of
    // zero or more.
    for (int py = static_cast<int>(y); py < static_cast<int>(std::ceil(y + h)); ++py) {
        // The gradient is sampled at the row's centre and is constant along the row. The lower
        // bound of 1 on h prevents a division by zero.
        const Rgba row = mix(top, bottom, (py + 0.5f - y) / std::max(h, 1.0f));
        for (int px = static_cast<int>(x); px < static_cast<int>(std::ceil(x + w)); ++px) {
            const float d = roundRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, r);
            // Distance becomes coverage over one pixel: -0.5 or less is full, 0 is half, 0.5 is
            // none. For a plate starting at x 200.7, the centre of pixel 200 is 0.2 outside, so it
            // gets 0.3, just the share of that pixel which the plate covers.
            if (d < 0.5f) img.blend(px, py, withAlpha(row, 0.5f - d));
        }
    }
}

// A plate with a border of `edge` pixels.
void framed(Image& img, float x, float y, float w, float h, float r, float edge, Rgba border, Rgba top,
            Rgba bottom) {
    // The border is a complete plate with the fill laid over it, so a translucent fill mixes with
    // the border's colour and not with what was on the canvas before. Taking edge off the radius
    // keeps both corner arcs concentric, for example 14 outside and 11 inside with a 3 pixel edge.
    plate(img, x, y, w, h, r, border, border);
    plate(img, x + edge, y + edge, w - 2 * edge, h - 2 * edge, std::max(r - edge, 1.0f), top, bottom);
}

// Uses the same half-pixel edge as plate. The loops reach a pixel beyond the circle and may leave
// the image: a radius of 17 at 18 in a 36 pixel picture visits column 36. The distance there is at
// least 1.5, so the d < 0.5 test keeps such pixels from being drawn.
void disc(Image& img, float cx, float cy, float radius, Rgba c) {
    for (int py = static_cast<int>(cy - radius - 1); py <= static_cast<int>(cy + radius + 1); ++py) {
        for (int px = static_cast<int>(cx - radius - 1); px <= static_cast<int>(cx + radius + 1); ++px) {
            const float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy) - radius;
            if (d < 0.5f) img.blend(px, py, withAlpha(c, 0.5f - d));
        }
    }
}

// Text settings for write and glyphSheet. Callers fill it by position with braces, so the order of
// the fields matters; trailing fields left out keep the defaults, which means no outline.
struct Pen {
    float size = 20;
    Rgba color{255, 255, 255, 255};
    int outline = 0;
    Rgba outlineColor{0, 0, 0, 255};
};

// Text centred on (cx, cy), in image pixels (rows down).
void write(Image& img, const std::string& text, float cx, float cy, const Pen& pen) {
    engine::TextStyle style;
    style.size = pen.size;
    style.color = pen.color;
    style.outlineWidth = pen.outline;
    style.outlineColor = pen.outlineColor;
    const Image glyphs = engine::TextRasterizer::rasterize(text, style);
    // The rasterized picture's size is known only now, so half of it is taken off here. Centring
    // goes by the whole picture, including any blank margin, and rounds to whole pixels: a width
    // of 25 at cx 40 starts at 28.
    img.draw(glyphs, static_cast<int>(std::lround(cx - glyphs.width() / 2.0f)),
             static_cast<int>(std::lround(cy - glyphs.height() / 2.0f)));
}

// ---- cards -----------------------------------------------------------------------------------------

constexpr int kCardW = 160, kCardH = 214;
const Rgba kBlack{30, 30, 36, 255};
const Rgba kRed{200, 24, 32, 255};
// Slot 0 is a filler so that a rank from 1 to 13 can be used directly as the index.
const char* const kRanks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
// Suits 1-4 with their file words and glyphs.
struct Suit {
    const char* word;
    const char* glyph;
    bool red;
};
const Suit kSuits[] = {
    {"heitao", "♠", false}, {"hongtao", "♥", true}, {"meihua", "♣", false}, {"fangjiao", "♦", true}};

// Saves the parts of a card separately: blank faces, the back, numbers, suit marks and court
// panels. No file here holds a finished face, so changing a part's size or position affects how it
// fits with the others.
void cards() {
    const std::string dir = "Games/BRNN/cardRes/";
    Image base(kCardW, kCardH);
    framed(base, 0, 0, kCardW, kCardH, 14, 3, {120, 120, 128, 255}, {236, 236, 240, 255},
           {214, 214, 220, 255});
    save(base, dir + "brnn_card_card_gray.png");

    Image face(kCardW, kCardH);
    framed(face, 0, 0, kCardW, kCardH, 14, 3, {90, 90, 96, 255}, {255, 255, 255, 255}, {246, 246, 242, 255});
    save(face, dir + "brnn_card_paidi.png");

    Image back(kCardW, kCardH);
    framed(back, 0, 0, kCardW, kCardH, 14, 4, {250, 250, 250, 255}, {40, 70, 160, 255}, {24, 44, 110, 255});
    for (int y = 14; y < kCardH - 14; y += 16) {
        // Odd rows start 8 pixels further right, half the dot spacing, which staggers the pattern.
        // Rows 14, 30 and 46 give y / 16 of 0, 1 and 2, so the shift alternates.
        for (int x = 14 + (y / 16 % 2) * 8; x < kCardW - 14; x += 16)
            disc(back, x, y, 3.2f, {120, 150, 230, 255});
    }
    // Comes after the dots so that it covers them. The plate spans 40 to 120 and 72 to 142, which
    // puts the character's centre at (80, 107).
    plate(back, 40, 72, 80, 70, 12, {200, 40, 40, 255}, {150, 20, 24, 255});
    write(back, "牛", 80, 107, {48, {255, 220, 90, 255}});
    save(back, dir + "brnn_card_beimian.png");

    // Number images: a black and a red set; the number sits at the card's top left.
    for (int n = 1; n <= 13; ++n) {
        for (bool red : {false, true}) {
            Image number(56, 50);
            const Rgba ink = red ? kRed : kBlack;
            // The two digits of 10 get a smaller size to fit the same 56 pixel width. An outline
            // in the ink's own colour simply thickens the strokes.
            write(number, kRanks[n], 28, 25, {n == 10 ? 38.0f : 44.0f, ink, 1, ink});
            // Red numbers carry no colour word: the red seven is brnn_card_7.png, the black one
            // brnn_card_heise7.png. Court ranks use their number here, so the black jack's index
            // is brnn_card_heise11.png, while its picture below ends in heiseJ.
            save(number, dir + (red ? "brnn_card_" : "brnn_card_heise") + std::to_string(n) + ".png");
        }
    }
    for (const Suit& suit : kSuits) {
        Image small(40, 40);
        write(small, suit.glyph, 20, 20, {34, suit.red ? kRed : kBlack});
        save(small, dir + "brnn_card_xiao" + suit.word + ".png");
        Image big(96, 96);
        write(big, suit.glyph, 48, 48, {86, suit.red ? kRed : kBlack});
        save(big, dir + "brnn_card_da" + suit.word + ".png");
    }
    // Court pictures: a framed panel with the letter and a crown.
    for (const char* letter : {"J", "Q", "K"}) {
        for (bool red : {false, true}) {
            // Narrow enough to leave the small suit mark at the top left uncovered.
            Image pic(80, 132);
            const Rgba ink = red ? kRed : kBlack;
            framed(pic, 0, 0, 80, 132, 10, 3, ink, {255, 238, 190, 255}, {240, 200, 120, 255});
            write(pic, "♛", 40, 34, {36, ink});
            write(pic, letter, 40, 86, {60, ink, 2, {255, 255, 255, 255}});
            save(pic, dir + (red ? "brnn_card_red" : "brnn_card_heise") + letter + ".png");
        }
    }
}

// ---- badges ----------------------------------------------------------------------------------------

constexpr int kBadgeW = 120, kBadgeH = 40;
// The position in this list is the type number in the badge's file name, so entries must not be
// reordered. badges runs from 0 to 13 and has to follow if the list changes length.
const char* const kHandNames[] = {"没牛", "牛一", "牛二", "牛三", "牛四",   "牛五", "牛六",
                                  "牛七", "牛八", "牛九", "牛牛", "五花牛", "四炸", "五小牛"};

void badges() {
    const std::string dir = "Games/BRNN/cardRes/";
    Image base(kBadgeW, kBadgeH);
    framed(base, 0, 0, kBadgeW, kBadgeH, 12, 2, {250, 210, 90, 255}, {70, 30, 20, 235}, {40, 14, 10, 235});
    save(base, dir + "brnn_niu_type_bg.png");
    struct Colour {
        const char* word;
        Rgba ink;
        Rgba outline;
    };
    // 1 in the player's favour (gold), 2 the banker's own hand (blue), 3 against the player (grey).
    const Colour colours[] = {{"huang", {255, 214, 60, 255}, {120, 50, 0, 255}},
                              {"lan", {120, 200, 255, 255}, {10, 40, 110, 255}},
                              {"hui", {200, 200, 200, 255}, {60, 60, 60, 255}}};
    for (const Colour& colour : colours) {
        for (int t = 0; t <= 13; ++t) {
            Image type(112, 36);
            // Types 11 to 13, which include the three-character names, are written smaller. The
            // gold picture for type 13 is saved as brnn_niu_huang_13.png.
            write(type, kHandNames[t], 56, 18, {t >= 11 ? 24.0f : 28.0f, colour.ink, 2, colour.outline});
            save(type, dir + "brnn_niu_" + colour.word + "_" + std::to_string(t) + ".png");
        }
    }
}

// ---- bitmap fonts ----------------------------------------------------------------------------------

// A glyph sheet (our JSON format, see engine/text/BitmapFont.h) and its picture: one row of glyphs.
void glyphSheet(const std::string& stem, const std::string& glyphs, const Pen& pen) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < glyphs.size();) {
        const unsigned char lead = static_cast<unsigned char>(glyphs[i]);
        // The lead byte of a UTF-8 character tells its length, so a character is never split: ×
        // takes 2 bytes and 万 takes 3. The text must be valid UTF-8, and because each character
        // becomes a JSON key unescaped, it must not contain a quote or a backslash.
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        chars.push_back(glyphs.substr(i, len));
        i += len;
    }
    // Glyphs are rasterized first and drawn in a second pass, because the sheet's width and height
    // depend on all of them.
    std::vector<Image> pictures;
    int width = 0, height = 0;
    for (const std::string& c : chars) {
        engine::TextStyle style;
        style.size = pen.size;
        style.color = pen.color;
        style.outlineWidth = pen.outline;
        style.outlineColor = pen.outlineColor;
        pictures.push_back(engine::TextRasterizer::rasterize(c, style));
        // The 2 pixel gap keeps neighbours apart in the sheet. The drawing loop advances x by the
        // same amount; if the two differ, the row no longer matches the sheet's width.
        width += pictures.back().width() + 2;
        height = std::max(height, pictures.back().height());
    }
    // The lower bounds keep an empty glyph list from asking for a picture of size zero.
    Image sheet(std::max(width, 1), std::max(height, 1));
    // Only the part after the last slash goes into the JSON, so the picture is named relative to
    // the .fnt beside it. Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps
    // the whole stem.
    std::string json = "{\"image\": \"" + stem.substr(stem.rfind('/') + 1) +
                       ".png\", \"lineHeight\": " + std::to_string(height) +
                       ", \"base\": " + std::to_string(height * 4 / 5) + ", \"glyphs\": {";
    int x = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Image& p = pictures[i];
        sheet.draw(p, x, 0);
        // The rectangle must be recorded before x moves on. The advance is the picture's width
        // less one outline width, so adjacent outlines overlap in running text: width 18 with
        // outline 2 advances 16. It never drops below 1.
        json += std::string(i ? ", " : "") + "\"" + chars[i] + "\": {\"x\": " + std::to_string(x) +
                ", \"y\": 0, \"w\": " + std::to_string(p.width()) + ", \"h\": " + std::to_string(p.height()) +
                ", \"xoffset\": 0, \"yoffset\": 0, \"xadvance\": " +
                std::to_string(std::max(1, p.width() - pen.outline)) + "}";
        x += p.width() + 2;
    }
    json += "}}\n";
    // Saving the picture first also creates the folder, which fopen would not do for the .fnt.
    save(sheet, stem + ".png");
    const auto path = gRes / (stem + ".fnt");
    // Binary mode keeps the final newline a single byte on Windows too, so the output does not
    // vary by platform.
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file || std::fwrite(json.data(), 1, json.size(), file) != json.size()) {
        HC_LOG(Error) << "hc-brnn-art: " << path.string() << " cannot be written";
        std::exit(1);
    }
    std::fclose(file);
}

// The badges' amount and multiple: gold for a result in the player's favour, steel blue against.
void fonts() {
    // Both sheets are built from this one string, so a character added here becomes available in
    // both colours.
    const std::string glyphs = "0123456789+-×W.万亿";
    glyphSheet("Games/BRNN/fnt/brnnWinRate", glyphs, {24, {255, 222, 70, 255}, 2, {110, 45, 0, 255}});
    glyphSheet("Games/BRNN/fnt/brnnLoseRate", glyphs, {24, {170, 200, 235, 255}, 2, {20, 35, 70, 255}});
}

// ---- the table ------------------------------------------------------------------------------------

void table() {
    const std::string dir = "Games/BRNN/brnnGame/";
    Image bg(1136, 640);
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 1136; ++x) {
            // An elliptical distance from (568, 300): 0 at the centre, 1 on an ellipse with radii
            // 600 and 360. The corner (0, 0) comes to about 1.26, which mix clamps to the plain
            // dark green.
            const float d = std::hypot((x - 568) / 600.0f, (y - 300) / 360.0f);
            bg.set(x, y, mix({26, 110, 70, 255}, {8, 44, 30, 255}, d));
        }
    }
    // The felt's rim and the four betting boxes under the areas (centres at x 286.7 ... 847.7).
    for (float cx : {286.7f, 473.7f, 660.7f, 847.7f}) {
        // From above the table's total (y 434) to below the player's own (y 291), in rows down.
        framed(bg, cx - 86, 188, 172, 184, 16, 3, {230, 200, 110, 200}, {20, 90, 58, 255}, {14, 70, 46, 255});
    }
    plate(bg, 250, 0, 636, 100, 24, {10, 30, 22, 160}, {10, 30, 22, 200});
    save(bg, "Games/BRNN/banker/brnn_bg.png");

    // The four area names: lit while betting is open, dimmed otherwise.
    for (bool lit : {true, false}) {
        Image strip(657, 100);
        const char* names[] = {"天", "地", "玄", "黄"};
        for (int i = 0; i < 4; ++i) {
            // The spacing of 187 matches that of the betting boxes. Placed with its left edge at x
            // 239.5, the strip has all four names centred on their boxes: 239.5 + 47.2 = 286.7,
            // and so on to 847.7. Change the two together.
            const float cx = 47.2f + 187.0f * i;
            plate(strip, cx - 44, 22, 88, 56, 14, lit ? Rgba{250, 200, 60, 230} : Rgba{90, 90, 90, 200},
                  lit ? Rgba{200, 120, 20, 230} : Rgba{60, 60, 60, 200});
            write(strip, names[i], cx, 50,
                  {40, lit ? Rgba{255, 255, 230, 255} : Rgba{170, 170, 170, 255}, 2,
                   lit ? Rgba{120, 50, 0, 255} : Rgba{40, 40, 40, 255}});
        }
        save(strip, dir + (lit ? "brnn_tdxh_y.png" : "brnn_tdxh_n.png"));
    }

    Image ownPlate(154, 24);
    plate(ownPlate, 0, 0, 154, 24, 12, {0, 0, 0, 170}, {0, 0, 0, 170});
    save(ownPlate, dir + "brnn_my_xiazhu_num_bg.png");

    // Chip button plates: the chosen one bright, the others plain, pressed and disabled darker.
    auto chipPlate = [&](const std::string& name, Rgba border, Rgba top, Rgba bottom) {
        Image p(135, 71);
        framed(p, 0, 0, 135, 71, 16, 4, border, top, bottom);
        save(p, dir + name);
    };
    chipPlate("brnn_chip_select_bg_y.png", {255, 240, 150, 255}, {250, 190, 40, 255}, {200, 110, 10, 255});
    chipPlate("brnn_chip_select_bg_n.png", {200, 170, 90, 255}, {190, 130, 20, 255}, {150, 80, 10, 255});
    chipPlate("brnn_chip_bg_y.png", {200, 220, 200, 255}, {60, 130, 90, 255}, {30, 90, 60, 255});
    chipPlate("brnn_chip_bg_n.png", {110, 110, 110, 255}, {80, 80, 80, 255}, {50, 50, 50, 255});

    // Round buttons with their captions.
    auto roundButton = [&](const std::string& stem, int w, int h, const std::string& caption, Rgba colour) {
        for (bool pressed : {false, true}) {
            Image b(w, h);
            // Pressing darkens the top colour, and the bottom is derived from that result, so both
            // ends dim. A channel of 200 runs from 200 to 140 normally and from 130 to 91 when
            // pressed.
            const Rgba top = pressed ? mix(colour, {0, 0, 0, 255}, 0.35f) : colour;
            framed(b, 1, 1, w - 2, h - 2, std::min(w, h) / 2.0f - 1, 3, {255, 240, 200, 255}, top,
                   mix(top, {0, 0, 0, 255}, 0.3f));
            // size() counts bytes, not characters. Two Chinese characters take 6 bytes in UTF-8
            // and keep the larger size; a third would switch to 17. The captions used below all
            // have two.
            write(b, caption, w / 2.0f, h / 2.0f,
                  {caption.size() > 6 ? 17.0f : 20.0f, {255, 255, 255, 255}, 2, {60, 30, 0, 255}});
            save(b, dir + stem + (pressed ? "_n.png" : "_y.png"));
        }
    };
    roundButton("brnn_qushi", 62, 60, "走势", {60, 120, 200, 255});
    roundButton("brnn_wuzuo_btn", 62, 60, "无座", {150, 90, 200, 255});
    roundButton("brnn_back", 62, 60, "返回", {200, 80, 60, 255});
    roundButton("brnn_renwu", 62, 60, "任务", {80, 160, 80, 255});
    roundButton("brnn_hongbao", 62, 60, "红包", {210, 40, 40, 255});
    roundButton("brnn_money", 57, 57, "救济", {220, 160, 30, 255});

    for (int i = 1; i <= 2; ++i) {
        Image seat(72, 90);
        framed(seat, 0, 0, 72, 90, 14, 3, {230, 210, 150, 255},
               i == 1 ? Rgba{70, 50, 30, 220} : Rgba{40, 30, 20, 220},
               i == 1 ? Rgba{40, 28, 16, 220} : Rgba{25, 18, 10, 220});
        disc(seat, 36, 34, 14, {200, 190, 160, 255});
        plate(seat, 16, 50, 40, 18, 8, {200, 190, 160, 255}, {200, 190, 160, 255});
        write(seat, "坐下", 36, 78, {16, {255, 240, 200, 255}});
        save(seat, dir + "brnn_user_setdown" + std::to_string(i) + ".png");
    }

    Image badge(47, 24);
    plate(badge, 0, 0, 47, 24, 12, {220, 40, 40, 255}, {170, 20, 20, 255});
    save(badge, dir + "brnn_badge_icon.png");

    Image mark(36, 36);
    disc(mark, 18, 18, 17, {220, 60, 30, 255});
    write(mark, "庄", 18, 18, {24, {255, 240, 200, 255}});
    save(mark, dir + "brnn_zhuang_pic.png");

    // The darker disc shows as a 3 pixel rim around the lighter one: radii 20 and 17 for a size of
    // 42. The character scales with the size.
    auto coin = [](int size) {
        Image c(size, size);
        disc(c, size / 2.0f, size / 2.0f, size / 2.0f - 1, {150, 100, 10, 255});
        disc(c, size / 2.0f, size / 2.0f, size / 2.0f - 4, {250, 200, 50, 255});
        write(c, "币", size / 2.0f, size / 2.0f, {size * 0.5f, {150, 90, 0, 255}});
        return c;
    };
    save(coin(42), dir + "brnn_score_smail.png");
    save(coin(40), dir + "brnn_score.png");

    // The glow behind the chosen chip button.
    const std::string glowDir = "Games/BRNN/anim/bairenchang/brctouxiangjiangchitx/";
    Image glow(150, 86);
    for (int y = 0; y < 86; ++y) {
        for (int x = 0; x < 150; ++x) {
            const float d = roundRectDistance(x + 0.5f, y + 0.5f, 8, 8, 134, 70, 18);
            // Full strength inside the box, then a linear fade that reaches zero 8 pixels out,
            // exactly the margin left around it. At 4 pixels out the factor is 0.275, an alpha of
            // 70.
            if (d < 8) glow.set(x, y, withAlpha({255, 230, 120, 255}, d < 0 ? 0.55f : 0.55f * (1 - d / 8)));
        }
    }
    save(glow, glowDir + "brcangx.png");

    // Nothing is drawn on this one; it is saved with the pixels a new Image starts with.
    Image clear(8, 8);
    save(clear, "Games/BRNN/anim/bairenchang/transparent.png");
    Image area(46, 46, {255, 255, 255, 255});
    save(area, "Default/ImageFile.png");
}

// The chosen chip's highlight: the stencil that clips it to the button's shape and the turning rays.
void chipHighlight() {
    const std::string glowDir = "Games/BRNN/anim/bairenchang/brctouxiangjiangchitx/";
    // Has the same 150 x 86 size as the glow picture, so both line up when placed at the same
    // point.
    Image stencil(150, 86);
    plate(stencil, 4, 4, 142, 78, 20, {255, 255, 255, 255}, {255, 255, 255, 255});
    save(stencil, "Games/BRNN/brnnGame/brnn_bottom_stencil.png");

    Image rays(170, 170);
    constexpr int kRays = 12;
    constexpr float kPi = 3.14159265f;
    for (int y = 0; y < 170; ++y) {
        for (int x = 0; x < 170; ++x) {
            const float dx = x + 0.5f - 85, dy = y + 0.5f - 85;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Corners beyond the circle are left untouched, which also keeps fall from going
            // negative.
            if (r > 85) continue;
            // Turns the angle into 0 to 12 sectors of 30 degrees and keeps the position within the
            // current one. Pointing right gives exactly 6, so a fraction of 0, the middle of a
            // gap; 15 degrees on gives 0.5, the middle of a ray.
            const float turn = std::fmod((std::atan2(dy, dx) + kPi) / (2 * kPi) * kRays, 1.0f);
            // Peaks at 0.5 and reaches zero at 0.25 and 0.75, so each ray fills half of its
            // sector. Halfway out along a ray's middle, the alpha factor is 0.7 x 1 x 0.5 = 0.35.
            const float ray = std::clamp(1 - std::fabs(turn - 0.5f) * 4, 0.0f, 1.0f);
            const float fall = 1 - r / 85;
            if (ray > 0) rays.set(x, y, withAlpha({255, 245, 190, 255}, 0.7f * ray * fall));
        }
    }
    save(rays, glowDir + "brcangx2.png");
}

// ---- popups: the trend record, the reward pool, the help tabs, the spare panels --------------------

// A rounded plate with a caption: the popups' buttons and tabs.
void captioned(const std::string& name, int w, int h, const std::string& caption, Rgba top, Rgba bottom,
               Rgba border, const Pen& pen) {
    Image b(w, h);
    framed(b, 1, 1, w - 2, h - 2, std::min(w, h) / 4.0f, 3, border, top, bottom);
    // An empty caption leaves a bare plate and ignores the pen, which is why the help tabs can
    // pass an empty one.
    if (!caption.empty()) write(b, caption, w / 2.0f, h / 2.0f, pen);
    save(b, name);
}

// A tall tab with its caption written top to bottom.
void tallTab(const std::string& name, const std::vector<std::string>& letters, bool lit) {
    Image t(57, 144);
    framed(t, 1, 1, 55, 142, 12, 3, lit ? Rgba{255, 230, 150, 255} : Rgba{140, 120, 100, 255},
           lit ? Rgba{240, 160, 40, 255} : Rgba{90, 70, 60, 255},
           lit ? Rgba{190, 100, 20, 255} : Rgba{60, 45, 40, 255});
    // Centres the column of letters on y 72 with 30 pixels between them: two letters land at 57
    // and 87.
    float y = 72 - (letters.size() - 1) * 15.0f;
    for (const std::string& letter : letters) {
        write(t, letter, 28.5f, y, {26, {255, 250, 235, 255}, 2, {70, 35, 10, 255}});
        y += 30;
    }
    save(t, name);
}

void popups() {
    const std::string rec = "Games/BRNN/record/";
    // The grid: the area names on the left, ten columns of four rows (rows down; see the record popup).
    Image grid(796, 286);
    framed(grid, 0, 0, 796, 286, 14, 3, {200, 160, 80, 255}, {40, 22, 44, 235}, {26, 12, 30, 235});
    const float rowsY[] = {55.2f, 123.2f, 191.2f, 259.2f};
    const char* names[] = {"天", "地", "玄", "黄"};
    for (int r = 0; r < 4; ++r)
        write(grid, names[r], 22, rowsY[r], {26, {250, 220, 140, 255}});
    for (int k = 0; k <= 10; ++k) {
        // Eleven lines bound the ten columns, from x 43 to x 782. Positions are rounded one by one
        // from the exact spacing of 73.9, so the error does not build up across the grid.
        const int x = static_cast<int>(std::lround(42.85f + 73.9f * k));
        for (int y = 6; y < 280; ++y)
            grid.blend(x, y, {200, 160, 80, 110});
    }
    // Each divider lies halfway between two row centres, such as 89.2 between 55.2 and 123.2.
    // Moving rowsY means moving these as well.
    for (float edge : {89.2f, 157.2f, 225.2f}) {
        for (int x = 6; x < 790; ++x)
            grid.blend(x, static_cast<int>(edge), {200, 160, 80, 110});
    }
    save(grid, rec + "brnn_record_new_haha.png");

    Image win(46, 46);
    disc(win, 23, 23, 21, {230, 60, 40, 255});
    write(win, "胜", 23, 23, {26, {255, 245, 220, 255}});
    save(win, rec + "brnn_record_win.png");
    Image lose(46, 46);
    disc(lose, 23, 23, 21, {60, 110, 200, 255});
    write(lose, "负", 23, 23, {26, {230, 240, 255, 255}});
    save(lose, rec + "brnn_record_lose.png");

    // The newest column's frame: an outline, open inside.
    Image frame(66, 256);
    plate(frame, 0, 0, 66, 256, 12, {255, 215, 80, 255}, {255, 215, 80, 255});
    for (int y = 4; y < 252; ++y) {
        for (int x = 4; x < 62; ++x) {
            // Cuts the inside out of the solid plate, leaving a wall 4 pixels thick. It has to be
            // set: blending a fully transparent colour would leave the gold in place.
            if (roundRectDistance(x + 0.5f, y + 0.5f, 4, 4, 58, 248, 9) < 0) frame.set(x, y, {0, 0, 0, 0});
        }
    }
    save(frame, rec + "brnn_record_new_kuang.png");

    // The pointer: a label over a downward point.
    Image pointer(56, 53);
    plate(pointer, 4, 2, 48, 30, 8, {255, 120, 60, 255}, {220, 60, 30, 255});
    for (int y = 32; y < 52; ++y) {
        // Narrows from 12 pixels either side at row 32, directly under the label, to 0.6 at row
        // 51, where two pixels remain. The colour is the label's bottom colour, so the two parts
        // join without a seam.
        const float half = 12.0f * (52 - y) / 20.0f;
        for (int x = static_cast<int>(28 - half); x <= static_cast<int>(28 + half); ++x)
            pointer.set(x, y, {220, 60, 30, 255});
    }
    write(pointer, "新", 28, 17, {22, {255, 255, 255, 255}});
    save(pointer, rec + "brnn_record_point_new.png");

    const std::string pool = "Games/BRNN/jiangchi/";
    Image amount(645, 78);
    framed(amount, 0, 0, 645, 78, 18, 3, {240, 200, 90, 255}, {70, 24, 20, 240}, {40, 12, 10, 240});
    plate(amount, 8, 8, 220, 62, 14, {240, 170, 40, 255}, {190, 110, 20, 255});
    write(amount, "当前奖池", 118, 39, {30, {255, 250, 230, 255}, 2, {110, 50, 0, 255}});
    save(amount, pool + "jiangchixinxi1_1.png");
    Image band(644, 95);
    framed(band, 0, 0, 644, 95, 20, 3, {240, 200, 90, 255}, {110, 40, 30, 235}, {60, 18, 14, 235});
    save(band, pool + "jiangchixinxi1_2.png");
    Image line(4, 4, {220, 180, 90, 255});
    save(line, pool + "jiangchixinxi1_3.png");

    // The help tabs: light when they can be chosen, orange for the chosen one.
    const std::string game = "Games/BRNN/brnnGame/";
    captioned(game + "liangwaibangzhuanniu2.png", 173, 62, "", {250, 235, 200, 255}, {220, 195, 150, 255},
              {160, 120, 70, 255}, {});
    captioned(game + "liangwaibangzhuanniu1.png", 173, 62, "", {250, 170, 50, 255}, {210, 110, 20, 255},
              {255, 235, 160, 255}, {});

    // The placeholder heads of the top-three strip.
    const Rgba heads[] = {
        {90, 150, 220, 255}, {120, 190, 110, 255}, {220, 150, 70, 255}, {200, 90, 130, 255}};
    for (int i = 1; i <= 4; ++i) {
        Image head(200, 200);
        disc(head, 100, 100, 98, {250, 240, 220, 255});
        // The smaller disc leaves a 6 pixel pale ring. File numbers start at 1, the colour list at
        // 0.
        disc(head, 100, 100, 92, heads[i - 1]);
        disc(head, 100, 78, 36, {250, 230, 200, 255});
        plate(head, 46, 120, 108, 56, 28, {250, 230, 200, 255}, {230, 205, 170, 255});
        save(head, game + "brnn_man_head_" + std::to_string(i) + ".png");
    }

    const std::string chat = "Games/BRNN/chatExpression/";
    Image bg(478, 391);
    framed(bg, 0, 0, 478, 391, 20, 4, {240, 200, 90, 255}, {50, 26, 54, 240}, {30, 14, 34, 240});
    save(bg, chat + "brnn_chat_expression_bg.png");
    const Pen white{24, {255, 255, 255, 255}, 2, {70, 35, 10, 255}};
    for (bool lit : {true, false}) {
        // Here _y is the lit look and _n the dimmed one, whereas the round buttons use _n for
        // pressed.
        const char* look = lit ? "_y.png" : "_n.png";
        const Rgba top = lit ? Rgba{250, 170, 50, 255} : Rgba{120, 100, 90, 255};
        const Rgba bottom = lit ? Rgba{200, 100, 20, 255} : Rgba{80, 66, 60, 255};
        captioned(chat + "brnn_chat_expression_xiazuo" + look, 123, 75, "下座", top, bottom,
                  {255, 235, 160, 255}, white);
        captioned(chat + "brnn_chat_expression_close" + look, 123, 75, "关闭", top, bottom,
                  {255, 235, 160, 255}, white);
        tallTab(chat + "brnn_chat_expression_select" + look, {"表", "情"}, lit);
        tallTab(chat + "brnn_chat_msg_select" + look, {"消", "息"}, lit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Reads arguments in pairs and skips options it does not know. If --res is repeated, the last
    // one wins; without a value it is ignored, so gRes stays empty and the usage text follows with
    // status 2, before anything is written.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--res") gRes = argv[i + 1];
    }
    if (gRes.empty()) {
        std::fprintf(stderr, "usage: hc-brnn-art --res DIR\n");
        return 2;
    }
    // The groups write different files and share only gRes and gWritten, so their order is free.
    // The closing line is reached only if every write succeeded, since a failure exits on the
    // spot.
    cards();
    badges();
    fonts();
    table();
    popups();
    chipHighlight();
    std::printf("hc-brnn-art: %d pictures under %s\n", gWritten, gRes.string().c_str());
    return 0;
}
