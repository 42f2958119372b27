/*
 * Shows the players without a seat in rows of three and passes their number to the table. onShow
 * puts up a spinner and asks the server; initListView, called with the answer, takes the spinner
 * down, reports the count to the host if it still exists and fills the rows.
 */
#include "app/games/brnn/BRNNStandListView.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/games/brnn/BRNNBank.h"
#include "app/games/brnn/BRNNRules.h"
#include "app/games/brnn/proto/BRNNMsgDefine.h"
#include "app/manager/HCSocketManager.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

using Json = nlohmann::ordered_json;

void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

// A null player hides the cell. Visibility is set both ways, so a cell hidden earlier shows again
// once it gets a player.
void fillCell(const engine::NodePtr& cell, const Json* player) {
    if (!cell) return;
    cell->setVisible(player != nullptr);
    if (!player) return;
    if (auto head = std::dynamic_pointer_cast<engine::ui::ImageView>(cell->getChildByName("head_img"))) {
        const engine::Size size = head->contentSize();
        head->loadTexture(BRNNRules::avatarOf(BRNNRules::faceOf(*player)));
        head->setContentSize(size);
    }
    setText(cell->getChildByName("nick_name"), HCFields::text(*player, "NickName"));
    setText(cell->getChildByName("score_text"),
            HCUtilsAide::numberToKW(HCFields::integer<std::int64_t>(*player, "Score")));
}

}  // namespace

HC_VIEW(BRNNStandListView, ViewBase, "app.games", "brnn.BRNNStandListView",
        .RESOURCE_FILENAME = "BRNNStandListView", .RESOURCE_PREFIX = "brnn_");

void BRNNStandListView::onShow() {
    ViewBase::onShow();
    // The spinner goes up before the request is sent, so the answer finds it there to close.
    services().HCUtilsEffect().waitLoad({}, false);
    services().HCSocketManager().sendMessage(BRNNMsgDefine::CallServerMessageAllPlayerInfo_150_8);
}

void BRNNStandListView::initListView(const Json& players) {
    services().HCUtilsEffect().waitClose();
    // The table counts the players the answer lists.
    const int count =
        players.is_array() ? static_cast<int>(std::min<std::size_t>(players.size(), 1000000)) : 0;
    // The host is held weakly: a table closed before the answer comes is simply not told.
    if (auto host = host_.lock()) host->standPlayersCounted(count);
    setText(field("brnn_stand_count"), "当前无座玩家数量      " + std::to_string(count) + "人");
    HCUtilsView::initListView(
        field("brnn_stand_listview"), BRNNBank::rowsOfThree(players), field("brnn_list_item"),
        [](const engine::NodePtr& item, const Json& row, int) {
            // A short last row leaves cells empty: with one player in it, item1 is filled, and
            // item2 and item3 are hidden.
            const char* const cells[] = {"item1", "item2", "item3"};
            for (std::size_t i = 0; i < 3; ++i)
                fillCell(item->getChildByName(cells[i]), i < row.size() ? &row[i] : nullptr);
        },
        {}, kRowHeight);
}
