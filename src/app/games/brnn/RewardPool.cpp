#include "app/games/brnn/RewardPool.h"

#include <string>

#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(RewardPool, ViewBase, "app.games", "brnn.RewardPool", .RESOURCE_FILENAME = "RewardPool",
        .RESOURCE_PREFIX = "brnn_");

void RewardPool::onCreate() {
    ViewBase::onCreate();
    // Before any snapshot has named the pool it reads 0.
    showPool(0);
}

void RewardPool::showPool(std::int64_t pool) {
    if (auto amount = std::dynamic_pointer_cast<engine::ui::Text>(field("brnn_score_num")))
        amount->setString(std::to_string(pool));
}
