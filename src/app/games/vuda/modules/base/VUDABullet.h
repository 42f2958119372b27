#pragma once
// One bullet on the table: it flies in a straight line at 710 pixels a second and bounces off the
// screen's edges until it is freed (it touched a fish, a hit result named it, or its shooter left).
// Directions are degrees clockwise from straight up; a direction d points along (sin d, cos d), and the
// bullet's node is turned to it.
#include <cstdint>
#include <optional>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/modules/entity/VUDABulletEntity.h"

class VUDABullet {
public:
    static constexpr int ACTION_MOVE_TAG = 2001;
    static constexpr double SPEED = 710;
    // The screen's corners: the edges the bullet bounces off.
    static constexpr VUDAPoint kPt1{0, 0}, kPt2{0, 640}, kPt3{1136, 640}, kPt4{1136, 0};

    // Where a step from `from` to `at` flying at `degrees` is turned: the first edge crossed of left,
    // right, bottom, top, the new direction and the point where the line of flight crossed that edge.
    // None when no edge applies or the new direction is the old one.
    struct Turn {
        double degrees = 0;
        VUDAPoint point;
        bool operator==(const Turn&) const = default;
    };
    static std::optional<Turn> reflect(double degrees, VUDAPoint from, VUDAPoint at);

    // Builds the node and starts the flight from the record's position in its direction.
    explicit VUDABullet(const VUDABulletRecord& record);
    ~VUDABullet();
    VUDABullet(const VUDABullet&) = delete;
    VUDABullet& operator=(const VUDABullet&) = delete;

    void addToView(const engine::NodePtr& parent);
    bool checkActivity() const { return !freed_; }
    // One flight step (the scene's loop): the edges turn it. Nothing once freed.
    void update();
    // Puts the bullet at the point and sends it off in the direction.
    void beTurn(double degrees, VUDAPoint point);
    // Ends it: no more motion, the node released. Nothing once freed.
    void beFreed();
    // Where the node is (screen coordinates); where it was freed, once freed.
    VUDAPoint getBulletPos() const;
    int getLevel() const { return record_.level; }
    int getChairID() const { return record_.chairid; }

    // The scene's names.
    std::int64_t id() const { return record_.id; }
    int chair() const { return record_.chairid; }
    int level() const { return record_.level; }
    const VUDABulletRecord& record() const { return record_; }
    bool isActive() const { return checkActivity(); }
    VUDAPoint position() const { return getBulletPos(); }
    void free() { beFreed(); }
    double degrees() const { return degrees_; }
    const engine::NodePtr& node() const { return node_; }

private:
    VUDABulletRecord record_;
    VUDABulletEntityData bulletEntity_;
    engine::NodePtr node_;
    double degrees_ = 0;
    VUDAPoint currentPosition_;
    VUDAPoint movePosition_;
    VUDAPoint freedAt_;
    bool freed_ = false;
};
