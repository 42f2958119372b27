#pragma once
// A picture in memory: straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    int pitch() const { return width_ * 4; }

    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba c);
    // Source-over compositing of one pixel; ignores pixels outside the picture.
    void blend(int x, int y, Rgba c);
    void fillRect(int x, int y, int w, int h, Rgba c);
    // Copies `src` with its top-left corner at (x, y), source-over.
    void draw(const Image& src, int x, int y);

    // PNG and JPEG (and whatever SDL2_image reads). An empty image and a message in `error` on failure.
    static Image decode(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
    static Image load(const std::string& fullPath, std::string* error = nullptr);
    static Image fromSurface(SDL_Surface* surface);
    bool savePng(const std::string& path, std::string* error = nullptr) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
