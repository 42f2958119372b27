/*
 * Renders a node into an offscreen image and copies the result into the texture that the sprite
 * base displays.
 */
#include "engine/nodes/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

RenderTexturePtr RenderTexture::create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
}

// The picture is built from the clamped width_ and height_, so both must stay declared before
// picture_ in the class.
RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      picture_(std::make_shared<Texture>("render-texture", Image(width_, height_))) {
    setTexture(picture_);
}

void RenderTexture::drawNode(Renderer& renderer, Node& node, Color4B clear) {
    if (!renderer.beginOffscreen(width_, height_, clear)) {
        // Without offscreen drawing the picture still becomes a plain fill of the clear colour.
        picture_->setPixels(Image(width_, height_, Rgba{clear.r, clear.g, clear.b, clear.a}));
        return;
    }
    node.visit(renderer, AffineTransform::identity(), DrawContext{});
    Image image = renderer.endOffscreen();
    // An image of another size is dropped and the earlier picture stays, keeping the pixels in
    // step with width_ and height_.
    if (image.width() == width_ && image.height() == height_) picture_->setPixels(std::move(image));
}

void RenderTexture::drawNode(Node& node, Color4B clear) {
    drawNode(Director::get().renderer(), node, clear);
}

bool RenderTexture::saveToFile(const std::string& path) const {
    std::string error;
    if (!readPixels().savePng(path, &error)) {
        HC_LOG(Error) << "cannot save " << path << ": " << error;
        return false;
    }
    return true;
}

}  // namespace engine
