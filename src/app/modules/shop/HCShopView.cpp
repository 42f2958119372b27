/*
 * Shows the coin price list and starts payments from its rows. Creation writes the player's score
 * and requests the list; showing the view asks separately for the first-recharge flag. Both
 * answers arrive in static functions that find the view through mySelf, so their results are kept
 * even when the shop has been left. deafaultData outlives the single view and holds the current
 * list, while shown_ is one view's filtered copy, read by the table's handlers. shown_ must
 * therefore be renewed before the table is reloaded.
 */
#include "app/modules/shop/HCShopView.h"

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/HCConfig.h"
#include "app/core/HCFields.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/hall/HCHallScene.h"
#include "app/modules/shop/HCPriceList.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMouse.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "host/HostServices.h"
#include "layout/Loader.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const engine::Size kTableSize{810, 560};
const engine::Vec2 kTablePosition{313, 10};
const engine::Size kRowSize{820, 135};
const engine::Vec2 kRowPosition{410, 0};
constexpr const char* kRowName = "Shop_Row";
constexpr float kUnitGap = 6;

void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

void setShown(const engine::NodePtr& node, bool shown) {
    if (node) node->setVisible(shown);
}

// A missing file gives none, which packagedList turns into an empty array.
std::optional<std::string> readPackaged(const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::instance();
    if (!files.isFileExist(path)) return std::nullopt;
    return files.getStringFromFile(path);
}

}  // namespace

// Shared by successive shop views: filled once from the packaged file, then replaced by each good
// download, so a later shop whose download fails still has the newest list.
std::optional<nlohmann::ordered_json> HCShopView::deafaultData;
// Weak, so that it does not keep a closed shop alive. It refers to the view created last.
std::weak_ptr<HCShopView> HCShopView::mySelf;

HC_VIEW(HCShopView, ViewBase, "app.modules", "shop.HCShopView", .RESOURCE_FILENAME = "Shop",
        .RESOURCE_PREFIX = "Shop_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"Shop_ScoreBtn", "Shop_Close", "Shop_tel_txt"});

void HCShopView::onCreate() {
    ViewBase::onCreate();
    // Set first, so that an answer however early acts on this view.
    mySelf = std::static_pointer_cast<HCShopView>(shared_from_this());
    setText(field("Shop_tel_txt"), HCConfig::hotline());
    initView();
}

void HCShopView::initView() {
    showScore(HCFields::integer(session().HCUserInfo, "Score"));
    getPayItem();
}

bool HCShopView::isCurrentScene() const {
    return services().HCUIManager().HCCurrentScene().get() == this;
}

void HCShopView::getPayItem() {
    // Done before the request, so that a failed download finds a list to fall back on.
    if (!deafaultData) deafaultData = HCPriceList::packagedList(readPackaged(HCPriceList::kPackagedShopList));
    // Set before get is called, because an installed transport may answer at once; listAnswered
    // clears it.
    waiting_ = true;
    // While the scene is being entered it is not yet the current scene: the spinner goes up on the next
    // frame, unless the answer has come first.
    if (isCurrentScene()) {
        services().HCUtilsEffect().waitLoad();
    } else {
        std::weak_ptr<HCShopView> self = std::static_pointer_cast<HCShopView>(shared_from_this());
        scheduleOnce(
            [self](double) {
                auto view = self.lock();
                // By the next frame the view may be gone, the answer may have arrived or another
                // scene may be showing; in each case no spinner is wanted.
                if (view && view->waiting_ && view->isCurrentScene()) services().HCUtilsEffect().waitLoad();
            },
            0, kSpinnerKey);
    }
    HCPriceList::get(HCPriceList::listUrl(services().platform()), &HCShopView::listAnswered);
}

void HCShopView::listAnswered(int status, const std::string& body) {
    if (auto list = HCPriceList::downloadedList(status, body)) {
        // Kept in download order for the moment; both paths at the end of this function put it in
        // id order.
        deafaultData = std::move(*list);
    } else {
        HC_LOG(Info) << "shop: price list not downloaded (" << status << "); the current list stays";
    }
    auto view = mySelf.lock();
    if (view && view->waiting_) {
        // Clearing the flag also stops a spinner that is still scheduled for the next frame from
        // going up after the answer.
        view->waiting_ = false;
        if (view->isCurrentScene()) services().HCUtilsEffect().waitClose();
    }
    // Only the shop on screen draws the list. A failed download comes through here as well and
    // draws the current list.
    if (view && view->parent() && view->isCurrentScene()) {
        view->initTableView();
    } else if (deafaultData) {
        // The shop has been left: the list is kept in order, nothing is drawn.
        deafaultData = HCPriceList::orderById(*deafaultData);
    }
}

void HCShopView::onShow() {
    ViewBase::onShow();
    requestFirstChargeInfo();
}

void HCShopView::requestFirstChargeInfo() {
    const nlohmann::ordered_json& user = session().HCUserInfo;
    HCPriceList::get(HCPriceList::firstChargeUrl(HCPriceList::memberText(user, "UserID"), services().spreadid),
                     &HCShopView::firstChargeAnswered);
}

void HCShopView::firstChargeAnswered(int status, const std::string& body) {
    const std::optional<bool> first = HCPriceList::firstCharge(status, body);
    // An invalid answer leaves the flag from an earlier answer as it was.
    if (!first) return;
    nlohmann::ordered_json& user = session().HCUserInfo;
    if (!user.is_object()) return;
    // Stored before the view is looked up, so the session keeps the flag even when the shop has
    // closed.
    user["isFirstCharge"] = *first;
    auto view = mySelf.lock();
    if (view && view->isCurrentScene()) setShown(view->field("Shop_firstCharge_img"), *first);
}

void HCShopView::initTableView() {
    deafaultData = HCPriceList::orderById(deafaultData.value_or(nlohmann::ordered_json::array()));
    // A separate copy, so that items without a valid price stay in the shared list but get no row.
    shown_ = HCPriceList::shownItems(*deafaultData);

    auto table = table_.lock();
    // The table is built once for each view; a later call finds it alive, sets the handlers again
    // and reloads it.
    if (!table) {
        table = engine::ui::TableView::create(kTableSize);
        table->setName(kTableName);
        table->setDirection(engine::ui::ScrollDirection::Vertical);
        // Puts index 0, the shown item with the lowest id, at the top.
        table->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);
        table->setAnchorPoint({0, 0});
        table->setPosition(kTablePosition);
        addChild(table, 1);
        table_ = table;
    }
    // The view holds the table as its child, so a strong pointer in the handlers would form a
    // cycle that keeps both alive.
    std::weak_ptr<HCShopView> self = std::static_pointer_cast<HCShopView>(shared_from_this());
    table->setNumberOfCellsHandler([self](engine::ui::TableView&) {
        auto view = self.lock();
        return view ? view->shown_.size() : std::size_t{0};
    });
    table->setCellSizeHandler([](engine::ui::TableView&, std::size_t) { return kRowSize; });
    table->setCellAtIndexHandler([self](engine::ui::TableView& list, std::size_t index) {
        engine::ui::TableViewCellPtr cell = list.dequeueCell();
        engine::NodePtr row = cell ? cell->getChildByName(kRowName) : nullptr;
        // A row is loaded only when no cell can be reused; fillRow then writes the new item over
        // the old one's texts.
        if (!cell) {
            cell = engine::ui::TableViewCell::create();
            row = layout::create(shopListItemRes).root;
            row->setName(kRowName);
            row->setPosition(kRowPosition);
            cell->addChild(row);
        }
        auto view = self.lock();
        if (view && row && index < view->shown_.size()) view->fillRow(row, view->shown_[index]);
        return cell;
    });
    table->reloadData();
}

void HCShopView::fillRow(const engine::NodePtr& row, const nlohmann::ordered_json& item) {
    if (auto picture = std::dynamic_pointer_cast<engine::ui::ImageView>(row->getChildByName("Shop_ScoreImg"))) {
        const std::string icon = HCPriceList::memberText(item, "icon");
        if (!icon.empty()) picture->loadTexture(kScoreImage + icon + ".png");
    }
    engine::NodePtr desc = row->getChildByName("Shop_ScoreDesc");
    const auto name = item.find("name");
    // Only the number 0 hides the description. The text "0" is displayed, and a missing name
    // leaves the node visible with an empty text.
    const bool noName = name != item.end() && name->is_number() && name->get<double>() == 0;
    setShown(desc, !noName);
    setText(desc, HCPriceList::memberText(item, "name"));

    engine::NodePtr coins = row->getChildByName("Shop_BuyScoreNum");
    setText(coins, HCPriceList::memberText(item, "num"));
    // The unit sits right behind the amount, so the amount's text must be set before its width is
    // read. With the amount at x = 100 and 80 wide, the unit goes to 100 + 80 + 6 = 186.
    if (engine::NodePtr unit = row->getChildByName("Text_5"); unit && coins)
        unit->setPositionX(coins->position().x + coins->contentSize().width + kUnitGap);

    // The bonus nodes are switched in both directions, since a reused row may have shown or hidden
    // them for another item. A rate of 0.05 shows them with "5%"; a rate of 0 hides them.
    const double rate = HCPriceList::bonusRate(item);
    for (const char* bonus : {"Text_2", "Shop_BaiFenBi", "shop_item_4"})
        setShown(row->getChildByName(bonus), rate != 0);
    setText(row->getChildByName("Shop_BaiFenBi"), HCPriceList::percentText(rate));

    const std::string price = HCPriceList::priceText(item);
    setText(row->getChildByName("Shop_PayPrice"), "¥ " + price);
    if (engine::NodePtr button = row->getChildByName("Shop_PayBtn")) {
        std::shared_ptr<HCClickContext> context = std::static_pointer_cast<HCShopView>(shared_from_this());
        // The second handler starts the payment and the first one only logs. The price text is
        // captured by value, so the amount paid is the one this row was filled with.
        services().HCUtilsMouse().addClick(
            button, context,
            [](HCClickContext& shop, const engine::NodePtr&) {
                if (auto* view = dynamic_cast<HCShopView*>(&shop)) view->onTouchesEnd();
            },
            [price](HCClickContext& shop, const engine::NodePtr&) {
                if (auto* view = dynamic_cast<HCShopView*>(&shop)) view->onTouchesBegin(price);
            });
    }
}

void HCShopView::onTouchesBegin(const std::string& price) {
    HCPriceList::pay(price, HCPriceList::PayCaller::Shop);
}

void HCShopView::onTouchesEnd() {
    HC_LOG(Info) << "shop: buy button released";
}

// Tells the touched nodes apart by name; a name not listed here has no effect.
void HCShopView::touchUp(const engine::NodePtr& node) {
    if (!node) return;
    const std::string& name = node->name();
    if (name == "Shop_Close") {
        services().HCUIManager().showScene(kHallScene);
    } else if (name == "Shop_tel_txt") {
        const std::string platform = services().platform();
        // Both platforms offer the same method name under different bridge classes; on other
        // platforms a touch on the number does nothing.
        if (platform == "android") {
            services().HCHostBridge().callStaticMethod("AppActivity", "makeCall", {});
        } else if (platform == "iphone" || platform == "ipad") {
            services().HCHostBridge().callStaticMethod("IosBridge", "makeCall", {});
        }
    }
}

// Used at creation and again by the model after a recharge, so both totals get the same short
// format.
void HCShopView::showScore(std::int64_t score) {
    setText(field("Shop_UserScore"), HCUtilsAide::numberToKW(score));
}
