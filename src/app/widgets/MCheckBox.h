#pragma once
// The client's two-image switch. On: the bright, highlighted box with its cross; off: the dimmed box, whose
// disabled cross stays drawn. The images are reloaded each time the box enters the scene, so the look
// always matches the selection a view set before showing it.
#include <memory>

#include "engine/ui/CheckBox.h"

class MCheckBox;
using MCheckBoxPtr = std::shared_ptr<MCheckBox>;

class MCheckBox : public engine::ui::CheckBox {
public:
    static constexpr const char* kBackground = "Modules/Public/Source/Image/shezhi1_5.png";
    static constexpr const char* kOnCross = "Modules/Public/Source/Image/shezhi1_4.png";
    static constexpr const char* kOffCross = "Modules/Public/Source/Image/shezhi1_3.png";

    static MCheckBoxPtr CreateCustomNode();
    static const char* GetBaseType() { return "CheckBox"; }

    MCheckBox();

    // Selects or unselects the box and paints the matching look.
    void setStatus(bool on);

    void onEnter() override;

private:
    void showLook(engine::ui::CheckBoxEvent event);
};
