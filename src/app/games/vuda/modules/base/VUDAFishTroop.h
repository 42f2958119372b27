#pragma once
// A troop of fish: one or more groups that travel together along a chain of legs and rests, then end by
// their kind: Normal groups' fish escape, a Waltz group (spinning counter-clockwise once every 10 s the
// whole way) sends its fish straight out from its centre, a Discrete group scatters its fish in directions
// spread evenly round the circle. Troop fish are ordinary fish on a one-point path inside their group's
// node, which moves for them. The troop ends at its longest group's time (every fish left escapes) and
// its node leaves the fish layer 15 s later.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/modules/base/VUDAFish2D.h"
#include "engine/core/Node.h"

class VUDAFishTroop : public std::enable_shared_from_this<VUDAFishTroop> {
public:
    enum TroopType { Normal = 0, Waltz = 1, Discrete = 3 };

    static constexpr double WaltzToopDuration = 10;
    static constexpr double DiscreteToopDuration = 10;
    static constexpr double kSpinSeconds = 10;
    static constexpr double kScatterTurnSeconds = 1;
    static constexpr double kScatterMoveSeconds = 30;
    static constexpr double kRemoveSeconds = 15;
    static constexpr const char* kEscapeKey = "VUDA_FishTroop_Escape";
    static constexpr int ACTION_END_TAG = 1101;
    static constexpr int ACTION_GROUP_TAG = 1102;
    static constexpr int ACTION_SPIN_TAG = 1103;

    // The seconds of one leg at the speed: its distance from its own first point over the speed.
    static double legSeconds(const VUDATroopLeg& leg, double speed);
    // A group's time: its legs and rests, plus 10 s for a Waltz or Discrete group.
    static double groupSeconds(const VUDATroopGroup& group);
    // Where fish i of n scatters to: counter-clockwise from +x, in radians.
    static double scatterDirection(std::size_t i, std::size_t n);
    // Whether a group can be placed: a speed above 0 and a point to start from.
    static bool placeable(const VUDATroopGroup& group);

    // Builds every placeable group into `layer`'s coordinates (the troop is added by addToView), starts
    // their chains and the troop's end. Groups that cannot be placed are left out, logged.
    static std::shared_ptr<VUDAFishTroop> createByInfo(const engine::NodePtr& layer,
                                                       const std::vector<VUDATroopGroup>& groups);

    void addToView(const engine::NodePtr& parent);
    // Each group's fish in the order of its list (empty once the troop has ended).
    const std::vector<std::vector<std::shared_ptr<VUDAFish2D>>>& getFishs() const { return fishTroop; }
    // The end of group g's chain (its own motion runs it); a group ends once.
    void beGroupEscape(std::size_t g);
    // The end of the troop.
    void beEscape();

    bool ended() const { return ended_; }
    double endSeconds() const { return endSeconds_; }
    // This troop's number, in its removal key.
    int number() const { return number_; }

    std::vector<VUDATroopGroup> fishTroopInfo;
    std::vector<std::vector<std::shared_ptr<VUDAFish2D>>> fishTroop;
    engine::NodePtr nodeFishTroop;
    // One node a group, in the order of fishTroopInfo.
    std::vector<engine::NodePtr> groupNodes;

private:
    VUDAFishTroop() = default;
    // The fish leaves its group for the fish layer where it stands on screen, its turn kept.
    void intoLayer(VUDAFish2D& fish) const;

    std::weak_ptr<engine::Node> layer_;
    std::vector<bool> groupEnded_;
    double endSeconds_ = 0;
    bool ended_ = false;
    int number_ = 0;
};
