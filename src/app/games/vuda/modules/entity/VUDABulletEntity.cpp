/*
 * Assembles a bullet from prefab, picture and hit body, and takes it apart again.
 */
#include "app/games/vuda/modules/entity/VUDABulletEntity.h"

#include "app/games/vuda/modules/entity/VUDAHitBody.h"
#include "engine/nodes/Sprite.h"
#include "layout/Loader.h"

namespace VUDABulletEntity {

std::string pictureOf(int level, bool energy) {
    return "vuda_bullet_" + std::to_string(level) + (energy ? "_e" : "") + ".png";
}

VUDABulletEntityData createBullet(std::int64_t id, int level, int, bool energy) {
    VUDABulletEntityData entity;
    entity.root = layout::create(kPrefab).root;
    engine::Size size{20, 36};
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(entity.root->getChildByName("Sprite"))) {
        // The texture is set before the size is read, so the hit body fits this level's picture;
        // 20 by 36 serves only when the prefab has no "Sprite" child.
        sprite->setTexture(pictureOf(level, energy));
        size = sprite->contentSize();
    }
    entity.root->setName(kName);
    entity.root->setTag(static_cast<int>(id));
    entity.root->setPhysicsBody(VUDAHitBody::bullet(size));
    return entity;
}

void releaseBullet(VUDABulletEntityData& entity) {
    if (!entity.root) return;
    entity.root->removeFromParent();
    entity.root->setPhysicsBody(nullptr);
    // Clearing the pointer makes a second release do nothing.
    entity.root.reset();
}

}  // namespace VUDABulletEntity
