/*
 * Keeps a picture as one tightly packed byte buffer and carries it to and from SDL. fillRect and
 * draw walk pixels and hand them to blend, which mixes with what at returns and stores through
 * set, so the bounds check sits in those two small methods. Loading runs from load through decode
 * to fromSurface, and a failure comes out as an empty image. savePng goes the other way by
 * wrapping the buffer in a surface.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/files/FileUtils.h"

namespace engine {

// Negative sizes become 0. The vector starts zeroed, so a fill of transparent black needs no pass
// over the pixels.
Image::Image(int width, int height, Rgba fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    if (fill == Rgba{}) return;
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Rgba Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const auto* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::blend(int x, int y, Rgba c) {
    if (c.a == 255) return set(x, y, c);
    if (c.a == 0) return;
    Rgba d = at(x, y);
    const int sa = c.a;
    // Source alpha 128 over a pixel of alpha 100 gives 128 + 100 * 127 / 255 = 177.
    const int outA = sa + d.a * (255 - sa) / 255;
    if (outA == 0) return;
    auto mix = [&](int s, int dst) {
        // The weighted sum is premultiplied; dividing by outA turns it back into straight colour.
        return static_cast<std::uint8_t>((s * sa + dst * d.a * (255 - sa) / 255) / outA);
    };
    set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<std::uint8_t>(outA)});
}

void Image::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx)
            blend(xx, yy, c);
    }
}

void Image::draw(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        for (int sx = 0; sx < src.width(); ++sx)
            blend(x + sx, y + sy, src.at(sx, sy));
    }
}

Image Image::fromSurface(SDL_Surface* surface) {
    if (!surface) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because SDL may pad its rows, while this buffer has none.
        std::memcpy(
            image.data() + static_cast<std::size_t>(y) * image.pitch(),
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(image.pitch()));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

Image Image::decode(const std::vector<std::uint8_t>& bytes, std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "empty file";
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close rw itself, on failure too.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        if (error) *error = IMG_GetError();
        return {};
    }
    Image image = fromSurface(surface);
    // fromSurface reads from a converted copy and leaves its argument alone, so the surface is
    // freed here.
    SDL_FreeSurface(surface);
    if (image.empty() && error) *error = "cannot convert the picture";
    return image;
}

Image Image::load(const std::string& fullPath, std::string* error) {
    auto bytes = FileUtils::readFileBytes(fullPath);
    if (bytes.empty()) {
        if (error) *error = "cannot read the file";
        return {};
    }
    return decode(bytes, error);
}

bool Image::savePng(const std::string& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "empty picture";
        return false;
    }
    // The surface borrows the pixels, so freeing it leaves the vector intact; saving reads them,
    // which is why the const_cast is enough.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(data()), width_,
                                                              height_, 32, pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
