#pragma once
// A preview widget: on entering the scene it shows the bull game's win panel as its child, playing frames
// 0 to 72 looped. Its own text is only the editor's label and is not drawn once the panel stands.
#include <memory>

#include "engine/ui/Text.h"

class MTimelineAnim;
using MTimelineAnimPtr = std::shared_ptr<MTimelineAnim>;

class MTimelineAnim : public engine::ui::Text {
public:
    static constexpr const char* kDefaultText = "TimelineAnim";
    static constexpr float kDefaultSize = 15;
    static constexpr const char* kPanelModule = "Games.BRNN.anim.brcshengli";
    static constexpr const char* kPanelName = "preview";
    static constexpr int kLastFrame = 72;

    static MTimelineAnimPtr CreateCustomNode();
    static const char* GetBaseType() { return "Text"; }

    MTimelineAnim();

    const engine::NodePtr& panel() const { return panel_; }

    void onEnter() override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world,
              const engine::DrawContext& context) override;

private:
    engine::NodePtr panel_;
    bool reported_ = false;
};
