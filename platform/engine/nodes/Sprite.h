#pragma once
// A picture: a texture or a sprite frame, stretched to the content size (nine-slice when cap insets are
// set), mirrored by the flip flags without touching the transform or the children, drawn with a blend pair.
// A file that cannot be loaded shows a placeholder of the sprite's size.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Node, public FrameDisplay {
public:
    static SpritePtr create();
    // A frame of that name if one is loaded, else the file; a missing file shows a placeholder.
    static SpritePtr create(const std::string& fileOrFrame);
    static SpritePtr createWithTexture(TexturePtr texture);
    static SpritePtr createWithSpriteFrame(SpriteFramePtr frame);
    // Null (and one log line) when no such frame is loaded.
    static SpritePtr createWithSpriteFrameName(const std::string& name);
    Sprite();

    // Frame first, then file. Keeps the content size the sprite was given, or takes the picture's.
    void setTexture(const std::string& fileOrFrame);
    void setTexture(TexturePtr texture);
    const TexturePtr& texture() const { return texture_; }
    // A region of the texture in its pixels (rows down).
    void setTextureRect(const Rect& rect, bool rotated = false);
    void setSpriteFrame(SpriteFramePtr frame);
    // False (the frame kept) when no such frame is loaded.
    bool setSpriteFrame(const std::string& name);
    SpriteFramePtr spriteFrame() const { return frame_; }

    SpriteFramePtr displayFrame() const override { return frame_; }
    void setDisplayFrame(SpriteFramePtr frame) override { setSpriteFrame(std::move(frame)); }

    // Nine-slice: the centre rectangle (x, y, w, h) in the picture's pixels, rows down. Zero insets with
    // nine-slice on cut the picture in thirds.
    void setCapInsets(const Rect& insets);
    const Rect& capInsets() const { return capInsets_; }
    void setScale9Enabled(bool on) { scale9_ = on; }
    bool isScale9Enabled() const { return scale9_; }

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void setContentSize(Size size) override;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

    // The texture coordinate shown at a point of the content rectangle (node space); for effects drawn over
    // the sprite's picture, like progress timers.
    Vec2 uvAtContentPoint(Vec2 local) const;
    // Triangles of the sprite's picture in node space, ready to transform; empty when there is nothing to
    // show.
    std::vector<Vertex> localTriangles(Color4B color) const;

    // One upright piece of the picture in node space (one, or nine when nine-sliced), with the texture
    // coordinates of its corners: bottom-left, bottom-right, top-right, top-left.
    struct Piece {
        Rect local;
        std::array<Vec2, 4> uvs;
    };
    using Pieces = std::array<Piece, 9>;
    // How many of `out` hold the picture's pieces; 0 when there is nothing to show.
    int pieces(Pieces& out) const;
    // Draws the picture as quads, moved by `offset` in node space and, when fromX < toX, only the part whose
    // x lies between them; nothing is allocated.
    void drawPicture(Renderer& renderer, const AffineTransform& world, Color4B color, Vec2 offset = {},
                     float fromX = 0, float toX = 0) const;

protected:
    // A sprite sized by its file keeps following its picture; one sized by a layout keeps its size.
    bool sizeFollowsPicture() const { return !sizeSetByUser_; }

private:
    void showWholeTexture();
    void adoptPictureSize();
    Vec2 uvAt(float fx, float fy) const;  // frame pixels, rows down
    Piece piece(Rect local, float fx0, float fy0, float fx1, float fy1) const;

    TexturePtr texture_;
    SpriteFramePtr frame_;  // what is shown: the frame set, or one made for the texture
    std::string fileName_;
    Rect capInsets_;
    bool scale9_ = false;
    BlendFunc blend_;
    bool sizeSetByUser_ = false;
    bool settingOwnSize_ = false;
};

}  // namespace engine
