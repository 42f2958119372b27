/*
 * Shows the free-gold rows as a table and acts on their buttons. Showing the popup sends the
 * figures request; when the model has filled the shared rows it calls createTableView, which
 * replaces the table and draws each row from LocalDataSystem. A button carries its row's kind as
 * its tag, and onTouchesBegin chooses the action from that tag alone. The sign-in row swaps this
 * popup for another, the relief row goes through the model, and the share row opens a popup while
 * this one stays. Closing refreshes the holder, which is how coins credited meanwhile reach its
 * card.
 */
#include "app/modules/service/HCFreeGoldLayerView.h"

#include <string>

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/modules/service/HCFreeGoldRules.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsView.h"
#include "engine/nodes/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

// Three rows of 131 take 393 of the 451 units of height, so they fit without scrolling.
const engine::Size kTableSize{875, 451};
const engine::Vec2 kTablePosition{32, -20};
const engine::Size kRowSize{845, 131};
constexpr int kDimmedOpacity = 127;

std::string textOf(const nlohmann::ordered_json* record, const char* name) {
    if (!record || !record->is_object()) return "";
    auto it = record->find(name);
    return it != record->end() && it->is_string() ? it->get<std::string>() : "";
}

void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

std::int64_t coins() {
    return HCFields::integer(LocalDataSystem::userInfo(), "Score");
}

}  // namespace

HC_VIEW(HCFreeGoldLayerView, ViewBase, "app.modules", "service.HCFreeGoldLayerView",
        .RESOURCE_FILENAME = "FreeGold", .RESOURCE_PREFIX = "FreeGold_", .RESOURCE_SPRITE_FRAME = [] {
            return SpriteFrameLists{{"Modules/Public/Source/Image", "Modules/Service/FreeGold/Source/Image"}, {}};
        });

std::shared_ptr<HCFreeGoldLayerModel> HCFreeGoldLayerView::model() const {
    return std::dynamic_pointer_cast<HCFreeGoldLayerModel>(getMod());
}

// The parent if it is a view, otherwise the current scene. The result depends on where the popup
// hangs at that moment, so callers take it before they remove or close the popup.
std::shared_ptr<ViewBase> HCFreeGoldLayerView::holder() const {
    if (auto hall = std::dynamic_pointer_cast<ViewBase>(parent())) return hall;
    return services().HCUIManager().HCCurrentScene();
}

void HCFreeGoldLayerView::onShow() {
    ViewBase::onShow();
    if (auto m = model()) m->sendMessageMyGame(0);
}

void HCFreeGoldLayerView::createTableView() {
    const engine::NodePtr root = getResourceNode();
    if (!root) return;
    // Every free-score reply comes through here, so the previous table has to go or a second one
    // would lie on top of it.
    if (auto old = table_.lock()) old->removeFromParent();
    auto table = engine::ui::TableView::create(kTableSize);
    table->setName(kTableName);
    table->setDirection(engine::ui::ScrollDirection::Vertical);
    table->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);
    table->setAnchorPoint({0, 0});
    table->setPosition(kTablePosition);
    table->setContentScroll(false);
    const std::size_t rows = LocalDataSystem::instance().freeGoldCell.size();
    // The row count is captured by value and stays fixed for this table's life; a changed count
    // needs a new table.
    table->setNumberOfCellsHandler([rows](engine::ui::TableView&) { return rows; });
    table->setCellSizeHandler([](engine::ui::TableView&, std::size_t) { return kRowSize; });
    // The table keeps this handler and hangs in the view's own tree, so a strong pointer here
    // would make a cycle that keeps both alive. If the view is gone, the handler returns an empty
    // cell.
    std::weak_ptr<HCFreeGoldLayerView> self = std::static_pointer_cast<HCFreeGoldLayerView>(shared_from_this());
    table->setCellAtIndexHandler([self](engine::ui::TableView& view, std::size_t index) {
        auto list = self.lock();
        if (!list) return engine::ui::TableViewCell::create();
        auto cell = view.dequeueCell();
        // A recycled cell already has its row, so only a new one loads the layout; both are then
        // filled for the current index.
        if (!cell) cell = list->buildCell(index);
        // A cell has no child when its layout gave no root, and then it stays blank.
        if (!cell->children().empty()) list->fillCell(cell->children().front(), index);
        return cell;
    });
    root->addChild(table, 1);
    table_ = table;
    // Loading comes last, once the handlers are set and the table is in the tree.
    table->reloadData();
}

// The index is ignored because all rows share one layout; what differs between them is set in
// fillCell.
std::shared_ptr<engine::ui::TableViewCell> HCFreeGoldLayerView::buildCell(std::size_t) {
    auto cell = engine::ui::TableViewCell::create();
    if (engine::NodePtr row = layout::create(kCellLayout).root) cell->addChild(row, 0);
    return cell;
}

// Sets everything that varies by row, since a recycled cell may still show another row's content.
// An index past the rows changes nothing, and a row without its button still gets its icon and
// texts.
void HCFreeGoldLayerView::fillCell(const engine::NodePtr& row, std::size_t index) {
    LocalDataSystem& data = LocalDataSystem::instance();
    if (index >= data.freeGoldCell.size()) return;
    const HCFreeGoldCell& cell = data.freeGoldCell[index];
    const nlohmann::ordered_json* boby = data.boby(cell);
    auto button = std::dynamic_pointer_cast<engine::ui::Button>(row->getChildByName("FreeCell_btn"));
    if (auto icon = std::dynamic_pointer_cast<engine::Sprite>(row->getChildByName("FreeCell_icon")))
        HCUtilsView::setHCTexture(*icon, "Public_renwutubi_" + std::to_string(cell.iconIdx));
    setText(row->getChildByName("FreeCell_biaoti"), textOf(boby, "title"));
    setText(row->getChildByName("FreeCell_xushu"), textOf(boby, "textString"));
    if (!button) return;
    button->setTag(cell.freeIdx);
    button->setTitleText(textOf(boby, "btnText"));
    // Only the sign-in row can be dimmed, and only while the stored setting is exactly the string
    // "true".
    const bool signedToday = cell.freeIdx == LocalDataSystem::freeGoldEnum::signIn &&
                             services().settings().getString(LocalDataSystem::signInKey) == "true";
    if (signedToday) {
        button->setTouchEnabled(false);
        button->setBright(false);
        button->setTitleText(textOf(boby, "btnText_dis"));
        button->setOpacity(kDimmedOpacity);
    } else {
        // Touch, brightness and opacity are set back explicitly because a recycled button may
        // still be dimmed from its earlier row.
        button->setTouchEnabled(true);
        button->setBright(true);
        button->setOpacity(255);
    }
    services().HCUtilsMouse().addClick(
        button, std::static_pointer_cast<HCFreeGoldLayerView>(shared_from_this()),
        [](HCClickContext&, const engine::NodePtr&) {},
        [](HCClickContext& context, const engine::NodePtr& node) {
            dynamic_cast<HCFreeGoldLayerView&>(context).onTouchesBegin(node);
        });
}

void HCFreeGoldLayerView::onTouchesBegin(const engine::NodePtr& button) {
    if (!button) return;
    const LocalLanguage& texts = *LocalDataSystem::instance().localLanguage();
    switch (button->tag()) {
        case LocalDataSystem::freeGoldEnum::signIn: {
            LocalDataSystem::instance().isAtou = false;
            // The holder is fetched first because removal can detach this popup from its parent.
            // After the removal only this local pointer and static names are used, so the rest
            // does not depend on the popup still existing.
            const std::shared_ptr<ViewBase> hall = holder();
            removeWithNode(viewClass().viewName());
            if (hall) hall->showWithNode(LocalDataSystem::signInResourceKey);
            break;
        }
        case LocalDataSystem::freeGoldEnum::benefits:
            // The limit is inclusive: 1000 coins still send the request, 1001 bring up the alert.
            // Kind 1 only asks how many claims are left; the model sends the claim itself when
            // that number is above zero.
            if (coins() <= HCFreeGoldRules::kReliefScoreLimit) {
                if (auto m = model()) m->sendMessageMyGame(1);
            } else {
                PromptInfo info;
                info.title = texts.text("rewardPrompt");
                info.content = texts.text("goldMore");
                services().HCPromptCtrl().showTipAlert(info);
            }
            break;
        case LocalDataSystem::freeGoldEnum::share:
            if (auto scene = services().HCUIManager().HCCurrentScene())
                scene->showWithNode(LocalDataSystem::freeGoldShareResourceKey);
            break;
        default:
            break;
    }
}

void HCFreeGoldLayerView::onClose() {
    // Taken before the base class closes the view, so the lookup does not depend on whether the
    // parent link survives that.
    const std::shared_ptr<ViewBase> hall = holder();
    ViewBase::onClose();
    if (hall) {
        LocalDataSystem::queryRedDot(*hall);
        LocalDataSystem::modifyUserInfo(*hall);
    }
}
