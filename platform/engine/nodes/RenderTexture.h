#pragma once
// An offscreen picture: nodes are drawn into it (one design unit a pixel, design (0, 0) at its lower
// left), its pixels can be read back or saved, and it shows itself like a sprite of its size.
#include <memory>
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"

namespace engine {

class RenderTexture;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

class RenderTexture : public Sprite {
public:
    static RenderTexturePtr create(int width, int height);

    // Draws `node` (with its own transform from the picture's origin) over a cleared picture.
    void drawNode(Renderer& renderer, Node& node, Color4B clear = {0, 0, 0, 0});
    // Draws into the picture through the director's renderer.
    void drawNode(Node& node, Color4B clear = {0, 0, 0, 0});
    // Straight RGBA, top row first; transparent when the renderer draws no pixels.
    const Image& readPixels() const { return picture_->pixels(); }
    bool saveToFile(const std::string& path) const;
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }

    RenderTexture(int width, int height);

private:
    int width_;
    int height_;
    TexturePtr picture_;
};

}  // namespace engine
