#pragma once
// A wave across the sea, looping; built and ready, though the table shows none.
#include "engine/core/Node.h"

class VUDAWave {
public:
    static constexpr const char* kPrefab = "Games/VUDA/Source/Prefab/Effect/Wave/VUDA_Wave";

    VUDAWave();
    void addToView(const engine::NodePtr& layer);
    engine::NodePtr node() const { return node_; }

private:
    engine::NodePtr node_;
};
