/*
 * Shows the rooms of the session's current game as a row of cards and opens a table from the one
 * touched. Creation reads the game key and its registered look, then builds a horizontal table
 * with one card per level; a touch turns the cell's index back into a level and runs loginGame.
 * The cells, step number and host of the sweep animation are static, so all lists share one sweep,
 * which is started by the fourth card and stopped on close. Coins reach showScore first from the
 * session and later from the model.
 */
#include "app/modules/roomlist/HCRoomListView.h"

#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/hall/HCHallScene.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsView.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const char* const kImageFolder = "Modules/Public/Source/Image";
const engine::Size kTableSize{1136, 425};
const engine::Vec2 kTablePosition{20, 120};
constexpr int kPictureTag = 15;
constexpr int kMainTextTag = 31;
constexpr int kBlindsTag = 141;
constexpr int kCardAnimationZ = 10;

std::int64_t coins() {
    return HCFields::integer(session().HCUserInfo, "Score");
}

void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

}  // namespace

// Weak references to the first four cells, indexed by level minus one; sweepStep passes over a
// cell that is gone.
std::array<std::weak_ptr<engine::Node>, 4> HCRoomListView::cellArray;
// The 1-based card on which the next sweep step plays. Stopping the sweep does not reset it, so
// the next sweep carries on from there.
int HCRoomListView::times = 1;
// The list whose timer drives the sweep; the timer has to be removed from that same node.
std::weak_ptr<HCRoomListView> HCRoomListView::sweepHost_;

HC_VIEW(
    HCRoomListView, ViewBase, "app.modules", "roomlist.HCRoomListView", .RESOURCE_FILENAME = "RoomList",
    .RESOURCE_PREFIX = "RoomList_",
    .RESOURCE_BINDING = std::vector<ResourceBinding>{"RoomList_ScoreAdd", "RoomList_BtnBack",
                                                     "RoomList_SoundEffectBtn", "RoomList_HelpBtn"},
    .RESOURCE_SPRITE_FRAME =
        [] {
            return SpriteFrameLists{{kImageFolder}, {}};
        },
    .BACK_VIEW = kHallScene);

HCRoomListModel* HCRoomListView::listModel() const {
    return dynamic_cast<HCRoomListModel*>(getMod().get());
}

void HCRoomListView::onCreate() {
    ViewBase::onCreate();
    const nlohmann::ordered_json& user = session().HCUserInfo;
    showScore(coins());
    setText(field("RoomList_NickNameText"), HCFields::shown(user, "NickName"));
    if (engine::NodePtr holder = field("RoomList_headImageNode"))
        HCUtilsView::createClippingRound(holder, {0, 0}, "Public_touxiangsucai1_" + HCFields::shown(user, "FaceID"),
                                         0.75f, 1, [] {});
    // Key and look must be set before initTableView, which takes the strip, the card count and the
    // cell size from them.
    gameKey_ = session().HCCurrentGameName;
    look_ = HCRoomListRules::lookOf(gameKey_);
    if (look_) {
        services().HCUtilsView().runAnimationFun(getResourceNode(), look_->background, {568, 320},
                                                 look_->backgroundLastFrame, true, -1);
    }
    initTableView();
    resetSoundEffectBtn();
}

void HCRoomListView::initTableView() {
    if (engine::NodePtr strip = field("RoomList_DzBg")) strip->setVisible(gameKey_ == HCDZ);
    auto table = engine::ui::TableView::create(kTableSize);
    table->setName("RoomList_TableView");
    table->setDirection(engine::ui::ScrollDirection::Horizontal);
    table->setAnchorPoint({0, 0});
    table->setPosition(kTablePosition);
    // The cards never scroll, and each stands whole even where it reaches below the list.
    table->setContentScroll(false);
    table->setClippingEnabled(false);
    const HCRoomTable& rooms = session().HCRoomList;
    // Zero cards without a look is what lets buildCell use look_ unchecked. Count and cell size
    // are copied into the handlers, so rooms that arrive later do not change this table.
    const std::size_t count =
        look_ ? static_cast<std::size_t>(HCRoomListRules::cardCount(rooms, gameKey_)) : 0;
    const engine::Size cell = look_ ? look_->cellSize : engine::Size{};
    table->setNumberOfCellsHandler([count](engine::ui::TableView&) { return count; });
    table->setCellSizeHandler([cell](engine::ui::TableView&, std::size_t) { return cell; });
    // The table is a child of this view and keeps the handlers, so a strong reference in them
    // would keep view and table alive through each other.
    std::weak_ptr<HCRoomListView> self = std::static_pointer_cast<HCRoomListView>(shared_from_this());
    table->setCellAtIndexHandler([self](engine::ui::TableView& view, std::size_t index) {
        // A reused cell comes back with the card it was built with; it is not filled anew for the
        // index.
        if (auto reused = view.dequeueCell()) return reused;
        auto list = self.lock();
        return list ? list->buildCell(index) : engine::ui::TableViewCell::create();
    });
    table->setCellTouchedHandler([self](engine::ui::TableView&, const engine::ui::TableViewCellPtr& touched) {
        // Cell index 0 is level 1, the reverse of the step in buildCell.
        if (auto list = self.lock()) list->loginGame(static_cast<int>(touched->idx()) + 1);
    });
    addChild(table, 1);
    table_ = table;
    // Comes after the handlers are set, since the table gets its count, sizes and cells from them.
    table->reloadData();
}

std::shared_ptr<engine::ui::TableViewCell> HCRoomListView::buildCell(std::size_t index) {
    auto cell = engine::ui::TableViewCell::create();
    const int level = static_cast<int>(index) + 1;
    cell->setName("RoomList_Cell_" + std::to_string(level));
    // The sweep knows four cells only; the check keeps a larger index out of the array.
    if (index < cellArray.size()) cellArray[index] = cell;
    engine::NodePtr card = layout::create(look_->roomListItemRes).root;
    card->setPosition(look_->roomListItemPos);
    if (auto picture = std::dynamic_pointer_cast<engine::ui::ImageView>(card->getChildByTag(kPictureTag)))
        picture->loadTexture(HCRoomListRules::cardImage(*look_, level));
    // A gap in the levels still gets a card: with rooms at levels 1 and 3, card 2 has its picture
    // and an empty main text, and touching it ends in the no-server message of loginGame.
    if (const RoomEntry* room = session().HCRoomList.room(gameKey_, level)) {
        const HCRoomListRules::CardTexts texts = HCRoomListRules::cardTexts(*room);
        setText(card->getChildByTag(kMainTextTag), texts.main);
        // A game without blinds leaves this label as the layout has it.
        if (texts.blinds) setText(card->getChildByTag(kBlindsTag), *texts.blinds);
    } else {
        setText(card->getChildByTag(kMainTextTag), "");
    }
    cell->addChild(card, 0);

    HCUtilsView& animations = services().HCUtilsView();
    // An animation marked for the fourth card only is left off the other levels; an unmarked one
    // runs on each card.
    if (!look_->cardAnimation.empty() && (!look_->cardAnimationOnFourthOnly || level == 4))
        animations.runAnimationFun(cell, look_->cardAnimation, look_->roomListItemPos, 0, true,
                                   kCardAnimationZ);
    // A level 4 card exists only in a full row, so a shorter list does not start the sweep.
    if (!look_->sweep.empty() && level == 4) scheduleCountDown();
    return cell;
}

void HCRoomListView::scheduleCountDown() {
    // One timer serves the shared cells; a second one would advance the shared step number twice
    // per interval.
    if (auto host = sweepHost_.lock(); host && host->isScheduled(kSweepKey)) return;
    std::weak_ptr<HCRoomListView> self = std::static_pointer_cast<HCRoomListView>(shared_from_this());
    schedule(
        [self](double) {
            if (auto view = self.lock()) view->sweepStep();
        },
        kSweepSeconds, kSweepKey);
    sweepHost_ = self;
}

void HCRoomListView::unScheduleCountDown() {
    // The timer is removed from the view that holds it, which need not be this one; a host already
    // gone needs nothing.
    if (auto host = sweepHost_.lock()) host->unschedule(kSweepKey);
    sweepHost_.reset();
    cellArray = {};
}

void HCRoomListView::sweepStep() {
    // Brings a number outside 1 to 4 back into range before it is used as an index.
    if (times < 1 || times > 4) times = 1;
    engine::NodePtr cell = cellArray[static_cast<std::size_t>(times - 1)].lock();
    if (cell && look_ && !look_->sweep.empty()) {
        services().HCUtilsView().runAnimationFun(cell, look_->sweep, look_->sweepPos, look_->sweepLastFrame,
                                                 false, 1);
    }
    // Runs 1, 2, 3, 4 and back to 1, as 4 % 4 + 1 is 1. It advances even when the cell is gone, so
    // a missing card costs one interval and does not stall the sweep.
    times = times % 4 + 1;
}

void HCRoomListView::loginGame(int level) {
    const Language& language = services().Language();
    const std::string levelName = HCGameEntry::levelName(level, language);
    // Stored before the room is looked up, so it names the touched level even when no room is
    // there.
    session().HCCurrentRoomName = levelName;
    const RoomEntry* found = session().HCRoomList.room(gameKey_, level);
    if (!found) {
        setText(field("RoomList_Desc"), levelName + language.text("noserver"));
    } else {
        // A copy, so the calls below do not rely on the session's list keeping this entry.
        const RoomEntry room = *found;
        // Base bet and login are set before the entry check, so they are in place also when the
        // player is refused; only opening the table depends on the check.
        session().HCBaseBet = room.BaseBet;
        if (HCRoomListModel* model = listModel()) {
            model->gameLogin(room);
        } else {
            // The model's gameLogin forwards to this same function, so a view without its model
            // presets the login alike.
            HCGameEntry::gameLogin(room);
        }
        if (auto refusal = HCGameEntry::entryRefusal(gameKey_, room, coins(), language)) {
            services().HCPromptCtrl().showTipAlertWithInfo(*refusal);
        } else {
            HCGameEntry::openTable(room);
        }
    }
    // Cleared on each path: no room, refusal or opened table.
    session().HCIsJumpHell = false;
}

void HCRoomListView::resetSoundEffectBtn() {
    engine::KeyValueStore& store = services().settings();
    // The button shows off only when music and effects are both off. With just the music off it
    // shows on, and the next toggle then turns both off.
    soundOn_ = !(store.getBool("isMusicOff") && store.getBool("isEffectOff"));
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(field("RoomList_SoundEffectBtn")))
        button->loadTextureNormal(soundOn_ ? kSoundOn : kSoundOff);
}

void HCRoomListView::toggleSound() {
    engine::KeyValueStore& store = services().settings();
    HCUtilsSound& sound = services().HCUtilsSound();
    soundOn_ = !soundOn_;
    // Both settings always get the same value here, so a mixed state does not survive a toggle.
    store.setBool("isEffectOff", !soundOn_);
    store.setBool("isMusicOff", !soundOn_);
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(field("RoomList_SoundEffectBtn")))
        button->loadTextureNormal(soundOn_ ? kSoundOn : kSoundOff);
    if (soundOn_) {
        sound.playBackGroundMusic(kMusic, true);
    } else {
        sound.stopSound(kMusic);
    }
}

void HCRoomListView::touchUp(const engine::NodePtr& node) {
    if (!node) return;
    const std::string& name = node->name();
    if (name == "RoomList_BtnBack") {
        services().HCUIManager().showScene(kHallScene);
    } else if (name == "RoomList_SoundEffectBtn") {
        toggleSound();
    } else if (name == "RoomList_HelpBtn") {
        const HCGameEntry::Game* game = HCGameEntry::gameOf(gameKey_);
        // The help button does nothing for an unregistered game or one that names no help view.
        if (game && !game->helpView.empty()) showWithNode(game->helpView);
    }
    // RoomList_ScoreAdd is bound and does nothing.
}

void HCRoomListView::onShow() {
    ViewBase::onShow();
    services().HCUtilsSound().playBackGroundMusic(kMusic, true);
}

void HCRoomListView::onClose() {
    ViewBase::onClose();
    services().HCUtilsSound().stopSound(kMusic);
    // Stops the timer and forgets the cells, so no further step plays on the cards of a closed
    // list.
    unScheduleCountDown();
}

void HCRoomListView::showScore(std::int64_t score) {
    setText(field("RoomList_Score_Text"), HCUtilsAide::numberToKW(score));
}
