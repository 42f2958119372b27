#pragma once
// The tip line between the areas and the chip buttons, with its countdown, and the four area names lit
// while betting is open. Its own nodes only; its countdown stops when the table closes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

class ViewBase;
namespace engine::ui {
class Text;
}  // namespace engine::ui

class BRNNTipLine {
public:
    BRNNTipLine() = default;
    BRNNTipLine(const BRNNTipLine&) = delete;
    BRNNTipLine& operator=(const BRNNTipLine&) = delete;
    ~BRNNTipLine();

    void find(const ViewBase& table);
    // The table closed: the countdown stops and no node of its scene is reached again.
    void forget();

    void tipChanged(const std::string& text);
    void areaNamesLit(bool lit);
    // The countdown started, replacing a running one: each second the line shows what `tick` gives;
    // none stops it.
    void countdownStarted(std::function<std::optional<std::string>()> tick);
    void countdownStopped();

    std::optional<engine::TimerId> timeCountDownID;

private:
    std::weak_ptr<engine::ui::Text> tip_;
    std::weak_ptr<engine::Node> namesLit_;
    std::weak_ptr<engine::Node> namesDim_;
    // The countdown's steps hold this weakly: a step of a forgotten line does nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>();
};
