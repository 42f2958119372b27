/*
 * Asks its caller once a second how many idle seconds remain, and shows the tail of that count on
 * a panel in the middle of the window. The budget itself lives with the caller: one callback reads
 * it and another takes a second off. Every end of a count goes through stopTimer, so a stored
 * timer id means that a count is scheduled.
 */
#include "app/games/brnn/BRNNIdleExit.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/ui/TextBMFont.h"
#include "layout/Loader.h"

namespace {

constexpr int kExitPanelZ = 600;
constexpr int kExitPanelFrom = 60;  // the panel shows the last seconds of the idle budget

}  // namespace

BRNNIdleExit::~BRNNIdleExit() {
    stopTimer();
}

void BRNNIdleExit::countStarted(engine::Node& table, std::function<std::optional<int>()> left,
                                std::function<void()> passed, std::function<void()> ranOut) {
    if (!brnn_exit_panel) {
        layout::Created made = layout::create("Games/BRNN/exit_panel");
        brnn_exit_panel = made.root;
        if (brnn_exit_panel) {
            brnn_exit_count_txt = brnn_exit_panel->getChildByName("brnn_exit_count_txt");
            // Parked far below the window; the first tick with 60 seconds or fewer left brings it
            // to the centre.
            brnn_exit_panel->setPosition(568, -1000);
            brnn_exit_panel->setLocalZOrder(kExitPanelZ);
            table.addChild(brnn_exit_panel, kExitPanelZ);
        }
    }
    // One idle count at a time.
    stopTimer();
    // The tick holds a raw this, so it checks this token before touching a member; forget and
    // destruction both make it expire.
    std::weak_ptr<int> life = life_;
    exitSchedulerId = engine::Director::get().scheduler().schedule(
        [this, life, left = std::move(left), passed = std::move(passed), ranOut = std::move(ranOut)](double) {
            if (life.expired()) return;
            const std::optional<int> seconds = left();
            if (!seconds) {
                stopTimer();
                return;
            }
            // Shown before the second is taken off: a budget of 2 shows 2, 1, 0, and ranOut comes
            // on the third tick.
            showLeft(*seconds);
            if (*seconds == 0) {
                stopTimer();
                ranOut();
                return;
            }
            passed();
        },
        1.0);
}

void BRNNIdleExit::showLeft(int left) {
    if (!brnn_exit_panel) return;
    if (left <= kExitPanelFrom) {
        const engine::Size window = engine::Director::get().visibleSize();
        brnn_exit_panel->setPosition(window.width / 2, window.height / 2);
        if (auto count = std::dynamic_pointer_cast<engine::ui::TextBMFont>(brnn_exit_count_txt))
            count->setString(std::to_string(left));
    } else {
        brnn_exit_panel->setPosition(-1000, -1000);
    }
}

void BRNNIdleExit::countStopped() {
    stopTimer();
    if (brnn_exit_panel) brnn_exit_panel->setPosition(-1000, -1000);
}

void BRNNIdleExit::forget() {
    countStopped();
    life_ = std::make_shared<int>();
}

void BRNNIdleExit::stopTimer() {
    if (exitSchedulerId) engine::Director::get().scheduler().unschedule(*exitSchedulerId);
    // With the id gone, a second stop does nothing.
    exitSchedulerId.reset();
}
