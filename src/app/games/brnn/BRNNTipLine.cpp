/*
 * Drives the table's tip text, the lit or dim area names and a one-second countdown. Nodes are
 * held weakly and locked at each use, so a call before they are found or after they are gone
 * changes nothing.
 */
#include "app/games/brnn/BRNNTipLine.h"

#include "engine/core/Director.h"
#include "engine/ui/Text.h"
#include "packages/mvc/ViewBase.h"

BRNNTipLine::~BRNNTipLine() {
    countdownStopped();
}

void BRNNTipLine::find(const ViewBase& table) {
    tip_ = std::dynamic_pointer_cast<engine::ui::Text>(table.field("brnn_Text_tishiyu"));
    namesLit_ = table.field("brnn_tdxh_y");
    namesDim_ = table.field("brnn_tdxh_n");
}

void BRNNTipLine::forget() {
    countdownStopped();
    // Replacing the token expires the weak copy held by the old countdown, so a step that still
    // runs returns before it reaches tick.
    life_ = std::make_shared<int>();
    tip_.reset();
    namesLit_.reset();
    namesDim_.reset();
}

void BRNNTipLine::tipChanged(const std::string& text) {
    if (auto tip = tip_.lock()) tip->setString(text);
}

void BRNNTipLine::areaNamesLit(bool lit) {
    if (auto on = namesLit_.lock()) on->setVisible(lit);
    if (auto off = namesDim_.lock()) off->setVisible(!lit);
}

void BRNNTipLine::countdownStarted(std::function<std::optional<std::string>()> tick) {
    countdownStopped();
    std::weak_ptr<int> life = life_;
    timeCountDownID = engine::Director::get().scheduler().schedule(
        [this, life, tick = std::move(tick)](double) {
            // Tested before `this` is used, since the token also dies with the object.
            if (life.expired()) return;
            const std::optional<std::string> shown = tick();
            if (!shown) {
                countdownStopped();
                return;
            }
            tipChanged(*shown);
        },
        1.0);
}

void BRNNTipLine::countdownStopped() {
    if (timeCountDownID) engine::Director::get().scheduler().unschedule(*timeCountDownID);
    timeCountDownID.reset();
}
