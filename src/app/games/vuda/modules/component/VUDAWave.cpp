/*
 * Builds the wave prefab and starts its looping animation on construction; addToView then only
 * attaches the node, or does nothing without one.
 */
#include "app/games/vuda/modules/component/VUDAWave.h"

#include "layout/Loader.h"
#include "layout/Timeline.h"

VUDAWave::VUDAWave() {
    layout::Created made = layout::create(kPrefab);
    node_ = made.root;
    if (node_ && made.animation) {
        node_->runAction(made.animation);
        made.animation->play("wave", true);
    }
}

void VUDAWave::addToView(const engine::NodePtr& layer) {
    if (layer && node_) layer->addChild(node_);
}
