#pragma once
// The contact world of a scene, on Chipmunk2D: each body is a kinematic Chipmunk body with one sensor
// shape. Every step carries each enabled body's outline from its node's world transform, lets
// Chipmunk's spatial index find the overlapping pairs, and reports each pair that starts to overlap to
// the contact-begin listeners, once, in the order the bodies were made (the earlier body first).
// Nothing moves by physics: bodies follow their nodes, and no body pushes another.
//
// A body belongs to the world of the scene its node is on, from the node's enter to its exit. A pair
// whose node is gone, or whose body was disabled by an earlier report of the same step, is not reported.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

struct cpSpace;

namespace engine {

class Node;
class PhysicsBody;

struct PhysicsContact {
    std::shared_ptr<Node> nodeA, nodeB;  // nodeA's body was made first
    PhysicsBody* bodyA = nullptr;
    PhysicsBody* bodyB = nullptr;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Kept for bodies that would fall; no body here does (they all follow their nodes).
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 gravity);

    // Called at the beginning of each contact. The listener lives while `owner` does and hears only
    // while `owner` is on the running scene. Its answer is kept for symmetry with other engines: there
    // is no response to let through or hold back.
    using ContactBegin = std::function<bool(const PhysicsContact&)>;
    void addContactBeginListener(const std::shared_ptr<Node>& owner, ContactBegin listener);

    // Carries the bodies, finds the contacts and reports the new ones. The director calls it every frame
    // after the timers.
    void step(double dt);

    std::size_t bodyCount() const { return bodies_.size(); }

private:
    struct Listener {
        std::weak_ptr<Node> owner;
        ContactBegin fn;
    };
    friend class PhysicsBody;
    friend class Node;
    void add(PhysicsBody& body);
    void remove(PhysicsBody& body);
    void enabledChanged(PhysicsBody& body);
    void carry(PhysicsBody& body);
    friend struct ChipmunkCallbacks;

    cpSpace* space_ = nullptr;
    Vec2 gravity_;
    std::map<std::uint64_t, PhysicsBody*> bodies_;  // by creation order
    std::vector<std::pair<std::uint64_t, std::uint64_t>> begun_;  // found by Chipmunk during a step
    std::vector<Listener> listeners_;
};

}  // namespace engine
