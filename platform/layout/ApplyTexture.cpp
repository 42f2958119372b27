/*
 * Shows a named texture on a sprite, image view, button (its normal state) or loading bar, loading
 * it only when the name differs; other nodes stay as they are.
 */
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "layout/Timeline.h"

namespace layout {

void applyTexture(engine::Node& node, const std::string& name) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node)) {
        const std::string& shown = sprite->spriteFrame() ? sprite->spriteFrame()->name : std::string();
        // A sprite with no frame or an unnamed one is set even when the names are equal.
        if (shown != name || shown.empty()) sprite->setTexture(name);
    } else if (auto* image = dynamic_cast<engine::ui::ImageView*>(&node)) {
        if (image->textureName() != name) image->loadTexture(name);
    } else if (auto* button = dynamic_cast<engine::ui::Button*>(&node)) {
        if (button->normalTexture() != name) button->loadTextureNormal(name);
    } else if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(&node)) {
        if (bar->textureName() != name) bar->loadTexture(name);
    }
}

}  // namespace layout
