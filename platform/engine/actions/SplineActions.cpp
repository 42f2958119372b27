/*
 * Moves a node along a smooth curve through a list of points. update() asks positionAt() for the
 * place at t, which picks the segment and its neighbouring points and lets cardinalSplineAt()
 * blend the four. The To and By forms share this code and differ in the relative_ flag:
 * startWithTarget() sets origin_ from it, so it has to run before update(). The position is
 * written outright, so moves by others are not kept.
 */
#include "engine/actions/SplineActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

// At t = 0 only p1 counts and at t = 1 only p2, so neighbouring segments meet. The weights add up
// to 1: tension 0 at t = 0.5 gives -0.0625, 0.5625, 0.5625 and -0.0625. Tension 1 makes s zero,
// which leaves a straight line from p1 to p2.
Vec2 cardinalSplineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t) {
    const float t2 = t * t, t3 = t2 * t;
    const float s = (1 - tension) / 2;
    const float b1 = s * (-t3 + 2 * t2 - t);
    const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

std::shared_ptr<CardinalSplineTo> CardinalSplineTo::create(double duration, std::vector<Vec2> points,
                                                           float tension) {
    return std::shared_ptr<CardinalSplineTo>(
        new CardinalSplineTo(duration, std::move(points), tension, false));
}
ActionPtr CardinalSplineTo::clone() const {
    return withCommonFields(create(duration_, points_, tension_), *this);
}

void CardinalSplineTo::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    origin_ = relative_ ? target->position() : Vec2{};
}

// Needs at least one point, which update() checks first. With four points, t = 0.5 gives along =
// 1.5, so i = 1 and local = 0.5: halfway from the second point to the third.
Vec2 CardinalSplineTo::positionAt(double t) const {
    const std::size_t n = points_.size();
    if (n == 1 || t >= 1) return origin_ + points_.back();
    const std::size_t segments = n - 1;
    // A negative t is raised to 0, since a negative number must not be converted to the unsigned
    // index.
    const double along = std::max(0.0, t) * static_cast<double>(segments);
    // Keeps points_[i + 1] in range even if rounding lifts along up to segments.
    const std::size_t i = std::min(static_cast<std::size_t>(along), segments - 1);
    const float local = static_cast<float>(along - static_cast<double>(i));
    // The first and last segments lack an outer neighbour, so the end point is used twice.
    const Vec2 p0 = points_[i == 0 ? 0 : i - 1];
    const Vec2 p3 = points_[std::min(i + 2, n - 1)];
    return origin_ + cardinalSplineAt(p0, points_[i], points_[i + 1], p3, tension_, local);
}

void CardinalSplineTo::update(double t) {
    if (points_.empty()) return;
    if (NodePtr node = target()) node->setPosition(positionAt(t));
}

std::shared_ptr<CardinalSplineBy> CardinalSplineBy::create(double duration, std::vector<Vec2> points,
                                                           float tension) {
    return std::shared_ptr<CardinalSplineBy>(
        new CardinalSplineBy(duration, std::move(points), tension, true));
}
ActionPtr CardinalSplineBy::clone() const {
    return withCommonFields(create(duration_, points_, tension_), *this);
}

std::shared_ptr<CatmullRomTo> CatmullRomTo::create(double duration, std::vector<Vec2> points) {
    // The tension is fixed at 0.5, so clone() has none to pass on.
    return std::shared_ptr<CatmullRomTo>(new CatmullRomTo(duration, std::move(points), 0.5f, false));
}
ActionPtr CatmullRomTo::clone() const {
    return withCommonFields(create(duration_, points_), *this);
}

std::shared_ptr<CatmullRomBy> CatmullRomBy::create(double duration, std::vector<Vec2> points) {
    return std::shared_ptr<CatmullRomBy>(new CatmullRomBy(duration, std::move(points), 0.5f, true));
}
ActionPtr CatmullRomBy::clone() const {
    return withCommonFields(create(duration_, points_), *this);
}

}  // namespace engine
