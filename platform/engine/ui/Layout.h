#pragma once
// A panel: an optional solid background colour with its own opacity, an optional background picture
// (nine-slice with cap insets), and clipping of its children to its rectangle, for drawing and for their
// hit tests. With touch switched on it swallows touches on its rectangle. A relative-layout record may be
// kept on it; nothing re-applies it.
#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout;
using LayoutPtr = std::shared_ptr<Layout>;

enum class BackGroundColorType { None = 0, Solid = 1 };

class Layout : public Widget, public ClipsChildren {
public:
    static LayoutPtr create();
    Layout();

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType backGroundColorType() const { return colorType_; }
    void setBackGroundColor(Color3B color) { bgColor_ = color; }
    Color3B backGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { bgOpacity_ = opacity; }
    std::uint8_t backGroundColorOpacity() const { return bgOpacity_; }

    void setBackGroundImage(const std::string& name);
    const std::string& backGroundImage() const { return image_.name(); }
    void setBackGroundImageScale9Enabled(bool on);
    void setBackGroundImageCapInsets(const Rect& insets);
    const Rect& backGroundImageCapInsets() const { return insets_; }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    void visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawContext& inherited) override;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

protected:
    void sizeChanged() override;

private:
    BackGroundColorType colorType_ = BackGroundColorType::None;
    Color3B bgColor_;
    std::uint8_t bgOpacity_ = 255;
    Picture image_;
    bool scale9_ = false;
    Rect insets_;
    bool clipping_ = false;
};

}  // namespace engine::ui
