#pragma once
// The base of every widget: a node that can take touches and shows a normal, pressed or dimmed look.
//
// A widget claims a touch when it is touch-enabled and enabled, it and its ancestors are visible, no
// ancestor widget is disabled, and the point lies inside its content rectangle (under its full transform)
// and inside every clipping ancestor. It swallows what it claims by default. Its touch callback gets
// began, moved, ended (released inside) or canceled (released outside, or the touch was taken away); a
// release inside also calls the click callback. The pressed look follows the finger.
#include <functional>
#include <memory>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

namespace engine::ui {

class Widget;
using WidgetPtr = std::shared_ptr<Widget>;

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(const WidgetPtr& sender, TouchEventType type)>;
    using ClickCallback = std::function<void(const WidgetPtr& sender)>;

    static WidgetPtr create();
    Widget();

    // --- switches
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Disabled: the dimmed look and no touches (a press in progress is cancelled).
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Not bright: the dimmed look, touches still taken.
    void setBright(bool on);
    bool isBright() const { return bright_; }
    // The pressed look, held until a touch or the code ends it.
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }

    // Replaces the callback; one of each kind per widget.
    void addTouchEventListener(TouchCallback fn) { touchCallback_ = std::move(fn); }
    void addClickEventListener(ClickCallback fn) { clickCallback_ = std::move(fn); }
    const TouchCallback& touchEventListener() const { return touchCallback_; }

    // True: the size follows the widget's picture; false: the size set stays (set by setContentSize).
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return !customSize_; }
    void setContentSize(Size size) override;

    // --- hit testing
    // Inside the content rectangle (world point).
    virtual bool hitTest(Vec2 worldPoint) const;
    // Outside some clipping ancestor's rectangle.
    bool isClippedAway(Vec2 worldPoint) const;
    // Every ancestor widget is enabled.
    bool ancestorsEnabled() const;
    // Claimed now and not yet ended.
    bool isPressed() const { return pressed_; }
    Vec2 touchBeganPosition() const { return touchBegan_; }
    Vec2 touchMovePosition() const { return touchMoved_; }
    Vec2 touchEndPosition() const { return touchEnded_; }

    void onEnter() override;
    void onCleanup() override;

protected:
    enum class Look { Normal, Pressed, Dimmed };
    Look look() const;
    // Called whenever enabled, bright or highlighted change what shows.
    virtual void lookChanged() {}
    // The size the widget's picture asks for, when it follows its picture.
    void adaptSize(Size size);
    virtual void sizeChanged() {}

    // Touch steps; overrides call the base to keep the common behaviour.
    virtual bool touchBegan(const Touch& touch);
    virtual void touchMoved(const Touch& touch);
    virtual void touchEnded(const Touch& touch);
    virtual void touchCancelled(const Touch& touch);
    // Whether a touch at this world point may start a press.
    virtual bool acceptsTouchAt(Vec2 worldPoint) const;
    // Calls the touch callback (and the click callback for Ended) with this widget as the sender.
    void notify(TouchEventType type);
    // Ends a press in progress as canceled (disabled mid-press, say).
    void cancelPress();

private:
    void ensureListener();

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool customSize_ = false;
    bool pressed_ = false;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    TouchListenerPtr listener_;
    bool listenerAdded_ = false;
};

// Draws a part a widget keeps outside the tree (a picture, a label) as if it were a child.
void drawPart(Node& part, Renderer& renderer, const AffineTransform& widgetWorld, const DrawContext& context);

// Widgets and panels that clip their children to a rectangle say so for hit tests.
class ClipsChildren {
public:
    virtual ~ClipsChildren() = default;
    virtual bool clipsChildren() const = 0;
};

}  // namespace engine::ui
