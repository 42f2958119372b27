/*
 * Draws one picture cut to a percentage of the widget's width. Loading, nine-slice settings and
 * size changes are passed to the picture as they happen, so draw only has to work out which span
 * of x to show.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace engine::ui {

LoadingBarPtr LoadingBar::create(const std::string& texture, float percent) {
    auto bar = std::make_shared<LoadingBar>();
    bar->loadTexture(texture);
    bar->setPercent(percent);
    return bar;
}

LoadingBar::LoadingBar() {
    setAnchorPoint({0.5f, 0.5f});
}

void LoadingBar::loadTexture(const std::string& name) {
    picture_.load(name);
    picture_.setScale9(scale9_, insets_);
    // An empty name has no natural size to adopt, so the widget keeps the size it has.
    if (isIgnoreContentAdaptWithSize() && !name.empty()) adaptSize(picture_.naturalSize());
    picture_.place(contentSize());
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::setScale9Enabled(bool on) {
    scale9_ = on;
    picture_.setScale9(on, insets_);
}

void LoadingBar::setCapInsets(const Rect& insets) {
    insets_ = insets;
    picture_.setScale9(scale9_, insets_);
}

void LoadingBar::sizeChanged() {
    picture_.place(contentSize());
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    const float width = contentSize().width;
    // At width 200 and 25 percent this is 50: a Left bar shows x from 0 to 50, a Right bar from
    // 150 to 200.
    const float filled = width * percent_ / 100.f;
    if (direction_ == Direction::Left)
        picture_.drawBetween(renderer, world, context, 0, filled);
    else
        picture_.drawBetween(renderer, world, context, width - filled, width);
}

}  // namespace engine::ui
