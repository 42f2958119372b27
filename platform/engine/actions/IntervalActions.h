/*
 * Declares the timed actions, which derive from ActionInterval directly or through another action
 * here. As a rule the constructor fills the fields that describe the goal, and startWithTarget()
 * fills those that hold the node's state at start, which update() then reads. Constructors are
 * private or protected, so outside code gets objects from create() as shared_ptr. BezierTo and
 * JumpTo turn their absolute goal into an offset at start and leave the stepping to their base.
 */
#pragma once
// Actions that change one property of their node over a duration.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves by a delta; moves made by others meanwhile are kept (the delta is added on top of them).
class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(double duration, Vec2 delta);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

protected:
    MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    // Whole distance to cover; update() adds the fraction t of it to start_.
    Vec2 delta_;
    // Base of the path, not a fixed record: update() shifts it by moves made by others.
    Vec2 start_;
    // Position this action wrote last; a difference from the node's position reveals a foreign
    // move.
    Vec2 previous_;
};

// Moves to an absolute position in a straight line and overrides other moves made meanwhile.
class MoveTo : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(double duration, Vec2 position);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

private:
    MoveTo(double duration, Vec2 end) : ActionInterval(duration), end_(end) {}
    // Reached exactly at t = 1, whatever the node's position was at start.
    Vec2 end_;
    Vec2 start_;
};

// Brings both scale axes to absolute values, each along its own line from the scale at start.
class ScaleTo : public ActionInterval {
public:
    // Uses one value for both axes.
    static std::shared_ptr<ScaleTo> create(double duration, float scale);
    static std::shared_ptr<ScaleTo> create(double duration, float scaleX, float scaleY);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

private:
    ScaleTo(double duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    float endX_, endY_;
    // Placeholders until startWithTarget() reads the node; they do not affect a started action.
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ActionInterval {
public:
    static std::shared_ptr<ScaleBy> create(double duration, float scale);
    static std::shared_ptr<ScaleBy> create(double duration, float scaleX, float scaleY);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

private:
    ScaleBy(double duration, float sx, float sy) : ActionInterval(duration), byX_(sx), byY_(sy) {}
    // Factors, not amounts: 1 leaves an axis as it is, 0.5 halves it and 0 shrinks it to nothing.
    float byX_, byY_;
    // Scale at start, which the factors multiply; kept fixed during the run so that steps do not
    // compound.
    float startX_ = 1, startY_ = 1;
};

// Turns the shorter way to the angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(double duration, float degrees);
    // The axes are solved separately, so with different angles one may turn clockwise and the
    // other back.
    static std::shared_ptr<RotateTo> create(double duration, float degreesX, float degreesY);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

private:
    RotateTo(double duration, float x, float y) : ActionInterval(duration), toX_(x), toY_(y) {}
    // Requested angles as given; kept apart from the difference so that clone() and a restart can
    // solve the turn anew.
    float toX_, toY_;
    // start is the node's angle reduced to within one turn, and diff the signed way to go, from
    // -180 to 180.
    float startX_ = 0, startY_ = 0, diffX_ = 0, diffY_ = 0;
};

// Adds the angle (not normalised: 720 turns twice).
class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(double duration, float degrees);
    static std::shared_ptr<RotateBy> create(double duration, float degreesX, float degreesY);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

private:
    RotateBy(double duration, float x, float y) : ActionInterval(duration), byX_(x), byY_(y) {}
    // Signed amounts in degrees; a negative one turns the other way.
    float byX_, byY_;
    float startX_ = 0, startY_ = 0;
};

// Changes opacity from its value at start to a fixed one, rounding to whole steps of 0 to 255.
class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(double duration, std::uint8_t opacity);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

protected:
    FadeTo(double duration, std::uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
    // Protected, like the constructor, for FadeIn and FadeOut, which differ from this class only
    // in the goal they pass.
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

// Fade to 255 / to 0 from the current opacity.
class FadeIn : public FadeTo {
public:
    // Hides FadeTo::create(), so no opacity can be passed here.
    static std::shared_ptr<FadeIn> create(double duration);
    ActionPtr clone() const override;

private:
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

// Starts from the current opacity, so a node already at 0 shows no change for the whole duration.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(double duration);
    ActionPtr clone() const override;

private:
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

// Blends red, green and blue separately towards an absolute colour.
class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(double duration, Color3B color);
    static std::shared_ptr<TintTo> create(double duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

private:
    TintTo(double duration, Color3B to) : ActionInterval(duration), to_(to) {}
    Color3B to_;
    // Colour at start, taken from the node again on each start.
    Color3B from_;
};

// Adds signed amounts to each channel, clamped to 0..255.
class TintBy : public ActionInterval {
public:
    static std::shared_ptr<TintBy> create(double duration, int dr, int dg, int db);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

private:
    TintBy(double duration, int dr, int dg, int db) : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}
    // Plain ints, since the amounts may be negative or larger than a byte holds.
    int dr_, dg_, db_;
    // Unchanged during the run; update() adds the fraction t of the amounts to it.
    Color3B from_;
};

// The curve heads from its start towards controlPoint1 and arrives from the direction of
// controlPoint2; in general it passes through neither, only through endPosition.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// A cubic curve from the current position; BezierBy's points are relative to the start, BezierTo's absolute.
// The curve parameter is linear in time.
class BezierBy : public ActionInterval {
public:
    static std::shared_ptr<BezierBy> create(double duration, const BezierConfig& config);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

protected:
    BezierBy(double duration, const BezierConfig& c) : ActionInterval(duration), config_(c) {}
    // In a BezierTo this holds the absolute points until startWithTarget() replaces them with
    // offsets.
    BezierConfig config_;  // relative to start_
    Vec2 start_;
    Vec2 previous_;
};

// Reuses BezierBy::update() unchanged by converting its points when it starts.
class BezierTo : public BezierBy {
public:
    static std::shared_ptr<BezierTo> create(double duration, const BezierConfig& config);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;

private:
    BezierTo(double duration, const BezierConfig& c) : BezierBy(duration, c), absolute_(c) {}
    // The points as passed to create(); never changed, so that each start can derive config_ from
    // them.
    BezierConfig absolute_;
};

// Hops by a delta with `jumps` arcs of the given height.
class JumpBy : public ActionInterval {
public:
    static std::shared_ptr<JumpBy> create(double duration, Vec2 delta, float height, int jumps);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

protected:
    JumpBy(double duration, Vec2 delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    // Not const in effect: JumpTo overwrites it on each start.
    Vec2 delta_;
    // Peak of each arc above the straight line from start to end, not above the ground level of
    // the start.
    float height_;
    // Zero gives no arc at all, only the straight move by delta_.
    int jumps_;
    Vec2 start_;
    Vec2 previous_;
};

// Hops to an absolute position by working out JumpBy's delta when it starts.
class JumpTo : public JumpBy {
public:
    static std::shared_ptr<JumpTo> create(double duration, Vec2 position, float height, int jumps);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;

private:
    JumpTo(double duration, Vec2 end, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(end) {}
    // Kept beside delta_ because clone() needs the goal, and delta_ fits only the place where this
    // action started.
    Vec2 end_;
};

// Blinks `times` times: hidden in the first half of each slice. The visibility at start comes back at the
// end or when stopped.
class Blink : public ActionInterval {
public:
    static std::shared_ptr<Blink> create(double duration, int times);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;
    void stop() override;

private:
    Blink(double duration, int times) : ActionInterval(duration), times_(times) {}
    // At least 1, as create() raises smaller values; the constructor itself does not check.
    int times_;
    // What update() at t = 1 and stop() put back; a node hidden at start is hidden again
    // afterwards.
    bool originalVisible_ = true;
};

// Leaves the node alone and lets time pass, for example between two steps of a chain.
class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(double duration);
    ActionPtr clone() const override;

private:
    explicit DelayTime(double duration) : ActionInterval(duration) {}
};

// Tweens a number from `from` to `to` and hands each value to a callback (a property tween).
class ActionFloat : public ActionInterval {
public:
    using Setter = std::function<void(float value)>;
    static std::shared_ptr<ActionFloat> create(double duration, float from, float to, Setter setter);
    ActionPtr clone() const override;
    void update(double t) override;

private:
    ActionFloat(double duration, float from, float to, Setter s)
        : ActionInterval(duration), from_(from), to_(to), setter_(std::move(s)) {}
    // Both ends come from the caller; the current value of the property is not read.
    float from_, to_;
    // Copied into each clone, so state it captures by reference or pointer is shared between
    // copies.
    Setter setter_;
};

}  // namespace engine
