#pragma once
// The shop scene: the player's coins, the shop's price list as rows with a buy button each, the
// first-recharge badge and the hotline. A buy starts the native payment on touch-down; the model
// answers the recharge push with the success popup and the new total.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/modules/shop/HCShopModel.h"
#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class TableView;
}

class HCShopView : public ViewBase, public HCShopModelView {
public:
    static constexpr const char* shopListItemRes = "Modules/Shop/ShopPayItem";
    static constexpr const char* kScoreImage = "Modules/Shop/Source/Image/shop_itemscore_";
    static constexpr const char* kTableName = "Shop_TableView";
    static constexpr const char* kSpinnerKey = "Shop_waitLoad";

    static const ViewClass& viewClass();

    // The shop's price list for the whole run: none until the first opening reads the packaged one.
    static std::optional<nlohmann::ordered_json> deafaultData;
    // The shop view created last; the answers of the shop's requests act on it while it is on screen.
    static std::weak_ptr<HCShopView> mySelf;

    void onCreate() override;
    void onShow() override;
    void initView();
    void getPayItem();
    void requestFirstChargeInfo();
    // Orders the list by id, stores it back and builds the rows.
    void initTableView();
    void onTouchesBegin(const std::string& price);
    void onTouchesEnd();
    void touchUp(const engine::NodePtr& node) override;
    void showScore(std::int64_t score) override;

    std::shared_ptr<engine::ui::TableView> tableView() const { return table_.lock(); }

private:
    // This view is the scene on screen, so what it draws is seen.
    bool isCurrentScene() const;
    void fillRow(const engine::NodePtr& row, const nlohmann::ordered_json& item);
    static void listAnswered(int status, const std::string& body);
    static void firstChargeAnswered(int status, const std::string& body);

    nlohmann::ordered_json shown_ = nlohmann::ordered_json::array();
    bool waiting_ = false;
    std::weak_ptr<engine::ui::TableView> table_;
};
