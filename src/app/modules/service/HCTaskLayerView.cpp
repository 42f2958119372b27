/*
 * Shows the model's tasks in a table and carries out what a touched row button asks for. onShow
 * sends the query, the reply reaches createTableView through the model, and the table then pulls
 * its rows through cellAt and fillCell. A touch goes to onTouchesBegin, which claims through the
 * model, closes the popup, or enters a game through btnStatusAction. The game key passes between
 * those two steps in the session, so it must be set before the second one runs.
 */
#include "app/modules/service/HCTaskLayerView.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsView.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const engine::Size kTableSize{972, 420};
const engine::Vec2 kTablePosition{32, 50};
const engine::Size kRowSize{955, 121};
const char* const kRowName = "TaskCell";

using HCTaskRules::RowState;

// Null for a missing row, a missing child or a child of another type. Callers test for it, so a
// layout that lacks one node still gets its other nodes filled.
template <class Kind>
std::shared_ptr<Kind> rowNode(const engine::NodePtr& row, const char* name) {
    return std::dynamic_pointer_cast<Kind>(row ? row->getChildByName(name) : nullptr);
}

std::string textOf(const nlohmann::ordered_json& record, const char* key) {
    if (!record.is_object()) return "";
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return "";
    // dump() would keep the quotes around a string, so strings are taken out directly; a number 12
    // becomes "12".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

const HCTextTable& localTexts() {
    return *LocalDataSystem::instance().localLanguage();
}

}  // namespace

// The binding list is empty because the buttons sit in table cells that are created later;
// fillCell attaches their click handlers.
HC_VIEW(HCTaskLayerView, ViewBase, "app.modules", "service.HCTaskLayerView", .RESOURCE_FILENAME = "Task",
        .RESOURCE_PREFIX = "Task_", .RESOURCE_BINDING = std::vector<ResourceBinding>{},
        .RESOURCE_SPRITE_FRAME =
            [] {
                return SpriteFrameLists{{"Modules/Public/Source/Image", "Modules/Service/Task/Source/Image"}, {}};
            });

HCTaskLayerModel* HCTaskLayerView::taskModel() const {
    return dynamic_cast<HCTaskLayerModel*>(getMod().get());
}

void HCTaskLayerView::onShow() {
    ViewBase::onShow();
    // The request follows the base class's onShow; the table itself is not built until the reply
    // calls createTableView.
    if (HCTaskLayerModel* model = taskModel()) model->sendMessageMyGame(HCTaskLayerModel::kQueryTasks);
}

void HCTaskLayerView::onClose() {
    // The hall under the popup; a scene change removes the popup while the hall is still its parent.
    std::shared_ptr<ViewBase> hall = std::dynamic_pointer_cast<ViewBase>(parent());
    // Without a parent view the current scene takes its place, and if that is missing too, the
    // refreshes below are skipped.
    if (!hall) hall = services().HCUIManager().HCCurrentScene();
    // The hall is already held at this point, so the two refreshes after the close do not depend
    // on the popup still having a parent.
    ViewBase::onClose();
    if (!hall) return;
    LocalDataSystem::queryRedDot(*hall);
    LocalDataSystem::modifyUserInfo(*hall);
}

void HCTaskLayerView::createTableView() {
    engine::NodePtr root = getResourceNode();
    // The weak pointer locks only while a table is alive, so a repeated call cannot put a second
    // table over the first.
    if (!root || tableView_.lock()) return;
    auto table = engine::ui::TableView::create(kTableSize);
    table->setName(kTableName);
    table->setDirection(engine::ui::ScrollDirection::Vertical);
    table->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);
    table->setAnchorPoint({0, 0});
    table->setPosition(kTablePosition);
    table->setContentScroll(true);
    // The handlers are stored in the table, which hangs in this view's own node tree. A shared
    // pointer in them could keep the view alive through its own child.
    std::weak_ptr<HCTaskLayerView> self = std::static_pointer_cast<HCTaskLayerView>(shared_from_this());
    // The count is read from the model on each call, so the table follows configArray without
    // holding a copy; a view or model that is gone gives 0 rows.
    table->setNumberOfCellsHandler([self](engine::ui::TableView&) -> std::size_t {
        auto view = self.lock();
        HCTaskLayerModel* model = view ? view->taskModel() : nullptr;
        return model ? model->configArray.size() : 0;
    });
    table->setCellSizeHandler([](engine::ui::TableView&, std::size_t) { return kRowSize; });
    table->setCellAtIndexHandler([self](engine::ui::TableView& view, std::size_t index) {
        auto list = self.lock();
        return list ? list->cellAt(index) : view.dequeueCell();
    });
    root->addChild(table);
    // The parent node owns the table and this member only observes it. Once the node tree lets go
    // of the table, tableView() returns null and reloadTableView does nothing.
    tableView_ = table;
    // Comes last because loading the rows relies on the handlers set above.
    table->reloadData();
}

void HCTaskLayerView::reloadTableView() {
    if (auto table = tableView_.lock()) table->reloadData();
}

std::shared_ptr<engine::ui::TableViewCell> HCTaskLayerView::cellAt(std::size_t index) {
    // A cell the table can reuse already holds its row node, so the layout is loaded only when
    // there is none to take.
    std::shared_ptr<engine::ui::TableViewCell> cell = tableView() ? tableView()->dequeueCell() : nullptr;
    if (!cell) {
        cell = engine::ui::TableViewCell::create();
        engine::NodePtr row = layout::create(kCellLayout).root;
        // fillCell receives the row by this name, for new and reused cells alike, so the name must
        // be set before the lookup below.
        row->setName(kRowName);
        row->setAnchorPoint({0, 0});
        row->setPosition({0, 0});
        cell->addChild(row);
    }
    fillCell(cell->getChildByName(kRowName), index);
    return cell;
}

void HCTaskLayerView::fillCell(const engine::NodePtr& row, std::size_t index) {
    HCTaskLayerModel* model = taskModel();
    // Valid indexes end one below the number of tasks: with 3 tasks, index 3 returns without
    // touching the row.
    if (!row || !model || index >= model->configArray.size()) return;
    // A copy, because the click handler below keeps the task while a later reply may replace
    // configArray.
    const nlohmann::ordered_json task = model->configArray[index];
    const std::int64_t taskId = HCFields::integer(task, "Taskid");
    const nlohmann::ordered_json* found = HCTaskRules::progressOf(model->infoArray, taskId);
    // Falls back to the same default record that the model passes to buildTaskList, so a task
    // without a progress record is still judged by the same rules.
    const nlohmann::ordered_json progress = found ? *found : LocalDataSystem::instance().info;
    const RowState state = HCTaskRules::rowState(task, progress);

    // The stamp and the button exclude each other: a Done row shows the stamp, the other two
    // states show the button.
    if (auto stamp = row->getChildByName("TaskCell_checkNumber")) stamp->setVisible(state == RowState::Done);
    auto button = rowNode<engine::ui::Button>(row, "TaskCell_btn");
    if (button) {
        button->setVisible(state != RowState::Done);
        button->setTag(static_cast<int>(HCFields::integer(task, "Act")));
        if (state != RowState::Done) {
            const bool claim = state == RowState::Claim;
            button->setTitleText(localTexts().text(claim ? "btnReceive" : "btnGoComplete"));
            const char* image = claim ? kClaimImage : kGoImage;
            HCUtilsView::loadHCTextures(*button, image, image);
        }
    }

    const HCTaskRules::Progress shown = HCTaskRules::progress(task, progress);
    if (auto bar = rowNode<engine::ui::LoadingBar>(row, "TaskCell_progress")) bar->setPercent(shown.percent);
    if (auto count = rowNode<engine::ui::Text>(row, "TaskCell_proportion")) count->setString(shown.count);
    // The texture name is built from the task's Icon, so an Icon of 12 asks for
    // "Public_renwutubi_12".
    if (auto icon = rowNode<engine::Sprite>(row, "TaskCell_icon"))
        HCUtilsView::setHCTexture(*icon, "Public_renwutubi_" + textOf(task, "Icon"));
    if (auto name = rowNode<engine::ui::Text>(row, "TaskCell_name")) name->setString(textOf(task, "Name"));
    if (auto score = rowNode<engine::ui::Text>(row, "TaskCell_score"))
        score->setString(HCTaskRules::rewardAmount(task));
    if (auto picture = rowNode<engine::Sprite>(row, "TaskCell_scoreImage")) {
        if (auto image = HCTaskRules::rewardImage(task)) HCUtilsView::setHCTexture(*picture, *image);
    }

    if (!button) return;
    std::weak_ptr<HCTaskLayerView> self = std::static_pointer_cast<HCTaskLayerView>(shared_from_this());
    // The handler holds its own task and state, so a touch acts on what the row showed when it was
    // filled, not on whatever the model holds by then. If the view has gone, the lock fails and
    // the touch does nothing.
    services().HCUtilsMouse().addClick(
        button, std::static_pointer_cast<HCTaskLayerView>(shared_from_this()),
        [](HCClickContext&, const engine::NodePtr&) {},
        [self, task, state](HCClickContext&, const engine::NodePtr&) {
            if (auto view = self.lock()) view->onTouchesBegin(task, state);
        });
}

void HCTaskLayerView::onTouchesBegin(const nlohmann::ordered_json& task, RowState state) {
    const std::int64_t act = HCFields::integer(task, "Act");
    const HCTaskRules::GoTo action = HCTaskRules::goTo(state, act);
    // Leaves before the session is changed, so a touch without an action keeps the current game
    // name.
    if (action == HCTaskRules::GoTo::Nothing) return;
    // Must precede the switch, since btnStatusAction takes the key from the session. An act that
    // belongs to no game gives an empty key and leaves the stored name alone.
    if (const std::string game = HCTaskRules::gameKeyOf(act); !game.empty()) session().HCCurrentGameName = game;
    switch (action) {
        case HCTaskRules::GoTo::Nothing:
            return;
        case HCTaskRules::GoTo::Claim:
            if (HCTaskLayerModel* model = taskModel())
                model->sendMessageMyGame(HCTaskLayerModel::kClaimReward, HCFields::integer(task, "Taskid"));
            return;
        case HCTaskRules::GoTo::Game:
            btnStatusAction();
            return;
        case HCTaskRules::GoTo::Shop:
        case HCTaskRules::GoTo::Close: {
            // Kept alive through the close: the shop opens after the list has gone.
            auto keep = shared_from_this();
            removeWithNode(viewClass().viewName());
            // goTo returns Shop for act 1 alone, so goTask receives 1 here; Close ends with the
            // removal.
            if (action == HCTaskRules::GoTo::Shop)
                services().HCUIManager().showScene(LocalDataSystem::goTask(static_cast<int>(act)));
            return;
        }
    }
}

void HCTaskLayerView::btnStatusAction() {
    const std::string& gameKey = session().HCCurrentGameName;
    // Every level is judged against the Score in the session's user record, and the result says
    // which of the two prompts fits when no room can be entered.
    const HCTaskRules::RoomChoice choice = HCTaskRules::chooseTaskRoom(
        session().HCRoomList, gameKey, HCFields::integer(session().HCUserInfo, "Score"));
    HCPromptCtrl& prompts = services().HCPromptCtrl();
    switch (choice.kind) {
        case HCTaskRules::RoomChoice::Kind::NoRooms:
            prompts.showTipAlertWithInfo(localTexts().text("gameDidOpen"));
            return;
        case HCTaskRules::RoomChoice::Kind::TooFewCoins:
            prompts.showTipAlertWithInfo(localTexts().text("gameScoreShortage"));
            return;
        case HCTaskRules::RoomChoice::Kind::Room:
            break;
    }
    // The pointer is set whenever kind is Room, which the switch has just ensured. The copy keeps
    // the room's values independent of the room table during the login and the scene change.
    const RoomEntry room = *choice.room;
    // The bet and the level name are stored before the login and the table opening, so both are in
    // the session by the time those calls run.
    session().HCBaseBet = room.BaseBet;
    session().HCCurrentRoomName = HCGameEntry::levelName(room.Level, services().Language());
    // Both branches end in HCGameEntry::gameLogin with the same room; the second lets the entry go
    // on when the view has no task model.
    if (HCTaskLayerModel* model = taskModel()) {
        model->gameLogin(room);
    } else {
        HCGameEntry::gameLogin(room);
    }
    // The scene change closes the list with every popup of the hall.
    HCGameEntry::openTable(room);
}
