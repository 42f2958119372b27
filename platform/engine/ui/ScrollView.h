#pragma once
// A clipped view over a larger inner container. A touch the view claims itself (one that no widget in front
// took) drags the container once it has moved 10 pixels; on release it glides on and springs back inside
// the limits. Every change of the container's position reports a Scrolling event. The drag switch turns
// dragging off without taking the view's touches away.
//
// The container's position is the offset: x from viewWidth - innerWidth to 0, y from viewHeight -
// innerHeight to 0; the top of a vertical view is the lowest y. The container is a child of the view; what
// the view scrolls goes into the container (addToContainer).
#include <deque>
#include <functional>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView;
using ScrollViewPtr = std::shared_ptr<ScrollView>;

enum class ScrollDirection { None, Vertical, Horizontal, Both };
enum class ScrollEvent {
    Scrolling,
    ScrollToTop,
    ScrollToBottom,
    ScrollToLeft,
    ScrollToRight,
    DragStarted,
    DragEnded
};

class ScrollView : public Layout {
public:
    using EventCallback = std::function<void(const ScrollViewPtr& sender, ScrollEvent event)>;
    static constexpr float kDragThreshold = 10;

    static ScrollViewPtr create();
    ScrollView();

    const LayoutPtr& innerContainer() const { return container_; }
    void addToContainer(const NodePtr& node, int localZOrder = 0);
    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection direction() const { return direction_; }
    // Never smaller than the view.
    void setInnerContainerSize(Size size);
    Size innerContainerSize() const { return container_->contentSize(); }
    void setInnerContainerPosition(Vec2 position);
    Vec2 innerContainerPosition() const { return container_->position(); }
    // The limits of the container's position.
    Vec2 minOffset() const;
    Vec2 maxOffset() const { return {0, 0}; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 = top (or left), 100 = bottom (or right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);

    // The drag switch.
    void setScrollEnabled(bool on);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    // Dragging now, or a drag has started in the touch in progress.
    bool isDragging() const { return dragging_; }
    // Gliding or springing back.
    bool isAutoScrolling() const { return autoScrolling_; }

    void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

protected:
    // After every move of the container.
    virtual void offsetChanged() {}
    void report(ScrollEvent event);
    void moveContainerTo(Vec2 position);
    void sizeChanged() override;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    // The drag is over: glide, spring back or stay.
    virtual void releaseDrag();
    Vec2 clampOffset(Vec2 position) const;
    Vec2 restrictToDirection(Vec2 delta) const;
    void startAutoScroll();
    void stopAutoScroll();
    virtual void autoScrollStep(double dt);
    Vec2 velocity_;

    void onEnter() override;

private:
    Vec2 localPoint(Vec2 world) const;
    // The container becomes a child once the view is owned (not from the constructor).
    void attachContainer();

    LayoutPtr container_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool scrollEnabled_ = true;
    bool bounce_ = true;
    bool inertia_ = true;
    bool dragging_ = false;
    bool autoScrolling_ = false;
    Vec2 lastLocal_;
    std::deque<std::pair<double, Vec2>> samples_;  // (time, local point) of recent moves
    EventCallback eventCallback_;
};

}  // namespace engine::ui
