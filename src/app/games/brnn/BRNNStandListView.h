#pragma once
// The stand-player list "brnn.BRNNStandListView": the players without a seat, three to a row, with their
// count. It asks for them when it shows; its model takes the answer, and the count goes to the table that
// opened the popup.
#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNPopupHost.h"
#include "packages/mvc/ViewBase.h"

// What the stand-list model tells its popup.
class BRNNStandListPage {
public:
    virtual ~BRNNStandListPage() = default;
    virtual void initListView(const nlohmann::ordered_json& players) = 0;
};

class BRNNStandListView : public ViewBase, public BRNNStandListPage {
public:
    static const ViewClass& viewClass();
    static constexpr float kRowHeight = 90;

    void openedBy(std::weak_ptr<BRNNPopupHost> table) { host_ = std::move(table); }
    void onShow() override;
    void initListView(const nlohmann::ordered_json& players) override;

private:
    std::weak_ptr<BRNNPopupHost> host_;
};
