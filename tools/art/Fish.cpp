/*
 * Paints one frame of a swimming or dead fish, a backing plate, a turning coin or an ice shard,
 * chosen by the "part" option. A fish takes its proportions from the box round its hit outline,
 * and a per-pixel table of distances to that outline trims its tail, fins, body and stripes. The
 * place in the sequence drives the tail's beat, the coin's width and how dark a dead fish is. The
 * eyes and number go on after the body, and the greying comes last.
 */
#include "art/Fish.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "art/Shapes.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265f;

// The outline in picture pixels (y down), shrunk by `inset` towards its centre of gravity.
std::vector<Vec> outlineOf(const PictureEntry& s, float w, float h) {
    // The points are returned at full size; fish() takes its own margin from them later. Without a
    // polygon the outline is the picture's rectangle, one pixel in from each edge.
    std::vector<Vec> points;
    const auto found = s.options.find("polygon");
    if (found == s.options.end()) {
        points = {{1, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}};
    } else {
        // An odd count would leave an x without its y, and fewer than six numbers can't enclose an
        // area. Each pair is then moved from the centre to the corner with y flipped: in a 100 by
        // 200 picture, (-30, 80) becomes (20, 20).
        if (!found->is_array() || found->size() < 6 || found->size() % 2 != 0)
            throw std::runtime_error(s.name + ": a fish polygon is a flat list of at least three points");
        for (std::size_t i = 0; i + 1 < found->size(); i += 2)
            points.push_back({w / 2 + (*found)[i].get<float>(), h / 2 - (*found)[i + 1].get<float>()});
    }
    return points;
}

void plate(const PictureEntry& s, Shapes& g, float w, float h) {
    const Color ring = s.color(0, {0.3f, 0.8f, 1, 1});
    const Color glow = s.color(1, {0.7f, 0.95f, 1, 1});
    const float cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
    g.disc(cx, cy, r, radialGradient(cx, cy, r, withAlpha(glow, 0.05f), withAlpha(ring, 0.55f)));
    g.ring(cx, cy, r - 3, 3, solid(withAlpha(lighter(ring, 0.3f), 0.95f)));
    g.ring(cx, cy, r * 0.72f, 1.5f, solid(withAlpha(glow, 0.6f)));
    // Marks round the rim, so that the plate's turn shows.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4;
        // Angles start at the top and go clockwise, so mark 0 is at the top and mark 2 at the
        // right. Mark 0 is brighter, which makes a full turn readable.
        const Vec at{cx + std::sin(a) * (r - 12), cy - std::cos(a) * (r - 12)};
        g.disc(at.x, at.y, std::max(3.0f, r * 0.07f),
               solid(i == 0 ? lighter(glow, 0.5f) : withAlpha(ring, 0.9f)));
    }
}

void fish(const PictureEntry& s, Canvas& c, Shapes& g, float w, float h, bool dead) {
    const std::vector<Vec> outline = outlineOf(s, w, h);
    const Box box = boxOf(outline);
    const float bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    const float cx = (box.x0 + box.x1) / 2;
    const Color body = s.color(0, {0.95f, 0.6f, 0.2f, 1});
    const Color fin = s.color(1, darker(body, 0.3f));
    // Inside the outline by two pixels, so the fish never reaches past what a bullet can touch. The
    // outline's distance is taken once a pixel (the fills sample pixel centres).
    const int iw = s.width, ih = s.height;
    // One distance per pixel, row by row. Measuring against the polygon takes time for each of its
    // edges, and several fills below need the same answer.
    std::vector<float> outside(static_cast<std::size_t>(iw) * static_cast<std::size_t>(ih));
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            outside[static_cast<std::size_t>(y * iw + x)] =
                sdPolygon(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, outline) + 2;
    // Trims a shape to the outline less two pixels. A pixel 5 inside the outline is stored as -3
    // and can be painted; one just 1 inside is stored as 1 and can't.
    auto within = [&](float d, float x, float y) {
        // Dropping the fraction turns a pixel centre such as 7.5 back into index 7. The clamp
        // keeps samples beyond the picture from reading outside the table.
        const int ix = std::clamp(static_cast<int>(x), 0, iw - 1),
                  iy = std::clamp(static_cast<int>(y), 0, ih - 1);
        return std::max(d, outside[static_cast<std::size_t>(iy * iw + ix)]);
    };
    const float headY = box.y0 + bh * 0.04f, tailTop = box.y0 + bh * 0.7f, tailEnd = box.y1 - bh * 0.02f;
    // With eight frames the tail is centred at frame 0, fully to one side at 2 and to the other at
    // 6. Frame 8 would equal frame 0, so the loop has no doubled image. A dead fish keeps a slight
    // fixed bend.
    const float beat =
        dead ? 0.15f : std::sin(2 * kPi * static_cast<float>(s.frame) / static_cast<float>(s.frames));

    // The tail: a fan from the body's end, beating from side to side.
    const float swing = beat * bw * 0.22f;
    // The root stays put while the tips move, the middle one 1.4 times as far. At full swing in a
    // box 100 wide, the right tip lies 56 from the centre, so the trimming cuts it.
    const std::vector<Vec> tail{{cx - bw * 0.08f, tailTop - bh * 0.05f},
                                {cx + bw * 0.08f, tailTop - bh * 0.05f},
                                {cx + swing + bw * 0.34f, tailEnd},
                                {cx + swing * 1.4f, tailEnd - bh * 0.08f},
                                {cx + swing - bw * 0.34f, tailEnd}};
    const Box all = box.grown(2);
    c.fill([&](float x, float y) { return within(sdPolygon(x, y, tail), x, y); }, boxOf(tail), solid(fin));
    // Side fins.
    for (const float side : {-1.0f, 1.0f}) {
        const float fx = cx + side * bw * 0.36f, fy = box.y0 + bh * 0.42f;
        const Box around{fx - bw * 0.17f, fy - bh * 0.08f, fx + bw * 0.17f, fy + bh * 0.08f};
        c.fill(
            [&](float x, float y) { return within(sdEllipse(x, y, fx, fy, bw * 0.16f, bh * 0.07f), x, y); },
            around, solid(withAlpha(fin, 0.9f)));
    }
    // The body, lighter along the back.
    const float bodyY = headY + (tailTop - headY) / 2, rx = bw * 0.36f,
                ry = (tailTop - headY) / 2 + bh * 0.03f;
    c.fill([&](float x, float y) { return within(sdEllipse(x, y, cx, bodyY, rx, ry), x, y); }, all,
           [&](float x, float) {
               // Zero on the centre line and 1 at the flank. The lower limit of 1 avoids dividing
               // by almost nothing on a very narrow fish.
               const float t = std::abs(x - cx) / std::max(1.0f, rx);
               return mix(lighter(body, 0.35f), darker(body, 0.15f), std::clamp(t, 0.0f, 1.0f));
           });
    // Stripes across the back, and the eyes near the head.
    for (int i = 1; i <= 2; ++i) {
        // The stripes lie at 0.55 and 0.75 of the way from head to tail.
        const float sy = headY + (tailTop - headY) * (0.35f + 0.2f * static_cast<float>(i));
        const float sh = bh * 0.012f + 1;
        const Box band{cx - rx, sy - sh - 2, cx + rx, sy + sh + 2};
        c.fill([&](float x, float y) { return within(sdEllipse(x, y, cx, sy, rx * 0.9f, sh), x, y); }, band,
               solid(withAlpha(darker(body, 0.35f), 0.7f)));
    }
    // The minimum radius keeps the eyes visible on tiny fish.
    const float eyeY = headY + (tailTop - headY) * 0.14f, eyeR = std::max(1.5f, std::min(bw, bh) * 0.05f);
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * rx * 0.45f;
        g.disc(ex, eyeY, eyeR, solid({1, 1, 1, 1}));
        g.disc(ex, eyeY, eyeR * 0.55f, solid({0.05f, 0.05f, 0.1f, 1}));
    }
    // Its number, upright on the body.
    if (!s.caption.empty()) {
        // Fits the number to the tighter of body width and height. An outline box of 100 by 200
        // gives rx 36 and ry 72, so the size is min(43.2, 64.8) = 43.2.
        const float size = std::clamp(std::min(rx * 1.2f, ry * 0.9f), 9.0f, 96.0f);
        g.glyph(s.caption, cx, bodyY + ry * 0.12f, size, {1, 1, 1, 1}, withAlpha(darker(body, 0.7f), 1));
    }
    if (dead) {
        // These work on what is already painted, so they must follow the number and eyes.
        // Darkening grows from 0.1 at frame 0 to 0.3 at frame 4.
        c.grey();
        c.darken(0.1f + 0.05f * static_cast<float>(s.frame));
    }
}

// A gold coin turning about its upright axis across its sequence: its face narrows to its rim and widens
// again.
void coin(const PictureEntry& s, Shapes& g, float w, float h) {
    const Color gold = s.color(0, {1, 0.82f, 0.25f, 1});
    const float cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5f;
    const float turn =
        std::cos(2 * kPi * static_cast<float>(s.frame) / static_cast<float>(std::max(1, s.frames)));
    // The absolute value makes front and back look alike, and the minimum keeps a thin coin
    // visible when it is edge-on.
    const float rx = std::max(2.5f, r * std::abs(turn));
    g.ellipse(cx, cy, rx, r, solid(darker(gold, 0.35f)));
    g.ellipse(cx, cy, std::max(1.5f, rx - 2.5f), r - 2.5f,
              radialGradient(cx - rx * 0.3f, cy - r * 0.3f, r * 1.2f, lighter(gold, 0.55f), gold));
    // The sign is not squeezed with the coin, so it is left out while the face is too narrow to
    // hold it. In eight frames that is frames 2 and 6.
    if (std::abs(turn) > 0.45f)
        g.glyph("¥", cx, cy, r * 1.1f, withAlpha(darker(gold, 0.45f), 0.85f), {0, 0, 0, 0});
}

// An ice shard standing on its foot (the picture's bottom centre), its point at the top.
void shard(const PictureEntry& s, Shapes& g, float w, float h) {
    const Color ice = s.color(0, {0.75f, 0.95f, 1, 1});
    // Corners from the tip clockwise: widest at 0.55 of the height, then in to a foot 0.36 of the
    // width across.
    const std::vector<Vec> blade{{w / 2, 1},
                                 {w - 2, h * 0.55f},
                                 {w / 2 + w * 0.18f, h - 1},
                                 {w / 2 - w * 0.18f, h - 1},
                                 {2, h * 0.55f}};
    g.polygon(blade, verticalGradient(0, {1, 1, 1, 0.95f}, h, withAlpha(ice, 0.7f)));
    g.segment({w / 2, 4}, {w / 2, h - 6}, 1.2f, solid({1, 1, 1, 0.9f}));
}

}  // namespace

// Swim and dead share one painter and differ by its last argument. An unknown part throws with the
// picture's name.
void drawFish(const PictureEntry& picture, Canvas& canvas, TextMaker& text) {
    Shapes g(canvas, text);
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const std::string part = picture.optionText("part", "swim");
    if (part == "plate") {
        plate(picture, g, w, h);
    } else if (part == "coin") {
        coin(picture, g, w, h);
    } else if (part == "shard") {
        shard(picture, g, w, h);
    } else if (part == "swim" || part == "dead") {
        fish(picture, canvas, g, w, h, part == "dead");
    } else {
        throw std::runtime_error(picture.name + ": a fish part is swim, dead, plate, coin or shard");
    }
}

}  // namespace art
