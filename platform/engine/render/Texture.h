#pragma once
// A picture the renderers can draw. Its size is known at once (from the image header, or the placeholder's
// size); its pixels are decoded only when a renderer that shows pixels first needs them, so the null renderer
// never decodes anything. A renderer keeps its own upload in `backendData` and re-uploads when `version`
// changes (labels and render textures replace their pixels).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

// What a renderer hangs on a texture (an SDL texture, say); dropped with the texture.
class TextureBackendData {
public:
    virtual ~TextureBackendData() = default;
};

class Texture {
public:
    using PixelSource = std::function<Image()>;

    // A texture whose pixels come from `source` on first use.
    Texture(std::string key, int width, int height, PixelSource source, bool placeholder = false);
    // A texture holding the given pixels.
    Texture(std::string key, Image pixels);

    const std::string& key() const { return key_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Generated because the file was missing or broken.
    bool isPlaceholder() const { return placeholder_; }

    // Decodes on first call. Never empty unless the texture is 0 x 0.
    const Image& pixels() const;
    bool hasPixels() const { return loaded_; }
    void setPixels(Image pixels);
    // The pixels to change in place (a glyph page growing); renderers upload them again.
    Image& editPixels() {
        pixels();
        ++version_;
        return pixels_;
    }
    std::uint64_t version() const { return version_; }

    // Smooth (linear) or pixel-exact (nearest) scaling.
    bool smooth() const { return smooth_; }
    void setSmooth(bool on) { smooth_ = on; }

    mutable std::unique_ptr<TextureBackendData> backendData;

private:
    std::string key_;
    int width_ = 0;
    int height_ = 0;
    PixelSource source_;
    mutable Image pixels_;
    mutable bool loaded_ = false;
    bool placeholder_ = false;
    bool smooth_ = true;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
