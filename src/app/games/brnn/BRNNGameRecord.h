#pragma once
// The bull table's trend popup, "brnn.BRNNGameRecord": for each of the last rounds, one column of four
// marks (tian, di, xuan, huang won or lost), the newest at the right under the pointer and framed. It asks
// nothing itself: the table sends (150, 4) when it opens it and hands the reply's items over.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNPopupHost.h"
#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class TableView;
}

class BRNNGameRecord : public ViewBase {
public:
    static const ViewClass& viewClass();

    static constexpr int kColumns = 10;
    static constexpr float kColumnWidth = 73.9f;
    static constexpr float kColumnHeight = 190;
    // The marks' heights in a column, tian to huang, and the frame's.
    static constexpr float kMarkY[4] = {310, 242, 174, 106};
    static constexpr float kFrameY = 210;
    static constexpr float kMarkX = 40;

    void onCreate() override;
    void onShow() override;
    void onClose() override;
    // The table that opened the popup: told when it closes.
    void openedBy(std::weak_ptr<BRNNPopupHost> table) { host_ = std::move(table); }
    void initData();
    // The reply's items, oldest first: the spinner closes and the columns show the last ten.
    void dataSetChanged(const nlohmann::ordered_json& items);

    // The items shown, oldest first (at most ten).
    std::vector<nlohmann::ordered_json> dataArray;
    std::shared_ptr<engine::ui::TableView> tableView;
    static constexpr const char* areaKey[4] = {"Tian", "Di", "Xuan", "Huang"};

private:
    engine::Vec2 pointerHome_;
    std::weak_ptr<BRNNPopupHost> host_;
};
