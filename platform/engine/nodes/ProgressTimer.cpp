/*
 * Works out which part of a rectangle a percentage reveals and draws that part with the sprite's
 * picture. The outline is computed in node space from the stored settings on each draw, so setters
 * only store values and need no order among themselves. Drawing then cuts the outline into a
 * triangle fan and asks the sprite for the texture coordinate of each point. The action changes
 * the percentage through the same clamped setter.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

ProgressTimerPtr ProgressTimer::create(SpritePtr sprite) {
    auto timer = std::make_shared<ProgressTimer>();
    timer->setSprite(std::move(sprite));
    return timer;
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint({0.5f, 0.5f});
}

// The timer takes the sprite's size at this moment only; a null sprite leaves the size as it was,
// and draw then shows nothing.
void ProgressTimer::setSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    if (sprite_) setContentSize(sprite_->contentSize());
}

// Clamping here lets shownOutline rely on a share of 0 to 1, even if an action overshoots its end.
void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

std::vector<Vec2> ProgressTimer::shownOutline() const {
    const Size s = contentSize();
    const float p = percentage_ / 100.0f;
    if (p <= 0 || s.width <= 0 || s.height <= 0) return {};
    if (type_ == Type::Bar) {
        // Gives the shown span of one axis as fractions of its length, placed so that the midpoint
        // divides the shown and the hidden parts alike. With p = 0.25, rate 1 and mid 0.5, alpha
        // is 0.25 and the span is 0.375 to 0.625; with mid 0 it is 0 to 0.25. With rate 0, alpha
        // is 1 and the span is 0 to 1.
        auto span = [p](float mid, float rate) {
            const float alpha = p * rate + (1 - rate);
            const float lo = mid * (1 - alpha);
            return std::make_pair(lo, lo + alpha);
        };
        auto [x0, x1] = span(midpoint_.x, std::clamp(barChangeRate_.x, 0.0f, 1.0f));
        auto [y0, y1] = span(midpoint_.y, std::clamp(barChangeRate_.y, 0.0f, 1.0f));
        return {{x0 * s.width, y0 * s.height},
                {x1 * s.width, y0 * s.height},
                {x1 * s.width, y1 * s.height},
                {x0 * s.width, y1 * s.height}};
    }
    const Vec2 centre{midpoint_.x * s.width, midpoint_.y * s.height};
    // Where a ray from the centre at a clockwise angle from 12 o'clock leaves the rectangle.
    auto edgePoint = [&](float degrees) {
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        const Vec2 d{std::sin(a), std::cos(a)};
        // The ray leaves at the nearest side it meets, hence the smallest t. Components within
        // 1e-6 of zero are skipped, since a ray parallel to a side never reaches it and the
        // division would blow up.
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (s.width - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (s.height - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
        return centre + d * t;
    };
    auto angleOf = [&](Vec2 corner) {
        // Passing x before y to atan2 makes 0 point up and angles grow clockwise, matching
        // edgePoint.
        float deg = std::atan2(corner.x - centre.x, corner.y - centre.y) * 180.0f / std::numbers::pi_v<float>;
        if (deg < 0) deg += 360;
        return deg;
    };
    const float sweep = 360.0f * p;
    std::vector<Vec2> outline{centre, edgePoint(0)};
    // Corners clockwise from the top right; anticlockwise ones mirror the angles.
    const Vec2 corners[4] = {{s.width, s.height}, {s.width, 0}, {0, 0}, {0, s.height}};
    std::vector<std::pair<float, Vec2>> passed;
    for (const Vec2& c : corners) {
        float deg = angleOf(c);
        // Angle 0 stays 0 when mirrored, since 360 would move a corner straight above the centre
        // to the far end of the sweep.
        if (reverse_) deg = deg == 0 ? 0 : 360 - deg;
        // A corner exactly at the sweep is left out because the closing edge point already lands
        // on it.
        if (deg < sweep) passed.emplace_back(deg, c);
    }
    // The fan needs its points in sweep order, and mirroring or an off-centre midpoint changes the
    // order of the corners. At 25% of a 100 by 100 square the outline is (50, 50), (50, 100),
    // (100, 100), (100, 50).
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [deg, c] : passed)
        outline.push_back(c);
    outline.push_back(edgePoint(reverse_ ? -sweep : sweep));
    return outline;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    if (!sprite_ || !sprite_->texture()) return;
    const auto outline = shownOutline();
    if (outline.size() < 3) return;
    // The sprite's picture maps over this node's content rectangle.
    const Size s = contentSize(), spriteSize = sprite_->contentSize();
    auto uv = [&](Vec2 p) {
        const Vec2 inSprite{s.width > 0 ? p.x / s.width * spriteSize.width : 0,
                            s.height > 0 ? p.y / s.height * spriteSize.height : 0};
        return sprite_->uvAtContentPoint(inSprite);
    };
    const Color4B color(context.color, context.opacity);
    std::vector<Vertex> vertices;
    // Each step joins the first point to the next outline edge, so n points give n - 2 triangles.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        for (const Vec2& p : {outline[0], outline[i], outline[i + 1]}) {
            vertices.push_back({world.apply(p), color, uv(p)});
        }
    }
    renderer.drawTriangles(vertices, sprite_->texture().get(), sprite_->blendFunc());
}

// The 0 is unused as a start, because the last argument makes startWithTarget read the timer's
// percentage.
std::shared_ptr<ProgressTo> ProgressTo::create(double duration, float percent) {
    return std::shared_ptr<ProgressTo>(new ProgressTo(duration, 0, percent, true));
}

std::shared_ptr<ProgressTo> ProgressTo::create(double duration, float from, float to) {
    return std::shared_ptr<ProgressTo>(new ProgressTo(duration, from, to, false));
}

ActionPtr ProgressTo::clone() const {
    return withCommonFields(std::shared_ptr<ProgressTo>(new ProgressTo(duration(), from_, to_, fromCurrent_)),
                            *this);
}

// The start is read when the action begins, not when it is created, so a clone or a repeat picks
// up the value current at that time. A target that is not a progress timer gives 0, and update
// then ignores it.
void ProgressTo::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target.get());
    start_ = fromCurrent_ ? (timer ? timer->percentage() : 0) : from_;
}

void ProgressTo::update(double t) {
    auto node = target();
    if (auto* timer = dynamic_cast<ProgressTimer*>(node.get())) {
        timer->setPercentage(start_ + (to_ - start_) * static_cast<float>(t));
    }
}

}  // namespace engine
