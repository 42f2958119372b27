/*
 * Flies a bullet in a straight line and bounces it off the edges of a rectangle. beTurn sets an
 * endless move action on the node; update reads how far that has come and, past an edge, calls
 * beTurn again from the crossing point that reflect found. beFreed ends the flight and keeps the
 * last position for later readers.
 */
#include "app/games/vuda/modules/base/VUDABullet.h"

#include <cmath>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where the line through a and b meets x = edge (or y = edge).
VUDAPoint crossingX(VUDAPoint a, VUDAPoint b, double edge) {
    if (b.x == a.x) return {edge, b.y};
    // From (10, 100) to (-10, 120) with the edge at 0, t is 0.5 and the crossing is (0, 110).
    // Equal x values are handled above, as they would divide by zero.
    const double t = (edge - a.x) / (b.x - a.x);
    return {edge, a.y + t * (b.y - a.y)};
}

VUDAPoint crossingY(VUDAPoint a, VUDAPoint b, double edge) {
    if (b.y == a.y) return {b.x, edge};
    const double t = (edge - a.y) / (b.y - a.y);
    return {a.x + t * (b.x - a.x), edge};
}

}  // namespace

std::optional<VUDABullet::Turn> VUDABullet::reflect(double degrees, VUDAPoint from, VUDAPoint at) {
    Turn turn;
    // Side edges negate the angle (30 becomes -30), top and bottom take it from 180 (30 becomes
    // 150). Past a corner the side wins, and y is left to a later update.
    if (at.x < kPt1.x) {
        turn = {-degrees, crossingX(from, at, kPt1.x)};
    } else if (at.x > kPt3.x) {
        turn = {-degrees, crossingX(from, at, kPt3.x)};
    } else if (at.y < kPt1.y) {
        turn = {180 - degrees, crossingY(from, at, kPt1.y)};
    } else if (at.y > kPt2.y) {
        turn = {180 - degrees, crossingY(from, at, kPt2.y)};
    } else {
        return std::nullopt;
    }
    // Straight up past a side, or 90 past the top, gives the same heading again, so no turn is
    // reported.
    if (turn.degrees == degrees) return std::nullopt;
    return turn;
}

VUDABullet::VUDABullet(const VUDABulletRecord& record)
    : record_(record),
      bulletEntity_(VUDABulletEntity::createBullet(record.id, record.level, record.chairid, record.energy)),
      node_(bulletEntity_.root),
      currentPosition_(record.position) {
    beTurn(record.degrees, record.position);
}

VUDABullet::~VUDABullet() {
    beFreed();
}

void VUDABullet::addToView(const engine::NodePtr& parent) {
    if (parent && node_ && !freed_) parent->addChild(node_);
}

void VUDABullet::beTurn(double degrees, VUDAPoint point) {
    if (!node_) return;
    // Two flights running together would add up their moves.
    node_->stopAllActionsByTag(ACTION_MOVE_TAG);
    degrees_ = degrees;
    node_->setPosition(static_cast<float>(point.x), static_cast<float>(point.y));
    node_->setRotation(static_cast<float>(degrees));
    const double r = degrees * kPi / 180;
    movePosition_ = {std::sin(r) * SPEED, std::cos(r) * SPEED};
    // Each MoveBy lasts one second, so SPEED is the distance flown per second.
    auto flight = engine::RepeatForever::create(engine::MoveBy::create(
        1, {static_cast<float>(movePosition_.x), static_cast<float>(movePosition_.y)}));
    flight->setTag(ACTION_MOVE_TAG);
    node_->runAction(flight);
}

void VUDABullet::update() {
    if (freed_ || !node_) return;
    const VUDAPoint p = getBulletPos();
    if (const auto turn = reflect(degrees_, currentPosition_, p)) {
        beTurn(turn->degrees, turn->point);
        // The next crossing is measured from the edge point, not from beyond it.
        currentPosition_ = turn->point;
        return;
    }
    currentPosition_ = p;
}

void VUDABullet::beFreed() {
    if (freed_) return;
    // Read before freed_ is set, since getBulletPos returns freedAt_ from then on.
    freedAt_ = getBulletPos();
    freed_ = true;
    if (node_) node_->stopAllActionsByTag(ACTION_MOVE_TAG);
    VUDABulletEntity::releaseBullet(bulletEntity_);
    node_.reset();
}

VUDAPoint VUDABullet::getBulletPos() const {
    if (freed_ || !node_) return freedAt_;
    const engine::Vec2 p = node_->position();
    return {p.x, p.y};
}
