#pragma once
// The in-game small shop: a popup over a game table with the small shop's price list as a sideways row
// of cells; a buy button starts the native payment on touch-down. It answers no server message.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class TableView;
}
class HCGameShopModel;

class HCGameShopView : public ViewBase {
public:
    static constexpr engine::Size cellRect{221, 337};
    static constexpr const char* cellPath = "Modules.Shop.SmallShopCell";
    static constexpr const char* kCellName = "SmallCell";
    static constexpr const char* kTableName = "SmallShop_TableView";
    // The cell's own picture, kept when an item names a coin picture that no image folder holds.
    static constexpr const char* kDefaultGold = "Modules/Shop/Source/Image/small_cell_gold.png";

    static const ViewClass& viewClass();

    void onShow() override;
    void createTableView();
    void getPayItem();
    void cellDataAssignment(const engine::NodePtr& cell, const nlohmann::ordered_json& item);
    void onTouchesBegin(const std::string& price);

    std::shared_ptr<engine::ui::TableView> tableView() const { return tableView_.lock(); }

private:
    HCGameShopModel* shopModel() const;

    std::weak_ptr<engine::ui::TableView> tableView_;
};
