#include "app/games/sgj/SgjGame.h"

#include "packages/mvc/MvcRegistry.h"

const ModelClass& SGJModel::modelClass() {
    static const ModelClass cls = ModelClass::declare<SGJModel, HCGameModel>("SGJModel", &SGJModel::NET_CALLBACK);
    return cls;
}

HC_REGISTER_MODEL("app.games.sgj.SgjGameModel", SGJModel);

// Declared without HC_VIEW: its layout does not exist, so it is no view a screen could build.
const ViewClass& SGJView::viewClass() {
    static const ViewClass cls = ViewClass::declare<SGJView, HCGame>(
        "SGJView",
        {.RESOURCE_FILENAME = "SGJMainGameScene",
         .RESOURCE_PREFIX = "sgj_",
         .RESOURCE_SPRITE_FRAME = [] { return SpriteFrameLists{{"Games/SGJ/MainGame/resource"}, {}}; }});
    return cls;
}

HC_REGISTER_VIEW("app.games.sgj.SgjGameView", SGJView);
