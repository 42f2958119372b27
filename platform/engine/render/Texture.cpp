#include "engine/render/Texture.h"

#include "engine/render/Placeholder.h"

namespace engine {

Texture::Texture(std::string key, int width, int height, PixelSource source, bool placeholder)
    : key_(std::move(key)),
      width_(width),
      height_(height),
      source_(std::move(source)),
      placeholder_(placeholder) {}

Texture::Texture(std::string key, Image pixels)
    : key_(std::move(key)),
      width_(pixels.width()),
      height_(pixels.height()),
      pixels_(std::move(pixels)),
      loaded_(true) {}

const Image& Texture::pixels() const {
    if (!loaded_) {
        loaded_ = true;
        if (source_) pixels_ = source_();
        // A file that decoded to another size than its header said, or not at all, still fills its box.
        if (pixels_.width() != width_ || pixels_.height() != height_)
            pixels_ = makePlaceholder(key_, width_, height_);
    }
    return pixels_;
}

void Texture::setPixels(Image pixels) {
    width_ = pixels.width();
    height_ = pixels.height();
    pixels_ = std::move(pixels);
    loaded_ = true;
    ++version_;
}

}  // namespace engine
