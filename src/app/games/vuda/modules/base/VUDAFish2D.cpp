/*
 * Runs one fish from creation to release. createByPath builds the nodes and hands the whole motion
 * to a tagged action, so update only reads where the node has got to and turns it that way. Three
 * flags (captured, escaped, purged) end the active state. Escape and purge call release at once,
 * while a capture calls it through a keyed wait after the dead animation. Callbacks hold weak
 * pointers, so neither the node's actions nor the waits keep a fish alive, and each fish must be
 * owned by a shared_ptr.
 */
#include "app/games/vuda/modules/base/VUDAFish2D.h"

#include <cmath>

#include "app/HCServices.h"
#include "app/games/vuda/define/VUDAFishConfigDefine.h"
#include "app/games/vuda/define/VUDAFishPathDefine.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

engine::Vec2 vec(VUDAPoint p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

std::string keyOf(const char* prefix, std::int64_t id) {
    return prefix + std::to_string(id);
}

}  // namespace

std::optional<std::vector<VUDAPoint>> VUDAFish2D::getPathByID(int id) {
    const auto file = VUDAFishPathDefine::get2DPathByID(id);
    if (!file) return std::nullopt;
    std::vector<VUDAPoint> path;
    for (const nlohmann::json& point : *file) {
        // One bad point rejects the whole path, because the points have fixed roles (start,
        // control points, end) and dropping one would shift the others.
        if (!point.is_object() || !point.contains("X") || !point.contains("Y") || !point["X"].is_number() ||
            !point["Y"].is_number()) {
            HC_LOG(Error) << "vuda: the fish path " << id << " holds a point without X and Y";
            return std::nullopt;
        }
        path.push_back({point["X"].get<double>(), point["Y"].get<double>()});
    }
    return path;
}

// Every distance is measured from path[0]: the points (0,0), (30,40), (60,80) give 50 + 100 = 150,
// which at speed 50 makes a motion of 3 seconds. An empty or one-point path gives 0.
double VUDAFish2D::getPathDistance(const std::vector<VUDAPoint>& path) {
    double distance = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        distance += std::hypot(path[i].x - path[0].x, path[i].y - path[0].y);
    return distance;
}

VUDAPoint VUDAFish2D::pathPointAt(const std::vector<VUDAPoint>& path, double elapsed, double seconds) {
    if (path.empty()) return {};
    // A motion of no length counts as finished, which also keeps zero out of the division below.
    if (path.size() == 1 || seconds <= 0) return path.size() == 1 ? path[0] : path.back();
    // The share of the motion done, held at the ends before the start and after the finish. For a
    // line from (0,0) to (100,0) over 4 seconds, 1 second gives s = 0.25 and the point (25,0).
    const double s = std::clamp(elapsed / seconds, 0.0, 1.0);
    if (path.size() == 2)
        return {path[0].x + s * (path[1].x - path[0].x), path[0].y + s * (path[1].y - path[0].y)};
    // The same control points that createByPath gives to BezierTo. Halfway (s = 0.5) the four
    // weights are 1/8, 3/8, 3/8 and 1/8, so with three points the last one counts for a half.
    const VUDAPoint a = path[0], b = path[1], c = path[2], e = path.size() == 3 ? path[2] : path[3];
    const double u = 1 - s;
    auto at = [&](double p0, double p1, double p2, double p3) {
        return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
    };
    return {at(a.x, b.x, c.x, e.x), at(a.y, b.y, c.y, e.y)};
}

bool VUDAFish2D::isFreeze(int kind) {
    return kind == VUDARules::kFreezeKind;
}

bool VUDAFish2D::isBomb(int kind) {
    return VUDARules::isBomb(kind);
}

bool VUDAFish2D::checkBombAffect(int bombKind, int kind) {
    return VUDARules::bombTakes(bombKind, kind);
}

std::shared_ptr<VUDAFish2D> VUDAFish2D::createByPathID(const VUDAFishRecord& record) {
    const auto path = getPathByID(record.path);
    if (!path) {
        HC_LOG(Error) << "vuda: fish " << record.id << " is left out: its path " << record.path
                      << " cannot be read";
        return nullptr;
    }
    return createByPath(record, *path);
}

std::shared_ptr<VUDAFish2D> VUDAFish2D::createByPath(const VUDAFishRecord& record,
                                                     const std::vector<VUDAPoint>& path) {
    if (path.empty()) return nullptr;
    auto entity = VUDAFish2DEntity::createFish(record.id, record.type, record.children);
    if (!entity) return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<VUDAFish2D> fish(new VUDAFish2D());
    fish->entity_ = std::move(*entity);
    fish->node = fish->entity_.root;
    fish->animation = fish->entity_.animation;
    fish->fid_ = record.id;
    fish->type_ = record.type;
    fish->currentDegrees_ = record.degrees;
    fish->fishDeadLoop_ = fish->entity_.fishDeadLoop;
    fish->node->setRotation(static_cast<float>(record.degrees));
    fish->node->setPosition(vec(path[0]));
    // As the node holds it, so the first facing step sees no motion where there was none.
    fish->currentPosition_ = {fish->node->position().x, fish->node->position().y};
    fish->animation->play("swim", true);
    fish->nodeFish = fish->node->getChildByName("Node_Fish");
    // A fish with one point or no speed gets no motion and so no escape of its own. It stays until
    // something else ends it, which is what a troop relies on for the fish inside its groups.
    if (path.size() > 1 && record.speed > 0) {
        const double seconds = getPathDistance(path) / record.speed;
        std::shared_ptr<engine::FiniteTimeAction> motion;
        if (path.size() == 2) {
            motion = engine::MoveTo::create(seconds, vec(path[1]));
        } else {
            const VUDAPoint end = path.size() == 3 ? path[2] : path[3];
            motion = engine::BezierTo::create(seconds, {vec(path[1]), vec(path[2]), vec(end)});
        }
        // The fish owns its node, the node its action and the action this callback, so a shared
        // pointer here would close a circle and the fish would never be destroyed.
        std::weak_ptr<VUDAFish2D> self = fish;
        auto escape = engine::CallFunc::create([self] {
            if (auto alive = self.lock()) alive->beEscape();
        });
        engine::ActionPtr steps =
            record.delay > 0
                ? engine::Sequence::create(engine::DelayTime::create(record.delay), motion, escape)
                : engine::Sequence::create(motion, escape);
        // The tag lets beCaptured stop the motion, and with it the escape at its end, without
        // touching the node's other actions.
        steps->setTag(ACTION_MOVE_TAG);
        fish->node->runAction(steps);
    }
    return fish;
}

// Covers a fish dropped while release has not run. Waits still pending need no stopping here,
// because their weak pointers find nothing.
VUDAFish2D::~VUDAFish2D() {
    if (!released_ && node) {
        node->stopAllActions();
        VUDAFish2DEntity::releaseFish(entity_);
    }
}

void VUDAFish2D::addToView(const engine::NodePtr& parent) {
    if (parent && node && !node->parent()) parent->addChild(node);
}

void VUDAFish2D::update() {
    if (!checkActivity() || !node) return;
    const engine::Vec2 p = node->position();
    const double dx = p.x - currentPosition_.x, dy = p.y - currentPosition_.y;
    // Without motion the old heading stays; atan2(0, 0) would turn the fish straight up. Troop
    // fish stand still inside their group's node, so they keep the degrees they were given.
    if (dx == 0 && dy == 0) return;
    // The arguments are dx first, which measures clockwise from straight up: moving right (1, 0)
    // gives 90, moving down (0, -1) gives 180.
    currentDegrees_ = std::atan2(dx, dy) * 180 / kPi;
    currentPosition_ = {p.x, p.y};
    node->setRotation(static_cast<float>(currentDegrees_));
}

void VUDAFish2D::beHit() {
    if (!checkActivity() || !nodeFish) return;
    auto flash = engine::Sequence::create(engine::TintTo::create(0.2, 255, 0, 0),
                                          engine::TintTo::create(0.2, 255, 255, 255));
    flash->setTag(ACTION_HIT_TAG);
    nodeFish->runAction(flash);
}

void VUDAFish2D::beCaptured(const engine::NodePtr& layer) {
    if (!checkActivity()) return;
    // Set before anything else, so that from here on a hit, escape, purge or freeze finds the fish
    // inactive and returns.
    captured_ = true;
    if (const auto& body = node->physicsBody()) body->setEnabled(false);
    if (animation) animation->play("dead", fishDeadLoop_);
    node->stopAllActionsByTag(ACTION_MOVE_TAG);
    node->stopAllActionsByTag(ACTION_TROOP_MOVE_TAG);
    if (nodeFish) {
        nodeFish->stopAllActionsByTag(ACTION_HIT_TAG);
        // A flash stopped halfway would leave the fish partly red while it dies.
        nodeFish->setColor({255, 255, 255});
    }
    leaveGroup(layer);
    std::weak_ptr<VUDAFish2D> self = weak_from_this();
    services().HCUtilsCoroutine().waitByKey(keyOf(kDeadKey, fid_), DEAD_DURATION, [self](const std::any&) {
        if (auto fish = self.lock()) fish->release();
    });
}

void VUDAFish2D::leaveGroup(const engine::NodePtr& layer) {
    if (!node) return;
    auto parent = node->parent();
    if (layer && parent && parent != layer) {
        // Both points are taken before the node changes parents, since they depend on the group's
        // position and turn. The second lies one unit ahead of the fish; the direction between the
        // two in the layer gives the new rotation. In an upright layer, a fish at 90 degrees in a
        // group turned by 30 comes out at 120.
        const engine::Vec2 screen = parent->convertToWorldSpace(node->position());
        const engine::Vec2 ahead = parent->convertToWorldSpace(
            node->position() + engine::Vec2{static_cast<float>(std::sin(node->rotation() * kPi / 180)),
                                            static_cast<float>(std::cos(node->rotation() * kPi / 180))});
        const engine::Vec2 at = layer->convertToNodeSpace(screen);
        const engine::Vec2 towards = layer->convertToNodeSpace(ahead) - at;
        auto keep = node;
        node->removeFromParent(false);
        layer->addChild(keep);
        keep->setPosition(at);
        keep->setRotation(static_cast<float>(std::atan2(towards.x, towards.y) * 180 / kPi));
    }
    // Done even when the fish stays where it is. After a move, the jump from group to layer
    // coordinates would otherwise look like motion, and the next update would turn the fish by it.
    currentPosition_ = {node->position().x, node->position().y};
}

void VUDAFish2D::beEscape() {
    if (!checkActivity()) return;
    escape_ = true;
    release();
}

void VUDAFish2D::bePurge() {
    if (!checkActivity()) return;
    purge_ = true;
    release();
}

void VUDAFish2D::beFreeze(double seconds) {
    if (!checkActivity() || !node) return;
    // Written as a negation so that NaN also ends the freeze.
    if (!(seconds > 0)) {
        node->resume();
        return;
    }
    node->pause();
    std::weak_ptr<VUDAFish2D> self = weak_from_this();
    // The wait runs in the coroutine service because an action on the paused node would not
    // advance. At its end it calls back with 0, which resumes the node.
    services().HCUtilsCoroutine().waitByKey(keyOf(kFreezeKey, fid_), seconds, [self](const std::any&) {
        if (auto fish = self.lock()) fish->beFreeze(0);
    });
}

VUDAPoint VUDAFish2D::getFishPos() const {
    auto parent = node && !released_ ? node->parent() : nullptr;
    if (!parent) {
        HC_LOG(Warn) << "vuda: fish " << fid_ << " has no node on screen";
        return {};
    }
    // The node's own position is relative to its parent, so a fish in a troop group needs this
    // conversion to take in the group's travel and spin.
    const engine::Vec2 at = parent->convertToWorldSpace(node->position());
    return {at.x, at.y};
}

void VUDAFish2D::release() {
    // The flag makes the nodes go back once, whichever of escape, purge, the dead wait or the
    // destructor comes first.
    if (released_) return;
    released_ = true;
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    // The keys are built from the fish id, so a wait left running could meet a later fish with the
    // same id.
    waits.stopByKey(keyOf(kDeadKey, fid_));
    waits.stopByKey(keyOf(kFreezeKey, fid_));
    if (nodeFish) nodeFish->stopAllActions();
    if (node) node->stopAllActions();
    VUDAFish2DEntity::releaseFish(entity_);
}
