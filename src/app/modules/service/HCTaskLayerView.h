#pragma once
// The task-list popup over the hall: asks for the tasks once it is on screen, shows one row per task
// (icon, name, progress bar and count, reward, button or stamp) in a scrolling table, and acts when a
// touch begins on a row's button: a claim, the shop, or the game of the task in the room the coins
// afford. When it closes, the hall asks for its red dots again and shows the player record.
#include <memory>

#include <nlohmann/json.hpp>

#include "app/modules/service/HCTaskLayerModel.h"
#include "app/modules/service/HCTaskRules.h"
#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class TableView;
class TableViewCell;
}  // namespace engine::ui

class HCTaskLayerView : public ViewBase, public HCTaskLayerPage {
public:
    static constexpr const char* kCellLayout = "Modules.Service.Cell.TaskCell";
    static constexpr const char* kTableName = "Task_tableView";
    static constexpr const char* kClaimImage = "Public_tongyonganniu1_3";
    static constexpr const char* kGoImage = "Public_tongyonganniu1_2";

    static const ViewClass& viewClass();

    void onShow() override;
    void onClose() override;
    void createTableView() override;
    void reloadTableView() override;

    // A touch began on the button of a row that showed task in that state.
    void onTouchesBegin(const nlohmann::ordered_json& task, HCTaskRules::RowState state);
    // The go-to button's game entry; HCCurrentGameName already holds the game key.
    void btnStatusAction();

    std::shared_ptr<engine::ui::TableView> tableView() const { return tableView_.lock(); }

private:
    HCTaskLayerModel* taskModel() const;
    std::shared_ptr<engine::ui::TableViewCell> cellAt(std::size_t index);
    void fillCell(const engine::NodePtr& row, std::size_t index);

    std::weak_ptr<engine::ui::TableView> tableView_;
};
