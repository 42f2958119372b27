#pragma once
// A picture widget: a file or sheet frame, nine-slice with cap insets, stretched to its size (which follows
// the picture until a size is set), mirrored by the flip flags. Takes no touches unless switched on.
#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView;
using ImageViewPtr = std::shared_ptr<ImageView>;

class ImageView : public Widget {
public:
    static ImageViewPtr create(const std::string& texture = "");
    ImageView();

    void loadTexture(const std::string& name);
    const std::string& textureName() const { return picture_.name(); }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& capInsets() const { return insets_; }
    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    const Picture& picture() const { return picture_; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

protected:
    void sizeChanged() override;

private:
    Picture picture_;
    bool scale9_ = false;
    Rect insets_;
};

}  // namespace engine::ui
