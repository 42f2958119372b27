#pragma once
// Where the gallery puts what its test looks at, in design pixels (y up). Shared by the gallery and its test.
#include <array>

namespace gallery {

struct Point {
    float x, y;
};

inline constexpr int kWidth = 1136;
inline constexpr int kHeight = 640;

// Single characters drawn white, 48 px, centred here; the test compares their ink.
inline constexpr Point kZhong{60, 560};
inline constexpr Point kGuo{130, 560};
inline constexpr float kGlyphBox = 24;  // half the side of the square the test inspects

// Blend swatches: half-transparent red (200, 0, 0, 128) over opaque (100, 0, 200), one pair each.
struct Swatch {
    unsigned src, dst;
    Point centre;
    std::array<int, 3> expected;
};
inline constexpr std::array<Swatch, 6> kSwatches{{
    {770, 771, {80, 440}, {150, 0, 100}},
    {1, 771, {190, 440}, {150, 0, 100}},
    {770, 1, {300, 440}, {200, 0, 200}},
    {1, 1, {410, 440}, {255, 0, 200}},
    {1, 769, {520, 440}, {222, 0, 200}},
    {772, 771, {630, 440}, {250, 0, 100}},
}};

// A 30 x 30 picture with red 10 px corners, green edges and a blue centre, nine-sliced to this box.
inline constexpr Point kNineOrigin{720, 390};
inline constexpr float kNineWidth = 220, kNineHeight = 100;

// A round avatar (threshold 0.01) under a mirrored parent; its content is yellow.
inline constexpr Point kAvatarCentre{1030, 440};
inline constexpr float kAvatarRadius = 50;

// The fire particles rise from here (a seeded system, so both drawing paths show the same particles).
inline constexpr Point kParticles{660, 205};

// A 40 x 40 picture in quadrants (top-left red, top-right green, bottom-left blue, bottom-right yellow),
// drawn as it is, flipped in x, flipped in y, and under a parent scaled by -1 in x.
inline constexpr std::array<Point, 4> kMirrored{{{900, 560}, {960, 560}, {1020, 560}, {1080, 560}}};
struct Quadrants {
    std::array<int, 3> topLeft, topRight, bottomLeft, bottomRight;
};
inline constexpr Quadrants kQuadrantColours{{220, 40, 40}, {40, 200, 60}, {40, 60, 220}, {230, 210, 40}};

}  // namespace gallery
