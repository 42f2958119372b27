#pragma once
// The idle exit's panel and its count: the panel (made on the first start of the count, over the table
// at z 600) shows the last 60 seconds of the idle budget. Its count stops when the table closes.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

class BRNNIdleExit {
public:
    BRNNIdleExit() = default;
    BRNNIdleExit(const BRNNIdleExit&) = delete;
    BRNNIdleExit& operator=(const BRNNIdleExit&) = delete;
    ~BRNNIdleExit();

    // The count started, replacing a running one: each second the panel shows `left()` (none stops the
    // count); at 0 the count stops and `ranOut` runs, else `passed` takes the second off.
    void countStarted(engine::Node& table, std::function<std::optional<int>()> left,
                      std::function<void()> passed, std::function<void()> ranOut);
    // The count stopped (I hold the bank, or the table closes): the panel leaves the screen.
    void countStopped();
    void forget();

    engine::NodePtr brnn_exit_panel;
    engine::NodePtr brnn_exit_count_txt;
    std::optional<engine::TimerId> exitSchedulerId;

private:
    void stopTimer();
    void showLeft(int left);
    std::shared_ptr<int> life_ = std::make_shared<int>();
};
