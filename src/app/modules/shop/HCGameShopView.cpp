/*
 * Builds a sideways table when the popup is shown, then requests the price list and reloads the
 * table once the answer is in. The table's handlers read the row count and the items from the
 * model on each call, so the model must be changed before reloadData. A failed download follows
 * the same path and fills the model from the list that LocalDataSystem already holds. The table's
 * handlers and the request's callback hold the view weakly and check that it still exists before
 * using it.
 */
#include "app/modules/shop/HCGameShopView.h"

#include "app/HCServices.h"
#include "app/modules/shop/HCGameShopModel.h"
#include "app/modules/shop/HCPriceList.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsView.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const engine::Size kTableSize{809.57f, 331.8f};
const engine::Vec2 kTablePosition{14, 15};
constexpr int kTableZ = 2;

}  // namespace

HC_VIEW(HCGameShopView, ViewBase, "app.modules", "shop.HCGameShopView", .RESOURCE_FILENAME = "SmallShopLayer",
        .RESOURCE_PREFIX = "SmallShop_", .RESOURCE_SPRITE_FRAME = [] {
            return SpriteFrameLists{{"Modules/Public/Source/Image", "Modules/Shop/Source/Image"}, {}};
        });

HCGameShopModel* HCGameShopView::shopModel() const {
    // Null when there is no model or it is of another class; the callers test for that.
    return dynamic_cast<HCGameShopModel*>(getMod().get());
}

void HCGameShopView::onShow() {
    ViewBase::onShow();
    createTableView();
    getPayItem();
}

void HCGameShopView::createTableView() {
    engine::NodePtr layout = getResourceNode();
    // Without a layout the table has no parent, and a table that is still alive is kept, so
    // showing the popup again does not add a second one.
    if (!layout || tableView_.lock()) return;
    auto table = engine::ui::TableView::create(kTableSize);
    table->setName(kTableName);
    table->setDirection(engine::ui::ScrollDirection::Horizontal);
    table->setAnchorPoint({0, 0});
    table->setPosition(kTablePosition);
    table->setContentScroll(true);
    // A strong pointer here would let the table's handlers keep alive the view whose layout holds
    // the table.
    std::weak_ptr<HCGameShopView> self = std::static_pointer_cast<HCGameShopView>(shared_from_this());
    table->setNumberOfCellsHandler([self](engine::ui::TableView&) {
        auto view = self.lock();
        HCGameShopModel* model = view ? view->shopModel() : nullptr;
        return model ? model->gameSmallShopInfo.size() : std::size_t{0};
    });
    table->setCellSizeHandler([](engine::ui::TableView&, std::size_t) { return cellRect; });
    table->setCellAtIndexHandler([self](engine::ui::TableView& list, std::size_t index) {
        engine::ui::TableViewCellPtr cell = list.dequeueCell();
        engine::NodePtr content = cell ? cell->getChildByName(kCellName) : nullptr;
        // The layout is loaded only when there is no cell to reuse. A reused cell still carries
        // another item's texts and picture until cellDataAssignment overwrites them.
        if (!cell) {
            cell = engine::ui::TableViewCell::create();
            content = layout::create(cellPath).root;
            content->setName(kCellName);
            content->setPosition({0, 0});
            cell->addChild(content);
        }
        auto view = self.lock();
        HCGameShopModel* model = view ? view->shopModel() : nullptr;
        // With the view or model gone, or an index past the list, the cell is returned without
        // being filled.
        if (model && content && index < model->gameSmallShopInfo.size())
            view->cellDataAssignment(content, model->gameSmallShopInfo[index]);
        return cell;
    });
    layout->addChild(table, kTableZ);
    tableView_ = table;
    table->reloadData();
}

void HCGameShopView::getPayItem() {
    // The spinner goes up before the request because an installed transport may answer before get
    // returns.
    services().HCUtilsEffect().waitLoad();
    std::weak_ptr<HCGameShopView> self = std::static_pointer_cast<HCGameShopView>(shared_from_this());
    HCPriceList::get(HCPriceList::listUrl(services().platform()), [self](int status, const std::string& body) {
        // Judged before the view is looked at, since both the open and the closed popup make use
        // of a good download.
        const auto list = HCPriceList::downloadedList(status, body);
        auto view = self.lock();
        HCGameShopModel* model = view ? view->shopModel() : nullptr;
        if (!view || !model || !view->parent()) {
            // The popup has closed: a downloaded list is still kept for the next one.
            if (list) HCGameShopModel::storeShopInfo(*list);
            return;
        }
        services().HCUtilsEffect().waitClose();
        // An empty list is passed on as well: the model then leaves the stored list in place and
        // takes its items from there.
        model->createShopInfo(list);
        if (auto table = view->tableView()) table->reloadData();
    });
}

void HCGameShopView::cellDataAssignment(const engine::NodePtr& cell, const nlohmann::ordered_json& item) {
    if (auto score = std::dynamic_pointer_cast<engine::ui::Text>(cell->getChildByName("SmallCell_goldScore")))
        score->setString(HCPriceList::memberText(item, "num"));
    if (auto gold = std::dynamic_pointer_cast<engine::ui::ImageView>(cell->getChildByName("SmallCell_gold"))) {
        const std::string icon = HCPriceList::memberText(item, "icon");
        // The default picture is loaded explicitly, as a reused cell may still show the icon of
        // another item.
        if (icon.empty() || !HCUtilsView::loadHCTexture(*gold, "shop_itemscore_" + icon))
            gold->loadTexture(kDefaultGold);
    }
    // A price of 6 and a price of 6.0 both read "6" here, because memberText prints fractions with
    // %.14g.
    const std::string price = HCPriceList::memberText(item, "pri");
    if (auto buy = std::dynamic_pointer_cast<engine::ui::Button>(cell->getChildByName("SmallCell_buyBtn"))) {
        buy->setTitleText("￥" + price);
        // The handler receives the view as its click context and captures the price by value, so a
        // touch pays the amount written on the button without looking up the row again.
        std::shared_ptr<HCClickContext> context = std::static_pointer_cast<HCGameShopView>(shared_from_this());
        services().HCUtilsMouse().addClick(
            buy, context, [](HCClickContext&, const engine::NodePtr&) {},
            [price](HCClickContext& shop, const engine::NodePtr&) {
                if (auto* view = dynamic_cast<HCGameShopView*>(&shop)) view->onTouchesBegin(price);
            });
    }
}

void HCGameShopView::onTouchesBegin(const std::string& price) {
    HCPriceList::pay(price, HCPriceList::PayCaller::Shop);
}
