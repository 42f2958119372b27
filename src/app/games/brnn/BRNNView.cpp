/*
 * Runs a visit to the bull table: it opens the screen's parts, turns touches into messages, popups
 * or model calls, and takes everything down in a fixed order. On opening, the screen gets the
 * model's state and the model gets its pages before the parts look up their nodes; the login is
 * sent after that. Touch handlers read the state through table() and let BRNNBank decide where a
 * button has several outcomes. Callbacks that may outlast the view hold it weakly, and the open
 * flag decides whether the parts are still given the state.
 */
#include "app/games/brnn/BRNNView.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/games/brnn/BRNNBankerList.h"
#include "app/games/brnn/BRNNFields.h"
#include "app/games/brnn/BRNNGameRecord.h"
#include "app/games/brnn/BRNNStandListView.h"
#include "app/games/brnn/RewardPool.h"
#include "app/games/brnn/custom/BRNNCardSprite.h"
#include "app/games/brnn/proto/BRNNMsgDefine.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/modules/hall/HCHallScene.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/SmallPersonalView.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const auto& member = BRNNFields::field;

using Json = nlohmann::ordered_json;

const char* const kMusic = "BRNN/audio/brnn_background";
// Touching an area with fewer coins than this asks about relief instead of betting: 299 asks, 300
// goes on to the bet.
constexpr std::int64_t kReliefBelow = 300;

}  // namespace

// The four areas share one handler and the six seat buttons another, so each handler tells its
// nodes apart by tag. The back button is bound without a handler; touchUp catches it by node name.
HC_VIEW(
    BRNNView, HCGame, "app.games", "brnn.BRNNView", .RESOURCE_FILENAME = "BRNN", .RESOURCE_PREFIX = "brnn_",
    .RESOURCE_BINDING =
        std::vector<ResourceBinding>{
            "brnn_btn_back",
            {"brnn_Image_my_head", &BRNNView::showUserInfo},
            {"brnn_Image_tian", &BRNNView::areaImageClick},
            {"brnn_Image_di", &BRNNView::areaImageClick},
            {"brnn_Image_xuan", &BRNNView::areaImageClick},
            {"brnn_Image_huang", &BRNNView::areaImageClick},
            {"brnn_btn_chongzhi", &BRNNView::rechargeEvent},
            {"brnn_btn_zoushi", &BRNNView::requestGameRecord},
            {"brnn_btn_shangzhuang", &BRNNView::bankerListEvent},
            {"brnn_btn_wuzuo", &BRNNView::standPlayerListEvent},
            {"brnn_reward_btn", &BRNNView::rewardPoolEvent},
            {"brnn_shop_btn", &BRNNView::showShopEvent},
            {"brnn_Button_user_left1", &BRNNView::applyForSitEvent},
            {"brnn_Button_user_left2", &BRNNView::applyForSitEvent},
            {"brnn_Button_user_left3", &BRNNView::applyForSitEvent},
            {"brnn_Button_user_right1", &BRNNView::applyForSitEvent},
            {"brnn_Button_user_right2", &BRNNView::applyForSitEvent},
            {"brnn_Button_user_right3", &BRNNView::applyForSitEvent},
            {"brnn_Image_zj_head", &BRNNView::bankerInfoEvent},
        },
    .RESOURCE_SPRITE_FRAME =
        [] {
            return SpriteFrameLists{
                {"Games/BRNN/brnnGame/", "Games/BRNN/anim/bairenchang/brctouxiangjiangchitx/"}, {}};
        },
    .BACK_VIEW = kHallScene, .keyHandler = viewMethod(&BRNNView::keyHandler));

// Null when there is no model or it is of another type, so callers test the result before using
// it.
std::shared_ptr<BRNNModel> BRNNView::model() const {
    return std::dynamic_pointer_cast<BRNNModel>(getMod());
}

// The static default state stands in when there is no model, so the returned reference stays valid
// in either case. Callers then read the defaults, such as a system banker and a score of 100.
const BRNNTableState& BRNNView::table() const {
    static const BRNNTableState none;
    const auto* m = dynamic_cast<const BRNNModel*>(getMod().get());
    return m ? m->state() : none;
}

// Popups get the view weakly, so one that stays around does not keep the table alive.
std::weak_ptr<BRNNPopupHost> BRNNView::host() {
    return std::static_pointer_cast<BRNNView>(shared_from_this());
}

// Both parts that were handed a popup on opening are told, because the view does not work out
// which of them it belonged to.
void BRNNView::popupClosed(const ViewBase& popup) {
    recordPool.popupClosed(popup);
    bankerBlock.popupClosed(popup);
}

void BRNNView::standPlayersCounted(int count) {
    if (auto m = model()) m->standPlayersCounted(count);
    screen.showStandCount(count);
}

// The returned function looks the view up again at each call, so a part that keeps it gets null
// once the view is closed or gone, not a pointer to old state.
BRNNTableSource BRNNView::tableSource() {
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    return [self]() -> const BRNNTableState* {
        auto view = self.lock();
        return view && view->isOpen() ? &view->table() : nullptr;
    };
}

BRNNTableScreen::Reports BRNNView::reports() {
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    // The shared guard of the timer callbacks: it gives the model only while the view exists and
    // is open.
    auto live = [self]() -> std::shared_ptr<BRNNModel> {
        auto view = self.lock();
        return view && view->isOpen() ? view->model() : nullptr;
    };
    BRNNTableScreen::Reports reports;
    // Needs only the view and its model to exist. Unlike the callbacks built on live, this one and
    // tableEmptied do not test the open flag.
    reports.chipPicked = [self](int index) {
        auto view = self.lock();
        if (auto m = view ? view->model() : nullptr) m->chipChosen(index);
    };
    reports.countdownSecond = [live]() -> std::optional<std::string> {
        auto m = live();
        // Without a live model the answer is no text, which ends the countdown.
        return m ? m->countdownTick() : std::nullopt;
    };
    reports.idleSecond = [live] {
        if (auto m = live()) m->idleSecondPassed();
    };
    reports.idleRanOut = [live] {
        if (auto m = live()) m->sendLogoutMsg();
        // Stands outside the model test, so the hall comes up even when the table has closed and
        // no logout is sent.
        services().HCUIManager().showScene(kHallScene);
    };
    reports.tableEmptied = [self] {
        auto view = self.lock();
        if (auto m = view ? view->model() : nullptr) m->tableCleared();
    };
    return reports;
}

// ---- the visit -----------------------------------------------------------------------------------

void BRNNView::onCreate() {
    // Set first, because the table source and the timer callbacks give nothing while it is false.
    open_ = true;
    auto m = model();
    // The screen gets its state and callbacks before the model gets the pages below, so no page
    // call can reach a screen that has neither.
    screen.opened(table(), reports());
    if (m) {
        std::shared_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
        // Both pointers share the view's ownership but point at its screen member, so the model's
        // weak hold on them ends when the view does.
        m->pagesAttached(std::shared_ptr<BRNNTablePage>(self, &screen),
                         std::shared_ptr<BRNNBetPage>(self, &screen));
    }
    HCGame::onCreate();
    seats.find(*this);
    bankerBlock.find(*this);
    tipLine.find(*this);
    recordPool.find(*this);
    // Chips and hands also read the round, so besides their nodes they get the table source.
    chips.find(*this, tableSource());
    hands.find(*this, tableSource());
    settlement.find(*this);
    initFour();
    initJettonScore();
    exitScheduler();
    // Sent once the parts have looked up their nodes, so that the answer finds a table able to
    // show it.
    if (m) m->sendLoginMsg();
    screen.enabledAllArea(false);
}

void BRNNView::onShow() {
    HCGame::onShow();
    // A scene entered without a transition is shown before it becomes the current scene, which hosts
    // the spinner: it opens at the next frame, and only while no snapshot has come in this visit.
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    scheduleOnce(
        [self](double) {
            auto view = self.lock();
            // The scene may have changed within that frame, and the spinner would then open over
            // another screen.
            if (!view || services().HCUIManager().HCCurrentScene() != view) return;
            auto m = view->model();
            if (m && !m->snapshotSeen) services().HCUtilsEffect().waitLoad();
        },
        0, "brnn_openingSpinner");
    services().HCUtilsSound().playBackGroundMusic(kMusic, true);
}

void BRNNView::onClose() {
    // The table's coins go back to the player only from a visit the game server let in.
    auto m = model();
    // Without the login test, the default owner_score of 100 would replace the player's real score
    // after a visit that was never let in.
    if (m && m->loggedIn && session().HCUserInfo.is_object())
        session().HCUserInfo["Score"] = table().owner_score;
    HCGame::onClose();
    chips.forget();
    // The countdown and the waiting table clear are stopped here, while the tip line still has its
    // nodes; it forgets them further down.
    screen.stopCountDown();
    screen.clearCancelled();
    settlement.forget();
    if (auto cards = field("brnn_card_node")) cards->removeAllChildren();
    screen.stopSchedulerWhenBanker();
    if (m) m->viewClosed();
    // Nothing of the closing scene is reachable from a later step.
    hands.forget();
    seats.forget();
    bankerBlock.forget();
    tipLine.forget();
    idleExit.forget();
    recordPool.forget();
    // Closing has to work without an installed sound service too; stopAll below does not depend on
    // it.
    if (services().installed.HCUtilsSound) services().HCUtilsSound().stopSound(kMusic);
    engine::AudioEngine::instance().stopAll();
    // From here the table source gives null and the timer callbacks get no model. The flag drops
    // this late so that the steps above can still read the table.
    open_ = false;
    screen.closed();
}

void BRNNView::initFour() {
    chips.areasFound(*this);
}

void BRNNView::initJettonScore() {
    chips.totalsFound(*this);
}

void BRNNView::exitScheduler() {
    screen.restartIdleExit();
}

// ---- touches -------------------------------------------------------------------------------------

void BRNNView::touchUp(const engine::NodePtr& node) {
    if (node && node->name() == "brnn_btn_back") backEvent(node);
}

void BRNNView::keyHandler() {
    // The key has no node to pass, and backEvent does not look at its argument.
    backEvent(nullptr);
}

void BRNNView::backEvent(const engine::NodePtr&) {
    const BRNNTableState& state = table();
    const Language& texts = services().Language();
    // A player who holds the bank cannot leave during a round: only the toast appears and no
    // logout follows.
    if (state.isMyBanker && !state.isGameFree) {
        HCUtilsAide::showAutoToast(std::static_pointer_cast<ViewBase>(shared_from_this()),
                                   "本局已开始，上庄家不能立即退出本局，请稍等");
        return;
    }
    const bool betsOut =
        std::any_of(state.scoreArray.begin(), state.scoreArray.end(), [](auto v) { return v > 0; });
    // Leaving asks for confirmation only while a round runs with my bets on it. With scoreArray 0,
    // 500, 0, 0 the prompt opens during the round; between rounds the same amounts lead straight
    // to the logout.
    if (!state.isGameFree && betsOut) {
        PromptInfo info;
        info.title = texts.text("brnn_promptTitle");
        info.content = texts.text("brnn_backTip");
        // The prompt may outlast the table, so its answer holds the view weakly and does nothing
        // once the view is gone.
        std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
        info.doneFun = [self](const std::any&) {
            if (auto view = self.lock()) view->logOutEvent();
        };
        services().HCPromptCtrl().showTipAlert(info);
        return;
    }
    logOutEvent();
}

void BRNNView::logOutEvent() {
    if (auto m = model()) m->logOut();
}

void BRNNView::showUserInfo() {
    auto popup =
        std::dynamic_pointer_cast<SmallPersonalView>(showWithNode(SmallPersonalView::viewClass().viewName()));
    if (popup) popup->forAssignment(table().userInfo);
}

void BRNNView::areaImageClick(const engine::NodePtr& area) {
    if (!screen.betLockOpen() || !area) return;
    const BRNNTableState& state = table();
    // The tag is the area's index in the state's order, tian 0 to huang 3; any other value is
    // dropped before it can reach a message.
    const int index = area->tag();
    if (index < 0 || index > 3) return;
    // Returns before the bet lock is closed, so the next touch is handled again instead of waiting
    // for a bet answer that would not come.
    if (state.owner_score < kReliefBelow) {
        queryBenefits();
        return;
    }
    // Closed before the message goes out, so a quick second touch sends nothing until the lock is
    // reopened. With tag 2 and betNum 100 the message carries BetArea as the text "2" and
    // SingleScore as the number 100.
    screen.betSent();
    services().HCSocketManager().sendMessage(
        BRNNMsgDefine::ClientMessageRequestAddBet_150_1,
        {{"BetArea", std::to_string(index)}, {"SingleScore", state.betNum}});
}

void BRNNView::queryBenefits() {
    services().HCSocketManager().sendMessage(CommonMsgDefine::CallReplyCharityInfo_151_16);
}

// The relief button claims at once, without the query or the offer.
void BRNNView::rechargeEvent() {
    services().HCUtilsEffect().waitLoad();
    services().HCSocketManager().sendMessage(CommonMsgDefine::CallReplyGetCharity_151_17);
}

// Controls whose popups come with the table's later screens.
void BRNNView::requestGameRecord() {
    auto popup =
        std::dynamic_pointer_cast<BRNNGameRecord>(showWithNode(BRNNGameRecord::viewClass().viewName()));
    if (popup) popup->openedBy(host());
    // The record pool learns of the popup before the records are requested, so the answer has a
    // place to go.
    recordPool.recordOpened(popup);
    services().HCSocketManager().sendMessage(BRNNMsgDefine::CallServerMessageReplyRecords_150_4);
}
void BRNNView::bankerListEvent() {
    const BRNNTableState& state = table();
    switch (BRNNBank::bankerButton(state)) {
        case BRNNBank::BankerButton::GiveUpNow:
            services().HCSocketManager().sendMessage(BRNNMsgDefine::CallServerMessageReplyGiveupBanker_150_6);
            return;
        case BRNNBank::BankerButton::WaitForRoundEnd:
            // No message is sent in this case: the model notes the wish to give up the bank, and
            // the button shows a waiting caption and is disabled.
            if (auto m = model()) m->waitToGiveUpBank();
            screen.showBankerCaption("等待下庄", false);
            return;
        case BRNNBank::BankerButton::OpenQueue:
            auto popup = std::dynamic_pointer_cast<BRNNBankerList>(
                showWithNode(BRNNBankerList::viewClass().viewName()));
            if (popup) popup->openedBy(host());
            // As with the records, the popup is registered before its contents are requested.
            bankerBlock.queueOpened(popup);
            services().HCSocketManager().sendMessage(BRNNMsgDefine::CallServerMessageReplyBankersInfo_150_7);
            return;
    }
}
void BRNNView::standPlayerListEvent() {
    if (auto popup = std::dynamic_pointer_cast<BRNNStandListView>(
            showWithNode(BRNNStandListView::viewClass().viewName())))
        popup->openedBy(host());
}
void BRNNView::rewardPoolEvent() {
    // The pool score is absent until a value has been set, and the popup then shows 0.
    if (auto popup = std::dynamic_pointer_cast<RewardPool>(showWithNode(RewardPool::viewClass().viewName())))
        popup->showPool(table().prizePoolScore.value_or(0));
}
void BRNNView::showShopEvent() {
    // The shop opens on whichever scene is current, not necessarily on this view.
    if (auto scene = services().HCUIManager().HCCurrentScene())
        scene->showWithNode(LocalDataSystem::gameSmallShop);
}
void BRNNView::applyForSitEvent(const engine::NodePtr& seat) {
    // Tags 0-5 stand for the six seats and go into the request unchanged, so anything outside that
    // range is stopped here.
    if (!seat || seat->tag() < 0 || seat->tag() > 5) return;
    // The verdict is reached from local state, so a refusal costs only a toast and no request is
    // sent.
    switch (BRNNBank::sitVerdict(table())) {
        case BRNNBank::SitVerdict::BankerCantSit:
            screen.showToast(services().Language().text("brnn_bankerCantSit"));
            return;
        case BRNNBank::SitVerdict::TooFewCoins:
            screen.showToast("资金不足不能上座");
            return;
        case BRNNBank::SitVerdict::Send:
            services().HCSocketManager().sendMessage(BRNNMsgDefine::ClientMessageRequestHonoredSite_150_2,
                                                     {{"HonoredSiteId", seat->tag()}});
            return;
    }
}
void BRNNView::bankerInfoEvent() {
    const BRNNTableState& state = table();
    auto scene = services().HCUIManager().HCCurrentScene();
    if (!scene) return;
    auto card = std::dynamic_pointer_cast<SmallPersonalView>(
        scene->showWithNode(SmallPersonalView::viewClass().viewName()));
    if (!card) return;
    // The system banker's card is filled from constants, because bankerInfo may be null. A
    // player's card comes from the BaseInfo part of bankerInfo.
    if (state.isSystemBanker) {
        card->forAssignment({{"FaceId", 0},
                             {"Score", BRNNBank::kSystemBankerScore},
                             {"NickName", services().Language().text("brnn_systemBanker_name")},
                             {"UserID", 88888888},
                             {"Gender", 2}});
    } else {
        card->forAssignment(member(state.bankerInfo, "BaseInfo"));
    }
}

// Chairs count from 1 and the seats part counts from 0, so chair 1 leans seat 0. rightVibrate
// shifts the same way.
void BRNNView::leftVibrate(int chair) {
    seats.leftLeaned(chair - 1);
}

void BRNNView::rightVibrate(int chair) {
    seats.rightLeaned(chair - 1);
}

// ---- cards ---------------------------------------------------------------------------------------

std::shared_ptr<BRNNCardSprite> BRNNView::createCard(int suit, int number, int z) {
    return hands.createCard(suit, number, z);
}

std::shared_ptr<BRNNCardSprite> BRNNView::createBMCard(int suit, int number, int z, int dealIndex) {
    return hands.createBMCard(suit, number, z, dealIndex);
}

std::vector<int> BRNNView::getUserPokerByType(std::vector<int> hand) {
    return BRNNHands::getUserPokerByType(std::move(hand));
}

int BRNNView::getCardRealValue(const int* byte) {
    return BRNNHands::getCardRealValue(byte);
}

void BRNNView::showCowResult() {
    hands.handsTurned();
}

// ---- effects and result panels -------------------------------------------------------------------

engine::NodePtr BRNNView::playTimelineAnimation(engine::Vec2 position, const std::string& module,
                                                int lastFrame, bool loop) {
    return screen.playTimelineAnimation(position, module, lastFrame, loop);
}

engine::NodePtr BRNNView::showResultPanel(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return screen.showResultPanel(myTotal, top, bankerTotal);
}

// Shows the winning panel whatever the total is, while showResultPanel lets the total choose. The
// lose and zero variants below fix their panel in the same way.
engine::NodePtr BRNNView::playWinAnimation(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return screen.resultPanelShown(BRNNSettlement::Panel::Win, myTotal, top, bankerTotal);
}

engine::NodePtr BRNNView::playLoseAnimation(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return screen.resultPanelShown(BRNNSettlement::Panel::Lose, myTotal, top, bankerTotal);
}

engine::NodePtr BRNNView::playZeroAnimation(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return screen.resultPanelShown(BRNNSettlement::Panel::Zero, myTotal, top, bankerTotal);
}
