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

using BRNNFields::integer;
const auto& member = BRNNFields::field;

using Json = nlohmann::ordered_json;

const char* const kMusic = "BRNN/audio/brnn_background";
const char* const kChipSound = "BRNN/audio/send_bet_to_table";
const char* const kPoolGlow = "Games/BRNN/anim/brcjiangchi";
const char* const kHeadGlow = "Games/BRNN/anim/brctouxiangguangxiao";
constexpr std::int64_t kReliefBelow = 300;

HCPoint placeOf(int chair) {
    return BRNNConfig::keyLocPos[static_cast<std::size_t>(std::clamp(chair, 1, 10))];
}

using HCFields::text;

engine::Scheduler& scheduler() {
    return engine::Director::get().scheduler();
}

void stopTimer(std::optional<engine::TimerId>& id) {
    if (id) scheduler().unschedule(*id);
    id.reset();
}

}  // namespace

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

std::shared_ptr<BRNNModel> BRNNView::model() const {
    return std::dynamic_pointer_cast<BRNNModel>(getMod());
}

const BRNNTableState& BRNNView::table() const {
    static const BRNNTableState none;
    const auto* m = dynamic_cast<const BRNNModel*>(getMod().get());
    return m ? m->state() : none;
}

std::weak_ptr<BRNNPopupHost> BRNNView::host() {
    return std::static_pointer_cast<BRNNView>(shared_from_this());
}

void BRNNView::popupClosed(const ViewBase& popup) {
    recordPool.popupClosed(popup);
    bankerBlock.popupClosed(popup);
}

void BRNNView::standPlayersCounted(int count) {
    if (auto m = model()) m->standPlayersCounted(count);
    showStandCount(count);
}

BRNNTableSource BRNNView::tableSource() {
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    return [self]() -> const BRNNTableState* {
        auto view = self.lock();
        return view && view->isOpen() ? &view->table() : nullptr;
    };
}

engine::NodePtr BRNNView::cardNode() const {
    return field("brnn_card_node");
}

// ---- the visit -----------------------------------------------------------------------------------

void BRNNView::onCreate() {
    open_ = true;
    HCGame::onCreate();
    seats.find(*this);
    bankerBlock.find(*this);
    tipLine.find(*this);
    recordPool.find(*this);
    chips.find(*this, tableSource());
    hands.find(*this, tableSource());
    settlement.find(*this);
    initFour();
    initJettonScore();
    exitScheduler();
    if (auto m = model()) m->sendLoginMsg();
    enabledAllArea(false);
}

void BRNNView::onShow() {
    HCGame::onShow();
    // A scene entered without a transition is shown before it becomes the current scene, which hosts
    // the spinner: it opens at the next frame, and only while no snapshot has come in this visit.
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    scheduleOnce(
        [self](double) {
            auto view = self.lock();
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
    if (m && m->loggedIn && session().HCUserInfo.is_object())
        session().HCUserInfo["Score"] = table().owner_score;
    HCGame::onClose();
    chips.forget();
    stopCountDown();
    stopTimer(clearCardFuncId);
    settlement.forget();
    if (auto cards = cardNode()) cards->removeAllChildren();
    stopSchedulerWhenBanker();
    if (m) m->viewClosed();
    // Nothing of the closing scene is reachable from a later step.
    hands.forget();
    seats.forget();
    bankerBlock.forget();
    tipLine.forget();
    idleExit.forget();
    recordPool.forget();
    if (services().installed.HCUtilsSound) services().HCUtilsSound().stopSound(kMusic);
    engine::AudioEngine::instance().stopAll();
    open_ = false;
}

void BRNNView::initFour() {
    chips.areasFound(*this);
}

void BRNNView::initJettonScore() {
    chips.totalsFound(*this);
}

void BRNNView::exitScheduler() {
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    auto live = [self]() -> std::shared_ptr<BRNNModel> {
        auto view = self.lock();
        return view && view->isOpen() ? view->model() : nullptr;
    };
    idleExit.countStarted(
        *this,
        [live]() -> std::optional<int> {
            auto m = live();
            return m ? std::optional<int>(m->state().noOperationTimes) : std::nullopt;
        },
        [live] {
            if (auto m = live()) m->idleSecondPassed();
        },
        [live] {
            HC_LOG(Info) << "brnn: idle for " << BRNNConfig::noOperationSeconds << " s, leaving the table";
            if (auto m = live()) m->sendLogoutMsg();
            services().HCUIManager().showScene(kHallScene);
        });
}

void BRNNView::stopSchedulerWhenBanker() {
    idleExit.countStopped();
}

// ---- touches -------------------------------------------------------------------------------------

void BRNNView::touchUp(const engine::NodePtr& node) {
    if (node && node->name() == "brnn_btn_back") backEvent(node);
}

void BRNNView::keyHandler() {
    backEvent(nullptr);
}

void BRNNView::backEvent(const engine::NodePtr&) {
    const BRNNTableState& state = table();
    const Language& texts = services().Language();
    if (state.isMyBanker && !state.isGameFree) {
        HCUtilsAide::showAutoToast(std::static_pointer_cast<ViewBase>(shared_from_this()),
                                   "本局已开始，上庄家不能立即退出本局，请稍等");
        return;
    }
    const bool betsOut =
        std::any_of(state.scoreArray.begin(), state.scoreArray.end(), [](auto v) { return v > 0; });
    if (!state.isGameFree && betsOut) {
        PromptInfo info;
        info.title = texts.text("brnn_promptTitle");
        info.content = texts.text("brnn_backTip");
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
    if (!betLock_ || !area) return;
    const BRNNTableState& state = table();
    const int index = area->tag();
    if (index < 0 || index > 3) return;
    if (state.owner_score < kReliefBelow) {
        queryBenefits();
        return;
    }
    betLock_ = false;
    services().HCSocketManager().sendMessage(
        BRNNMsgDefine::ClientMessageRequestAddBet_150_1,
        {{"BetArea", std::to_string(index)}, {"SingleScore", state.betNum}});
}

void BRNNView::reopenBetLock() {
    betLock_ = true;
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
    recordPool.recordOpened(popup);
    services().HCSocketManager().sendMessage(BRNNMsgDefine::CallServerMessageReplyRecords_150_4);
}
void BRNNView::showRecords(const nlohmann::ordered_json& items) {
    recordPool.recordsArrived(items);
}
void BRNNView::bankerListEvent() {
    const BRNNTableState& state = table();
    switch (BRNNBank::bankerButton(state)) {
        case BRNNBank::BankerButton::GiveUpNow:
            services().HCSocketManager().sendMessage(BRNNMsgDefine::CallServerMessageReplyGiveupBanker_150_6);
            return;
        case BRNNBank::BankerButton::WaitForRoundEnd:
            if (auto m = model()) m->waitToGiveUpBank();
            showBankerCaption("等待下庄", false);
            return;
        case BRNNBank::BankerButton::OpenQueue:
            auto popup = std::dynamic_pointer_cast<BRNNBankerList>(
                showWithNode(BRNNBankerList::viewClass().viewName()));
            if (popup) popup->openedBy(host());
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
    if (auto popup = std::dynamic_pointer_cast<RewardPool>(showWithNode(RewardPool::viewClass().viewName())))
        popup->showPool(table().prizePoolScore.value_or(0));
}
void BRNNView::showShopEvent() {
    if (auto scene = services().HCUIManager().HCCurrentScene())
        scene->showWithNode(LocalDataSystem::gameSmallShop);
}
void BRNNView::applyForSitEvent(const engine::NodePtr& seat) {
    if (!seat || seat->tag() < 0 || seat->tag() > 5) return;
    switch (BRNNBank::sitVerdict(table())) {
        case BRNNBank::SitVerdict::BankerCantSit:
            showToast(services().Language().text("brnn_bankerCantSit"));
            return;
        case BRNNBank::SitVerdict::TooFewCoins:
            showToast("资金不足不能上座");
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

// ---- chips ---------------------------------------------------------------------------------------

void BRNNView::initBottomButton() {
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    chips.chipsLabelled([self](int index) {
        if (auto view = self.lock()) view->chooseChip(index);
    });
    getEnabledButtonArray(table().owner_score);
    showBtnEffect();
    chooseChip(1);
    // Only the chips: the areas wait for a phase that opens betting.
    chips.chipsSwitched(true);
}

void BRNNView::getEnabledButtonArray(std::int64_t coins) {
    const int offered = BRNNRules::offeredChips(coins);
    chips.chipsDimmed(offered);
    const int enabled = table().enabledButtons.value_or(std::max(1, offered));
    if (chips.hasGlow() && table().defaultBtnIndex > enabled) chooseChip(enabled);
}

void BRNNView::showBtnEffect() {
    chips.glowMade();
}

void BRNNView::chooseChip(int index) {
    if (index < 1 || index > 5) return;
    if (auto m = model()) m->chipChosen(index);
    chips.chipChosen(index);
}

void BRNNView::enabledAllButton(bool on) {
    chips.chipsSwitched(on);
    enabledAllArea(on);
}

void BRNNView::enabledAllArea(bool on) {
    chips.areasSwitched(on);
}

// ---- phases --------------------------------------------------------------------------------------

void BRNNView::showAreaNames(bool lit) {
    tipLine.areaNamesLit(lit);
}

void BRNNView::updateTipWord(const std::string& word) {
    tipLine.tipChanged(word);
}

void BRNNView::scheduleCountDown() {
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    tipLine.countdownStarted([self]() -> std::optional<std::string> {
        auto view = self.lock();
        auto m = view && view->isOpen() ? view->model() : nullptr;
        return m ? m->countdownTick() : std::nullopt;
    });
}

void BRNNView::stopCountDown() {
    tipLine.countdownStopped();
}

void BRNNView::setAvatar(const char* name, int face) {
    auto head = std::dynamic_pointer_cast<engine::ui::ImageView>(field(name));
    if (!head) return;
    const engine::Size size = head->contentSize();
    head->loadTexture(BRNNRules::avatarOf(face));
    head->setContentSize(size);
}

void BRNNView::showBanker() {
    const BRNNTableState& state = table();
    std::string name = services().Language().text("brnn_systemBanker_name");
    std::int64_t coins = BRNNBank::kSystemBankerScore;
    int face = 0;
    if (!state.isSystemBanker) {
        const Json& base = member(state.bankerInfo, "BaseInfo");
        name = text(base, "NickName");
        coins = integer(base, "Score");
        face = state.isMyBanker ? state.owner_faceId.value_or(1) : BRNNRules::faceOf(base);
    }
    bankerBlock.bankerChanged(face, name, coins);
}

void BRNNView::initData(const Json& snapshot) {
    services().HCUtilsEffect().waitClose();
    const BRNNTableState& state = table();
    const Json& seats = member(snapshot, "HonoredInfo");
    if (seats.is_array()) {
        for (const Json& seat : seats) {
            const std::int64_t id = integer(seat, "HonoredSiteId", -1);
            if (id >= 0 && id <= 5) userHonoredSite(false, static_cast<int>(id), member(seat, "PlayerInfo"));
        }
    }
    showStandCount(static_cast<int>(integer(snapshot, "CurrentPlayerCount")));
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(field("brnn_Text_my_name")))
        label->setString(text(state.userInfo, "NickName"));
    showMyScore();
    bankerBlock.headScaled(0.68f);
    showBanker();
    setAvatar("brnn_Image_my_head", state.owner_faceId.value_or(1));
    showPool();
}

void BRNNView::showGameStart(std::int64_t myScore, bool noCoins) {
    const BRNNTableState& state = table();
    showStandCount(state.CurrentStandPlayerCount.value_or(0));
    if (noCoins) chips.glowParked();
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(field("brnn_Text_my_score")))
        label->setString(HCUtilsAide::numberToKW(myScore));
    if (!state.isSystemBanker) showBankerCaption(state.isMyBanker ? "我要下庄" : "我要上庄", true);
    showBanker();
}

void BRNNView::showBankerCaption(const std::string& caption, bool enabled) {
    bankerBlock.buttonCaptioned(caption, enabled);
}

void BRNNView::showStandCount(int count) {
    seats.standCounted(count);
}

void BRNNView::showMyScore() {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(field("brnn_Text_my_score")))
        label->setString(HCUtilsAide::numberToKW(table().owner_score));
}

void BRNNView::showPool() {
    recordPool.poolChanged(table().prizePoolScore.value_or(0));
}

// ---- seats ---------------------------------------------------------------------------------------

void BRNNView::userHonoredSite(bool mine, int seat, const Json& player) {
    seats.seatTaken(mine, seat, player);
}

void BRNNView::userGaveUpSite(int seat) {
    seats.seatFreed(seat);
}

void BRNNView::playSitDown(int seat) {
    if (seat < 0 || seat > 5) return;
    const HCPoint at = placeOf(seat + 1);
    playTimelineAnimation({at.x, at.y + 10}, "Games/BRNN/anim/brczuoxia", 5, false);
}

void BRNNView::showToast(const std::string& words) {
    HCUtilsAide::showAutoToast(std::static_pointer_cast<ViewBase>(shared_from_this()), words);
}

void BRNNView::showSystemBanker() {
    bankerBlock.systemBankerBack(services().Language().text("brnn_systemBanker_name"),
                                 BRNNBank::kSystemBankerScore);
}

// The model has filled the idle budget again.
void BRNNView::restartIdleExit() {
    exitScheduler();
}

BRNNBankerListPage* BRNNView::bankerListPage() {
    return bankerBlock.queuePage();
}

// ---- bets ----------------------------------------------------------------------------------------

void BRNNView::showBetTotals(const std::array<std::int64_t, 4>& tableTotals) {
    chips.totalsShown(tableTotals);
}

void BRNNView::sceneAddBet(const std::array<std::int64_t, 4>& totals) {
    chips.snapshotLaid(totals);
}

void BRNNView::flyMyBet(int area, std::int64_t tableTotal, int count) {
    chips.myBetFlown(area, tableTotal, count);
}

void BRNNView::flySeatBet(const BRNNBets::SeatBets& bets) {
    if (bets.seat < 0 || bets.seat > 5) return;
    chips.seatBetFlown(bets.seat, bets.chips);
    seats.seatCoinsChanged(bets.seat, std::nullopt, bets.spent);
    if (bets.flown()) seats.seatBet(bets.seat);
}

void BRNNView::flyStandBet(int area, int count) {
    chips.standBetFlown(area, count);
}

void BRNNView::leftVibrate(int chair) {
    seats.leftLeaned(chair - 1);
}

void BRNNView::rightVibrate(int chair) {
    seats.rightLeaned(chair - 1);
}

void BRNNView::upVibrate() {
    seats.standBet();
}

void BRNNView::showMySeatScore() {
    const BRNNTableState& state = table();
    seats.seatCoinsChanged(state.mySeatId, state.owner_score, 0);
}

void BRNNView::showBetToast(const std::string& text) {
    HCUtilsAide::showAutoToast(std::static_pointer_cast<ViewBase>(shared_from_this()), text);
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

void BRNNView::showAllCard() {
    hands.handsShown();
}

void BRNNView::runActionSendCard() {
    hands.dealStarted();
}

void BRNNView::showCowResult() {
    hands.handsTurned();
}

void BRNNView::clearCardAndCowInfo() {
    stopTimer(clearCardFuncId);
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    clearCardFuncId = scheduler().schedule(
        [self](double) {
            auto view = self.lock();
            if (!view || !view->isOpen() || !view->clearCardFuncId) return;
            stopTimer(view->clearCardFuncId);
            view->clearTableNow();
        },
        5.0);
}

void BRNNView::clearTableNow() {
    chips.cleared();
    hands.cleared();
    if (auto cards = cardNode()) cards->removeAllChildren();
    if (auto m = model()) m->tableCleared();
    // A bet whose answer never came blocks no later round.
    betLock_ = true;
}

// ---- the settlement ------------------------------------------------------------------------------

void BRNNView::settlementStep(double delay, std::function<void(BRNNView&)> step) {
    std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
    settlement.stepQueued(delay, [self, step = std::move(step)] {
        auto view = self.lock();
        if (view && view->isOpen()) step(*view);
    });
}

void BRNNView::bankerSettlement(int area, std::int64_t result) {
    if (area < 1 || area > 4) return;
    if (result > 0) {
        chips.areaCollected(area);
        return;
    }
    const int paid = BRNNSettlement::paidChips(result);
    if (paid <= 0) return;
    settlementStep(1.0, [area, paid](BRNNView& view) { view.chips.bankerPaid(area, paid, coin_delay); });
}

void BRNNView::schedulePoolGlow() {
    settlementStep(1.5, [](BRNNView& view) { view.playTimelineAnimation({567, 492}, kPoolGlow, 20, false); });
}

void BRNNView::showBankerScore(std::int64_t coins) {
    bankerBlock.bankerCoinsChanged(std::max<std::int64_t>(0, coins));
}

void BRNNView::showSeatScore(int seat, std::int64_t coins) {
    if (seat < 0 || seat > 5) return;
    seats.seatCoinsChanged(seat, coins, 0);
}

void BRNNView::scheduleCoinToPlayer(const BRNNSettlement::Round& round) {
    settlementStep(3.0, [round](BRNNView& view) { view.coinToPlayer(round); });
}

void BRNNView::coinToPlayer(const BRNNSettlement::Round& round) {
    bool handedOut = false;
    for (int area = 1; area <= 4; ++area) {
        if (round.banker[area - 1] >= 0) continue;
        std::vector<int> recipients = round.recipients[area - 1];
        if (table().CurrentStandPlayerCount.value_or(0) > 0) recipients.push_back(BRNNConfig::standChairID);
        areaToCoinPlayer(area, recipients);
        handedOut = true;
    }
    if (handedOut) services().HCUtilsSound().playSound(kChipSound);
    settlementStep(1.0, [round](BRNNView& view) {
        for (int chair : round.glows) {
            const HCPoint at = placeOf(chair);
            const float raised = chair == BRNNConfig::ownerChairID ? 0 : 10;
            view.playTimelineAnimation({at.x, at.y + raised}, kHeadGlow, 16, false);
        }
        view.showResultPanel(round.myTotal, round.top, round.banker[4]);
    });
}

void BRNNView::areaToCoinPlayer(int area, const std::vector<int>& recipients) {
    chips.areaHandedOut(area, recipients);
}

// ---- effects and result panels -------------------------------------------------------------------

engine::NodePtr BRNNView::playTimelineAnimation(engine::Vec2 position, const std::string& module,
                                                int lastFrame, bool loop) {
    return settlement.effectPlayed(position, module, lastFrame, loop);
}

engine::NodePtr BRNNView::showResultPanel(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return settlement.panelOpened(BRNNSettlement::panelFor(myTotal, table().scoreArray), myTotal, top,
                                  bankerTotal, bankerFace());
}

engine::NodePtr BRNNView::playWinAnimation(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return settlement.panelOpened(BRNNSettlement::Panel::Win, myTotal, top, bankerTotal, bankerFace());
}

engine::NodePtr BRNNView::playLoseAnimation(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return settlement.panelOpened(BRNNSettlement::Panel::Lose, myTotal, top, bankerTotal, bankerFace());
}

engine::NodePtr BRNNView::playZeroAnimation(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    return settlement.panelOpened(BRNNSettlement::Panel::Zero, myTotal, top, bankerTotal, bankerFace());
}

void BRNNView::handleTopThreeInfo(const engine::NodePtr& strip, const Json& top, std::int64_t bankerTotal) {
    BRNNSettlementSteps::handleTopThreeInfo(strip, top, bankerTotal, bankerFace());
}

int BRNNView::bankerFace() const {
    const BRNNTableState& state = table();
    if (state.isSystemBanker) return 0;
    const Json& base = member(state.bankerInfo, "BaseInfo");
    return state.isMyBanker && state.owner_faceId ? *state.owner_faceId : BRNNRules::faceOf(base);
}
