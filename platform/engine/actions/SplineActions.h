#pragma once
// Moves along a cardinal spline through control points, equal time per segment, ends clamped.
// The By forms take points relative to the start position (the first is usually (0, 0)); the To forms
// take absolute points. Catmull-Rom is the cardinal spline with tension 0.5.
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Position at t (0..1) on the spline segment p1..p2 with neighbours p0 and p3.
Vec2 cardinalSplineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t);

class CardinalSplineTo : public ActionInterval {
public:
    static std::shared_ptr<CardinalSplineTo> create(double duration, std::vector<Vec2> points, float tension);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;
    const std::vector<Vec2>& points() const { return points_; }

protected:
    CardinalSplineTo(double duration, std::vector<Vec2> points, float tension, bool relative)
        : ActionInterval(duration), points_(std::move(points)), tension_(tension), relative_(relative) {}
    Vec2 positionAt(double t) const;

    std::vector<Vec2> points_;
    float tension_;
    bool relative_;
    Vec2 origin_;  // added to every point: the start for the By forms, (0, 0) otherwise
};

class CardinalSplineBy : public CardinalSplineTo {
public:
    static std::shared_ptr<CardinalSplineBy> create(double duration, std::vector<Vec2> points, float tension);
    ActionPtr clone() const override;

protected:
    using CardinalSplineTo::CardinalSplineTo;
};

class CatmullRomTo : public CardinalSplineTo {
public:
    static std::shared_ptr<CatmullRomTo> create(double duration, std::vector<Vec2> points);
    ActionPtr clone() const override;

private:
    using CardinalSplineTo::CardinalSplineTo;
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static std::shared_ptr<CatmullRomBy> create(double duration, std::vector<Vec2> points);
    ActionPtr clone() const override;

private:
    using CardinalSplineBy::CardinalSplineBy;
};

}  // namespace engine
