/*
 * Turns a finger's position along a bar into a whole number from 0 to a maximum, and draws a ball
 * there over a progress picture cut at the same point. Both the touch path and drawing work from
 * percent_: followFinger writes it and reports changes, while ballPosition maps it back to widget
 * space for drawing and hit testing. Values set from code go through setPercent, which clamps but
 * reports nothing.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Guard.h"

namespace engine::ui {

SliderPtr Slider::create(const std::string& bar, const std::string& ball) {
    auto slider = std::make_shared<Slider>();
    slider->loadBarTexture(bar);
    slider->loadSlidBallTextureNormal(ball);
    return slider;
}

Slider::Slider() {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
}

void Slider::loadBarTexture(const std::string& name) {
    bar_.load(name);
    bar_.setScale9(scale9_, insets_);
    if (isIgnoreContentAdaptWithSize() && !name.empty()) adaptSize(bar_.naturalSize());
    bar_.place(contentSize());
}

void Slider::loadProgressBarTexture(const std::string& name) {
    progress_.load(name);
    progress_.setScale9(scale9_, insets_);
    progress_.place(contentSize());
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    loadSlidBallTextureNormal(normal);
    loadSlidBallTexturePressed(pressed);
    loadSlidBallTextureDisabled(disabled);
}

void Slider::loadSlidBallTextureNormal(const std::string& name) {
    ballNormal_.load(name);
    // Ball pictures keep their natural size; the widget's size and the nine-slice settings apply
    // only to the bar and the progress picture.
    ballNormal_.place(ballNormal_.naturalSize());
}

void Slider::loadSlidBallTexturePressed(const std::string& name) {
    ballPressed_.load(name);
    ballPressed_.place(ballPressed_.naturalSize());
}

void Slider::loadSlidBallTextureDisabled(const std::string& name) {
    ballDisabled_.load(name);
    ballDisabled_.place(ballDisabled_.naturalSize());
}

void Slider::setScale9Enabled(bool on) {
    scale9_ = on;
    bar_.setScale9(on, insets_);
    progress_.setScale9(on, insets_);
}

void Slider::setCapInsets(const Rect& insets) {
    insets_ = insets;
    bar_.setScale9(scale9_, insets_);
    progress_.setScale9(scale9_, insets_);
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, maxPercent_);
}

void Slider::setMaxPercent(int maxPercent) {
    // At least 1, because ballPosition divides by it.
    maxPercent_ = std::max(1, maxPercent);
    percent_ = std::min(percent_, maxPercent_);
}

void Slider::sizeChanged() {
    bar_.place(contentSize());
    progress_.place(contentSize());
}

Vec2 Slider::ballPosition() const {
    const Size s = contentSize();
    // At width 200, 3 of a maximum of 10 puts the ball's centre at x = 60, halfway up the bar.
    return {s.width * static_cast<float>(percent_) / static_cast<float>(maxPercent_), s.height / 2};
}

Size Slider::ballSize() const {
    // The normal picture sets the touch area even while the pressed or disabled one is shown, so
    // the area does not change with the look.
    return ballNormal_.naturalSize();
}

const Picture& Slider::shownBall() const {
    switch (look()) {
        case Look::Pressed:
            // A look without its own picture falls back to the normal ball.
            return ballPressed_.empty() ? ballNormal_ : ballPressed_;
        case Look::Dimmed:
            return ballDisabled_.empty() ? ballNormal_ : ballDisabled_;
        case Look::Normal:
            break;
    }
    return ballNormal_;
}

bool Slider::hitTest(Vec2 worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    // The ball may stand out of the bar.
    if (!nodeToWorldTransform().isInvertible()) return false;
    const Vec2 p = convertToNodeSpace(worldPoint);
    const Size b = ballSize();
    const Vec2 c = ballPosition();
    // At 0 a ball 40 wide covers x from -20 to 20, so its left half takes touches outside the bar.
    return Rect(c.x - b.width / 2, c.y - b.height / 2, b.width, b.height).containsPoint(p);
}

void Slider::followFinger(Vec2 worldPoint) {
    const float width = contentSize().width;
    // A zero width would divide by zero below, and a transform without an inverse cannot map the
    // finger into the widget.
    if (width <= 0 || !nodeToWorldTransform().isInvertible()) return;
    const float x = convertToNodeSpace(worldPoint).x;
    // Rounds to the nearest step: x = 37 of 200 with a maximum of 10 is 1.85, giving 2. The clamp
    // holds the ball at an end when the finger goes beyond it.
    const int percent = std::clamp(static_cast<int>(std::lround(x / width * static_cast<float>(maxPercent_))),
                                   0, maxPercent_);
    // Finger moves within the same step report nothing.
    if (percent == percent_) return;
    percent_ = percent;
    report(SliderEvent::PercentChanged);
}

void Slider::report(SliderEvent event) {
    if (!eventCallback_) return;
    auto self = std::static_pointer_cast<Slider>(shared_from_this());
    auto fn = eventCallback_;
    guarded("slider callback", [&] { fn(self, event); });
}

bool Slider::touchBegan(const Touch& touch) {
    if (!Widget::touchBegan(touch)) return false;
    // Reported before the value moves, so the listener can still read the old percent; a press
    // away from the ball then brings the ball to the finger.
    report(SliderEvent::BallDown);
    followFinger(touch.location);
    return true;
}

void Slider::touchMoved(const Touch& touch) {
    Widget::touchMoved(touch);
    followFinger(touch.location);
}

void Slider::touchEnded(const Touch& touch) {
    Widget::touchEnded(touch);
    // The release point is not read, so the value from the last press or move stands.
    report(SliderEvent::BallUp);
}

void Slider::touchCancelled(const Touch& touch) {
    Widget::touchCancelled(touch);
    report(SliderEvent::BallCancel);
}

void Slider::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    bar_.draw(renderer, world, context);
    const Vec2 ball = ballPosition();
    // The fill ends under the ball's centre, and the ball is drawn last, on top of the cut edge.
    progress_.drawBetween(renderer, world, context, 0, ball.x);
    const Picture& shown = shownBall();
    const Size b = shown.size();
    // Centred by the size of the picture shown, so a larger pressed ball grows evenly around the
    // same point.
    shown.draw(renderer, world * AffineTransform::translation(ball.x - b.width / 2, ball.y - b.height / 2),
               context);
}

}  // namespace engine::ui
