#pragma once
// The wealth rank list's model: asks nothing itself; on the reply it finds the player's own place and
// hands the list to its view through RankListModelView. It keeps no state.
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "packages/mvc/ModelBase.h"

class RankListModelView {
public:
    virtual ~RankListModelView() = default;
    virtual void RankListViewData(const nlohmann::ordered_json& info, bool found, int place) = 0;
};

class RankListModel : public ModelBase {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // The 1-based place of the first entry of the player, none when the player is not listed.
    static std::optional<int> ownPlace(const nlohmann::ordered_json& info, std::int64_t userId);
    void replyRankListInfo(const NetMessage& message);
};
