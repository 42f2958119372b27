#pragma once
// The coins of a caught fish: a "+score" label on the fish, a small grid of coins that bounce in place and
// then fly to the catcher's cannon, the coin sound at once and the coin-drop sound 1.1 s later. Coins come
// from the pool of VUDARewardEntity and go back to it when they land.
#include <cstdint>
#include <string>
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/modules/VUDAParts.h"
#include "engine/core/Node.h"

namespace VUDAReward {

inline constexpr double RewardShowDuration = 1.2;
inline constexpr double RewardMoveSpeed = 1500;
inline constexpr int RewardType = 1;
inline constexpr double CoinSpace = 50;
inline constexpr double CoinColumnDelay = 0.1;
inline constexpr double CoinSoundDelay = 1.1;
inline constexpr double CoinScoreDuration = 0.5;
inline constexpr int ACTION_TAG = 3001;
inline constexpr const char* kKeyPrefix = "VUDA_Reward_";
inline constexpr const char* kFont = "Games/VUDA/Source/Font/fish_num_fnt.fnt";

// Coins shown for one fish of a kind caught alone; none for a kind outside 1-45.
int FishCoinCount(int kind);
// 2 for each fish of a catch of several, else the kind's count.
int getCoinCount(int kind, bool bomb);

// Where each coin starts and after how long it is made: columns 50 px apart to the right, 1 row for up to
// 5 coins, 2 up to 18, else 3, rows 50 px apart upwards; a column 0.1 s after the one before.
struct CoinPlace {
    VUDAPoint start;
    double delay = 0;
    bool operator==(const CoinPlace&) const = default;
};
std::vector<CoinPlace> coinPlaces(VUDAPoint position, int count);
// The flight of every coin of a fish: its distance to the cannon at 1500 px a second, at least 0.1 s.
double flightSeconds(VUDAPoint position, VUDAPoint endPos);

// Label, coins and sounds of one fish on the layer.
void addCoinsToView(const engine::NodePtr& layer, const VUDACoinsInfo& info);

}  // namespace VUDAReward
