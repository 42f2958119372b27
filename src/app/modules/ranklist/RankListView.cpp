/*
 * Requests the rank list when shown and draws it when the model calls RankListViewData. The
 * player's place is kept in ownPlace_, and both the rows and the player's own bar are painted from
 * it. The small helpers accept missing nodes, nodes of another type and absent fields, so a layout
 * lacking a part is drawn without it.
 */
#include "app/modules/ranklist/RankListView.h"

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCSocketManager.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

// Null and missing fields become an empty string. A text comes without quotes and a number as its
// JSON digits, so a Score of 120000 shows as 120000 and is not shortened.
std::string member(const nlohmann::ordered_json& record, const char* name) {
    if (!record.is_object()) return "";
    auto it = record.find(name);
    if (it == record.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

void setPicture(const engine::NodePtr& node, const std::string& path) {
    if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(node)) image->loadTexture(path);
}

void setShown(const engine::NodePtr& node, bool shown) {
    if (node) node->setVisible(shown);
}

// For example, kMedal with 2 gives the path ending in paihang_rank2.png.
std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n) + ".png";
}

}  // namespace

HC_VIEW(RankListView, ViewBase, "app.modules", "ranklist.RankListView", .RESOURCE_FILENAME = "RankListView",
        .RESOURCE_PREFIX = "rank_");

void RankListView::onCreate() {
    ViewBase::onCreate();
    setShown(field("rank_listView"), false);
}

void RankListView::onShow() {
    ViewBase::onShow();
    services().HCSocketManager().sendMessage(LogonMsgDefine::RequestRankListInfo_7_1, {{"RankID", 0}});
    services().HCUtilsEffect().waitLoad();
}

void RankListView::RankListViewData(const nlohmann::ordered_json& info, bool found, int place) {
    // Ends the spinner that onShow started, before anything is drawn and also for an empty list.
    services().HCUtilsEffect().waitClose();
    // Set before the list is built, because fillRow compares each row's place with it.
    ownPlace_ = found ? place : 0;
    // The row filler may run after this call, so it holds the view weakly and does nothing once
    // the view is gone.
    std::weak_ptr<RankListView> self = std::static_pointer_cast<RankListView>(shared_from_this());
    table_ = HCUtilsView::initListView(
        field("rank_listView"), info, field("rank_list_item"),
        [self](const engine::NodePtr& row, const nlohmann::ordered_json& entry, int index) {
            if (auto view = self.lock()) view->fillRow(row, entry, index);
        });
    fillOwnBar();
}

void RankListView::fillRow(const engine::NodePtr& row, const nlohmann::ordered_json& entry, int place) const {
    const bool medal = place >= 1 && place <= 3;
    engine::NodePtr icon = row->getChildByName("icon");
    engine::NodePtr numberImage = row->getChildByName("rank_num_icon");
    // Visibility is set both ways on each fill, so a row filled again for another place keeps no
    // medal from before.
    setShown(icon, medal);
    setShown(numberImage, medal);
    setShown(row->getChildByName("rank_num"), !medal);
    if (medal) {
        setPicture(icon, numbered(kMedal, place));
        setPicture(numberImage, numbered(kNumberImage, place));
    }
    setText(row->getChildByName("nick_name"), member(entry, "NickName"));
    // Without the zero check the meaning of 0 as not listed would rest on places starting at 1.
    setShown(row->getChildByName("mine_item_bg"), ownPlace_ != 0 && place == ownPlace_);
    setText(row->getChildByName("rank_num"), std::to_string(place));
    setText(row->getChildByName("score_num"), member(entry, "Score"));
    // FaceID 5 gives the path ending in Public_touxiangsucai1_5.png; a missing one leaves the
    // number out of the path.
    setPicture(row->getChildByName("head_img"), kAvatar + member(entry, "FaceID") + ".png");
}

void RankListView::fillOwnBar() {
    // Coins, name and avatar come from the session's record and not from the list, so the bar can
    // be filled for a player who is not listed.
    const nlohmann::ordered_json& user = session().HCUserInfo;
    engine::NodePtr medal = field("rank_self_rankIcon");
    const bool withMedal = ownPlace_ >= 1 && ownPlace_ <= 3;
    setShown(medal, withMedal);
    if (withMedal) setPicture(medal, numbered(kMedal, ownPlace_));
    setText(field("rank_self_rank_num"), ownPlace_ != 0 ? std::to_string(ownPlace_) : kNotListed);
    setText(field("rank_self_score_num"), member(user, "Score"));
    setText(field("rank_self_nick_name"), member(user, "NickName"));
    setPicture(field("rank_self_head_img"), kAvatar + member(user, "FaceID") + ".png");
    // Shown last, when its texts and pictures have been set.
    setShown(field("rank_my_node"), true);
}
