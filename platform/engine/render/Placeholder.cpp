/*
 * Builds a labelled coloured box from a name. The name is hashed into a hue, saturation and
 * brightness, so equal names give equal colours; the same name, without folders and extension,
 * becomes the label. makePlaceholder fills, frames, then writes the label over a dark halo,
 * stopping early when the picture is too small or no font is at hand.
 */
#include "engine/render/Placeholder.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/text/FontCache.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// The 32-bit FNV-1a hash; the multiplication is meant to wrap, and an empty name gives the
// starting value.
std::uint32_t fnv1a(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// A saturated, mid-bright colour from a hue: readable under a white label.
Rgba fromHue(float hue, float saturation, float value) {
    const float c = value * saturation;
    // The second strongest channel rises and falls within each 120 degrees: hue 90 gives 1.5 after
    // the division, so x is half of c.
    const float x = c * (1 - std::abs(std::fmod(hue / 60.0f, 2.0f) - 1));
    const float m = value - c;
    float r = 0, g = 0, b = 0;
    if (hue < 60) {
        r = c, g = x;
    } else if (hue < 120) {
        r = x, g = c;
    } else if (hue < 180) {
        g = c, b = x;
    } else if (hue < 240) {
        g = x, b = c;
    } else if (hue < 300) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    auto byte = [m](float v) { return static_cast<std::uint8_t>(std::lround((v + m) * 255)); };
    return {byte(r), byte(g), byte(b), 255};
}

}  // namespace

Rgba placeholderColor(std::string_view name) {
    const std::uint32_t h = fnv1a(name);
    const float hue = static_cast<float>(h % 360);
    // Different bits of the hash drive the three values, with saturation in 0.45 to 0.74 and
    // brightness in 0.55 to 0.79.
    const float saturation = 0.45f + static_cast<float>((h >> 9) % 30) / 100.0f;
    const float value = 0.55f + static_cast<float>((h >> 17) % 25) / 100.0f;
    return fromHue(hue, saturation, value);
}

std::string placeholderLabel(std::string_view name) {
    std::string_view base =
        name.substr(name.find_last_of('/') == std::string_view::npos ? 0 : name.find_last_of('/') + 1);
    // A leading dot is no extension: "ui/star.png" gives "star", but ".star" stays whole.
    if (auto dot = base.rfind('.'); dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
    auto cps = utf8::decode(base);
    constexpr std::size_t kMax = 16;
    if (cps.size() <= kMax) return std::string(base);
    // Cutting by code points keeps multi-byte characters whole; one place is left for the
    // ellipsis.
    return utf8::encode(cps, 0, kMax - 1) + "…";
}

Image makePlaceholder(std::string_view name, int width, int height) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    const Rgba fill = placeholderColor(name);
    Image image(width, height, fill);
    const Rgba border{static_cast<std::uint8_t>(fill.r / 2), static_cast<std::uint8_t>(fill.g / 2),
                      static_cast<std::uint8_t>(fill.b / 2), 255};
    const int b = std::max(1, std::min(width, height) / 32);
    // The strips overlap at the corners, which is harmless because the border is opaque.
    image.fillRect(0, 0, width, b, border);
    image.fillRect(0, height - b, width, b, border);
    image.fillRect(0, 0, b, height, border);
    image.fillRect(width - b, 0, b, height, border);
    if (width < 12 || height < 8) return image;
    // The label's byte length limits the type size: 60 x 60 with 12 bytes gives min(20, 10) = 10.
    const std::string label = placeholderLabel(name);
    // Small and in the top-left corner, so texts and titles drawn over the picture stay readable.
    const int pixelSize =
        std::clamp(std::min(height / 3, 2 * width / std::max<int>(4, static_cast<int>(label.size()))), 8, 14);
    TTF_Font* font = FontCache::instance().font(FontCache::fallbackPath(), pixelSize);
    if (!font || label.empty()) return image;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{255, 255, 255, 255});
    Image text = Image::fromSurface(surface);
    // If rendering failed, text is empty, and both the halo loops and the final draw do nothing.
    if (surface) SDL_FreeSurface(surface);
    const int x = b + 3;
    const int y = b + 1;
    // A dark halo keeps the label legible on light colours.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            for (int ty = 0; ty < text.height(); ++ty) {
                for (int tx = 0; tx < text.width(); ++tx) {
                    const auto a = text.at(tx, ty).a;
                    // Eight shifted copies at half alpha build the halo, so it must come before
                    // the white text.
                    if (a) image.blend(x + tx + dx, y + ty + dy, {0, 0, 0, static_cast<std::uint8_t>(a / 2)});
                }
            }
        }
    }
    image.draw(text, x, y);
    return image;
}

}  // namespace engine
