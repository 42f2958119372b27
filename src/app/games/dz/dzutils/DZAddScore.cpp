/*
 * Turns a slider drag or a button press into a chip amount for the raise. Before each opening the
 * table view must have written the limits, pot and call amount, since opening derives the big
 * blind and raise unit from them and retitles the shortcuts. Dragging just changes realValue,
 * which the table view reads; a shortcut or all-in press sends through the table and closes the
 * panel. Panel and table are tied by a weak pointer, so a press after the table is gone sends
 * nothing.
 */
#include "app/games/dz/dzutils/DZAddScore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/games/dz/DZControlsTable.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMouse.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

// a / b rounded down, also below 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // C++ division drops the fraction towards zero, so a negative inexact quotient needs one less:
    // -7 / 2 gives -3, then -4. b must not be 0.
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::string text(const char* key) {
    return services().Language().text(key);
}

}  // namespace

// Binding waits until the shared_ptr exists, because bind() calls shared_from_this() and
// weak_from_this().
std::shared_ptr<DZAddScore> DZAddScore::create(engine::NodePtr target, std::weak_ptr<DZControlsTable> context) {
    std::shared_ptr<DZAddScore> panel(new DZAddScore());
    panel->target = std::move(target);
    panel->context = std::move(context);
    panel->bind();
    return panel;
}

void DZAddScore::bind() {
    if (!target) {
        HC_LOG(Warn) << "dz: the raise panel has no node";
        return;
    }
    auto child = [this](const char* name) { return target->getChildByName(name); };
    btnAll_ = std::dynamic_pointer_cast<engine::ui::Button>(child("btnAll"));
    btn1_ = std::dynamic_pointer_cast<engine::ui::Button>(child("btn1"));
    btn23_ = std::dynamic_pointer_cast<engine::ui::Button>(child("btn23"));
    btn12_ = std::dynamic_pointer_cast<engine::ui::Button>(child("btn12"));
    txtScore_ = std::dynamic_pointer_cast<engine::ui::Text>(child("txtScore"));
    slider_ = std::dynamic_pointer_cast<engine::ui::Slider>(child("slider"));

    // The panel owns its node and slider, so callbacks stored on them hold it weakly; a strong
    // pointer would form a cycle and keep the panel alive.
    std::weak_ptr<DZAddScore> weak = weak_from_this();
    for (const auto& button : {btnAll_, btn1_, btn23_, btn12_}) {
        if (button) services().HCUtilsMouse().addClick(button, shared_from_this());
    }
    if (slider_) {
        slider_->addEventListener([weak](const engine::ui::SliderPtr&, engine::ui::SliderEvent event) {
            if (event != engine::ui::SliderEvent::PercentChanged) return;
            if (auto self = weak.lock()) self->sliderEvent();
        });
    }
    // A touch outside the open panel clears the choice.
    target->userData()[HCUtilsEffect::kMenuCallback] = std::function<void()>([weak] {
        if (auto self = weak.lock()) self->scaleBack();
    });
    target->setScale(0);
}

void DZAddScore::changeVisible(bool flag) {
    bblindValue = session().HCBaseBet.value_or(0) * 2;
    // Kept as a double so that an odd minimum loses its half chip after the multiplication, not
    // before: 25 gives 12.5, and five times that is 62, not 60.
    addScoreValue = static_cast<double>(realValueMin) / 2;
    realValue = 0;
    const HCPoint at = services().HCUtilsMouse().HCMousePos;
    if (!HCUtilsEffect::showMenu(target, engine::Vec2(at.x, at.y), flag)) return;
    // Disabling from an earlier opening stays on the buttons, and titleShortcuts() may match no
    // case and leave them untouched.
    for (const auto& button : {btn1_, btn23_, btn12_}) {
        if (button) button->setEnabled(true);
    }
    // The choice starts at the smallest raise, not at 0.
    scaleBack(realValueMin);
    titleShortcuts();
}

void DZAddScore::titleShortcuts() {
    struct Shortcut {
        std::shared_ptr<engine::ui::Button> button;
        const char* fraction;
        int numerator, denominator, multiple;
    };
    const std::array<Shortcut, 3> shortcuts{{{btn1_, "1", 1, 1, 5}, {btn23_, "2/3", 2, 3, 4}, {btn12_, "1/2", 1, 2, 3}}};
    auto retitle = [&](auto title, auto amount) {
        for (const Shortcut& s : shortcuts) {
            if (!s.button) continue;
            s.button->setTitleText(title(s));
            // A shortcut above the player's limit is greyed out: with a big blind of 20 and a
            // limit of 70, 100 and 80 are disabled and 60 stays.
            s.button->setEnabled(amount(s) <= realValueMax);
        }
    };
    if ((firstAdd || AddLessScore <= bblindValue) && !hasPucliCard) {
        retitle([](const Shortcut& s) { return std::to_string(s.multiple) + text("bei") + text("BBlind"); },
                [this](const Shortcut& s) { return bblindValue * s.multiple; });
    } else if (hasPucliCard && AddLessScore == 0) {
        retitle([](const Shortcut& s) { return s.fraction + text("bottomPool"); },
                [this](const Shortcut& s) { return floorDiv(poolValue * s.numerator, s.denominator); });
    } else if (AddLessScore > 0 && AddLessScore < realValueMax) {
        retitle([](const Shortcut& s) { return std::to_string(s.multiple) + text("bei") + text("addscore"); },
                [this](const Shortcut& s) {
                    return static_cast<std::int64_t>(std::floor(addScoreValue * s.multiple));
                });
    }
}

void DZAddScore::setVisible(bool flag) {
    if (!target) return;
    // A show or hide animation still running would go on changing the scale set below.
    target->stopAllActions();
    target->setScale(flag ? 1.0f : 0.0f);
}

void DZAddScore::showVavle(std::int64_t value, std::optional<int> percent) {
    realValue = value;
    if (!percent) {
        // Equal limits leave the slider at the bottom.
        const std::int64_t range = realValueMax - realValueMin;
        // A cleared choice of 0 lies below the minimum, hence the clamp: with limits 40 and 200,
        // -4000 / 160 is -25, shown as 0 percent.
        const std::int64_t p = range > 0 ? floorDiv((value - realValueMin) * 100, range) : 0;
        percent = static_cast<int>(std::clamp<std::int64_t>(p, 0, 100));
    }
    if (slider_) slider_->setPercent(*percent);
    if (txtScore_) txtScore_->setString(std::to_string(realValue));
}

void DZAddScore::scaleBack(std::int64_t value) {
    if (txtScore_) txtScore_->setString("0");
    showVavle(value);
}

void DZAddScore::sliderEvent() {
    if (!slider_) return;
    const std::int64_t p = std::clamp(slider_->percent(), 0, 100);
    // Weighted mean of the limits, exact at both ends: 40 to 200 at 25 percent gives 80. The
    // percent is passed on because recomputing it from the rounded amount could pull the thumb
    // back.
    showVavle(floorDiv(realValueMax * p + realValueMin * (100 - p), 100), static_cast<int>(p));
}

void DZAddScore::touchUp(const engine::NodePtr& sender) {
    // Buttons missing from the layout are null, so a null sender would equal a missing btnAll_ and
    // go all in.
    if (!sender) return;
    if (sender == btnAll_) {
        addScoreShortKey(0, 0, 0, realValueMax);
    } else if (sender == btn1_) {
        addScoreShortKey(1, 1, 5);
    } else if (sender == btn23_) {
        addScoreShortKey(2, 3, 4);
    } else if (sender == btn12_) {
        addScoreShortKey(1, 2, 3);
    }
}

std::optional<std::int64_t> DZAddScore::shortcutAmount(int numerator, int denominator, int multiple,
                                                       std::optional<std::int64_t> fixed) const {
    // A fixed amount wins over every rule, so the zeros passed for all-in are not used.
    if (fixed) return fixed;
    if ((firstAdd || AddLessScore == 0) && !hasPucliCard) return bblindValue * multiple;
    if (AddLessScore == 0 && hasPucliCard) {
        if (denominator == 0) return std::nullopt;
        return floorDiv(poolValue * numerator, denominator);
    }
    if (AddLessScore > 0 && AddLessScore < realValueMax)
        return static_cast<std::int64_t>(std::floor(addScoreValue * multiple));
    // Reached, for example, when the call takes the whole limit (200 of 200): no shortcut raise
    // applies.
    return std::nullopt;
}

void DZAddScore::addScoreShortKey(int numerator, int denominator, int multiple, std::optional<std::int64_t> fixed) {
    const std::optional<std::int64_t> amount = shortcutAmount(numerator, denominator, multiple, fixed);
    if (amount) {
        if (auto table = context.lock()) {
            // Without a table state nothing is sent, yet the action panels are still switched.
            if (table->tableState()) table->sendBet(*amount, kRaise);
            table->controlPanelStatus(0);
        }
    }
    realValue = 0;
    setVisible(false);
}
