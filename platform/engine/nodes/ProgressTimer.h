#pragma once
// Shows part of a sprite's picture by a percentage: radial (a clockwise sweep from 12 o'clock around the
// midpoint) or bar (growing from the midpoint at the bar's change rate).
#include <memory>

#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"

namespace engine {

class ProgressTimer;
using ProgressTimerPtr = std::shared_ptr<ProgressTimer>;

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimerPtr create(SpritePtr sprite);

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite);
    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }
    // 0..100.
    float percentage() const { return percentage_; }
    void setPercentage(float percent);
    // Anticlockwise sweep for radial timers.
    bool isReverseDirection() const { return reverse_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    // In 0..1 of the content: the radial centre, or where a bar grows from.
    Vec2 midpoint() const { return midpoint_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    // Bars: 1 on an axis grows along it, 0 shows that axis whole.
    Vec2 barChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(Vec2 rate) { barChangeRate_ = rate; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;
    // The shown part as a polygon in node space (a fan from its first point); for drawing and tests.
    std::vector<Vec2> shownOutline() const;

    ProgressTimer();

private:
    SpritePtr sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 0};
};

// Moves a progress timer's percentage to a value over a duration.
class ProgressTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressTo> create(double duration, float percent);
    // From a given value rather than the current one.
    static std::shared_ptr<ProgressTo> create(double duration, float from, float to);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;

private:
    ProgressTo(double duration, float from, float to, bool fromCurrent)
        : ActionInterval(duration), from_(from), to_(to), fromCurrent_(fromCurrent) {}
    float from_;
    float to_;
    bool fromCurrent_;
    float start_ = 0;
};

}  // namespace engine
