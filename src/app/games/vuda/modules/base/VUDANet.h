#pragma once
// One net where a bullet ended on a fish: a net of the bullet's level from the pool, at the bullet's
// place, playing "catch" once from its first picture; 1.2 s after it is shown it goes back to its pool
// (keyed wait "VUDA_Net_Finish_<n>", a counter of the whole run).
#include <memory>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/modules/entity/VUDANetEntity.h"

class VUDANet : public std::enable_shared_from_this<VUDANet> {
public:
    static constexpr double CATCH_DURATION = 1.2;
    static constexpr const char* kFinishKey = "VUDA_Net_Finish_";
    // The finishing keys' counter; never reset.
    static inline int NetID = 0;

    VUDANet(VUDAPoint position, int level);

    // Onto the layer; its return to the pool waits under a key of its own.
    void addToView(const engine::NodePtr& layer);
    void beFinish();

    std::shared_ptr<VUDANetEntityData> netEntity;
    engine::NodePtr node;
    layout::TimelinePtr animation;
};
