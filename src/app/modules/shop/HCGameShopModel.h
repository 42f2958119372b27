#pragma once
// The in-game small shop's model: the ordered copy of the small shop's price list that one popup shows.
// It handles no server message.
#include <optional>

#include <nlohmann/json.hpp>

#include "packages/mvc/ModelBase.h"

class HCGameShopModel : public ModelBase {
public:
    static const ModelClass& modelClass();

    // A given list replaces LocalDataSystem's stored one as it came; then the stored list's items, in id
    // order and with a positive whole price, are appended to gameSmallShopInfo.
    void createShopInfo(const std::optional<nlohmann::ordered_json>& downloaded);
    // A downloaded list in place of LocalDataSystem's stored one, as it came.
    static void storeShopInfo(const nlohmann::ordered_json& downloaded);

    nlohmann::ordered_json gameSmallShopInfo = nlohmann::ordered_json::array();
};
