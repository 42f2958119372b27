/*
 * Holds only weak references to the pool label and the open trend popup, so a push that comes
 * after either has gone is dropped.
 */
#include "app/games/brnn/BRNNRecordPool.h"

#include "app/games/brnn/BRNNGameRecord.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/ui/Text.h"

void BRNNRecordPool::find(const ViewBase& table) {
    pool_ = std::dynamic_pointer_cast<engine::ui::Text>(table.field("brnn_Text_jiangchi_num"));
}

void BRNNRecordPool::forget() {
    *this = {};
}

void BRNNRecordPool::poolChanged(std::int64_t amount) {
    if (auto label = pool_.lock()) label->setString(HCUtilsAide::numberToKW(amount));
}

void BRNNRecordPool::recordOpened(const std::shared_ptr<BRNNGameRecord>& popup) {
    recordLayer = popup;
}

void BRNNRecordPool::popupClosed(const ViewBase& popup) {
    // Compared by identity, because other popups of the table report their closing here too and
    // must not unregister the trend popup.
    if (recordLayer.lock().get() == &popup) recordLayer.reset();
}

void BRNNRecordPool::recordsArrived(const nlohmann::ordered_json& items) {
    if (auto popup = recordLayer.lock()) popup->dataSetChanged(items);
}
