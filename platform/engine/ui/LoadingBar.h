#pragma once
// A progress bar: its picture cut (not squeezed) to the percent, filled from the left or the right.
#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class LoadingBar;
using LoadingBarPtr = std::shared_ptr<LoadingBar>;

class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };  // the side it fills from

    static LoadingBarPtr create(const std::string& texture = "", float percent = 0);
    LoadingBar();

    void loadTexture(const std::string& name);
    const std::string& textureName() const { return picture_.name(); }
    // Clamped to 0..100.
    void setPercent(float percent);
    float percent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction direction() const { return direction_; }
    void setScale9Enabled(bool on);
    void setCapInsets(const Rect& insets);

    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

protected:
    void sizeChanged() override;

private:
    Picture picture_;
    float percent_ = 0;
    Direction direction_ = Direction::Left;
    bool scale9_ = false;
    Rect insets_;
};

}  // namespace engine::ui
