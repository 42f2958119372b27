/*
 * Loads a layout panel each time the widget enters the scene and loops its timeline. The panel
 * pointer also steers drawing: while it is null, before entry or after a failed load, draw() falls
 * back to the widget's own text.
 */
#include "app/widgets/MTimelineAnim.h"

#include <exception>

#include "engine/base/Log.h"
#include "layout/Loader.h"
#include "layout/WidgetRegistry.h"

MTimelineAnimPtr MTimelineAnim::CreateCustomNode() {
    return std::make_shared<MTimelineAnim>();
}

MTimelineAnim::MTimelineAnim() {
    setString(kDefaultText);
    setFontSize(kDefaultSize);
}

void MTimelineAnim::onEnter() {
    engine::ui::Text::onEnter();
    // Entering again would otherwise stack a second panel on the first, and a stale pointer would
    // keep the text hidden if the reload fails.
    if (panel_) {
        panel_->removeFromParent();
        panel_.reset();
    }
    layout::Created made;
    try {
        made = layout::create(kPanelModule);
    } catch (const std::exception& error) {
        // The flag belongs to the widget, so each instance logs its first failure only.
        if (!reported_) {
            HC_LOG(Error) << "MTimelineAnim: " << error.what();
        }
        reported_ = true;
        return;
    }
    if (!made.root) return;
    panel_ = made.root;
    addChild(panel_, 0, kPanelName);
    panel_->runAction(made.animation);
    made.animation->gotoFrameAndPlay(0, kLastFrame, true);
}

void MTimelineAnim::draw(engine::Renderer& renderer, const engine::AffineTransform& world,
                         const engine::DrawContext& context) {
    if (!panel_) engine::ui::Text::draw(renderer, world, context);
}

HC_REGISTER_WIDGET("Widgets.MTimelineAnim", [](const nlohmann::json&) -> engine::NodePtr {
    return MTimelineAnim::CreateCustomNode();
});
