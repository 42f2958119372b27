#pragma once
// The fishing table without a server ("vuda.types.VUDAOfflineView"), reached only by
// VUDALoad::startOfflineVUDA: the online table's scene, seats, firing, fish and effects, with a model that
// answers the table's own requests itself (VUDAOfflineModel).
#include "app/games/vuda/VUDAView.h"

class VUDAOfflineView : public VUDAView {
public:
    static const ViewClass& viewClass();
};
