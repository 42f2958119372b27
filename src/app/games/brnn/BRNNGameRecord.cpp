/*
 * Shows past rounds as columns of win and lose marks in a table view that cannot scroll. Showing
 * the popup starts a wait spinner, and dataSetChanged ends it, keeps the newest items, reloads the
 * columns and shifts the pointer to the last one. The cell handlers read dataArray through a weak
 * reference, so it must be filled before reloadData.
 */
#include "app/games/brnn/BRNNGameRecord.h"

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/TableView.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const char* const kWin = "Games/BRNN/record/brnn_record_win.png";
const char* const kLose = "Games/BRNN/record/brnn_record_lose.png";
const char* const kFrame = "Games/BRNN/record/brnn_record_new_kuang.png";
const char* const kPointer = "brnn_record_point_new_1";
constexpr int kFrameTag = 1;
constexpr int kMarkTag = 10;  // 10-13, tian to huang

bool won(const nlohmann::ordered_json& item, const char* key) {
    return HCFields::flag(item, key);
}

}  // namespace

HC_VIEW(BRNNGameRecord, ViewBase, "app.games", "brnn.BRNNGameRecord", .RESOURCE_FILENAME = "BRNNGameRecord",
        .RESOURCE_PREFIX = "brnn_");

void BRNNGameRecord::onCreate() {
    ViewBase::onCreate();
    initData();
}

void BRNNGameRecord::initData() {
    // The layout's own position is kept once, because dataSetChanged offsets from it each time;
    // offsetting from the current position would let the shifts add up.
    if (auto pointer = field(kPointer)) pointerHome_ = pointer->position();
    tableView = engine::ui::TableView::create({810, 400});
    tableView->setDirection(engine::ui::ScrollDirection::Horizontal);
    tableView->setPosition(-360, -255);
    // It never scrolls and takes no touches.
    tableView->setContentScroll(false);
    tableView->setTouchEnabled(false);
    // The popup owns the table view and the view owns these handlers, so a strong reference here
    // would form a cycle and keep both alive.
    std::weak_ptr<BRNNGameRecord> self = std::static_pointer_cast<BRNNGameRecord>(shared_from_this());
    tableView->setNumberOfCellsHandler([self](engine::ui::TableView&) -> std::size_t {
        auto popup = self.lock();
        return popup ? popup->dataArray.size() : 0;
    });
    tableView->setCellSizeHandler([](engine::ui::TableView&, std::size_t) {
        return engine::Size{kColumnWidth, kColumnHeight};
    });
    tableView->setCellAtIndexHandler([self](engine::ui::TableView& table, std::size_t index) {
        auto cell = table.dequeueCell();
        // A recycled cell already has its frame and four marks, so they are built only once and
        // later found by tag. Whatever depends on the item must be set again below, or a reused
        // cell shows its former column.
        if (!cell) {
            cell = engine::ui::TableViewCell::create();
            auto frame = engine::Sprite::create(kFrame);
            frame->setPosition(kMarkX, kFrameY);
            frame->setTag(kFrameTag);
            cell->addChild(frame);
            for (int row = 0; row < 4; ++row) {
                auto mark = engine::Sprite::create(kLose);
                mark->setPosition(kMarkX, kMarkY[row]);
                mark->setTag(kMarkTag + row);
                cell->addChild(mark, 1);
            }
        }
        auto popup = self.lock();
        if (!popup || index >= popup->dataArray.size()) return cell;
        const auto& item = popup->dataArray[index];
        if (auto frame = cell->getChildByTag(kFrameTag))
            frame->setVisible(index + 1 == popup->dataArray.size());
        for (int row = 0; row < 4; ++row) {
            if (auto mark = std::dynamic_pointer_cast<engine::Sprite>(cell->getChildByTag(kMarkTag + row)))
                mark->setTexture(won(item, areaKey[row]) ? kWin : kLose);
        }
        return cell;
    });
    addChild(tableView, 1);
    tableView->reloadData();
}

void BRNNGameRecord::onShow() {
    ViewBase::onShow();
    services().HCUtilsEffect().waitLoad({}, false);
}

void BRNNGameRecord::dataSetChanged(const nlohmann::ordered_json& items) {
    services().HCUtilsEffect().waitClose();
    dataArray.clear();
    if (items.is_array()) {
        // The newest ten: the grid has room for ten columns and cannot scroll.
        const std::size_t from = items.size() > kColumns ? items.size() - kColumns : 0;
        // With 13 items from is 3, so items 3 to 12 are kept, still oldest first.
        for (std::size_t i = from; i < items.size(); ++i)
            dataArray.push_back(items[i]);
    }
    if (tableView) tableView->reloadData();
    if (auto pointer = field(kPointer)) {
        // Columns fill from the left, so the pointer moves back by the empty ones: 4 items leave 6
        // x 73.9 = 443.4 to the left, and 10 items leave it at home.
        const float left = static_cast<float>(kColumns - static_cast<int>(dataArray.size())) * kColumnWidth;
        pointer->setPosition(pointerHome_.x - left, pointerHome_.y);
    }
}

void BRNNGameRecord::onClose() {
    if (auto host = host_.lock()) host->popupClosed(*this);
    ViewBase::onClose();
}
