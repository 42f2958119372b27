/*
 * Shows the banker queue in a table view and sends the player's request to take or give up the
 * bank. onCreate wires the button and builds the table, openedBy then links the popup to its
 * table, and rows arrive later through dataSetChanged. The table view asks for its cells through
 * handlers that read dataArray, so a change to the rows has to be followed by reloadData. The
 * table's state is read through a weak host link at each use, not copied.
 */
#include "app/games/brnn/BRNNBankerList.h"

#include "app/HCServices.h"
#include "app/games/brnn/proto/BRNNMsgDefine.h"
#include "app/manager/HCSocketManager.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

constexpr const char* kRowName = "brnn_banker_row";

// Looks inside the row's background first, then directly under the row, so a template may place an
// item in either spot. A null node gives null, which setText then ignores because its cast fails.
engine::NodePtr childOf(const engine::NodePtr& node, const char* name) {
    if (!node) return nullptr;
    if (auto bg = node->getChildByName("brnn_item_bg")) {
        if (auto found = bg->getChildByName(name)) return found;
    }
    return node->getChildByName(name);
}

void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

}  // namespace

HC_VIEW(BRNNBankerList, ViewBase, "app.games", "brnn.BRNNBankerList", .RESOURCE_FILENAME = "BRNNBankerList",
        .RESOURCE_PREFIX = "brnn_");

void BRNNBankerList::onCreate() {
    ViewBase::onCreate();
    initView();
    initTableView();
}

const BRNNTableState& BRNNBankerList::table() const {
    // Stands in when no table has opened the popup or that table is gone, so callers can read a
    // state without a null check.
    static const BRNNTableState none;
    auto host = host_.lock();
    return host ? host->table() : none;
}

void BRNNBankerList::openedBy(std::weak_ptr<BRNNPopupHost> table) {
    host_ = std::move(table);
    const BRNNTableState& state = this->table();
    // Only the give-up caption is set here; for a player who neither holds nor has asked for the
    // bank, the layout's own text stays.
    if (state.isMyBanker || state.applyBankerSuccess) showCallCaption("取消上庄");
}

void BRNNBankerList::initView() {
    // The engine's own click: quick taps send one request each.
    if (auto button = std::dynamic_pointer_cast<engine::ui::Widget>(field("brnn_call_banker_btn"))) {
        // The button belongs to this popup, so a strong capture would form a cycle and keep the
        // popup alive; the handlers of the table view below hold it weakly for the same reason.
        std::weak_ptr<BRNNBankerList> self = std::static_pointer_cast<BRNNBankerList>(shared_from_this());
        button->addClickEventListener([self](const engine::ui::WidgetPtr&) {
            if (auto popup = self.lock()) popup->callBankerEvent();
        });
    }
}

void BRNNBankerList::initTableView() {
    auto panel = field("brnn_banker_list_bg");
    if (!panel) return;
    tableView = engine::ui::TableView::create({580, 320});
    tableView->setDirection(engine::ui::ScrollDirection::Vertical);
    tableView->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);
    tableView->setAnchorPoint({0, 0});
    tableView->setPosition(30, 147);
    std::weak_ptr<BRNNBankerList> self = std::static_pointer_cast<BRNNBankerList>(shared_from_this());
    tableView->setNumberOfCellsHandler([self](engine::ui::TableView&) {
        auto popup = self.lock();
        return popup ? popup->numberOfCellsInTableView() : 0;
    });
    tableView->setCellSizeHandler([self](engine::ui::TableView&, std::size_t index) {
        auto popup = self.lock();
        return popup ? popup->cellSizeForTable(index) : engine::Size{};
    });
    tableView->setCellAtIndexHandler([self](engine::ui::TableView&, std::size_t index) {
        auto popup = self.lock();
        // The table view still gets a cell when the popup is gone, an empty one.
        return popup ? popup->tableCellAtIndex(index) : engine::ui::TableViewCell::create();
    });
    tableView->setCellTouchedHandler(
        [self](engine::ui::TableView&, const engine::ui::TableViewCellPtr& cell) {
            if (auto popup = self.lock()) popup->tableCellTouched(cell);
        });
    panel->addChild(tableView, 2);
    // Comes after the handlers are set, as the reload has to ask them for count, size and cells.
    tableView->reloadData();
}

void BRNNBankerList::onShow() {
    ViewBase::onShow();
    services().HCUtilsEffect().waitLoad({}, false);
}

void BRNNBankerList::onClose() {
    // Tells the table while this object is still whole, so that it can drop its reference to the
    // popup.
    if (auto host = host_.lock()) host->popupClosed(*this);
    ViewBase::onClose();
}

void BRNNBankerList::callBankerEvent() {
    const BRNNTableState& state = table();
    // The choice is made from the state at the moment of the tap, not from the caption. Nothing on
    // screen changes here; the caption changes through showCallCaption or popMe.
    if (BRNNBank::popupGivesUp(state)) {
        services().HCSocketManager().sendMessage(BRNNMsgDefine::CallServerMessageReplyGiveupBanker_150_6);
    } else {
        services().HCSocketManager().sendMessage(BRNNMsgDefine::CallServerMessageReplyCallBanker_150_5);
    }
}

void BRNNBankerList::dataSetChanged(const std::vector<BRNNBankerRow>& rows, bool) {
    // Ends the wait that onShow began, even when the list of rows is empty.
    services().HCUtilsEffect().waitClose();
    dataArray = rows;
    if (tableView) tableView->reloadData();
}

// Takes the player out of the shown queue without waiting for new rows. When the user data is no
// object or has no whole-number UserID, the rows stay as they are, but the caption still goes back
// to the call for the bank.
void BRNNBankerList::popMe() {
    const BRNNTableState& state = table();
    const auto me = state.userInfo.is_object() ? state.userInfo.find("UserID") : state.userInfo.end();
    if (me != state.userInfo.end() && me->is_number_integer())
        dataArray = BRNNBank::withoutPlayer(std::move(dataArray), me->get<std::int64_t>());
    if (tableView) tableView->reloadData();
    showCallCaption("我要上庄");
}

void BRNNBankerList::showCallCaption(const std::string& caption) {
    setText(field("brnn_call_banker_text"), caption);
}

std::size_t BRNNBankerList::numberOfCellsInTableView() const {
    return dataArray.size();
}

engine::Size BRNNBankerList::cellSizeForTable(std::size_t) const {
    return {kCellWidth, kCellHeight};
}

engine::ui::TableViewCellPtr BRNNBankerList::tableCellAtIndex(std::size_t index) {
    // A recycled cell already carries its row under kRowName, so the template is loaded just for
    // new cells. The texts below are written on each pass, because a reused row still shows its
    // former player.
    engine::ui::TableViewCellPtr cell = tableView ? tableView->dequeueCell() : nullptr;
    engine::NodePtr row = cell ? cell->getChildByName(kRowName) : nullptr;
    if (!cell) {
        cell = engine::ui::TableViewCell::create();
        try {
            row = layout::create(kRowTemplate).root;
        } catch (const std::exception& e) {
            // A template that fails to load is logged and leaves the cell blank; the popup stays
            // usable.
            HC_LOG(Error) << "brnn: the banker row template: " << e.what();
        }
        if (row) {
            row->setName(kRowName);
            row->setPosition(50, 0);
            cell->addChild(row);
        }
    }
    if (!row || index >= dataArray.size()) return cell;
    const BRNNBankerRow& data = dataArray[index];
    // Index 0 is the banker: icon on, number off. Both are set in either case, since a cell that
    // showed row 0 may come back as row 4.
    if (auto icon = childOf(row, "brnn_banker_icon")) icon->setVisible(index == 0);
    if (auto wait = childOf(row, "brnn_wait_text")) {
        wait->setVisible(index != 0);
        setText(wait, std::to_string(data.waitNum));
    }
    setText(childOf(row, "brnn_name"), data.NickName);
    setText(childOf(row, "brnn_score"), HCUtilsAide::numberToKW(data.Score));
    return cell;
}

void BRNNBankerList::tableCellTouched(const engine::ui::TableViewCellPtr&) {}
