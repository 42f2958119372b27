#pragma once
// The wealth rank list over the hall: asks the logon server for its list under the spinner, shows one
// row per listed player (place, medal, avatar, nickname, coins) and the player's own bar below.
#include <memory>

#include "app/modules/ranklist/RankListModel.h"
#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class TableView;
}

class RankListView : public ViewBase, public RankListModelView {
public:
    static constexpr const char* kMedal = "Modules/Hall/RankList/Source/paihang_rank";
    static constexpr const char* kNumberImage = "Modules/Hall/RankList/Source/paihang1_num";
    static constexpr const char* kAvatar = "Modules/Public/Source/Image/Public_touxiangsucai1_";
    static constexpr const char* kNotListed = "未上榜";

    static const ViewClass& viewClass();

    // The list stays empty until the reply.
    void onCreate() override;
    void onShow() override;
    void RankListViewData(const nlohmann::ordered_json& info, bool found, int place) override;

    std::shared_ptr<engine::ui::TableView> tableView() const { return table_.lock(); }

private:
    void fillRow(const engine::NodePtr& row, const nlohmann::ordered_json& entry, int place) const;
    void fillOwnBar();

    int ownPlace_ = 0;  // 0: not listed
    std::weak_ptr<engine::ui::TableView> table_;
};
