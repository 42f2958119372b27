#pragma once
// The table's moving parts as the scene keeps them: fish (modules/base/VUDAFish2D), bullets
// (modules/base/VUDABullet), and the effects a catch, a coin or a net shows. The effects record what they
// were asked to do and draw nothing yet; the catch effects and coins replace them with drawn parts behind
// the same calls. The nets the scene opened are listed here too, beside the nets drawn (VUDANet).
#include <cstdint>
#include <string>
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/modules/base/VUDABullet.h"
#include "app/games/vuda/modules/base/VUDAFish2D.h"

// What a catch shows in the effect layer.
struct VUDAEffectInfo {
    VUDAPoint position;  // the fish's place
    VUDAPoint pos;       // the catching seat's cannon
    int fishtype = 0;
    std::int64_t score = 0;
    std::vector<VUDAPoint> deadFishPos;
    VUDASeat seat = VUDASeat::RD;
    bool user = false;
};

// Coins from one caught fish to the seat's cannon.
struct VUDACoinsInfo {
    int fishType = 0;
    VUDAPoint position;
    std::int64_t score = 0;
    VUDAPoint endPos;
    int count = 0;
};

// A net at a bullet.
struct VUDANetInfo {
    std::int64_t bulletID = 0;
    VUDAPoint position;
    int level = 1;
};

// The catch effects, coins and nets the scene asked for, in order.
struct VUDAShown {
    std::vector<VUDAEffectInfo> effects;
    std::vector<VUDACoinsInfo> coins;
    std::vector<VUDANetInfo> nets;
    std::vector<std::string> sounds;
};
