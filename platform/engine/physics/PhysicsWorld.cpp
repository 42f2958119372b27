#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_unsafe.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Guard.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

struct ChipmunkCallbacks {
    // Chipmunk finds the pairs; they are reported after its step, when bodies may be changed freely.
    static cpBool begin(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        cpShape* a = nullptr;
        cpShape* b = nullptr;
        cpArbiterGetShapes(arbiter, &a, &b);
        const auto* bodyA = static_cast<const PhysicsBody*>(cpShapeGetUserData(a));
        const auto* bodyB = static_cast<const PhysicsBody*>(cpShapeGetUserData(b));
        if (!bodyA || !bodyB) return cpTrue;
        const std::uint64_t a1 = bodyA->creationOrder(), b1 = bodyB->creationOrder();
        world->begun_.emplace_back(std::min(a1, b1), std::max(a1, b1));
        return cpTrue;
    }
};

PhysicsWorld::PhysicsWorld() : space_(cpSpaceNew()) {
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space_);
    handler->beginFunc = &ChipmunkCallbacks::begin;
    handler->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& [order, body] : bodies_) {
        if (body->inSpace_) {
            cpSpaceRemoveShape(space_, body->shape_);
            cpSpaceRemoveBody(space_, body->body_);
            body->inSpace_ = false;
        }
        body->world_ = nullptr;
    }
    cpSpaceFree(space_);
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    gravity_ = gravity;
    cpSpaceSetGravity(space_, cpv(gravity.x, gravity.y));
}

void PhysicsWorld::addContactBeginListener(const std::shared_ptr<Node>& owner, ContactBegin listener) {
    if (!owner || !listener) return;
    listeners_.push_back({owner, std::move(listener)});
}

void PhysicsWorld::add(PhysicsBody& body) {
    if (body.world_ == this) return;
    if (body.world_) body.world_->remove(body);
    body.world_ = this;
    bodies_[body.order_] = &body;
    // It joins Chipmunk's space at the next step, once its outline is where its node is.
}

void PhysicsWorld::remove(PhysicsBody& body) {
    if (body.world_ != this) return;
    if (body.inSpace_) {
        cpSpaceRemoveShape(space_, body.shape_);
        cpSpaceRemoveBody(space_, body.body_);
        body.inSpace_ = false;
    }
    bodies_.erase(body.order_);
    body.world_ = nullptr;
}

void PhysicsWorld::enabledChanged(PhysicsBody& body) {
    // Leaving the space ends its pairs; coming back, they begin again.
    if (!body.enabled_ && body.inSpace_) {
        cpSpaceRemoveShape(space_, body.shape_);
        cpSpaceRemoveBody(space_, body.body_);
        body.inSpace_ = false;
    }
}

// Puts the outline where the node is now; a body whose node is gone or flattened leaves the space.
void PhysicsWorld::carry(PhysicsBody& body) {
    const std::shared_ptr<Node> node = body.node_.lock();
    bool present = body.shape_ && body.enabled_ && node;
    AffineTransform world;
    if (present) {
        world = node->nodeToWorldTransform();
        present = world.isInvertible();
    }
    if (!present) {
        if (body.inSpace_) {
            cpSpaceRemoveShape(space_, body.shape_);
            cpSpaceRemoveBody(space_, body.body_);
            body.inSpace_ = false;
        }
        return;
    }
    const Vec2 origin = node->anchorPointInPoints();
    const std::size_t n = body.points_.size();
    body.worldPoints_.resize(n);
    // A mirroring transform turns the winding round; Chipmunk needs it counter-clockwise.
    const bool mirrored = world.determinant() < 0;
    cpVect verts[64];
    std::vector<cpVect> many;
    cpVect* out = verts;
    if (n > 64) {
        many.resize(n);
        out = many.data();
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = body.points_[i];
        const Vec2 w = world.apply({origin.x + p.x, origin.y + p.y});
        const std::size_t at = mirrored ? n - 1 - i : i;
        body.worldPoints_[at] = w;
        out[at] = cpv(w.x, w.y);
    }
    cpPolyShapeSetVertsRaw(body.shape_, static_cast<int>(n), out);
    if (!body.inSpace_) {
        cpSpaceAddBody(space_, body.body_);
        cpSpaceAddShape(space_, body.shape_);
        body.inSpace_ = true;
    }
}

void PhysicsWorld::step(double dt) {
    for (auto& [order, body] : bodies_)
        carry(*body);
    begun_.clear();
    // Chipmunk skips a step of no time; bodies do not move by it anyway.
    cpSpaceStep(space_, dt > 0 ? dt : 1.0 / 60);
    if (begun_.empty()) return;
    std::sort(begun_.begin(), begun_.end());
    begun_.erase(std::unique(begun_.begin(), begun_.end()), begun_.end());
    const auto pairs = std::move(begun_);
    begun_.clear();
    std::erase_if(listeners_, [](const Listener& l) {
        const auto owner = l.owner.lock();
        return !owner || owner->isCleanedUp();
    });
    const auto listeners = listeners_;
    for (const auto& [first, second] : pairs) {
        // An earlier report may have removed or switched off either body.
        const auto a = bodies_.find(first);
        const auto b = bodies_.find(second);
        if (a == bodies_.end() || b == bodies_.end()) continue;
        if (!a->second->enabled_ || !b->second->enabled_) continue;
        PhysicsContact contact{a->second->node(), b->second->node(), a->second, b->second};
        if (!contact.nodeA || !contact.nodeB) continue;
        if (contact.nodeA->isCleanedUp() || contact.nodeB->isCleanedUp()) continue;
        for (const Listener& listener : listeners) {
            const auto owner = listener.owner.lock();
            if (!owner || !owner->isRunning()) continue;
            guarded("contact-begin listener", [&] { listener.fn(contact); });
            // The listener may have ended either body.
            if (bodies_.find(first) == bodies_.end() || bodies_.find(second) == bodies_.end()) break;
        }
    }
}

}  // namespace engine
