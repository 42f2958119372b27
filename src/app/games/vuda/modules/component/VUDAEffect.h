#pragma once
// What a catch shows on the effect layer, decided by the kind of its first fish: a fan of rays from a bomb
// to the fish it took, a burst on a big fish or the freeze, the score plate by the catcher's cannon or, for
// the user's own big catch, the prize roll-up; then the kind's sounds. It keeps no state: every node it adds
// removes itself on the action clock (rays 1 s, freeze 2 s, prize 2.4 s, burst 3 s, plate 3.5 s).
#include <cstdint>
#include <string>
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/modules/VUDAParts.h"
#include "engine/core/Node.h"

namespace VUDAEffect {

inline constexpr const char* kFolder = "Games/VUDA/Source/Prefab/Effect/Fish/";
// Each effect's root is named after its prefab; the rays' holder so.
inline constexpr const char* kRaysName = "VUDA_Effect_Rays";
inline constexpr double kRaysSeconds = 1, kBurstSeconds = 3, kFreezeSeconds = 2;
inline constexpr double kNeonShrink = 0.5, kNeonStay = 3, kNeonRise = 150;
inline constexpr double kPrizeStep = 0.1, kPrizeHold = 1.5;
inline constexpr int kPrizeSteps = 9;

// What a kind shows ("" for no burst).
struct Shows {
    bool rays = false;
    std::string burst;  // "VUDA_Effect_Fish_2", "VUDA_Effect_Fish_3" or "VUDA_Effect_Freeze"
    bool neon = false;
    bool prize = false;
    bool operator==(const Shows&) const = default;
};
Shows showsFor(int kind, bool user);
// The sounds a kind plays, in order; "fish" stands for one of fish1 .. fish6 drawn at random.
std::vector<std::string> soundsFor(int kind, bool user);

// One ray of the fan: turned `rotation` degrees clockwise from pointing right, `length` pixels long.
struct Ray {
    double rotation = 0;
    double length = 0;
    int sector = 0;
    bool operator==(const Ray&) const = default;
};
// One ray a 20° sector, to the farthest fish in it (the first listed at equal distance), in sector order of
// first appearance.
std::vector<Ray> rays(VUDAPoint origin, const std::vector<VUDAPoint>& fish);
// The score plate: 150 px towards the middle of the screen from the catcher's cannon.
VUDAPoint neonPlace(VUDAPoint cannon, VUDASeat seat);

engine::NodePtr flashCreate(const std::string& colour, VUDAPoint position,
                            const std::vector<VUDAPoint>& fish);
engine::NodePtr prefabCreate(const std::string& name, VUDAPoint position, double seconds);
engine::NodePtr freezeCreate(VUDAPoint position);
engine::NodePtr neonCreate(std::int64_t score, VUDAPoint cannon, VUDASeat seat);
engine::NodePtr prizeCreate(std::int64_t score);
void playEffectSound(int kind, bool user);

// The catch's effects on the layer, in drawing order, then its sounds.
void addEffectToView(const engine::NodePtr& layer, const VUDAEffectInfo& info);

}  // namespace VUDAEffect
