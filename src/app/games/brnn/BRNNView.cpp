#include "app/games/brnn/BRNNView.h"

#include "app/games/brnn/BRNNFields.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/games/brnn/BRNNActionUtil.h"
#include "app/games/brnn/BRNNBankerList.h"
#include "app/games/brnn/BRNNCards.h"
#include "app/games/brnn/BRNNGameRecord.h"
#include "app/games/brnn/BRNNStandListView.h"
#include "app/games/brnn/RewardPool.h"
#include "app/games/brnn/custom/BRNNCardSprite.h"
#include "app/games/brnn/custom/BRNNCoinSprite.h"
#include "app/games/brnn/custom/BRNNCowSprite.h"
#include "app/games/brnn/custom/BRNNSeatUserSprite.h"
#include "app/games/brnn/proto/BRNNMsgDefine.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/SmallPersonalView.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/text/BitmapLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "layout/Loader.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

using BRNNFields::integer;
const auto& member = BRNNFields::field;

using Json = nlohmann::ordered_json;

const char* const kMusic = "BRNN/audio/brnn_background";
const char* const kChipDir = "Games/BRNN/brnnGame/";
constexpr int kChipLabelTag = 9;
constexpr int kGlowTag = 2000;
const char* const kBetSound = "BRNN/audio/send_bet_to_table";
const char* const kGlowDir = "Games/BRNN/anim/bairenchang/brctouxiangjiangchitx/";
constexpr std::int64_t kReliefBelow = 300;
constexpr int kExitPanelZ = 600;
constexpr int kExitPanelFrom = 60;  // the panel shows the last seconds of the idle budget
constexpr float kCardWidth = 160;   // the card base picture's width
constexpr float kCardScale = 0.36f;

const std::array<const char*, 4> kAreas{"brnn_Image_tian", "brnn_Image_di", "brnn_Image_xuan",
                                        "brnn_Image_huang"};
const std::array<const char*, 4> kPlates{"brnn_Image_my_tian_bg", "brnn_Image_my_di_bg",
                                         "brnn_Image_my_xuan_bg", "brnn_Image_my_huang_bg"};
const std::array<const char*, 4> kMyTexts{"brnn_Text_my_tian", "brnn_Text_my_di", "brnn_Text_my_xuan",
                                          "brnn_Text_my_huang"};
const std::array<const char*, 4> kTableTexts{"brnn_Text_other_tian", "brnn_Text_other_di",
                                             "brnn_Text_other_xuan", "brnn_Text_other_huang"};
const std::array<const char*, 5> kChips{"brnn_Button_one", "brnn_Button_two", "brnn_Button_three",
                                        "brnn_Button_four", "brnn_Button_five"};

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
    .BACK_VIEW = "hall.HCHallView", .keyHandler = viewMethod(&BRNNView::keyHandler));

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

BRNNView::Caches& BRNNView::cardCaches() {
    static Caches caches;
    return caches;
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
    if (!clipNode.expired()) {
        if (auto flash = field("brnn_flash_btn_node")) flash->removeAllChildren();
    }
    clipNode.reset();
    stopCountDown();
    stopTimer(clearCardFuncId);
    stopSettlementSteps();
    if (auto cards = cardNode()) cards->removeAllChildren();
    stopSchedulerWhenBanker();
    if (m) m->viewClosed();
    // Nothing of the closing scene is reachable from a later step.
    nodes = {};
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
    for (int i = 0; i < 4; ++i) {
        areaArray[i] = field(kAreas[i]);
        if (areaArray[i]) areaArray[i]->setTag(i);
        auto plate = std::dynamic_pointer_cast<engine::ui::ImageView>(field(kPlates[i]));
        nodes.areaBottomImgArray[i] = plate;
        if (plate) plate->setVisible(false);
    }
}

void BRNNView::initJettonScore() {
    for (int i = 0; i < 4; ++i) {
        nodes.myShowScores[i] = std::dynamic_pointer_cast<engine::ui::Text>(field(kMyTexts[i]));
        nodes.otherShowScores[i] = std::dynamic_pointer_cast<engine::ui::Text>(field(kTableTexts[i]));
    }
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
            services().HCUIManager().showScene("hall.HCHallView");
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
    auto popup = std::dynamic_pointer_cast<SmallPersonalView>(showWithNode("public.SmallPersonalView"));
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
    auto popup = std::dynamic_pointer_cast<BRNNGameRecord>(showWithNode("brnn.BRNNGameRecord"));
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
            auto popup = std::dynamic_pointer_cast<BRNNBankerList>(showWithNode("brnn.BRNNBankerList"));
            if (popup) popup->openedBy(host());
            bankerBlock.queueOpened(popup);
            services().HCSocketManager().sendMessage(BRNNMsgDefine::CallServerMessageReplyBankersInfo_150_7);
            return;
    }
}
void BRNNView::standPlayerListEvent() {
    if (auto popup = std::dynamic_pointer_cast<BRNNStandListView>(showWithNode("brnn.BRNNStandListView")))
        popup->openedBy(host());
}
void BRNNView::rewardPoolEvent() {
    if (auto popup = std::dynamic_pointer_cast<RewardPool>(showWithNode("brnn.RewardPool")))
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
    auto card = std::dynamic_pointer_cast<SmallPersonalView>(scene->showWithNode("public.SmallPersonalView"));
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
    nodes.bottomButtonArray.clear();
    for (int i = 0; i < 5; ++i) {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(field(kChips[i]));
        nodes.bottomButtonArray.push_back(button);
        if (!button) continue;
        std::weak_ptr<BRNNView> self = std::static_pointer_cast<BRNNView>(shared_from_this());
        button->addClickEventListener([self, i](const engine::ui::WidgetPtr&) {
            if (auto view = self.lock()) view->chooseChip(i + 1);
        });
        button->removeChildByTag(kChipLabelTag);
        auto label = engine::BitmapLabel::create(HCUtilsAide::numberToKW(BRNNConfig::addBetArray[i]),
                                                 BRNNConfig::green_number_fnt);
        const engine::Size size = button->contentSize();
        label->setPosition(size.width / 2, size.height / 2);
        label->setTag(kChipLabelTag);
        button->addChild(label, 1);
    }
    getEnabledButtonArray(table().owner_score);
    showBtnEffect();
    chooseChip(1);
    // Only the chips: the areas wait for a phase that opens betting.
    switchChips(true);
}

void BRNNView::getEnabledButtonArray(std::int64_t coins) {
    const int offered = BRNNRules::offeredChips(coins);
    for (int i = offered; i < 5 && i < static_cast<int>(nodes.bottomButtonArray.size()); ++i) {
        if (auto button = nodes.bottomButtonArray[i].lock()) {
            button->setBright(false);
            button->setTouchEnabled(false);
            if (auto label = button->getChildByTag(kChipLabelTag)) label->setOpacity(100);
        }
    }
    const int enabled = table().enabledButtons.value_or(std::max(1, offered));
    if (!clipNode.expired() && table().defaultBtnIndex > enabled) chooseChip(enabled);
}

void BRNNView::showBtnEffect() {
    auto flash = field("brnn_flash_btn_node");
    if (!flash) return;
    flash->removeChildByTag(kGlowTag);
    auto stencil = engine::Sprite::create("Games/BRNN/brnnGame/brnn_bottom_stencil.png");
    auto clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(false);
    clip->setContentSize(stencil->contentSize());
    auto glow = engine::Sprite::create(std::string(kGlowDir) + "brcangx.png");
    glow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(0.5), engine::FadeIn::create(0.5))));
    clip->addChild(glow);
    auto turn = engine::Sprite::create(std::string(kGlowDir) + "brcangx2.png");
    turn->runAction(engine::RepeatForever::create(engine::RotateBy::create(4, 360)));
    clip->addChild(turn);
    clip->setTag(kGlowTag);
    const auto& buttons = nodes.bottomButtonArray;
    auto first = buttons.empty() ? nullptr : buttons.front().lock();
    clip->setPosition(-300, first ? first->position().y : 0);
    flash->addChild(clip);
    clipNode = clip;
}

void BRNNView::placeGlow() {
    const int index = table().defaultBtnIndex;
    auto glow = clipNode.lock();
    auto chosen = index >= 1 && index <= static_cast<int>(nodes.bottomButtonArray.size())
                      ? nodes.bottomButtonArray[index - 1].lock()
                      : nullptr;
    if (!glow || !chosen) return;
    // Back at the buttons' height whenever the player has coins again.
    glow->setPosition(chosen->position().x,
                      table().owner_score > 0 ? chosen->position().y : glow->position().y);
}

void BRNNView::chooseChip(int index) {
    if (index < 1 || index > 5) return;
    if (auto m = model()) m->chipChosen(index);
    placeGlow();
    const int offered = table().enabledButtons.value_or(1);
    for (int k = 0; k < offered && k < static_cast<int>(nodes.bottomButtonArray.size()); ++k) {
        if (auto button = nodes.bottomButtonArray[k].lock())
            button->loadTextureNormal(std::string(kChipDir) +
                                      (k + 1 == index ? "brnn_chip_select_bg_y.png" : "brnn_chip_bg_y.png"));
    }
}

void BRNNView::switchChips(bool on) {
    const int offered = table().enabledButtons.value_or(1);
    for (int k = 0; k < offered && k < static_cast<int>(nodes.bottomButtonArray.size()); ++k) {
        auto button = nodes.bottomButtonArray[k].lock();
        if (!button) continue;
        button->setBright(on);
        button->setTouchEnabled(on);
        const bool chosen = k + 1 == table().defaultBtnIndex;
        button->loadTextureNormal(std::string(kChipDir) + (on && chosen ? "brnn_chip_select_bg_y.png"
                                                           : on         ? "brnn_chip_bg_y.png"
                                                                        : "brnn_chip_bg_n.png"));
        if (auto label = button->getChildByTag(kChipLabelTag)) label->setOpacity(on ? 255 : 100);
    }
    if (on) placeGlow();
    if (auto glow = clipNode.lock()) glow->setVisible(on);
}

void BRNNView::enabledAllButton(bool on) {
    switchChips(on);
    enabledAllArea(on);
}

void BRNNView::enabledAllArea(bool on) {
    for (const auto& area : areaArray) {
        if (auto image = std::dynamic_pointer_cast<engine::ui::Widget>(area)) image->setTouchEnabled(on);
    }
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
    if (noCoins) {
        if (auto glow = clipNode.lock()) glow->setPosition(-100, -100);
    }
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
    const HCPoint at = BRNNConfig::keyLocPos[seat + 1];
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
    for (int i = 0; i < 4; ++i) {
        if (auto label = nodes.otherShowScores[i].lock(); label && tableTotals[i] > 0)
            label->setString(HCUtilsAide::numberToKW(tableTotals[i]));
        const std::int64_t mine = table().scoreArray[i];
        if (mine <= 0) continue;
        if (auto label = nodes.myShowScores[i].lock()) label->setString(HCUtilsAide::numberToKW(mine));
        if (auto plate = nodes.areaBottomImgArray[i].lock()) plate->setVisible(true);
    }
}

void BRNNView::sceneAddBet(const std::array<std::int64_t, 4>& totals) {
    auto cards = cardNode();
    const HCPoint stand = BRNNConfig::keyLocPos[BRNNConfig::standChairID];
    for (int i = 0; i < 4; ++i) {
        if (totals[i] <= 0) {
            nodes.areaArrayArray[i].clear();
            continue;
        }
        if (auto label = nodes.otherShowScores[i].lock())
            label->setString(HCUtilsAide::numberToKW(totals[i]));
        for (int n = 1; n <= BRNNBets::scoreToCoinNumber(totals[i]); ++n) {
            BRNNActionUtil::reseed(n);
            const HCPoint to = BRNNActionUtil::getRandomNum(areaArray, i + 1, cards);
            listChip(i + 1, BRNNActionUtil::sceneChipRunAction(stand, to, i + 1, cards));
        }
    }
}

void BRNNView::listChip(int area, const engine::NodePtr& chip) {
    if (chip && area >= 1 && area <= 4) nodes.areaArrayArray[area - 1].push_back(chip);
}

void BRNNView::flyMyBet(int area, std::int64_t tableTotal, int chips) {
    if (area < 0 || area > 3) return;
    if (auto label = nodes.myShowScores[area].lock())
        label->setString(HCUtilsAide::numberToKW(table().scoreArray[area]));
    if (auto label = nodes.otherShowScores[area].lock(); label && tableTotal > 0)
        label->setString(HCUtilsAide::numberToKW(tableTotal));
    services().HCUtilsSound().playSound(kBetSound);
    auto cards = cardNode();
    // From my head, also while I sit.
    const HCPoint head = BRNNConfig::keyLocPos[BRNNConfig::ownerChairID];
    for (int i = 1; i <= chips; ++i) {
        const HCPoint to = BRNNActionUtil::getRandomNum(areaArray, area + 1, cards);
        listChip(area + 1, BRNNActionUtil::addBetAction(head, to, area + 1, 0.02 * i, cards));
    }
    for (int i = 0; i < 4; ++i) {
        if (table().scoreArray[i] <= 0) continue;
        if (auto plate = nodes.areaBottomImgArray[i].lock()) plate->setVisible(true);
    }
}

void BRNNView::flySeatBet(const BRNNBets::SeatBets& bets) {
    if (bets.seat < 0 || bets.seat > 5) return;
    auto cards = cardNode();
    const int chair = bets.seat + 1;
    const HCPoint from = BRNNConfig::keyLocPos[chair];
    for (int area = 0; area < 4; ++area) {
        for (int i = 1; i <= bets.chips[area]; ++i) {
            BRNNActionUtil::reseed(i);
            const HCPoint to = BRNNActionUtil::getRandomNum(areaArray, area + 1, cards);
            listChip(area + 1, BRNNActionUtil::addBetAction(from, to, area + 1, 0.02 * i, cards));
        }
    }
    seats.seatCoinsChanged(bets.seat, std::nullopt, bets.spent);
    if (!bets.flown()) return;
    services().HCUtilsSound().playSound(kBetSound);
    seats.seatBet(bets.seat);
}

void BRNNView::flyStandBet(int area, int chips) {
    if (area < 0 || area > 3) return;
    if (chips > 0) services().HCUtilsSound().playSound(kBetSound);
    auto cards = cardNode();
    const HCPoint from = BRNNConfig::keyLocPos[BRNNConfig::standChairID];
    for (int i = 1; i <= chips; ++i) {
        const HCPoint to = BRNNActionUtil::getRandomNum(areaArray, area + 1, cards);
        listChip(area + 1, BRNNActionUtil::addBetAction(from, to, area + 1, 0.02 * i, cards));
    }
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
    std::shared_ptr<BRNNCardSprite> card;
    for (const auto& cached : cardCaches().cardCacheArray) {
        if (cached->huaxing == suit && cached->number == number) {
            card = cached;
            break;
        }
    }
    if (!card) {
        card = BRNNCardSprite::create(suit, number);
        cardCaches().cardCacheArray.push_back(card);
    }
    // A card from the cache comes as a fresh one, whatever an interrupted turn left on it.
    card->removeFromParent();
    card->stopAllActions();
    card->setVisible(true);
    card->setOpacity(255);
    card->setRotation(0);
    card->setScale(kCardScale);
    card->setAnchorPoint({0.5f, 0.5f});
    if (auto cards = cardNode()) cards->addChild(card, z);
    return card;
}

void BRNNView::showAllCard() {
    if (!open_) return;
    const BRNNTableState& state = table();
    takeHandsOff();
    auto cards = cardNode();
    for (int slot = 0; slot < 5; ++slot) {
        const std::vector<int> card_out_data = getUserPokerByType(state.card_all[slot]);
        const HCPoint at = BRNNConfig::user_card_point[slot];
        for (std::size_t k = 0; k < card_out_data.size() && k < 5; ++k) {
            const int byte = card_out_data[k];
            auto card =
                createCard(BRNNCards::suitOf(byte), BRNNCards::numberOf(byte), static_cast<int>(k) + 1);
            card->setPosition(at.x + 0.16f * kCardWidth * static_cast<float>(k), at.y);
            nodes.card_zm_all.push_back(card);
        }
        auto badge = makeBadge(slot);
        badge->setPosition(at.x + 50, at.y - 10);
        if (cards) cards->addChild(badge, 20);
        nodes.cow_word_all.push_back(badge);
    }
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
    for (const auto& plate : nodes.areaBottomImgArray) {
        if (auto image = plate.lock()) image->setVisible(false);
    }
    if (auto cards = cardNode()) cards->removeAllChildren();
    if (auto m = model()) m->tableCleared();
    nodes.areaArrayArray = {};
    nodes.card_bm_all = {};
    nodes.card_zm_all.clear();
    nodes.cow_word_all.clear();
    // A bet whose answer never came blocks no later round.
    betLock_ = true;
    for (int i = 0; i < 4; ++i) {
        if (auto label = nodes.myShowScores[i].lock()) label->setString("");
        if (auto label = nodes.otherShowScores[i].lock()) label->setString("");
    }
}
