#pragma once
// The settlement on the table: its timed steps (the banker's payment, the pool glow, the distribution,
// the glows and the result panel), the timeline effects played over the table and the result panels.
// Its own nodes only (the effects and panels go onto the table itself); its steps stop when the table
// closes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNSettlement.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

class ViewBase;

class BRNNSettlementSteps {
public:
    BRNNSettlementSteps() = default;
    BRNNSettlementSteps(const BRNNSettlementSteps&) = delete;
    BRNNSettlementSteps& operator=(const BRNNSettlementSteps&) = delete;
    ~BRNNSettlementSteps();

    void find(ViewBase& table);
    // The table closed: the steps still to come stop and no node of its scene is reached again.
    void forget();

    // A one-shot step `delay` seconds from now was queued; it does nothing once the table is forgotten.
    void stepQueued(double delay, std::function<void()> step);
    void stepsStopped();

    // A timeline module was played once at a point of the table, removed at its event "last" or at the
    // latest when the play reaches its last frame (a looping play stays).
    engine::NodePtr effectPlayed(engine::Vec2 position, const std::string& module, int lastFrame, bool loop);
    // A result panel opened: my total, the round's top three and the banker (his face and total).
    engine::NodePtr panelOpened(BRNNSettlement::Panel panel, std::int64_t myTotal,
                                const nlohmann::ordered_json& top, std::int64_t bankerTotal, int bankerFace);
    // The panel's strip of the top three and the banker.
    static void handleTopThreeInfo(const engine::NodePtr& strip, const nlohmann::ordered_json& top,
                                   std::int64_t bankerTotal, int bankerFace);

    // The steps still to come.
    std::vector<engine::TimerId> settlementSteps;

private:
    std::weak_ptr<engine::Node> table_;
    std::shared_ptr<int> life_ = std::make_shared<int>();
};
