// Copies of layout-built subtrees: built again from the definition, then given the originals' current state.
#include <map>

#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "layout/Definition.h"

namespace layout {

namespace {

using engine::Node;
namespace ui = engine::ui;

// Walks the subtree with its own stack and maps each definition node to the built node that
// carries it. Nodes without a source are left out, but their children are still visited; emplace
// keeps the first node met for a definition.
std::map<const NodeDef*, engine::NodePtr> bySource(const engine::NodePtr& root) {
    std::map<const NodeDef*, engine::NodePtr> found;
    std::vector<engine::NodePtr> pending{root};
    while (!pending.empty()) {
        engine::NodePtr n = pending.back();
        pending.pop_back();
        if (const SourceRef* ref = sourceOf(*n)) found.emplace(ref->node, n);
        for (const auto& child : n->children())
            pending.push_back(child);
    }
    return found;
}

template <class T>
T* as(Node& n) {
    return dynamic_cast<T*>(&n);
}

// Each block needs both nodes to be of its class. The blocks do not exclude each other, so a
// button gets the widget switches from the first and its textures and title from a later one.
void copyWidgetState(Node& from, Node& to) {
    if (auto* a = as<ui::Widget>(from), *b = as<ui::Widget>(to); a && b) {
        b->setTouchEnabled(a->isTouchEnabled());
        b->setEnabled(a->isEnabled());
        b->setBright(a->isBright());
        b->setHighlighted(a->isHighlighted());
        b->setSwallowTouches(a->isSwallowTouches());
    }
    if (auto* a = as<ui::Text>(from), *b = as<ui::Text>(to); a && b) {
        b->setString(a->string());
        b->setTextColor(a->textColor());
    }
    if (auto* a = as<ui::Button>(from), *b = as<ui::Button>(to); a && b) {
        // The copy was built with the definition's textures, so only those changed since are
        // loaded again.
        if (a->normalTexture() != b->normalTexture()) b->loadTextureNormal(a->normalTexture());
        if (a->pressedTexture() != b->pressedTexture()) b->loadTexturePressed(a->pressedTexture());
        if (a->disabledTexture() != b->disabledTexture()) b->loadTextureDisabled(a->disabledTexture());
        if (a->titleText() != b->titleText()) b->setTitleText(a->titleText());
        b->setTitleColor(a->titleColor());
    }
    if (auto* a = as<ui::ImageView>(from), *b = as<ui::ImageView>(to); a && b) {
        if (a->textureName() != b->textureName()) b->loadTexture(a->textureName());
    }
    if (auto* a = as<ui::CheckBox>(from), *b = as<ui::CheckBox>(to); a && b) b->setSelected(a->isSelected());
    if (auto* a = as<ui::LoadingBar>(from), *b = as<ui::LoadingBar>(to); a && b) b->setPercent(a->percent());
    if (auto* a = as<ui::Slider>(from), *b = as<ui::Slider>(to); a && b) b->setPercent(a->percent());
    if (auto* a = as<ui::TextField>(from), *b = as<ui::TextField>(to); a && b) b->setString(a->string());
    if (auto* a = as<engine::Sprite>(from), *b = as<engine::Sprite>(to); a && b) {
        // An original without a frame leaves the copy with the frame it was built with.
        if (a->spriteFrame() != b->spriteFrame() && a->spriteFrame()) b->setSpriteFrame(a->spriteFrame());
    }
}

void copyState(Node& from, Node& to) {
    to.setName(from.name());
    to.setTag(from.tag());
    to.setAnchorPoint(from.anchorPoint());
    if (from.contentSize() != to.contentSize()) to.setContentSize(from.contentSize());
    to.setPosition(from.position());
    to.setScale(from.scaleX(), from.scaleY());
    to.setRotationSkewX(from.rotationSkewX());
    to.setRotationSkewY(from.rotationSkewY());
    to.setSkewX(from.skewX());
    to.setSkewY(from.skewY());
    to.setColor(from.color());
    to.setOpacity(from.opacity());
    to.setCascadeColorEnabled(from.isCascadeColorEnabled());
    to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
    to.setFlippedX(from.isFlippedX());
    to.setFlippedY(from.isFlippedY());
    to.setVisible(from.isVisible());
    if (from.localZOrder() != to.localZOrder()) to.setLocalZOrder(from.localZOrder());
    for (const auto& [key, value] : from.userData()) {
        // The source and animation entries stay the copy's own. Other keys overwrite what the
        // rebuild put there, and a key the original has lost is not removed.
        if (key != kSourceKey && key != kAnimationKey) to.userData()[key] = value;
    }
    copyWidgetState(from, to);
}

}  // namespace

// Returns null for a null node or one that carries no source. The subtree is rebuilt as its file
// describes it, then each original's current state is laid over its counterpart. The two are
// paired by the address of their NodeDef, so rebuilt nodes must point at the same definition nodes
// as the originals.
engine::NodePtr clone(const engine::NodePtr& node) {
    if (!node) return nullptr;
    const SourceRef* source = sourceOf(*node);
    if (!source) return nullptr;
    engine::NodePtr copy = Loader::instance().rebuild(*source);
    const auto originals = bySource(node);
    const auto copies = bySource(copy);
    for (const auto& [def, original] : originals) {
        auto it = copies.find(def);
        // An original with no counterpart is skipped, and a rebuilt node with no original left in
        // the subtree keeps its state from the file.
        if (it != copies.end()) copyState(*original, *it->second);
    }
    return copy;
}

}  // namespace layout
