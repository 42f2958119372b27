#pragma once
// One fish on the table: its nodes (VUDAFish2DEntity), its motion along its path, its facing, the red
// flash of a hit, and its end: caught (the dead animation for a second), escaped at the end of its path,
// or purged. A fish is active until one of those; every operation but creation does nothing on a fish that
// is no longer active. Frozen, its node is paused (motion and timeline) for the freeze's length.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/modules/entity/VUDAFish2DEntity.h"

class VUDAFish2D : public std::enable_shared_from_this<VUDAFish2D> {
public:
    static constexpr int ACTION_MOVE_TAG = 1001;
    static constexpr int ACTION_HIT_TAG = 1002;
    static constexpr int ACTION_TROOP_MOVE_TAG = 1003;
    static constexpr double DEAD_DURATION = 1;
    static constexpr const char* kDeadKey = "VUDA_Fish_Dead_";
    static constexpr const char* kFreezeKey = "VUDA_Fish_Freeze_";

    // A single fish on the path its record numbers; none (logged) when the path cannot be read or the
    // fish cannot be built.
    static std::shared_ptr<VUDAFish2D> createByPathID(const VUDAFishRecord& record);
    // A fish on the given path (a troop's fish: one point, no motion); none when it cannot be built.
    static std::shared_ptr<VUDAFish2D> createByPath(const VUDAFishRecord& record,
                                                    const std::vector<VUDAPoint>& path);

    // The points of a path file, in order; none for a path that cannot be read or holds a point without
    // numeric "X" and "Y".
    static std::optional<std::vector<VUDAPoint>> getPathByID(int id);
    // The sum of the distances from the first point to every later one.
    static double getPathDistance(const std::vector<VUDAPoint>& path);
    // Where a path's motion of `seconds` is after `elapsed` seconds: a line for two points, a cubic curve
    // through the first four (three: the third is both the second control point and the end).
    static VUDAPoint pathPointAt(const std::vector<VUDAPoint>& path, double elapsed, double seconds);

    static bool isFreeze(int kind);
    static bool isBomb(int kind);
    static bool checkBombAffect(int bombKind, int kind);

    ~VUDAFish2D();

    void addToView(const engine::NodePtr& parent);
    // One facing step: the node turns towards where it moved since the last step.
    void update();
    bool checkActivity() const { return !captured_ && !escape_ && !purge_; }
    bool getEscape() const { return escape_; }
    void beHit();
    // Caught: no more hits, "dead" plays, and a second later the fish is released. A fish inside a group
    // moves into `layer` where it stands on screen.
    void beCaptured(const engine::NodePtr& layer);
    void beEscape();
    void bePurge();
    // Out of its group node into `layer` where it stands on screen, its heading on screen kept (a troop's
    // group that ends, a fish caught in a group); the next facing step measures from there.
    void leaveGroup(const engine::NodePtr& layer);
    // Stops the fish for that many seconds; 0 or less lets it go on. A freeze already running is not
    // lengthened.
    void beFreeze(double seconds);
    // Screen coordinates; (0, 0), logged, once the node is released.
    VUDAPoint getFishPos() const;
    int getFishType() const { return type_; }

    // The scene's names.
    std::int64_t id() const { return fid_; }
    int kind() const { return type_; }
    bool isActive() const { return checkActivity(); }
    bool isEscaped() const { return escape_; }
    bool isCaptured() const { return captured_; }
    bool isPurged() const { return purge_; }
    bool isReleased() const { return released_; }
    const VUDAFish2DEntityData& fishEntity() const { return entity_; }
    double currentDegrees() const { return currentDegrees_; }

    engine::NodePtr node;
    engine::NodePtr nodeFish;
    layout::TimelinePtr animation;

private:
    VUDAFish2D() = default;
    void release();

    VUDAFish2DEntityData entity_;
    std::int64_t fid_ = 0;
    int type_ = 0;
    VUDAPoint currentPosition_;
    double currentDegrees_ = 0;
    bool fishDeadLoop_ = false;
    bool captured_ = false;
    bool escape_ = false;
    bool purge_ = false;
    bool released_ = false;
};
