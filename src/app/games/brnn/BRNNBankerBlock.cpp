/*
 * Keeps weak references to the banker's nodes on the table and writes to them when the table
 * reports a change. find must run first: before it, after forget or once a node is gone, an update
 * skips that node, since the reference is locked before use. The queue popup is tracked the same
 * way, from queueOpened until popupClosed.
 */
#include "app/games/brnn/BRNNBankerBlock.h"

#include "app/games/brnn/BRNNBankerList.h"
#include "app/games/brnn/BRNNRules.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "packages/mvc/ViewBase.h"

void BRNNBankerBlock::find(const ViewBase& table) {
    head_ = std::dynamic_pointer_cast<engine::ui::ImageView>(table.field("brnn_Image_zj_head"));
    name_ = std::dynamic_pointer_cast<engine::ui::Text>(table.field("brnn_Text_zj_name"));
    coins_ = std::dynamic_pointer_cast<engine::ui::Text>(table.field("brnn_Text_zj_score"));
    button_ = std::dynamic_pointer_cast<engine::ui::Button>(table.field("brnn_btn_shangzhuang"));
    caption_ = std::dynamic_pointer_cast<engine::ui::Text>(table.field("brnn_btn_shangzhuang_txt"));
}

void BRNNBankerBlock::forget() {
    *this = {};
}

void BRNNBankerBlock::bankerChanged(int face, const std::string& name, std::int64_t coins) {
    if (auto head = head_.lock()) {
        // Loading a texture can change the image's size, so the size from the layout is read first
        // and put back afterwards.
        const engine::Size size = head->contentSize();
        head->loadTexture(BRNNRules::avatarOf(face));
        head->setContentSize(size);
    }
    if (auto label = name_.lock()) label->setString(name);
    bankerCoinsChanged(coins);
}

void BRNNBankerBlock::systemBankerBack(const std::string& name, std::int64_t coins) {
    if (auto label = name_.lock()) label->setString(name);
    bankerCoinsChanged(coins);
}

void BRNNBankerBlock::bankerCoinsChanged(std::int64_t coins) {
    if (auto label = coins_.lock()) label->setString(HCUtilsAide::numberToKW(coins));
}

void BRNNBankerBlock::buttonCaptioned(const std::string& caption, bool enabled) {
    if (auto button = button_.lock()) {
        button->setEnabled(enabled);
        button->setBright(enabled);
    }
    if (auto label = caption_.lock()) label->setString(caption);
}

void BRNNBankerBlock::queueOpened(const std::shared_ptr<BRNNBankerList>& popup) {
    bankerListLayer = popup;
}

void BRNNBankerBlock::popupClosed(const ViewBase& popup) {
    // The table's other popups are reported here too, so the reference is dropped only when the
    // closing popup is the one held.
    if (bankerListLayer.lock().get() == &popup) bankerListLayer.reset();
}

BRNNBankerListPage* BRNNBankerBlock::queuePage() const {
    // A borrowed pointer: it does not keep the popup alive, so use it at once and do not store it.
    return bankerListLayer.lock().get();
}

void BRNNBankerBlock::headScaled(float scale) {
    if (auto head = head_.lock()) head->setScale(scale);
}
