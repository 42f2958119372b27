/*
 * Shows a net at a point, plays its "catch" animation once and releases it after CATCH_DURATION
 * seconds. The net must be owned by a shared_ptr before addToView, because shared_from_this throws
 * otherwise.
 */
#include "app/games/vuda/modules/base/VUDANet.h"

#include <string>

#include "app/HCServices.h"
#include "app/utils/HCUtilsCoroutine.h"

VUDANet::VUDANet(VUDAPoint position, int level)
    : netEntity(VUDANetEntity::createNet(level)), node(netEntity->root), animation(netEntity->animation) {
    node->setPosition(static_cast<float>(position.x), static_cast<float>(position.y));
    animation->play("catch", false);
}

void VUDANet::addToView(const engine::NodePtr& layer) {
    if (layer) layer->addChild(node);
    ++NetID;
    // The wait holds the net until it has finished (or the scene's close stopped it).
    auto keep = shared_from_this();
    services().HCUtilsCoroutine().waitByKey(kFinishKey + std::to_string(NetID), CATCH_DURATION,
                                            [keep](const std::any&) { keep->beFinish(); });
}

void VUDANet::beFinish() {
    // A net already marked free is not released a second time.
    if (!netEntity || netEntity->netFree) return;
    VUDANetEntity::releaseNet(*netEntity);
}
