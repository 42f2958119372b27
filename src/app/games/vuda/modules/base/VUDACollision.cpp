/*
 * Passes physics contacts on to the callback given at construction. The constructor registers a
 * listener, onContactBegin sorts each pair of nodes into bullet and fish, and doCollision makes
 * the call and logs whatever it throws. The ids travel as node tags, so both nodes must carry
 * theirs before they can touch.
 */
#include "app/games/vuda/modules/base/VUDACollision.h"

#include "app/core/HCProtectedCall.h"
#include "app/games/vuda/modules/entity/VUDABulletEntity.h"
#include "engine/physics/PhysicsWorld.h"

VUDACollision::VUDACollision(engine::PhysicsWorld* world, const engine::NodePtr& viewNode, Report report)
    : report_(std::move(report)) {
    if (!world || !viewNode) return;
    world->setGravity({0, 0});
    // The listener holds no part of the table: the report it calls checks the scene itself.
    world->addContactBeginListener(viewNode, [report = report_](const engine::PhysicsContact& contact) {
        // The null world and node make the constructor return before it registers a listener, so
        // this relay only borrows onContactBegin for the captured callback.
        VUDACollision relay(nullptr, nullptr, report);
        relay.onContactBegin(contact);
        return true;
    });
}

void VUDACollision::doCollision(std::int64_t bulletID, std::int64_t fishID) const {
    if (!report_) return;
    try {
        report_(bulletID, fishID);
    } catch (const std::exception& error) {
        onScriptError(error.what(), "VUDACollision.doCollision");
    } catch (...) {
        onScriptError("unknown error", "VUDACollision.doCollision");
    }
}

void VUDACollision::onContactBegin(const engine::PhysicsContact& contact) const {
    if (!contact.nodeA || !contact.nodeB) return;
    const bool firstIsBullet = contact.nodeA->name() == VUDABulletEntity::kName;
    const engine::Node& bullet = firstIsBullet ? *contact.nodeA : *contact.nodeB;
    const engine::Node& fish = firstIsBullet ? *contact.nodeB : *contact.nodeA;
    doCollision(bullet.tag(), fish.tag());
}
