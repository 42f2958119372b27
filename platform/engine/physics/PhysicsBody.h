#pragma once
// A contact body: one convex outline (a polygon or a box) that follows its node. The outline's points are
// in the node's space around its position point (the anchor), and the world carries them through the
// node's whole world transform every step, so that turning parents, scale and mirroring all count.
//
// Filtering: bodies of one negative group never meet; any other pair is reported when each body's
// category meets the other's contact-test mask. The collision mask is kept for whoever reads it, but no
// body ever pushes another: every body is a sensor.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

struct cpBody;
struct cpShape;

namespace engine {

class Node;
class PhysicsWorld;
class PhysicsBody;
using PhysicsBodyPtr = std::shared_ptr<PhysicsBody>;

class PhysicsBody {
public:
    // A box of `size` centred on the position point (moved by `offset`).
    static PhysicsBodyPtr createBox(Size size, Vec2 offset = {});
    // A convex polygon of at least three points, in either winding; a concave outline is replaced by its
    // convex hull. Fewer than three distinct points make an empty body that never meets anything.
    static PhysicsBodyPtr createPolygon(const std::vector<Vec2>& points, Vec2 offset = {});
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    int group() const { return group_; }
    void setGroup(int group);
    std::uint32_t categoryBitmask() const { return category_; }
    void setCategoryBitmask(std::uint32_t mask);
    std::uint32_t contactTestBitmask() const { return contactTest_; }
    void setContactTestBitmask(std::uint32_t mask);
    std::uint32_t collisionBitmask() const { return collision_; }
    void setCollisionBitmask(std::uint32_t mask) { collision_ = mask; }

    // A disabled body takes no part in contacts; enabled again, it meets what it overlaps as new.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The node carrying the body, or null once the node is gone.
    std::shared_ptr<Node> node() const { return node_.lock(); }
    // The outline in the node's space around its position point, counter-clockwise.
    const std::vector<Vec2>& points() const { return points_; }
    // The outline where the world last put it (design space), counter-clockwise.
    const std::vector<Vec2>& worldPoints() const { return worldPoints_; }
    // Bodies are numbered as they are made; contacts are reported in this order.
    std::uint64_t creationOrder() const { return order_; }

private:
    PhysicsBody(std::vector<Vec2> points);
    void updateFilter();

    friend class Node;
    friend class PhysicsWorld;

    std::weak_ptr<Node> node_;
    PhysicsWorld* world_ = nullptr;  // the world it is registered in while its node is on a scene
    bool inSpace_ = false;
    cpBody* body_ = nullptr;
    cpShape* shape_ = nullptr;
    std::vector<Vec2> points_;
    std::vector<Vec2> worldPoints_;
    std::uint64_t order_ = 0;
    int group_ = 0;
    std::uint32_t category_ = 0xFFFFFFFFu;
    std::uint32_t contactTest_ = 0;
    std::uint32_t collision_ = 0xFFFFFFFFu;
    bool enabled_ = true;
};

}  // namespace engine
