#pragma once
// The chip take-in dialog "dz.DZAddScoreView": between hands the seated player changes coins into table
// chips by a slider, and sets or clears the automatic take-in of the maximum at every hand. Its limits
// are the table's (DZTakeInTable, the scene under it); its model hears the two answers while it is open.
#include <cstdint>

#include "app/games/dz/DZTakeInTable.h"
#include "engine/base/Geometry.h"
#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class Slider;
}

class DZAddScoreView : public ViewBase {
public:
    static const ViewClass& viewClass();
    static constexpr const char* kSound = "DZ/Sound/addchip";

    // The amount to take in, whole chips; 0 until the slider moves.
    std::int64_t buyValue = 0;
    std::shared_ptr<engine::ui::Slider> slider;
    engine::Size sliderSize;
    engine::Vec2 sliderPos;  // the slider's left end

    void onCreate() override;
    // Fills the limits; the check box opens unselected.
    void onShow() override;
    // The check box sends the automatic take-in setting, the submit button the take-in.
    void touchUp(const engine::NodePtr& node) override;
    // The slider moved: the bubble rides over the thumb and shows the amount.
    void sliderEvent();

private:
    DZTakeInLimits limits() const;
};
