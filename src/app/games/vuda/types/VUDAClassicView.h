#pragma once
// The online fishing table, the scene the game opens ("vuda.types.VUDAClassicView"), and its model.
#include "app/games/vuda/VUDAModel.h"
#include "app/games/vuda/VUDAView.h"

class VUDAClassicView : public VUDAView {
public:
    static const ViewClass& viewClass();
};

class VUDAClassicModel : public VUDAModel {};
