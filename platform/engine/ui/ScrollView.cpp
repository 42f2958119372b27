/*
 * Scrolls by moving an inner container, whose position is the whole scroll state; moveContainerTo
 * changes it and tells the subclass and the listener. touchBegan starts a history of finger
 * samples, touchMoved drags and extends it, and releaseDrag turns it into a velocity. If there is
 * speed left or the container is past its limits, a scheduled step then glides or springs until it
 * rests inside. A new touch or a jump stops that step first.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Guard.h"
#include "engine/core/Director.h"

namespace engine::ui {

namespace {
constexpr const char* kAutoScrollKey = "ui.scrollview.auto";
constexpr float kSpring = 12;         // per second, towards the limit
// A glide at 1000 pixels per second is down to 50 after one second.
constexpr double kDecelerate = 0.05;  // velocity kept after one second of gliding
constexpr float kStopSpeed = 5;       // pixels per second
// In seconds. Older samples are dropped, so a finger that slows before lifting does not glide at
// its earlier speed.
constexpr double kSampleWindow = 0.1;
}  // namespace

ScrollViewPtr ScrollView::create() {
    return std::make_shared<ScrollView>();
}

ScrollView::ScrollView() : container_(Layout::create()) {
    setTouchEnabled(true);
    setClippingEnabled(true);
}

void ScrollView::attachContainer() {
    // Can be called repeatedly; the container is added only while it has no parent.
    if (!container_->hasParent()) addChild(container_);
}

void ScrollView::onEnter() {
    attachContainer();
    Layout::onEnter();
}

void ScrollView::addToContainer(const NodePtr& node, int localZOrder) {
    attachContainer();
    container_->addChild(node, localZOrder);
}

void ScrollView::setInnerContainerSize(Size size) {
    attachContainer();
    const Size view = contentSize();
    const Size old = container_->contentSize();
    container_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    // Keep the top edge where it was (a vertical view shows its top first).
    Vec2 pos = container_->position();
    // The top edge is y plus height, so growing from 300 to 500 lowers y by 200.
    pos.y -= container_->contentSize().height - old.height;
    moveContainerTo(clampOffset(pos));
}

Vec2 ScrollView::minOffset() const {
    const Size view = contentSize();
    const Size inner = container_->contentSize();
    // The cap at 0 keeps the lower limit from passing the upper one when the container is smaller
    // than the view, as std::clamp requires.
    return {std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height)};
}

Vec2 ScrollView::clampOffset(Vec2 p) const {
    const Vec2 lo = minOffset();
    return {std::clamp(p.x, lo.x, 0.f), std::clamp(p.y, lo.y, 0.f)};
}

void ScrollView::sizeChanged() {
    Layout::sizeChanged();
    attachContainer();
    const Size view = contentSize();
    const Size inner = container_->contentSize();
    // The old size is passed on because setInnerContainerSize raises each side to at least the
    // view's.
    if (inner.width < view.width || inner.height < view.height) setInnerContainerSize(inner);
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
    moveContainerTo(position);
}

void ScrollView::moveContainerTo(Vec2 position) {
    attachContainer();
    // An unchanged position reports nothing, so a listener that sets the same position again does
    // not loop.
    if (container_->position() == position) return;
    container_->setPosition(position);
    offsetChanged();
    report(ScrollEvent::Scrolling);
}

void ScrollView::jumpToTop() {
    stopAutoScroll();
    moveContainerTo({container_->positionX(), minOffset().y});
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    moveContainerTo({container_->positionX(), 0});
}

void ScrollView::jumpToLeft() {
    stopAutoScroll();
    moveContainerTo({0, container_->positionY()});
}

void ScrollView::jumpToRight() {
    stopAutoScroll();
    moveContainerTo({minOffset().x, container_->positionY()});
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    const float lo = minOffset().y;
    // With a lower limit of -400, 0 percent gives -400 (the top), 25 gives -300 and 100 gives 0.
    moveContainerTo({container_->positionX(), lo - lo * std::clamp(percent, 0.f, 100.f) / 100.f});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    // Runs the other way from the vertical case, since the left edge is at 0: 25 percent of -400
    // is -100.
    moveContainerTo({minOffset().x * std::clamp(percent, 0.f, 100.f) / 100.f, container_->positionY()});
}

void ScrollView::setScrollEnabled(bool on) {
    scrollEnabled_ = on;
    if (!on) {
        // The release that follows finds no drag, so it reports no DragEnded and starts no glide.
        dragging_ = false;
        stopAutoScroll();
    }
}

void ScrollView::report(ScrollEvent event) {
    if (!eventCallback_) return;
    auto self = std::static_pointer_cast<ScrollView>(shared_from_this());
    // The copy stays valid if the callback replaces the listener while it runs.
    auto fn = eventCallback_;
    guarded("scroll view callback", [&] { fn(self, event); });
}

Vec2 ScrollView::localPoint(Vec2 world) const {
    // The container moves in the view's space; the view's own transform may scale or turn it.
    return convertToNodeSpace(world);
}

Vec2 ScrollView::restrictToDirection(Vec2 delta) const {
    switch (direction_) {
        case ScrollDirection::Vertical:
            return {0, delta.y};
        case ScrollDirection::Horizontal:
            return {delta.x, 0};
        case ScrollDirection::Both:
            return delta;
        case ScrollDirection::None:
            break;
    }
    return {};
}

bool ScrollView::touchBegan(const Touch& touch) {
    if (!Widget::touchBegan(touch)) return false;
    stopAutoScroll();
    dragging_ = false;
    lastLocal_ = localPoint(touch.location);
    samples_.clear();
    samples_.emplace_back(Director::get().totalTime(), lastLocal_);
    return true;
}

void ScrollView::touchMoved(const Touch& touch) {
    Widget::touchMoved(touch);
    const Vec2 local = localPoint(touch.location);
    if (!scrollEnabled_ || direction_ == ScrollDirection::None) {
        // Still follows the finger, so switching scrolling on in mid-touch does not make the
        // container jump.
        lastLocal_ = local;
        return;
    }
    if (!dragging_) {
        // lastLocal_ is left alone here, so the first drag step includes the distance covered
        // below the threshold and the container catches up with the finger.
        if (touch.location.distance(touch.startLocation) < kDragThreshold) return;
        dragging_ = true;
        report(ScrollEvent::DragStarted);
    }
    Vec2 delta = restrictToDirection(local - lastLocal_);
    lastLocal_ = local;
    const double now = Director::get().totalTime();
    samples_.emplace_back(now, local);
    // At least two samples stay, however old, because a velocity needs both ends.
    while (samples_.size() > 2 && now - samples_.front().first > kSampleWindow)
        samples_.pop_front();

    Vec2 pos = container_->position() + delta;
    if (clampOffset(pos) != pos) {
        // Past the limits the container follows at half the finger's pace, or not at all without bounce.
        pos = bounce_ ? container_->position() + delta * 0.5f : clampOffset(pos);
    }
    moveContainerTo(pos);
}

void ScrollView::touchEnded(const Touch& touch) {
    Widget::touchEnded(touch);
    releaseDrag();
}

void ScrollView::touchCancelled(const Touch& touch) {
    Widget::touchCancelled(touch);
    releaseDrag();
}

void ScrollView::releaseDrag() {
    const bool wasDragging = dragging_;
    dragging_ = false;
    velocity_ = {};
    if (wasDragging && inertia_ && samples_.size() >= 2) {
        const auto& [t0, p0] = samples_.front();
        const auto& [t1, p1] = samples_.back();
        // Moves of 60 pixels over 0.1 seconds give 600 per second. Samples taken in the same frame
        // share a time, and the check avoids dividing by zero.
        if (t1 - t0 > 1e-6) velocity_ = restrictToDirection((p1 - p0) / static_cast<float>(t1 - t0));
    }
    samples_.clear();
    if (wasDragging) report(ScrollEvent::DragEnded);
    // Being past the limits is enough to start, so the view springs back even with inertia off.
    if (velocity_.length() > kStopSpeed || clampOffset(container_->position()) != container_->position())
        startAutoScroll();
}

void ScrollView::startAutoScroll() {
    if (autoScrolling_) return;
    autoScrolling_ = true;
    // Held weakly so that the scheduled step does not keep the view alive.
    std::weak_ptr<ScrollView> self = std::static_pointer_cast<ScrollView>(shared_from_this());
    schedule(
        [self](double dt) {
            if (auto view = self.lock()) view->autoScrollStep(dt);
        },
        0, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    // Cleared even when no step is scheduled, so no old speed is left for the next glide.
    velocity_ = {};
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::autoScrollStep(double dt) {
    Vec2 pos = container_->position();
    const Vec2 inside = clampOffset(pos);
    if (inside != pos) {
        // Spring back towards the limit; a glide that hits it ends there.
        velocity_ = {};
        // At 60 frames per second this is 0.2, so 50 pixels past the limit become 40 after one
        // step.
        const float k = std::min(1.f, kSpring * static_cast<float>(dt));
        pos = pos + (inside - pos) * k;
        if (pos.distance(inside) < 0.5f) pos = inside;
        moveContainerTo(pos);
        if (pos == inside) stopAutoScroll();
        return;
    }
    pos = pos + velocity_ * static_cast<float>(dt);
    // Raising to the power of dt makes the slowdown the same per second at any frame rate.
    velocity_ = velocity_ * static_cast<float>(std::pow(kDecelerate, dt));
    if (!bounce_) {
        const Vec2 clamped = clampOffset(pos);
        if (clamped != pos) velocity_ = {};
        pos = clamped;
    }
    moveContainerTo(pos);
    // A slow glide that is past a limit keeps running, and the next step springs it back.
    if (velocity_.length() <= kStopSpeed && clampOffset(pos) == pos) stopAutoScroll();
}

}  // namespace engine::ui
