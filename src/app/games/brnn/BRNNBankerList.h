#pragma once
// The banker-queue popup "brnn.BRNNBankerList": the rows of the queue (the banker on top with his icon,
// then the waiting players with their numbers) in a table view that reuses its cells, and the button
// that calls for the bank or gives the call up. It has no model: the table's model hands it the rows,
// and it reads the table's state from the table view that opened it.
#include <memory>
#include <vector>

#include "app/games/brnn/BRNNTablePage.h"
#include "app/games/brnn/BRNNPopupHost.h"
#include "engine/ui/TableView.h"
#include "packages/mvc/ViewBase.h"

class BRNNBankerList : public ViewBase, public BRNNBankerListPage {
public:
    static const ViewClass& viewClass();

    // The rows' cells, and the row template's place in a cell.
    static constexpr float kCellWidth = 550;
    static constexpr float kCellHeight = 80;
    static constexpr const char* kRowTemplate = "Games/BRNN/banker_list_item";

    void onCreate() override;
    void onShow() override;
    void onClose() override;

    // The table that opened the popup: the button's caption and what it sends follow its state.
    void openedBy(std::weak_ptr<BRNNPopupHost> table);
    void initView();
    void initTableView();
    // The popup's button: gives up (queued or banker), else calls for the bank.
    void callBankerEvent();

    // BRNNBankerListPage.
    void dataSetChanged(const std::vector<BRNNBankerRow>& rows, bool systemBanker) override;
    void popMe() override;
    void showCallCaption(const std::string& caption) override;

    // The table view's data source.
    std::size_t numberOfCellsInTableView() const;
    engine::Size cellSizeForTable(std::size_t index) const;
    engine::ui::TableViewCellPtr tableCellAtIndex(std::size_t index);
    void tableCellTouched(const engine::ui::TableViewCellPtr& cell);

    std::vector<BRNNBankerRow> dataArray;
    std::shared_ptr<engine::ui::TableView> tableView;

private:
    const BRNNTableState& table() const;
    std::weak_ptr<BRNNPopupHost> host_;
};
