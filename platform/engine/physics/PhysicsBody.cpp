/*
 * Builds the Chipmunk side of a contact body: input points are reduced to a convex
 * counter-clockwise outline, which becomes a sensor shape on a kinematic body. The constructor
 * does not place it in a space; PhysicsWorld does that during a step, and the destructor undoes it
 * before freeing anything. Changes to group or masks are pushed to the shape through
 * updateFilter().
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

std::uint64_t nextBodyOrder() {
    static std::uint64_t counter = 0;
    // Numbers start at 1 and are not reused, so they can serve as the world's map keys and contact
    // pair ids.
    return ++counter;
}

// The convex hull, counter-clockwise as Chipmunk wants it.
std::vector<Vec2> convexOutline(const std::vector<Vec2>& points, Vec2 offset) {
    std::vector<cpVect> in;
    in.reserve(points.size());
    for (const Vec2& p : points)
        in.push_back(cpv(p.x + offset.x, p.y + offset.y));
    if (in.size() < 3) return {};
    std::vector<cpVect> hull(in.size());
    const int count = cpConvexHull(static_cast<int>(in.size()), in.data(), hull.data(), nullptr, 0.0);
    // Points on one line enclose no area and leave fewer than three hull corners.
    if (count < 3) return {};
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back({static_cast<float>(hull[static_cast<std::size_t>(i)].x),
                       static_cast<float>(hull[static_cast<std::size_t>(i)].y)});
    return out;
}

}  // namespace

PhysicsBodyPtr PhysicsBody::createBox(Size size, Vec2 offset) {
    const float w = size.width / 2, h = size.height / 2;
    return createPolygon({{-w, -h}, {w, -h}, {w, h}, {-w, h}}, offset);
}

PhysicsBodyPtr PhysicsBody::createPolygon(const std::vector<Vec2>& points, Vec2 offset) {
    return PhysicsBodyPtr(new PhysicsBody(convexOutline(points, offset)));
}

PhysicsBody::PhysicsBody(std::vector<Vec2> points) : points_(std::move(points)), order_(nextBodyOrder()) {
    // An outline without area leaves body_ and shape_ null, which the world's carry() takes as
    // absent.
    if (points_.size() < 3) return;
    body_ = cpBodyNewKinematic();
    std::vector<cpVect> verts;
    verts.reserve(points_.size());
    for (const Vec2& p : points_)
        verts.push_back(cpv(p.x, p.y));
    // The raw form skips Chipmunk's own hull pass, so the points must already be convex and
    // counter-clockwise, as convexOutline leaves them.
    shape_ = cpPolyShapeNewRaw(body_, static_cast<int>(verts.size()), verts.data(), 0.0);
    cpShapeSetSensor(shape_, cpTrue);
    // The world's begin callback finds its way from shape to body through this pointer.
    cpShapeSetUserData(shape_, this);
    updateFilter();
}

PhysicsBody::~PhysicsBody() {
    // Must come first: the world takes the shape and body out of its space, which needs both still
    // allocated.
    if (world_) world_->remove(*this);
    if (shape_) cpShapeFree(shape_);
    if (body_) cpBodyFree(body_);
}

void PhysicsBody::setGroup(int group) {
    group_ = group;
    updateFilter();
}

void PhysicsBody::setCategoryBitmask(std::uint32_t mask) {
    category_ = mask;
    updateFilter();
}

void PhysicsBody::setContactTestBitmask(std::uint32_t mask) {
    contactTest_ = mask;
    updateFilter();
}

void PhysicsBody::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Disabling leaves the space at once; enabling takes effect when the next step carries the
    // body.
    if (world_) world_->enabledChanged(*this);
}

// Chipmunk rejects a pair of one non-zero group, and a pair where either category misses the other's
// mask: the contact-test masks. Positive groups have no meaning here and are left out.
void PhysicsBody::updateFilter() {
    if (!shape_) return;
    // Group -3 becomes Chipmunk group 3. Widening before the negation keeps the lowest int from
    // overflowing.
    const cpGroup group = group_ < 0 ? static_cast<cpGroup>(-static_cast<long long>(group_)) : CP_NO_GROUP;
    cpShapeSetFilter(shape_, cpShapeFilterNew(group, category_, contactTest_));
}

}  // namespace engine
