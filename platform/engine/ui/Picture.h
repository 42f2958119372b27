#pragma once
// One picture of a widget (a button's normal image, a bar's fill): a file or sheet frame stretched to a
// size, nine-slice when asked. It lives outside the node tree; the widget draws it in its own space.
#include <string>

#include "engine/nodes/Sprite.h"

namespace engine::ui {

class Picture {
public:
    // A frame of that name when one is loaded, else the file; "" shows nothing.
    void load(const std::string& name);
    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    // The picture's own size (0 x 0 when empty).
    Size naturalSize() const;

    void setScale9(bool on, const Rect& insets);
    // The size it is stretched to, and where its lower-left corner sits in the widget.
    void place(Size size, Vec2 origin = {});
    Size size() const { return size_; }
    void setFlipped(bool x, bool y);

    void draw(Renderer& renderer, const AffineTransform& widgetWorld, const DrawContext& context) const;
    // Only the part whose widget-space x lies in [fromX, toX] (bars filled from one side).
    void drawBetween(Renderer& renderer, const AffineTransform& widgetWorld, const DrawContext& context,
                     float fromX, float toX) const;
    // The sprite that draws it, for effects and tests.
    const SpritePtr& sprite() const { return sprite_; }

private:
    std::string name_;
    SpritePtr sprite_;
    Size size_;
    Vec2 origin_;
    bool scale9_ = false;
    Rect insets_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine::ui
