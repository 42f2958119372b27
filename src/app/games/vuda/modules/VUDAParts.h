#pragma once
// The table's moving parts as the scene keeps them: fish, bullets (modules/base/VUDABullet), and the
// effects a catch, a coin or a net shows. The fish record what they were asked to do and draw nothing
// yet; the fish kinds and paths, the catch effects and coins replace them with drawn parts behind the
// same calls. The nets the scene opened are listed here too, beside the nets drawn (VUDANet).
#include <cstdint>
#include <string>
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/modules/base/VUDABullet.h"

// One fish on screen.
class VUDAFish2D {
public:
    explicit VUDAFish2D(VUDAFishRecord record) : record_(std::move(record)) {}
    virtual ~VUDAFish2D() = default;

    std::int64_t id() const { return record_.id; }
    int kind() const { return record_.type; }
    const VUDAFishRecord& record() const { return record_; }
    // Still swimming: not caught, escaped or purged.
    bool isActive() const { return !caught_ && !escaped_ && !purged_; }
    bool isEscaped() const { return escaped_; }
    // Its place in the fish layer.
    VUDAPoint position() const { return position_; }
    void setPosition(VUDAPoint at) { position_ = at; }

    // One loop step: faces its motion; reaching its path's end it has escaped.
    virtual void update() {}
    virtual void beHit() { calls.push_back("beHit"); }
    virtual void beCaptured() {
        if (isActive()) calls.push_back("beCaptured");
        caught_ = true;
    }
    // Removed at once, without a dying animation.
    virtual void purge() {
        calls.push_back("purge");
        purged_ = true;
    }
    virtual void beFreeze(double seconds) { calls.push_back("beFreeze " + std::to_string(seconds)); }
    void escape() { escaped_ = true; }

    std::vector<std::string> calls;

private:
    VUDAFishRecord record_;
    VUDAPoint position_;
    bool caught_ = false;
    bool escaped_ = false;
    bool purged_ = false;
};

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
