/*
 * Lends net nodes from one list per level and takes them back. createNet claims a free entry or
 * builds a net, releaseNet detaches it and marks it free, and sceneClosed drops the entries not
 * released by then.
 */
#include "app/games/vuda/modules/entity/VUDANetEntity.h"

#include <string>

#include "engine/base/Log.h"
#include "layout/Loader.h"

namespace VUDANetEntity {

Pool& netPool() {
    static Pool pool;
    return pool;
}

std::shared_ptr<VUDANetEntityData> createNet(int level) {
    auto& list = netPool()[level];
    for (const auto& entity : list) {
        if (entity->netFree) {
            entity->netFree = false;
            return entity;
        }
    }
    auto made = layout::create(kPrefab + std::to_string(level));
    auto entity = std::make_shared<VUDANetEntityData>();
    entity->root = made.root;
    entity->animation = made.animation;
    entity->root->runAction(entity->animation);
    // The size is tested before the push: a list of 20 still takes a 21st net, a list of 21 does
    // not.
    if (list.size() <= kPoolGrowsUpTo) {
        list.push_back(entity);
    } else {
        entity->netOutPool = true;
        HC_LOG(Info) << "===******===\tNetPool have too much net: \t" << level;
    }
    return entity;
}

void releaseNet(VUDANetEntityData& entity) {
    if (entity.root) {
        if (entity.netOutPool) {
            entity.root->removeFromParent(true);
            entity.root.reset();
            entity.animation.reset();
        } else {
            entity.root->removeFromParent(false);
        }
    }
    entity.netFree = true;
}

void sceneClosed() {
    for (auto& [level, list] : netPool()) {
        std::erase_if(list, [](const std::shared_ptr<VUDANetEntityData>& entity) {
            if (entity->netFree) return false;
            // Whoever still holds this net may release it later; the mark makes that release
            // destroy it.
            entity->netOutPool = true;
            return true;
        });
    }
}

}  // namespace VUDANetEntity
