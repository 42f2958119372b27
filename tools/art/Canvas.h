#pragma once
// A float RGBA picture to paint on with anti-aliased shapes. Shapes are signed distance functions in pixels
// (negative inside), so edges come out smooth at any size; colours are straight (not premultiplied) and
// mixed source-over. Everything is plain arithmetic, so the same tables give the same bytes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1, straight alpha
};

Color mix(Color a, Color b, float t);
Color lighter(Color c, float amount);  // towards white
Color darker(Color c, float amount);   // towards black
Color withAlpha(Color c, float a);
Color greyed(Color c);  // the disabled look: grey of the same lightness, a little lighter

struct Vec {
    float x = 0, y = 0;
};

// Where a shape lies, for the paint loops: pixels outside are never visited.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Box grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

using Distance = std::function<float(float x, float y)>;  // signed, pixels
using Paint = std::function<Color(float x, float y)>;

// Shapes (y grows downwards, as in the picture's rows).
float sdRoundRect(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
float sdCircle(float x, float y, float cx, float cy, float r);
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float sdSegment(float x, float y, Vec a, Vec b, float halfWidth);
float sdPolygon(float x, float y, const std::vector<Vec>& points);
std::vector<Vec> starPoints(float cx, float cy, float outer, float inner, int tips, float turnDegrees = -90);

// Paints.
Paint solid(Color c);
Paint verticalGradient(float y0, Color top, float y1, Color bottom);
Paint radialGradient(float cx, float cy, float radius, Color centre, Color edge);

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    Box bounds() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }

    // Source-over with the shape's coverage (a one-pixel soft edge) times `opacity`.
    void fill(const Distance& shape, const Box& where, const Paint& paint, float opacity = 1);
    // The band |d| <= halfWidth around a shape's edge.
    void stroke(const Distance& shape, const Box& where, float halfWidth, const Paint& paint,
                float opacity = 1);
    // A soft shape: coverage given directly (0..1) rather than from a distance.
    void fillCoverage(const std::function<float(float x, float y)>& coverage, const Box& where,
                      const Paint& paint);
    // Source-over of a coverage mask (rows top to bottom) placed with its top-left corner at (x, y).
    void drawMask(const std::vector<float>& mask, int maskW, int maskH, int x, int y, const Paint& paint,
                  float opacity = 1);

    Color at(int x, int y) const;
    void set(int x, int y, Color c);
    // Every pixel's alpha times `factor` (a whole picture made fainter).
    void scaleAlpha(float factor);
    // The pressed and disabled looks of a whole picture: colours darkened, or greyed.
    void darken(float amount);
    void grey();

    // 8-bit RGBA, rows top to bottom: straight, or with the colour multiplied by alpha.
    std::vector<unsigned char> rgba8(bool premultiplied = false) const;

private:
    void over(int x, int y, Color c, float coverage);

    int width_;
    int height_;
    std::vector<Color> pixels_;
};

// Smooth step from 0 at `edge0` to 1 at `edge1`.
float smooth(float edge0, float edge1, float x);

}  // namespace art
