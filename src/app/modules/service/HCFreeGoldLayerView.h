#pragma once
// The free-gold list over the hall: three rows (sign-in, relief money, share) from the server's
// figures; the sign-in row opens the sign-in popup in its place, the relief row claims relief money for
// a player with at most 1000 coins, the share row opens the share popup over it. Closing asks the hall
// for its red dots and refreshes its player card.
#include <memory>

#include "app/modules/service/HCFreeGoldLayerModel.h"
#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class TableView;
class TableViewCell;
}  // namespace engine::ui

class HCFreeGoldLayerView : public ViewBase, public HCFreeGoldPage {
public:
    static constexpr const char* kCellLayout = "Modules.Service.Cell.FreeGoldCell";
    static constexpr const char* kTableName = "FreeGold_TableView";

    static const ViewClass& viewClass();

    // Asks for the figures once the popup is on screen.
    void onShow() override;
    void onClose() override;

    void createTableView() override;
    // A row's button, as the touch begins on it.
    void onTouchesBegin(const engine::NodePtr& button);

    std::shared_ptr<engine::ui::TableView> tableView() const { return table_.lock(); }

private:
    std::shared_ptr<HCFreeGoldLayerModel> model() const;
    std::shared_ptr<engine::ui::TableViewCell> buildCell(std::size_t index);
    void fillCell(const engine::NodePtr& row, std::size_t index);
    std::shared_ptr<ViewBase> holder() const;

    std::weak_ptr<engine::ui::TableView> table_;
};
