#pragma once
// The fruit machine (水果机): only an empty model and view pair beside the slot. Nothing opens it, and
// the layout its view names is not part of the client.
#include <vector>

#include "app/modules/game/HCGame.h"
#include "app/modules/game/HCGameModel.h"

class SGJModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK() { return {}; }
};

class SGJView : public HCGame {
public:
    static const ViewClass& viewClass();
    static constexpr const char* kViewName = "sgj.SgjGameView";
};
