#pragma once
// The stand-in table's troops: the shapes it sends (150/203) and how long each takes to pass, by the
// client's timing rule (each leg its distance from its own first point over the group's speed, then its
// rest; a Waltz or a Discrete group 10 s more).
//
// A scene troop replaces every fish on screen: a row of small fish crossing from the left (Normal), a
// spinning ring that swims in from the right, rests in the middle and sends its fish outwards (Waltz),
// and a cluster that rises from below and scatters (Discrete). A troop at a dead fish is a small Discrete
// cluster on a one-point path at that fish's place (the client adds the place).
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "by_message.pb.h"

namespace servers::fish {

enum class TroopType : int { Normal = 0, Waltz = 1, Discrete = 3 };

// The seconds a group takes, and a troop (its longest group).
double groupSeconds(const by::message::ByTroopGroup& group);
double troopSeconds(const by::message::ByNotifyFishArray& troop);

// Gives each troop fish its id and remembers its kind.
using TroopFishId = std::function<std::int64_t(int kind)>;

by::message::ByNotifyFishArray sceneTroop(std::mt19937_64& random, const TroopFishId& fishId);
by::message::ByNotifyFishArray deadFishTroop(std::int64_t deadFishId, std::mt19937_64& random,
                                             const TroopFishId& fishId);

}  // namespace servers::fish
