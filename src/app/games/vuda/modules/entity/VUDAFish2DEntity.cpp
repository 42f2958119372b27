/*
 * Builds a fish's node, timeline and hit body from the tables of its kind. createFish is the way
 * in: it gets the body either from createFrameFish, which makes a timeline out of single pictures,
 * or from a prefab, then fills the slots with child fish and adds the collision outline. Three
 * kinds can differ here: the one asked for, the one drawn and the one whose outline is used. A
 * kind that cannot be built gives no entity.
 */
#include "app/games/vuda/modules/entity/VUDAFish2DEntity.h"

#include "app/games/vuda/define/VUDAFishConfigDefine.h"
#include "app/games/vuda/modules/entity/VUDAHitBody.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "layout/Loader.h"

namespace VUDAFish2DEntity {

namespace K = VUDAFishConfigDefine;

std::optional<VUDAFish2DEntityData> createFrameFish(int kind) {
    const VUDAFishKind* row = K::get2DFishConfig(kind);
    // At least one swim frame is needed, as the sprite starts on frame 1 and the "swim" section
    // would otherwise end before it begins.
    if (!row || !row->normal || row->swim < 1) return std::nullopt;
    auto root = engine::Node::create();
    root->setName("Node");
    auto sprite = engine::Sprite::createWithSpriteFrameName(K::swimFrame(kind, 1));
    // The name createFish looks for in prefabs too, so both sorts of body are searched alike.
    sprite->setName("Node_Fish");
    root->addChild(sprite);

    std::vector<layout::Keyframe> keys;
    auto key = [&keys](int frame, std::string name) {
        layout::Keyframe k;
        k.frame = frame;
        // Pictures switch at their frame; there is nothing to blend between them.
        k.tween = false;
        k.name = std::move(name);
        keys.push_back(std::move(k));
    };
    // Picture numbers start at 1 and timeline frames at 0. With 8 swim and 4 dead pictures,
    // swimming takes frames 0-7, dying 8-11, and the duration is 11.
    for (int n = 1; n <= row->swim; ++n)
        key(n - 1, K::swimFrame(kind, n));
    for (int n = 1; n <= row->dead; ++n)
        key(row->swim + n - 1, K::deadFrame(kind, n));
    auto timeline = layout::Timeline::create();
    timeline->setDuration(row->swim + row->dead - 1);
    timeline->setTimeSpeed(static_cast<float>(row->speed));
    timeline->addTrack(layout::TrackKind::Texture, sprite, std::move(keys));
    timeline->addSection({"swim", 0, row->swim - 1});
    // No dead frames: "dead" holds the last swim frame, still.
    if (row->dead > 0)
        timeline->addSection({"dead", row->swim, row->swim + row->dead - 1});
    else
        timeline->addSection({"dead", row->swim - 1, row->swim - 1});
    return VUDAFish2DEntityData{
        .root = root, .animation = timeline, .fishDeadLoop = row->deadLoop, .bodyKind = kind};
}

std::optional<VUDAFish2DEntityData> createFish(std::int64_t id, int kind, const std::vector<int>& children) {
    if (!K::isKind(kind)) {
        HC_LOG(Error) << "vuda: fish " << id << " has no kind " << kind;
        return std::nullopt;
    }
    // From here the looks follow the drawn kind, while the children and the body are still looked
    // up by the kind asked for.
    const int drawn = K::drawnKind(kind);
    const VUDAFishKind* row = K::get2DFishConfig(drawn);
    if (!row) {
        HC_LOG(Error) << "vuda: fish " << id << " of kind " << kind << " cannot be drawn";
        return std::nullopt;
    }
    std::optional<VUDAFish2DEntityData> entity;
    if (row->normal) {
        entity = createFrameFish(drawn);
    } else {
        try {
            layout::Created made = layout::Loader::instance().create(K::prefabOf(drawn));
            entity = VUDAFish2DEntityData{.root = made.root, .animation = made.animation};
        } catch (const std::exception& error) {
            // The entity stays empty after a failed load, and the check below turns that into no
            // fish.
            HC_LOG(Error) << "vuda: the prefab of fish kind " << drawn << " failed: " << error.what();
        }
    }
    if (!entity || !entity->root) return std::nullopt;

    // Child fish, slot by slot; a kind that is not frame-built leaves its slot with the backing image.
    const std::vector<int> slots = K::slotKinds(drawn, K::childKinds(kind, children));
    auto body = entity->root->getChildByName("Node_Fish");
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // 0 marks a slot meant to be empty, so it is passed over without a warning.
        if (slots[i] == 0) continue;
        auto slot = body ? body->getChildByName("Node_" + std::to_string(i + 1)) : nullptr;
        std::optional<VUDAFish2DEntityData> child =
            K::isFrameBuilt(slots[i]) ? createFrameFish(slots[i]) : std::nullopt;
        if (!slot || !child) {
            HC_LOG(Warn) << "vuda: fish " << id << " leaves slot " << i + 1 << " without its child kind "
                         << slots[i];
            continue;
        }
        // The children of a fish drawn as 41 are tinted red; only the picture is coloured, not the
        // slot around it.
        if (drawn == 41) {
            if (auto picture = child->root->getChildByName("Node_Fish")) picture->setColor({255, 0, 0});
        }
        slot->addChild(child->root);
        child->root->runAction(child->animation);
        // Children swim from the start, whereas the fish's own timeline is only attached below and
        // its section is left to the caller.
        child->animation->play("swim", true);
        // Kept so that releaseFish can detach them one by one; moving the entry leaves the
        // attached node as it is.
        entity->fishChildren.push_back(std::move(*child));
    }

    const int bodyKind = K::bodyKind(kind);
    const VUDAFishKind* bodyRow = K::get2DFishConfig(bodyKind);
    entity->bodyKind = bodyKind;
    entity->fishDeadLoop = bodyRow && bodyRow->deadLoop;
    // Only the address is kept, so the outline must outlive the fish. Without a row for the body
    // kind the size passed is 0 by 0.
    entity->outline =
        &K::get2DFishCollision(bodyKind, VUDAPoint{bodyRow ? static_cast<double>(bodyRow->width) : 0,
                                                   bodyRow ? static_cast<double>(bodyRow->height) : 0});
    entity->root->setPhysicsBody(VUDAHitBody::fish(*entity->outline));
    entity->root->setName("Fish");
    entity->root->setTag(static_cast<int>(id));
    entity->root->runAction(entity->animation);
    return entity;
}

void releaseFish(VUDAFish2DEntityData& entity) {
    // Children leave their slots before the fish leaves its parent. The root pointer stays set,
    // unlike in releaseBullet.
    for (VUDAFish2DEntityData& child : entity.fishChildren) {
        if (child.root) child.root->removeFromParent();
    }
    entity.fishChildren.clear();
    if (entity.root) entity.root->removeFromParent();
}

}  // namespace VUDAFish2DEntity
