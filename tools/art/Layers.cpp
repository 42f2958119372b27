/*
 * Paints a picture from its "layers" list in order, so later entries lie over earlier ones.
 * drawLayers sets the shared fade factor for an entry, then picks the kind of shape by which key
 * the entry holds. The colour readers multiply that factor into the alpha, so it must be set
 * before a colour is read. Badly formed shapes and colours throw, while optional sizes fall back
 * to defaults.
 */
#include "art/Layers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "art/Symbols.h"

namespace art {
namespace {

using Json = nlohmann::json;

// The alpha factor of the layer being drawn: 1, or its pulse at the picture's place in its sequence.
float layerAlpha = 1;

// Applies the current layer's fade. Colours that bypass it would stay at full strength while the
// rest of the layer pulses.
Color faded(Color c) {
    c.a *= layerAlpha;
    return c;
}

// The key must be present, since a const lookup can't add it; callers test for it first. The exact
// count is checked here so that they can index the result freely.
std::vector<float> numbers(const Json& layer, const char* key, std::size_t count) {
    const Json& v = layer[key];
    if (!v.is_array() || v.size() != count)
        throw std::runtime_error(std::string("a layer's ") + key + " holds " + std::to_string(count) +
                                 " numbers");
    std::vector<float> out;
    for (const Json& n : v) {
        if (!n.is_number()) throw std::runtime_error(std::string("a layer's ") + key + " holds numbers");
        out.push_back(n.get<float>());
    }
    return out;
}

// A missing key gives the fallback, also faded, but a key that holds something other than text
// throws.
Color colorOf(const Json& layer, const char* key, Color fallback) {
    auto it = layer.find(key);
    if (it == layer.end()) return faded(fallback);
    if (!it->is_string()) throw std::runtime_error(std::string("a layer's ") + key + " is a colour text");
    return faded(parseColor(it->get<std::string>()));
}

// Gentler than colorOf: a value that isn't a number is treated as if it were missing.
float numberOf(const Json& layer, const char* key, float fallback) {
    auto it = layer.find(key);
    return it != layer.end() && it->is_number() ? it->get<float>() : fallback;
}

// One colour serves as both ends, which makes the gradient flat. A layer without "colors" reads as
// an empty list and throws.
std::pair<Color, Color> gradientOf(const Json& layer) {
    const Json colors = layer.value("colors", Json::array());
    if (!colors.is_array() || colors.empty() || colors.size() > 2 || !colors[0].is_string())
        throw std::runtime_error("a layer's colors are [first] or [first, last]");
    const Color first = faded(parseColor(colors[0].get<std::string>()));
    return {first, colors.size() == 2 ? faded(parseColor(colors[1].get<std::string>())) : first};
}

// A rounded rectangle given by its corner and size.
Distance roundRect(float x, float y, float w, float h, float r) {
    // Captures by value because the returned function outlives these parameters. The corner and
    // size become a centre and half sizes: x 10 and w 40 give centre 30 and half width 20.
    return [=](float px, float py) { return sdRoundRect(px, py, x + w / 2, y + h / 2, w / 2, h / 2, r); };
}

void plate(Canvas& c, const Json& layer) {
    const auto b = numbers(layer, "plate", 4);
    const float x = b[0], y = b[1], w = b[2], h = b[3];
    const float r = numberOf(layer, "radius", 0), bw = numberOf(layer, "border", 0);
    const auto [top, bottom] = gradientOf(layer);
    const Box where{x - 1, y - 1, x + w + 1, y + h + 1};
    float ix = x, iy = y, iw = w, ih = h, ir = r;
    if (bw > 0) {
        // The border is a full-size shape under the fill, not a hollow frame, so a see-through
        // fill lets its colour show.
        c.fill(roundRect(x, y, w, h, r), where, solid(colorOf(layer, "borderColor", {0, 0, 0, 1})));
        // A plate 100 wide with border 3 and radius 10 gets a fill 94 wide with radius 7. Reducing
        // the radius keeps the border even round the corners, and the gradient then spans just the
        // fill.
        ix += bw, iy += bw, iw -= 2 * bw, ih -= 2 * bw, ir = std::max(r - bw, 1.0f);
    }
    c.fill(roundRect(ix, iy, iw, ih, ir), where, verticalGradient(iy, top, iy + ih, bottom));
}

void ring(Canvas& c, const Json& layer) {
    const auto b = numbers(layer, "ring", 4);
    const float r = numberOf(layer, "radius", 0), bw = numberOf(layer, "width", 1);
    const Distance outer = roundRect(b[0], b[1], b[2], b[3], r);
    const Distance inner =
        roundRect(b[0] + bw, b[1] + bw, b[2] - 2 * bw, b[3] - 2 * bw, std::max(r - bw, 1.0f));
    // Negating the inner distance cuts its shape out of the outer one. Unlike a bordered plate,
    // this leaves the middle unpainted.
    c.fill([=](float px, float py) { return std::max(outer(px, py), -inner(px, py)); },
           {b[0] - 1, b[1] - 1, b[0] + b[2] + 1, b[1] + b[3] + 1},
           solid(colorOf(layer, "color", {1, 1, 1, 1})));
}

void text(Canvas& c, TextMaker& t, const Json& layer) {
    const auto at = numbers(layer, "at", 2);
    CaptionStyle style;
    style.fill = colorOf(layer, "color", {1, 1, 1, 1});
    style.outlineWidth = static_cast<int>(numberOf(layer, "outline", 0));
    style.outline = colorOf(layer, "outlineColor", style.fill);
    style.shadow = numberOf(layer, "shadow", 0);
    const float size = numberOf(layer, "size", 20);
    // Without "maxWidth" the caption may take up to the canvas's full width.
    drawCaption(c, t, layer["text"].get<std::string>(), at[0], at[1], size,
                numberOf(layer, "maxWidth", static_cast<float>(c.width())), style);
}

}  // namespace

void drawLayers(Canvas& c, TextMaker& t, const PictureEntry& s) {
    auto list = s.options.find("layers");
    if (list == s.options.end() || !list->is_array()) throw std::runtime_error("names no layers");
    for (const Json& layer : *list) {
        if (!layer.is_object()) throw std::runtime_error("a layer is an object");
        // Reset for each layer, so one without "pulse" doesn't inherit the fade of the layer
        // before it.
        layerAlpha = 1;
        if (layer.contains("pulse")) {
            // From the first factor at both ends of the sequence to the second at its middle, twice over.
            const auto p = numbers(layer, "pulse", 2);
            // Squaring the sine gives two pulses per sequence: 0 at phases 0 and 0.5, 1 at 0.25
            // and 0.75. With [0.4, 1] at phase 0.125 the square is 0.5 and the factor 0.7.
            const float wave = std::sin(2 * 3.14159265f * s.phase());
            layerAlpha = std::clamp(p[0] + (p[1] - p[0]) * wave * wave, 0.0f, 1.0f);
        }
        // The first matching key wins, so an entry holding both "plate" and "text" is drawn as a
        // plate alone.
        if (layer.contains("plate")) {
            plate(c, layer);
        } else if (layer.contains("ring")) {
            ring(c, layer);
        } else if (layer.contains("disc")) {
            const auto d = numbers(layer, "disc", 3);
            c.fill([=](float px, float py) { return sdCircle(px, py, d[0], d[1], d[2]); },
                   {d[0] - d[2] - 1, d[1] - d[2] - 1, d[0] + d[2] + 1, d[1] + d[2] + 1},
                   solid(colorOf(layer, "color", {1, 1, 1, 1})));
        } else if (layer.contains("polygon")) {
            std::vector<Vec> points;
            for (const Json& p : layer["polygon"]) {
                if (!p.is_array() || p.size() != 2) throw std::runtime_error("a polygon's points are [x, y]");
                points.push_back({p[0].get<float>(), p[1].get<float>()});
            }
            c.fill([points](float px, float py) { return sdPolygon(px, py, points); }, c.bounds(),
                   solid(colorOf(layer, "color", {1, 1, 1, 1})));
        } else if (layer.contains("line")) {
            const auto l = numbers(layer, "line", 4);
            // The width is the line's full thickness, and half of it lies on each side of the
            // middle line.
            const float hw = numberOf(layer, "width", 1) / 2;
            c.fill(
                [=](float px, float py) {
                    return sdSegment(px, py, {l[0], l[1]}, {l[2], l[3]}, hw);
                },
                c.bounds(), solid(colorOf(layer, "color", {1, 1, 1, 1})));
        } else if (layer.contains("radial")) {
            const auto r = numbers(layer, "radial", 4);
            const auto [centre, edge] = gradientOf(layer);
            // A constant -1 counts as inside everywhere, so the whole canvas is painted and the
            // gradient alone decides what is seen.
            c.fill([](float, float) { return -1.0f; }, c.bounds(),
                   [=](float px, float py) {
                       // Offsets are divided by the two radii, giving 0 at the centre and 1 on the
                       // ellipse. With [50, 50, 40, 20], pixel (70, 50) gives 0.5; beyond the
                       // ellipse the edge colour continues.
                       return mix(centre, edge,
                                  std::clamp(std::hypot((px - r[0]) / r[2], (py - r[1]) / r[3]), 0.0f, 1.0f));
                   });
        } else if (layer.contains("text")) {
            text(c, t, layer);
        } else {
            throw std::runtime_error("a layer of no known kind: " + layer.dump());
        }
    }
    layerAlpha = 1;
}

}  // namespace art
