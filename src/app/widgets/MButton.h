#pragma once
// The client's button: a plain engine button with the title font set once its scene is on screen, a
// held selected look for toggle buttons, and an optional title colour that follows presses. It shares
// its one touch callback with the click binding (HCUtilsMouse): a binding made first keeps its place.
#include <memory>

#include "app/utils/HCUtilsMouse.h"
#include "engine/ui/Button.h"

class MButton;
using MButtonPtr = std::shared_ptr<MButton>;

class MButton : public engine::ui::Button, public HCOwnTouchListener {
public:
    static constexpr float kDefaultTitleSize = 23;
    static constexpr engine::Size kDefaultSize{100, 50};
    static constexpr const char* kTitleFont = "font.ttf";
    static constexpr engine::Color3B kPressedTitle{255, 255, 255};
    static constexpr engine::Color3B kReleasedTitle{233, 154, 180};

    static MButtonPtr CreateCustomNode();
    static const char* GetBaseType() { return "Button"; }

    MButton();

    // 1 lets selected(), unselected() and touchListener colour the title; any other value leaves it alone.
    int clickFontColorStyle = 0;

    // The pressed look, held until unselected().
    void selected();
    void unselected();
    void touchListener(const engine::ui::WidgetPtr& widget, engine::ui::TouchEventType type) override;

    void onEnterTransitionDidFinish() override;

private:
    bool colours() const { return clickFontColorStyle == 1; }
};
