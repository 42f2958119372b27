/*
 * Builds the troop messages and works out how long they last. sceneTroop and deadFishTroop fill
 * each group the same way: type and speed, then its fish, then one movement. The timing functions
 * read only the finished message, so changing a path, speed or rest here changes the duration as
 * well. Kinds are drawn from the caller's random generator, so the order of the draws decides what
 * a given seed produces.
 */
#include "servers/games/vuda/FishTroops.h"

#include <algorithm>
#include <cmath>

namespace servers::fish {

namespace pb = by::message;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGroupExtra = 10;  // a Waltz or Discrete group's time after its legs

// The first point is the one groupSeconds measures from, so the order of the points matters; rest
// is in seconds.
void leg(pb::ByTroopGroup& group, std::initializer_list<std::pair<float, float>> points, float rest = 0) {
    auto* action = group.add_actions();
    for (const auto& [x, y] : points) {
        auto* point = action->add_path();
        point->set_x(x);
        point->set_y(y);
    }
    action->set_time(rest);
}

// Asks the callback for exactly one id per fish, so the caller learns the kinds in the order the
// fish are added.
void fish(pb::ByTroopGroup& group, const TroopFishId& fishId, int kind, float x, float y, float angle) {
    auto* one = group.add_fishs();
    one->set_fishid(fishId(kind));
    one->set_fishtype(kind);
    one->set_fishx(x);
    one->set_fishy(y);
    one->set_fishangle(angle);
}

// The remainder is 0 to 7, so the kinds are 1 to 8.
int smallKind(std::mt19937_64& random) {
    return 1 + static_cast<int>(random() % 8);
}

}  // namespace

// Example, the scene ring: 1336 to 780 is 556 units at speed 90, about 6.2 s, plus 4 s of rest and
// the 10 s extra, about 20.2 s.
double groupSeconds(const pb::ByTroopGroup& group) {
    double seconds = group.type() == static_cast<int>(TroopType::Waltz) ||
                             group.type() == static_cast<int>(TroopType::Discrete)
                         ? kGroupExtra
                         : 0;
    for (const pb::ByTroopAction& action : group.actions()) {
        double distance = 0;
        for (int i = 1; i < action.path_size(); ++i)
            distance += std::hypot(action.path(i).x() - action.path(0).x(), action.path(i).y() - action.path(0).y());
        // A speed of zero or less adds no travel time, which avoids the division; the rest still
        // counts.
        if (group.speed() > 0) seconds += distance / group.speed();
        seconds += std::max(0.0f, action.time());
    }
    return seconds;
}

double troopSeconds(const pb::ByNotifyFishArray& troop) {
    double seconds = 0;
    // For the scene troop the rows take 1800 / 110 = 16.4 s, the cluster 480 / 70 + 1 + 10 = 17.9
    // s and the ring 20.2 s, so the result is 20.2. A troop without groups takes 0.
    for (const pb::ByTroopGroup& group : troop.fisharrays())
        seconds = std::max(seconds, groupSeconds(group));
    return seconds;
}

pb::ByNotifyFishArray sceneTroop(std::mt19937_64& random, const TroopFishId& fishId) {
    pb::ByNotifyFishArray troop;
    troop.set_deadfishid(0);

    // Two rows of small fish cross from the left, heads to the right.
    for (const float y : {150.0f, 490.0f}) {
        auto& row = *troop.add_fisharrays();
        row.set_type(static_cast<int>(TroopType::Normal));
        row.set_speed(110);
        // Drawn once per row, so its seven fish share a kind; they trail from 0 back to -420.
        const int kind = smallKind(random);
        for (int i = 0; i < 7; ++i)
            fish(row, fishId, kind, -70.0f * static_cast<float>(i), 0, 90);
        leg(row, {{-100, y}, {1700, y}});
    }

    // A ring round a big fish swims in from the right, rests in the middle while it spins, and lets its
    // fish out.
    auto& ring = *troop.add_fisharrays();
    ring.set_type(static_cast<int>(TroopType::Waltz));
    ring.set_speed(90);
    const float startX = 1336, startY = 320;
    fish(ring, fishId, 20 + static_cast<int>(random() % 2), startX, startY, 270);
    const int ringKind = smallKind(random);
    for (int i = 0; i < 10; ++i) {
        // Ten fish stand 36 degrees apart; the first is at (1466, 320).
        const double a = i * 2 * kPi / 10;
        fish(ring, fishId, ringKind, startX + static_cast<float>(130 * std::cos(a)),
             startY + static_cast<float>(130 * std::sin(a)), 270);
    }
    leg(ring, {{startX, startY}, {780, 320}}, 4);

    // A cluster rises from below and scatters.
    auto& cluster = *troop.add_fisharrays();
    cluster.set_type(static_cast<int>(TroopType::Discrete));
    cluster.set_speed(70);
    const int clusterKind = smallKind(random);
    for (int i = 0; i < 8; ++i) {
        const double a = i * 2 * kPi / 8;
        fish(cluster, fishId, clusterKind, static_cast<float>(45 * std::cos(a)), static_cast<float>(45 * std::sin(a)),
             0);
    }
    leg(cluster, {{300, -150}, {300, 330}}, 1);
    return troop;
}

pb::ByNotifyFishArray deadFishTroop(std::int64_t deadFishId, std::mt19937_64& random, const TroopFishId& fishId) {
    pb::ByNotifyFishArray troop;
    troop.set_deadfishid(deadFishId);
    auto& cluster = *troop.add_fisharrays();
    cluster.set_type(static_cast<int>(TroopType::Discrete));
    cluster.set_speed(80);
    const int kind = smallKind(random);
    for (int i = 0; i < 6; ++i) {
        const double a = i * 2 * kPi / 6;
        fish(cluster, fishId, kind, static_cast<float>(30 * std::cos(a)), static_cast<float>(30 * std::sin(a)), 0);
    }
    // A single point has no distance and there is no rest, so this group lasts just the 10 s
    // extra.
    leg(cluster, {{0, 0}});
    return troop;
}

}  // namespace servers::fish
