/*
 * Turns raw touches into a press with a pressed look and callbacks, and keeps the widget's size
 * policy. Entering the scene registers one touch listener; its began handler claims a touch only
 * if acceptsTouchAt agrees, and the later handlers run only while pressed_ is set. That flag is
 * the shared state: release, cancellation and disabling clear it before they notify, so a press
 * reports a single end. Changes to enabled, bright or highlighted reach subclasses through
 * lookChanged, and size changes through sizeChanged.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Guard.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/ui/TextInput.h"

namespace engine::ui {

WidgetPtr Widget::create() {
    return std::make_shared<Widget>();
}

Widget::Widget() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void Widget::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // enabled_ is already false here, so the look change caused by ending the press reads as
    // Dimmed, not Normal.
    if (!on) cancelPress();
    lookChanged();
}

void Widget::setBright(bool on) {
    if (bright_ == on) return;
    bright_ = on;
    lookChanged();
}

void Widget::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    lookChanged();
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    // Before the first onEnter there is no listener; ensureListener then copies swallow_ into the
    // new one.
    if (listener_) listener_->swallow = on;
}

Widget::Look Widget::look() const {
    if (!enabled_ || !bright_) return Look::Dimmed;
    return highlighted_ ? Look::Pressed : Look::Normal;
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    customSize_ = !ignore;
}

void Widget::setContentSize(Size size) {
    customSize_ = true;
    // The qualified call sets the size without touching customSize_. adaptSize uses the same call,
    // so a size taken from the picture does not count as one set by hand.
    Node::setContentSize(size);
    sizeChanged();
}

void Widget::adaptSize(Size size) {
    if (customSize_) return;
    Node::setContentSize(size);
    sizeChanged();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    return containsWorldPoint(worldPoint);
}

bool Widget::isClippedAway(Vec2 worldPoint) const {
    // The walk covers the whole chain of ancestors, because a point inside a near clipping panel
    // may still lie outside a farther one.
    for (NodePtr p = parent(); p; p = p->parent()) {
        bool clips = false;
        if (auto* c = dynamic_cast<const ClipsChildren*>(p.get())) clips = c->clipsChildren();
        if (auto* clip = dynamic_cast<const ClippingNode*>(p.get())) clips = clip->clipsToRect();
        if (clips && !p->containsWorldPoint(worldPoint)) return true;
    }
    return false;
}

bool Widget::ancestorsEnabled() const {
    for (NodePtr p = parent(); p; p = p->parent()) {
        if (auto* w = dynamic_cast<const Widget*>(p.get()); w && !w->isEnabled()) return false;
    }
    return true;
}

bool Widget::acceptsTouchAt(Vec2 worldPoint) const {
    return touchEnabled_ && enabled_ && isVisibleInTree() && ancestorsEnabled() && hitTest(worldPoint) &&
           !isClippedAway(worldPoint);
}

void Widget::onEnter() {
    ensureListener();
    Node::onEnter();
}

void Widget::onCleanup() {
    // The listener object is kept; clearing the flag makes the next onEnter register it again.
    listenerAdded_ = false;  // the node's listeners went with the cleanup
    Node::onCleanup();
}

void Widget::ensureListener() {
    if (listenerAdded_) return;
    if (!listener_) {
        listener_ = TouchListener::create();
        // The widget owns the listener, so handlers holding a shared pointer would form a cycle
        // and keep the widget alive for good. The lock yields null once the widget is gone.
        std::weak_ptr<Widget> self = std::static_pointer_cast<Widget>(shared_from_this());
        listener_->onBegan = [self](const Touch& t) {
            auto w = self.lock();
            return w && w->touchBegan(t);
        };
        listener_->onMoved = [self](const Touch& t) {
            if (auto w = self.lock(); w && w->pressed_) w->touchMoved(t);
        };
        listener_->onEnded = [self](const Touch& t) {
            if (auto w = self.lock(); w && w->pressed_) w->touchEnded(t);
        };
        listener_->onCancelled = [self](const Touch& t) {
            if (auto w = self.lock(); w && w->pressed_) w->touchCancelled(t);
        };
    }
    listener_->swallow = swallow_;
    addTouchListener(listener_);
    listenerAdded_ = true;
}

bool Widget::touchBegan(const Touch& touch) {
    if (!acceptsTouchAt(touch.location)) return false;
    pressed_ = true;
    // The cast to void gives the address of the complete object, so the comparison with the
    // focused widget does not depend on which base class pointer is used.
    TextInput::instance().touchClaimedBy(dynamic_cast<const void*>(this));
    touchBegan_ = touchMoved_ = touch.location;
    setHighlighted(true);
    notify(TouchEventType::Began);
    return true;
}

void Widget::touchMoved(const Touch& touch) {
    touchMoved_ = touch.location;
    setHighlighted(hitTest(touch.location) && !isClippedAway(touch.location));
    notify(TouchEventType::Moved);
}

void Widget::touchEnded(const Touch& touch) {
    touchEnded_ = touch.location;
    // Cleared before the callbacks run: a callback that disables the widget then finds no press to
    // cancel, and no second ending is sent.
    pressed_ = false;
    const bool inside = hitTest(touch.location) && !isClippedAway(touch.location);
    setHighlighted(false);
    notify(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::touchCancelled(const Touch& touch) {
    touchEnded_ = touch.location;
    pressed_ = false;
    setHighlighted(false);
    notify(TouchEventType::Canceled);
}

void Widget::cancelPress() {
    if (!pressed_) return;
    pressed_ = false;
    setHighlighted(false);
    notify(TouchEventType::Canceled);
}

void Widget::notify(TouchEventType type) {
    auto self = std::static_pointer_cast<Widget>(shared_from_this());  // the callback may remove us
    if (touchCallback_) {
        // The callback is copied because it may replace itself through addTouchEventListener while
        // it is running.
        auto fn = touchCallback_;
        guarded("widget touch callback", [&] { fn(self, type); });
    }
    if (type == TouchEventType::Ended && clickCallback_) {
        auto fn = clickCallback_;
        guarded("widget click callback", [&] { fn(self); });
    }
}

void drawPart(Node& part, Renderer& renderer, const AffineTransform& widgetWorld,
              const DrawContext& context) {
    if (!part.isVisible()) return;
    part.draw(renderer, widgetWorld * part.nodeToParentTransform(), context);
}

}  // namespace engine::ui
