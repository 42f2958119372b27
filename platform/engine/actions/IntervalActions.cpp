/*
 * Tweens position, scale, rotation, opacity, colour, visibility or a plain number as t goes from 0
 * to 1. For the node tweens, create() stores the goal, startWithTarget() reads the node's present
 * state, and update(t) combines the two and writes the result to the node. So startWithTarget()
 * has to run before the first update(), and a restart begins from the node as it then is. clone()
 * hands on the creation arguments, not the state read at start. MoveBy, BezierBy and JumpBy also
 * fold in moves made by others between steps; MoveTo and the scale, rotation, fade and tint tweens
 * overwrite such changes.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Guard.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// Linear blend: 10 to 20 at t = 0.25 gives 12.5. A t below 0 runs out past from, while a t of 1 or
// more stays at to, free of the rounding in the formula.
float lerp(float from, float to, double t) {
    if (t >= 1) return to;  // exact end state
    return static_cast<float>(from + (to - from) * t);
}

// Blends in double and rounds to the nearest whole value: 200 to 100 at t = 0.25 gives 175. The
// clamp matters for t below 0, where 255 to 0 at -0.1 comes to about 280 and no longer fits a
// byte.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, double t) {
    if (t >= 1) return to;
    double v = from + (double(to) - from) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Limits the value before narrowing it; a bare cast of 300 to a byte would wrap round to 44.
std::uint8_t clampByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// --- MoveBy / MoveTo

std::shared_ptr<MoveBy> MoveBy::create(double duration, Vec2 delta) {
    return std::shared_ptr<MoveBy>(new MoveBy(duration, delta));
}
ActionPtr MoveBy::clone() const {
    return withCommonFields(create(duration_, delta_), *this);
}

// Both fields get the same position, so the first update() finds no foreign move to add. The
// target is dereferenced here and must not be null.
void MoveBy::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->position();
}

void MoveBy::update(double t) {
    NodePtr node = target();
    if (!node) return;
    // Moves made by others since the last step shift the path along with them.
    Vec2 current = node->position();
    // With delta_ (100, 0) from (0, 0), t = 0.25 puts the node at x = 25. If something else then
    // moves it to 35, the next step shifts start_ to 10, so t = 0.5 gives 60 and the end is 110.
    start_ += current - previous_;
    Vec2 next = start_ + delta_ * static_cast<float>(t);
    node->setPosition(next);
    // Has to hold what was just written, or the next step would take this action's own move for a
    // foreign one.
    previous_ = next;
}

std::shared_ptr<MoveTo> MoveTo::create(double duration, Vec2 position) {
    return std::shared_ptr<MoveTo>(new MoveTo(duration, position));
}
ActionPtr MoveTo::clone() const {
    return withCommonFields(create(duration_, end_), *this);
}

void MoveTo::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

// Computes the position from start_ and end_ alone, so a move made by others during the run is
// lost at the next step, unlike in MoveBy.
void MoveTo::update(double t) {
    if (NodePtr node = target()) node->setPosition({lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)});
}

// --- ScaleTo / ScaleBy

std::shared_ptr<ScaleTo> ScaleTo::create(double duration, float scale) {
    return create(duration, scale, scale);
}
std::shared_ptr<ScaleTo> ScaleTo::create(double duration, float sx, float sy) {
    return std::shared_ptr<ScaleTo>(new ScaleTo(duration, sx, sy));
}
ActionPtr ScaleTo::clone() const {
    return withCommonFields(create(duration_, endX_, endY_), *this);
}

void ScaleTo::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(double t) {
    if (NodePtr node = target()) node->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

std::shared_ptr<ScaleBy> ScaleBy::create(double duration, float scale) {
    return create(duration, scale, scale);
}
std::shared_ptr<ScaleBy> ScaleBy::create(double duration, float sx, float sy) {
    return std::shared_ptr<ScaleBy>(new ScaleBy(duration, sx, sy));
}
ActionPtr ScaleBy::clone() const {
    return withCommonFields(create(duration_, byX_, byY_), *this);
}

void ScaleBy::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleBy::update(double t) {
    if (NodePtr node = target())
        node->setScale(lerp(startX_, startX_ * byX_, t), lerp(startY_, startY_ * byY_, t));
}

// --- RotateTo / RotateBy

std::shared_ptr<RotateTo> RotateTo::create(double duration, float degrees) {
    return create(duration, degrees, degrees);
}
std::shared_ptr<RotateTo> RotateTo::create(double duration, float x, float y) {
    return std::shared_ptr<RotateTo>(new RotateTo(duration, x, y));
}
ActionPtr RotateTo::clone() const {
    return withCommonFields(create(duration_, toX_, toY_), *this);
}

void RotateTo::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    // Finds, for one axis, a start within one turn and a signed difference of at most half a turn.
    auto shortest = [](float from, float to, float& start, float& diff) {
        start = std::fmod(from, 360.f);
        // From 350 to 10 the raw difference is -340; adding 360 makes it 20, so the node turns on
        // through 360 instead of back.
        diff = std::fmod(to - start, 360.f);
        // Exactly 180 or -180 is left alone, so a half turn keeps the direction of its sign.
        if (diff > 180) diff -= 360;
        if (diff < -180) diff += 360;
    };
    shortest(target->rotationSkewX(), toX_, startX_, diffX_);
    shortest(target->rotationSkewY(), toY_, startY_, diffY_);
}

// The last step writes start plus difference, which matches the requested angle only up to whole
// turns: 370 for the turn from 350 to 10.
void RotateTo::update(double t) {
    NodePtr node = target();
    if (!node) return;
    node->setRotationSkewX(lerp(startX_, startX_ + diffX_, t));
    node->setRotationSkewY(lerp(startY_, startY_ + diffY_, t));
}

std::shared_ptr<RotateBy> RotateBy::create(double duration, float degrees) {
    return create(duration, degrees, degrees);
}
std::shared_ptr<RotateBy> RotateBy::create(double duration, float x, float y) {
    return std::shared_ptr<RotateBy>(new RotateBy(duration, x, y));
}
ActionPtr RotateBy::clone() const {
    return withCommonFields(create(duration_, byX_, byY_), *this);
}

void RotateBy::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->rotationSkewX();
    startY_ = target->rotationSkewY();
}

// Angles are not wrapped: from 30 by 720 the node passes 390 halfway and ends at 750.
void RotateBy::update(double t) {
    NodePtr node = target();
    if (!node) return;
    node->setRotationSkewX(lerp(startX_, startX_ + byX_, t));
    node->setRotationSkewY(lerp(startY_, startY_ + byY_, t));
}

// --- fades

std::shared_ptr<FadeTo> FadeTo::create(double duration, std::uint8_t opacity) {
    return std::shared_ptr<FadeTo>(new FadeTo(duration, opacity));
}
ActionPtr FadeTo::clone() const {
    return withCommonFields(create(duration_, to_), *this);
}

// The start opacity is read here, so a fade that follows another change continues from the value
// that change left.
void FadeTo::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    from_ = target->opacity();
}

void FadeTo::update(double t) {
    if (NodePtr node = target()) node->setOpacity(lerpByte(from_, to_, t));
}

std::shared_ptr<FadeIn> FadeIn::create(double duration) {
    return std::shared_ptr<FadeIn>(new FadeIn(duration));
}
// Overridden so that the copy is again a FadeIn and not a plain FadeTo; starting and stepping are
// inherited.
ActionPtr FadeIn::clone() const {
    return withCommonFields(create(duration_), *this);
}
std::shared_ptr<FadeOut> FadeOut::create(double duration) {
    return std::shared_ptr<FadeOut>(new FadeOut(duration));
}
ActionPtr FadeOut::clone() const {
    return withCommonFields(create(duration_), *this);
}

// --- tints

std::shared_ptr<TintTo> TintTo::create(double duration, Color3B color) {
    return std::shared_ptr<TintTo>(new TintTo(duration, color));
}
std::shared_ptr<TintTo> TintTo::create(double duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return create(duration, Color3B{r, g, b});
}
ActionPtr TintTo::clone() const {
    return withCommonFields(create(duration_, to_), *this);
}

void TintTo::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    from_ = target->color();
}

void TintTo::update(double t) {
    if (NodePtr node = target())
        node->setColor(
            {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

std::shared_ptr<TintBy> TintBy::create(double duration, int dr, int dg, int db) {
    return std::shared_ptr<TintBy>(new TintBy(duration, dr, dg, db));
}
ActionPtr TintBy::clone() const {
    return withCommonFields(create(duration_, dr_, dg_, db_), *this);
}

void TintBy::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    from_ = target->color();
}

// Each step is computed afresh from from_, so clamping does not build up: red 200 with dr_ 100 is
// 250 at t = 0.5, and stays at 255 once the sum passes that.
void TintBy::update(double t) {
    if (NodePtr node = target())
        node->setColor(
            {clampByte(from_.r + dr_ * t), clampByte(from_.g + dg_ * t), clampByte(from_.b + db_ * t)});
}

// --- Bezier

std::shared_ptr<BezierBy> BezierBy::create(double duration, const BezierConfig& config) {
    return std::shared_ptr<BezierBy>(new BezierBy(duration, config));
}
ActionPtr BezierBy::clone() const {
    return withCommonFields(create(duration_, config_), *this);
}

void BezierBy::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->position();
}

void BezierBy::update(double t) {
    NodePtr node = target();
    if (!node) return;
    // Cubic Bernstein weights for one coordinate. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so
    // points 0, 0, 100, 100 give 37.5 + 12.5 = 50.
    auto at = [t](float a, float b, float c, float d) {
        double u = 1 - t;
        return static_cast<float>(u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d);
    };
    // The points are offsets from the start, which is why the first one is 0. At the end the
    // stored point is used directly to avoid rounding.
    Vec2 offset = t >= 1
                      ? config_.endPosition
                      : Vec2{at(0, config_.controlPoint1.x, config_.controlPoint2.x, config_.endPosition.x),
                             at(0, config_.controlPoint1.y, config_.controlPoint2.y, config_.endPosition.y)};
    // Same correction as in MoveBy; it must read the node before setPosition() below changes it.
    start_ += node->position() - previous_;
    Vec2 next = start_ + offset;
    node->setPosition(next);
    previous_ = next;
}

std::shared_ptr<BezierTo> BezierTo::create(double duration, const BezierConfig& config) {
    return std::shared_ptr<BezierTo>(new BezierTo(duration, config));
}
ActionPtr BezierTo::clone() const {
    // Passes absolute_, because after a start config_ holds offsets and a copy made from it would
    // subtract the start position from them again.
    return withCommonFields(create(duration_, absolute_), *this);
}

void BezierTo::startWithTarget(const NodePtr& target) {
    BezierBy::startWithTarget(target);
    Vec2 s = target->position();
    // Recomputed from absolute_ on each start, so a restart from another place still aims at the
    // same points. BezierBy::update() then works with these offsets.
    config_ = {absolute_.controlPoint1 - s, absolute_.controlPoint2 - s, absolute_.endPosition - s};
}

// --- jumps

std::shared_ptr<JumpBy> JumpBy::create(double duration, Vec2 delta, float height, int jumps) {
    return std::shared_ptr<JumpBy>(new JumpBy(duration, delta, height, jumps));
}
ActionPtr JumpBy::clone() const {
    return withCommonFields(create(duration_, delta_, height_, jumps_), *this);
}

void JumpBy::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->position();
}

void JumpBy::update(double t) {
    NodePtr node = target();
    if (!node) return;
    // Progress within the current hop, 0 to 1. With two jumps, t = 0.25 is the middle of the first
    // hop and t = 0.5 the start of the second.
    double frac = std::fmod(t * jumps_, 1.0);
    // The parabola 4f(1 - f) is 0 at both ends of a hop and 1 in the middle: with height 50, f =
    // 0.25 gives 37.5 and f = 0.5 gives 50.
    double y = t >= 1 ? 0 : height_ * 4 * frac * (1 - frac);
    Vec2 offset =
        t >= 1 ? delta_ : Vec2{static_cast<float>(delta_.x * t), static_cast<float>(y + delta_.y * t)};
    start_ += node->position() - previous_;
    Vec2 next = start_ + offset;
    node->setPosition(next);
    previous_ = next;
}

std::shared_ptr<JumpTo> JumpTo::create(double duration, Vec2 position, float height, int jumps) {
    return std::shared_ptr<JumpTo>(new JumpTo(duration, position, height, jumps));
}
ActionPtr JumpTo::clone() const {
    return withCommonFields(create(duration_, end_, height_, jumps_), *this);
}

void JumpTo::startWithTarget(const NodePtr& target) {
    JumpBy::startWithTarget(target);
    // JumpBy::update() reads delta_, so it must be set before the first step. Moves by others are
    // still added on top, so the node lands on end_ only if nothing else moves it.
    delta_ = end_ - target->position();
}

// --- Blink

std::shared_ptr<Blink> Blink::create(double duration, int times) {
    // Zero or negative counts become one blink, which keeps the division in update() valid.
    return std::shared_ptr<Blink>(new Blink(duration, std::max(1, times)));
}
ActionPtr Blink::clone() const {
    return withCommonFields(create(duration_, times_), *this);
}

void Blink::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    // Kept because update() switches visibility without regard to what it was before.
    originalVisible_ = target->isVisible();
}

void Blink::update(double t) {
    NodePtr node = target();
    if (!node) return;
    // Needed as its own case: at t = 1 the remainder below would be about 0 and leave the node
    // hidden.
    if (t >= 1) {
        node->setVisible(originalVisible_);
        return;
    }
    double slice = 1.0 / times_;
    double within = std::fmod(t, slice);
    // With two blinks a slice is 0.5, so the node is hidden for t from 0 to 0.25, shown up to 0.5,
    // then hidden again.
    node->setVisible(within >= slice / 2);
}

void Blink::stop() {
    // Restores before the base class stops, so the restore does not depend on what that does to
    // the target.
    if (NodePtr node = target()) node->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- DelayTime, ActionFloat

std::shared_ptr<DelayTime> DelayTime::create(double duration) {
    return std::shared_ptr<DelayTime>(new DelayTime(duration));
}
// There is no update() here; the action only contributes its duration.
ActionPtr DelayTime::clone() const {
    return withCommonFields(create(duration_), *this);
}

std::shared_ptr<ActionFloat> ActionFloat::create(double duration, float from, float to, Setter setter) {
    return std::shared_ptr<ActionFloat>(new ActionFloat(duration, from, to, std::move(setter)));
}
ActionPtr ActionFloat::clone() const {
    return withCommonFields(create(duration_, from_, to_, setter_), *this);
}

// Needs no node and no startWithTarget(), as both ends are fixed at creation. An empty setter
// turns each step into a no-op.
void ActionFloat::update(double t) {
    if (!setter_) return;
    float value = lerp(from_, to_, t);
    // Called on each step, so the setter gets many values, the last being exactly to_ once t
    // reaches 1.
    guarded("property tween", [&] { setter_(value); });
}

}  // namespace engine
