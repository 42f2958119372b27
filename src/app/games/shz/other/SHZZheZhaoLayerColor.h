#pragma once
// A full-screen colour layer under a view that claims every touch no control above it takes and reports
// the release of a tap: the win panel's base and the main screen's transparent click layer.
#include <any>
#include <functional>

#include "engine/nodes/LayerColor.h"
#include "packages/mvc/ViewBase.h"

class SHZZheZhaoLayerColor : public ViewBase {
public:
    static const ViewClass& viewClass();
    using TapCall = std::function<void(const std::any& argument)>;

    void onCreate() override {}
    // The colour layer (winSize, centred on the view's origin) at z 0; the view's layout raised to z 2
    // above it when asked and there is one.
    void createLayerColor(bool raiseLayout, engine::Color4B colour = {0, 0, 0, 150});
    // The release of a touch that began on the layer calls back with the argument, every release.
    void layerTouchCall(TapCall callback, std::any argument = {});

    std::shared_ptr<engine::LayerColor> LayerColor;
};
