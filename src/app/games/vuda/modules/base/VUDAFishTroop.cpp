/*
 * Builds troops of fish and ends them in stages. createByInfo gives each group a node that carries
 * its fish, and runs the legs and rests on that node as one chain of actions. The chain's last
 * step calls beGroupEscape, which either lets the fish escape or moves them into the fish layer
 * with motions of their own. A separate timer on the troop's node calls beEscape once the longest
 * group's time is up. fishTroopInfo, fishTroop, groupNodes and groupEnded_ share one index per
 * group and must grow together.
 */
#include "app/games/vuda/modules/base/VUDAFishTroop.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/HCServices.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

engine::Vec2 vec(VUDAPoint p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// The group's start: the first point of its first leg that has one.
std::optional<VUDAPoint> startOf(const VUDATroopGroup& group) {
    for (const VUDATroopLeg& leg : group.paths) {
        if (!leg.path.empty()) return leg.path.front();
    }
    return std::nullopt;
}

// The troops of the run, numbered for their removal keys.
int nextNumber() {
    static int count = 0;
    return ++count;
}

}  // namespace

double VUDAFishTroop::legSeconds(const VUDATroopLeg& leg, double speed) {
    // The negated test also turns away NaN, so the division never sees a speed that is not above
    // 0.
    if (!(speed > 0)) return 0;
    return VUDAFish2D::getPathDistance(leg.path) / speed;
}

double VUDAFishTroop::groupSeconds(const VUDATroopGroup& group) {
    // The extra time begins when the chain ends and gives the fish time to swim off. A Waltz group
    // at speed 100 with one leg of 500 and a rest of 3 seconds ends its chain after 5 + 3 = 8
    // seconds and counts 18 in all.
    double seconds = group.type == Waltz ? WaltzToopDuration : group.type == Discrete ? DiscreteToopDuration : 0;
    for (const VUDATroopLeg& leg : group.paths)
        seconds += legSeconds(leg, group.speed) + (leg.time > 0 ? leg.time : 0);
    return seconds;
}

double VUDAFishTroop::scatterDirection(std::size_t i, std::size_t n) {
    // For n = 4 the fish get 0, pi/2, pi and 3*pi/2. The last fish stays one step short of the
    // full circle, so it does not share the first one's direction.
    return n == 0 ? 0 : static_cast<double>(i) * 2 * kPi / static_cast<double>(n);
}

bool VUDAFishTroop::placeable(const VUDATroopGroup& group) {
    // An infinite speed has to be refused too: it would give the scatter below an endless
    // distance.
    return group.speed > 0 && std::isfinite(group.speed) && startOf(group).has_value();
}

std::shared_ptr<VUDAFishTroop> VUDAFishTroop::createByInfo(const engine::NodePtr& layer,
                                                           const std::vector<VUDATroopGroup>& groups) {
    std::shared_ptr<VUDAFishTroop> troop(new VUDAFishTroop());
    troop->layer_ = layer;
    troop->number_ = nextNumber();
    troop->nodeFishTroop = engine::Node::create();
    troop->nodeFishTroop->setName("VUDA_FishTroop");
    std::weak_ptr<VUDAFishTroop> self = troop;
    for (const VUDATroopGroup& info : groups) {
        if (!placeable(info)) {
            HC_LOG(Warn) << "vuda: a troop group is left out: speed " << info.speed << ", "
                         << info.paths.size() << " legs without a point to start from";
            continue;
        }
        // Taken from the stored groups rather than the input, so the index the callback captures
        // still fits after a group has been left out.
        const std::size_t g = troop->fishTroopInfo.size();
        const VUDAPoint start = *startOf(info);
        auto node = engine::Node::create();
        node->setPosition(vec(start));
        if (info.type == Waltz) {
            auto spin = engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, -360));
            spin->setTag(ACTION_SPIN_TAG);
            node->runAction(spin);
        }
        std::vector<std::shared_ptr<VUDAFish2D>> fishs;
        for (const VUDATroopFish& one : info.fishs) {
            VUDAPoint at = one.pos;
            // Waltz fish are listed in the same coordinates as the path, and the node already
            // stands at the start, so the start is taken off: a fish at (450,300) with the start
            // at (400,300) sits at (50,0) and circles that centre. The other kinds list offsets
            // already.
            if (info.type == Waltz) at = {one.pos.x - start.x, one.pos.y - start.y};
            const double degrees = info.type == Discrete ? 0 : one.degrees;
            // The single point means no motion and no escape action, so the group's node does all
            // the travelling.
            auto fish = VUDAFish2D::createByPath(
                VUDAFishRecord{.id = one.id, .speed = info.speed, .type = one.type, .degrees = degrees}, {at});
            if (!fish) continue;
            fish->addToView(node);
            fishs.push_back(std::move(fish));
        }
        troop->nodeFishTroop->addChild(node);

        // The chain: each leg from wherever the group stands, its rest, then the group's end.
        std::vector<engine::FiniteTimeActionPtr> chain;
        for (const VUDATroopLeg& leg : info.paths) {
            if (!leg.path.empty()) {
                const double seconds = legSeconds(leg, info.speed);
                // A leg of one point has distance 0, so the group is put there in 0 seconds. A leg
                // without points adds no move, only its rest.
                if (leg.path.size() <= 2) {
                    chain.push_back(engine::MoveTo::create(seconds, vec(leg.path.back())));
                } else {
                    const VUDAPoint end = leg.path.size() == 3 ? leg.path[2] : leg.path[3];
                    chain.push_back(
                        engine::BezierTo::create(seconds, {vec(leg.path[1]), vec(leg.path[2]), vec(end)}));
                }
            }
            if (leg.time > 0) chain.push_back(engine::DelayTime::create(leg.time));
        }
        // Always added, so the chain is never empty. The weak pointer keeps the troop's own nodes
        // from holding the troop alive.
        chain.push_back(engine::CallFunc::create([self, g] {
            if (auto alive = self.lock()) alive->beGroupEscape(g);
        }));
        auto steps = engine::Sequence::create(std::move(chain));
        steps->setTag(ACTION_GROUP_TAG);
        node->runAction(steps);

        // The longest group sets the troop's end. When no group could be placed this stays 0, and
        // the end timer has nothing to wait for.
        troop->endSeconds_ = std::max(troop->endSeconds_, groupSeconds(info));
        troop->fishTroopInfo.push_back(info);
        troop->fishTroop.push_back(std::move(fishs));
        troop->groupNodes.push_back(std::move(node));
        troop->groupEnded_.push_back(false);
    }
    auto end = engine::Sequence::create(engine::DelayTime::create(troop->endSeconds_),
                                        engine::CallFunc::create([self] {
                                            if (auto alive = self.lock()) alive->beEscape();
                                        }));
    end->setTag(ACTION_END_TAG);
    troop->nodeFishTroop->runAction(end);
    return troop;
}

void VUDAFishTroop::addToView(const engine::NodePtr& parent) {
    if (parent && nodeFishTroop && !nodeFishTroop->parent()) parent->addChild(nodeFishTroop);
}

void VUDAFishTroop::intoLayer(VUDAFish2D& fish) const {
    // If the layer is gone, lock gives null and leaveGroup only resets the point that facing is
    // measured from.
    fish.leaveGroup(layer_.lock());
}

void VUDAFishTroop::beGroupEscape(std::size_t g) {
    // beEscape empties fishTroop but not the other lists, so a chain that finishes after the troop
    // has ended must stop here.
    if (ended_ || g >= fishTroop.size() || groupEnded_[g]) return;
    groupEnded_[g] = true;
    const VUDATroopGroup& info = fishTroopInfo[g];
    std::vector<std::shared_ptr<VUDAFish2D>>& fishs = fishTroop[g];
    auto layer = layer_.lock();
    if (info.type == Waltz) {
        const engine::NodePtr& group = groupNodes[g];
        // The centre in the fish layer's frame (the troop's node stands at the layer's origin).
        const engine::Vec2 centre =
            layer && group->parent() ? layer->convertToNodeSpace(group->parent()->convertToWorldSpace(
                                           group->position()))
                                     : group->position();
        for (const auto& fish : fishs) {
            if (!fish->isActive() || !fish->node) continue;
            intoLayer(*fish);
            const engine::Vec2 away = fish->node->position() - centre;
            const double distance = std::hypot(away.x, away.y);
            // A fish at the very centre has no way out: it stays until the troop ends.
            if (!(distance > 0)) continue;
            // Each round repeats the fish's offset from the centre at the group's speed: an offset
            // of (60,80) is 100 long, so at speed 50 it takes 2 seconds, then the next (60,80)
            // follows. The motion has no end of its own; capture or the troop's end stops it.
            auto out = engine::RepeatForever::create(engine::MoveBy::create(distance / info.speed, away));
            out->setTag(VUDAFish2D::ACTION_TROOP_MOVE_TAG);
            fish->node->runAction(out);
        }
        return;
    }
    if (info.type == Discrete) {
        // Counts every fish in the list, caught ones too, so each fish keeps the direction of its
        // index and a caught one leaves a gap.
        const std::size_t n = fishs.size();
        for (std::size_t i = 0; i < n; ++i) {
            VUDAFish2D& fish = *fishs[i];
            if (!fish.isActive() || !fish.node) continue;
            intoLayer(fish);
            const double theta = scatterDirection(i, n);
            const engine::Vec2 way{static_cast<float>(std::cos(theta) * info.speed * kScatterMoveSeconds),
                                   static_cast<float>(std::sin(theta) * info.speed * kScatterMoveSeconds)};
            // The fish turns on the spot first, and update leaves the rotation alone while it
            // stands still. The angle changes from counter-clockwise from +x to clockwise from
            // straight up: theta = 0 gives 90 (right), theta = pi/2 gives 0 (up). At speed 20 the
            // move covers 600 units in its 30 seconds, unless the troop ends first.
            auto scatter = engine::Sequence::create(
                engine::RotateTo::create(kScatterTurnSeconds, static_cast<float>(90 - theta * 180 / kPi)),
                engine::MoveBy::create(kScatterMoveSeconds, way));
            scatter->setTag(VUDAFish2D::ACTION_TROOP_MOVE_TAG);
            fish.node->runAction(scatter);
        }
        return;
    }
    // Reached by Normal and by any type value without a branch above.
    for (const auto& fish : fishs)
        fish->beEscape();
}

void VUDAFishTroop::beEscape() {
    if (ended_) return;
    ended_ = true;
    for (const auto& group : fishTroop) {
        // Fish already caught or gone ignore this, so only those still active are marked as
        // escaped.
        for (const auto& fish : group)
            fish->beEscape();
    }
    fishTroop.clear();
    std::weak_ptr<engine::Node> node = nodeFishTroop;
    // The troop's number keeps the removals of two troops apart. The callback holds the node
    // weakly, so it does nothing if the node has gone before.
    services().HCUtilsCoroutine().waitByKey(std::string(kEscapeKey) + std::to_string(number_), kRemoveSeconds,
                                            [node](const std::any&) {
                                                if (auto gone = node.lock()) gone->removeFromParent();
                                            });
}
