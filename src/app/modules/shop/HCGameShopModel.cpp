/*
 * Turns a price list into the items one popup shows. A download first replaces the list shared
 * through LocalDataSystem, so that later popups start from it too; the ordered and filtered result
 * is then appended to this model's own array.
 */
#include "app/modules/shop/HCGameShopModel.h"

#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/shop/HCPriceList.h"
#include "packages/mvc/MvcRegistry.h"

HC_MODEL(HCGameShopModel, ModelBase, "app.modules", "shop.HCGameShopModel");

void HCGameShopModel::storeShopInfo(const nlohmann::ordered_json& downloaded) {
    HCDBTable& stored = LocalDataSystem::instance().gameSmallShopInfo;
    stored.clear();
    // Rows are keyed from 1 in download order; for a JSON object only the member values are kept,
    // not their names.
    std::int64_t row = 1;
    for (const auto& item : downloaded)
        stored.emplace(row++, item);
}

void HCGameShopModel::createShopInfo(const std::optional<nlohmann::ordered_json>& downloaded) {
    if (downloaded) storeShopInfo(*downloaded);
    const HCDBTable& stored = LocalDataSystem::instance().gameSmallShopInfo;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [row, item] : stored)
        list.push_back(item);
    for (const auto& item : HCPriceList::shownItems(list))
        gameSmallShopInfo.push_back(item);
}
