/*
 * Turns what happens at the table into calls on the parts of the screen: chips, seats, hands, tip
 * line, banker block, record pool, idle count and settlement steps. It holds little itself: a
 * pointer to the table's state, the callbacks in reports_, the open flag, the bet lock and the
 * timer of the delayed clearing. opened must come before the state means anything. Work that runs
 * later holds the scene weakly and tests it, and often the open flag too, before touching the
 * screen. A settlement is a chain of such steps, from payment through distribution to glows and
 * panel.
 */
#include "app/games/brnn/BRNNTableScreen.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/conf/Language.h"
#include "app/games/brnn/BRNNBank.h"
#include "app/games/brnn/BRNNBankerBlock.h"
#include "app/games/brnn/BRNNChips.h"
#include "app/games/brnn/BRNNConfig.h"
#include "app/games/brnn/BRNNFields.h"
#include "app/games/brnn/BRNNHands.h"
#include "app/games/brnn/BRNNIdleExit.h"
#include "app/games/brnn/BRNNRecordPool.h"
#include "app/games/brnn/BRNNRules.h"
#include "app/games/brnn/BRNNSeats.h"
#include "app/games/brnn/BRNNSettlementSteps.h"
#include "app/games/brnn/BRNNTipLine.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "packages/mvc/ViewBase.h"

namespace {

using BRNNFields::integer;
using HCFields::text;
const auto& member = BRNNFields::field;

using Json = nlohmann::ordered_json;

const char* const kChipSound = "BRNN/audio/send_bet_to_table";
const char* const kPoolGlow = "Games/BRNN/anim/brcjiangchi";
const char* const kHeadGlow = "Games/BRNN/anim/brctouxiangguangxiao";

// Chairs outside 1-10 are pulled to the nearest end, so the lookup stays within that range: 0
// gives chair 1 and 12 gives chair 10.
HCPoint placeOf(int chair) {
    return BRNNConfig::keyLocPos[static_cast<std::size_t>(std::clamp(chair, 1, 10))];
}

engine::Scheduler& scheduler() {
    return engine::Director::get().scheduler();
}

void stopTimer(std::optional<engine::TimerId>& id) {
    if (id) scheduler().unschedule(*id);
    id.reset();
}

// Stands in until opened supplies the real state, so that the state pointer has a target from the
// start and an early reader gets default values.
const BRNNTableState& noTable() {
    static const BRNNTableState none;
    return none;
}

}  // namespace

BRNNTableScreen::BRNNTableScreen(ViewBase& scene, Parts parts)
    : scene_(scene), parts_(parts), state_(&noTable()) {}

BRNNTableScreen::~BRNNTableScreen() = default;

// Only the address of the state is kept: the caller's object must outlive this use, and its later
// changes are seen at once.
void BRNNTableScreen::opened(const BRNNTableState& state, Reports reports) {
    state_ = &state;
    reports_ = std::move(reports);
    open_ = true;
}

void BRNNTableScreen::closed() {
    open_ = false;
}

// ---- chips ---------------------------------------------------------------------------------------

void BRNNTableScreen::initBottomButton() {
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    parts_.chips.chipsLabelled([this, life](int index) {
        if (auto scene = life.lock()) chooseChip(index);
    });
    getEnabledButtonArray(table().owner_score);
    showBtnEffect();
    chooseChip(1);
    // Only the chips: the areas wait for a phase that opens betting.
    parts_.chips.chipsSwitched(true);
}

// The state's own number of enabled buttons goes before the count worked out from the coins, which
// is at least 1. If the chosen chip lies above the limit, the choice drops to it: chip 4 chosen
// with a limit of 2 picks chip 2. Without a glow the choice stays as it is.
void BRNNTableScreen::getEnabledButtonArray(std::int64_t coins) {
    const int offered = BRNNRules::offeredChips(coins);
    parts_.chips.chipsDimmed(offered);
    const int enabled = table().enabledButtons.value_or(std::max(1, offered));
    if (parts_.chips.hasGlow() && table().defaultBtnIndex > enabled) chooseChip(enabled);
}

void BRNNTableScreen::showBtnEffect() {
    parts_.chips.glowMade();
}

// Both the first choice and a click end here. The number is reported before the buttons change;
// anything outside 1-5 is dropped.
void BRNNTableScreen::chooseChip(int index) {
    if (index < 1 || index > 5) return;
    if (reports_.chipPicked) reports_.chipPicked(index);
    parts_.chips.chipChosen(index);
}

void BRNNTableScreen::enabledAllButton(bool on) {
    parts_.chips.chipsSwitched(on);
    enabledAllArea(on);
}

void BRNNTableScreen::enabledAllArea(bool on) {
    parts_.chips.areasSwitched(on);
}

// ---- phases --------------------------------------------------------------------------------------

void BRNNTableScreen::showAreaNames(bool lit) {
    parts_.tipLine.areaNamesLit(lit);
}

void BRNNTableScreen::updateTipWord(const std::string& word) {
    parts_.tipLine.tipChanged(word);
}

void BRNNTableScreen::scheduleCountDown() {
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    parts_.tipLine.countdownStarted([this, life]() -> std::optional<std::string> {
        // The scene is locked first, because it must be alive before the screen's members are
        // read. No text is given once it is gone, the table is closed or no report is set.
        auto scene = life.lock();
        if (!scene || !open_ || !reports_.countdownSecond) return std::nullopt;
        return reports_.countdownSecond();
    });
}

void BRNNTableScreen::stopCountDown() {
    parts_.tipLine.countdownStopped();
}

void BRNNTableScreen::restartIdleExit() {
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    auto open = [this, life] {
        auto scene = life.lock();
        return scene && open_;
    };
    // The three callbacks give the budget, the passing second and the end. The first two need a
    // live, open table; the last holds its own copy of the report, so it does not depend on the
    // screen at all.
    parts_.idleExit.countStarted(
        scene_,
        [this, open]() -> std::optional<int> {
            return open() ? std::optional<int>(table().noOperationTimes) : std::nullopt;
        },
        [this, open] {
            if (open() && reports_.idleSecond) reports_.idleSecond();
        },
        [idleRanOut = reports_.idleRanOut] {
            HC_LOG(Info) << "brnn: idle for " << BRNNConfig::noOperationSeconds << " s, leaving the table";
            if (idleRanOut) idleRanOut();
        });
}

void BRNNTableScreen::stopSchedulerWhenBanker() {
    parts_.idleExit.countStopped();
}

void BRNNTableScreen::setAvatar(const char* name, int face) {
    auto head = std::dynamic_pointer_cast<engine::ui::ImageView>(scene_.field(name));
    if (!head) return;
    const engine::Size size = head->contentSize();
    head->loadTexture(BRNNRules::avatarOf(face));
    head->setContentSize(size);
}

void BRNNTableScreen::showBanker() {
    const BRNNTableState& state = table();
    std::string name = services().Language().text("brnn_systemBanker_name");
    std::int64_t coins = BRNNBank::kSystemBankerScore;
    int face = 0;
    // The system banker's values are the defaults, replaced only when a player holds the bank. If
    // that is me, the face is my own from the state, or 1 when none is set, rather than the one in
    // the banker's record.
    if (!state.isSystemBanker) {
        const Json& base = member(state.bankerInfo, "BaseInfo");
        name = text(base, "NickName");
        coins = integer(base, "Score");
        face = state.isMyBanker ? state.owner_faceId.value_or(1) : BRNNRules::faceOf(base);
    }
    parts_.bankerBlock.bankerChanged(face, name, coins);
}

void BRNNTableScreen::initData(const Json& snapshot) {
    services().HCUtilsEffect().waitClose();
    const BRNNTableState& state = table();
    const Json& seats = member(snapshot, "HonoredInfo");
    if (seats.is_array()) {
        for (const Json& seat : seats) {
            const std::int64_t id = integer(seat, "HonoredSiteId", -1);
            // A seat without an id reads as -1 and is passed over. The range is checked on the
            // 64-bit value, since narrowing first could turn a huge id into a valid seat:
            // 4294967296 would become 0.
            if (id >= 0 && id <= 5) userHonoredSite(false, static_cast<int>(id), member(seat, "PlayerInfo"));
        }
    }
    showStandCount(static_cast<int>(integer(snapshot, "CurrentPlayerCount")));
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(scene_.field("brnn_Text_my_name")))
        label->setString(text(state.userInfo, "NickName"));
    showMyScore();
    parts_.bankerBlock.headScaled(0.68f);
    showBanker();
    setAvatar("brnn_Image_my_head", state.owner_faceId.value_or(1));
    showPool();
}

void BRNNTableScreen::showGameStart(std::int64_t myScore, bool noCoins) {
    const BRNNTableState& state = table();
    showStandCount(state.CurrentStandPlayerCount.value_or(0));
    if (noCoins) parts_.chips.glowParked();
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(scene_.field("brnn_Text_my_score")))
        label->setString(HCUtilsAide::numberToKW(myScore));
    if (!state.isSystemBanker) showBankerCaption(state.isMyBanker ? "我要下庄" : "我要上庄", true);
    showBanker();
}

void BRNNTableScreen::showBankerCaption(const std::string& caption, bool enabled) {
    parts_.bankerBlock.buttonCaptioned(caption, enabled);
}

void BRNNTableScreen::showStandCount(int count) {
    parts_.seats.standCounted(count);
}

void BRNNTableScreen::showMyScore() {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(scene_.field("brnn_Text_my_score")))
        label->setString(HCUtilsAide::numberToKW(table().owner_score));
}

void BRNNTableScreen::showPool() {
    parts_.recordPool.poolChanged(table().prizePoolScore.value_or(0));
}

void BRNNTableScreen::showRecords(const nlohmann::ordered_json& items) {
    parts_.recordPool.recordsArrived(items);
}

// ---- seats ---------------------------------------------------------------------------------------

void BRNNTableScreen::userHonoredSite(bool mine, int seat, const Json& player) {
    parts_.seats.seatTaken(mine, seat, player);
}

void BRNNTableScreen::userGaveUpSite(int seat) {
    parts_.seats.seatFreed(seat);
}

void BRNNTableScreen::playSitDown(int seat) {
    if (seat < 0 || seat > 5) return;
    // Seats count from 0 and chairs from 1, so seat 0 plays at chair 1 and seat 5 at chair 6.
    const HCPoint at = placeOf(seat + 1);
    playTimelineAnimation({at.x, at.y + 10}, "Games/BRNN/anim/brczuoxia", 5, false);
}

void BRNNTableScreen::showToast(const std::string& words) {
    HCUtilsAide::showAutoToast(std::static_pointer_cast<ViewBase>(scene_.shared_from_this()), words);
}

void BRNNTableScreen::showSystemBanker() {
    parts_.bankerBlock.systemBankerBack(services().Language().text("brnn_systemBanker_name"),
                                        BRNNBank::kSystemBankerScore);
}

BRNNBankerListPage* BRNNTableScreen::bankerListPage() {
    return parts_.bankerBlock.queuePage();
}

// ---- bets ----------------------------------------------------------------------------------------

void BRNNTableScreen::reopenBetLock() {
    betLock_ = true;
}

void BRNNTableScreen::showBetTotals(const std::array<std::int64_t, 4>& tableTotals) {
    parts_.chips.totalsShown(tableTotals);
}

void BRNNTableScreen::sceneAddBet(const std::array<std::int64_t, 4>& totals) {
    parts_.chips.snapshotLaid(totals);
}

void BRNNTableScreen::flyMyBet(int area, std::int64_t tableTotal, int count) {
    parts_.chips.myBetFlown(area, tableTotal, count);
}

void BRNNTableScreen::flySeatBet(const BRNNBets::SeatBets& bets) {
    if (bets.seat < 0 || bets.seat > 5) return;
    parts_.chips.seatBetFlown(bets.seat, bets.chips);
    // No coin total is passed for a bet, so the seat gets the amount spent instead;
    // showMySeatScore and showSeatScore pass a total and a spent amount of 0.
    parts_.seats.seatCoinsChanged(bets.seat, std::nullopt, bets.spent);
    if (bets.flown()) parts_.seats.seatBet(bets.seat);
}

void BRNNTableScreen::flyStandBet(int area, int count) {
    parts_.chips.standBetFlown(area, count);
}

void BRNNTableScreen::upVibrate() {
    parts_.seats.standBet();
}

void BRNNTableScreen::showMySeatScore() {
    const BRNNTableState& state = table();
    parts_.seats.seatCoinsChanged(state.mySeatId, state.owner_score, 0);
}

void BRNNTableScreen::showBetToast(const std::string& text) {
    showToast(text);
}

// ---- cards ---------------------------------------------------------------------------------------

void BRNNTableScreen::showAllCard() {
    parts_.hands.handsShown();
}

void BRNNTableScreen::runActionSendCard() {
    parts_.hands.dealStarted();
}

// A new call replaces the pending clearing: called at 0 s and again at 3 s, the table clears once,
// at 8 s.
void BRNNTableScreen::clearCardAndCowInfo() {
    stopTimer(clearCardFuncId);
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    clearCardFuncId = scheduler().schedule(
        [this, life](double) {
            auto scene = life.lock();
            if (!scene || !open_ || !clearCardFuncId) return;
            // The timer repeats, so it is stopped at its first run, or the table would be cleared
            // again every 5 s.
            stopTimer(clearCardFuncId);
            clearTableNow();
        },
        5.0);
}

void BRNNTableScreen::clearCancelled() {
    stopTimer(clearCardFuncId);
}

// The report goes out after chips, hands and cards are cleared, so its receiver finds an empty
// table.
void BRNNTableScreen::clearTableNow() {
    parts_.chips.cleared();
    parts_.hands.cleared();
    if (auto cards = scene_.field("brnn_card_node")) cards->removeAllChildren();
    if (reports_.tableEmptied) reports_.tableEmptied();
    // A bet whose answer never came blocks no later round.
    betLock_ = true;
}

// ---- the settlement ------------------------------------------------------------------------------

void BRNNTableScreen::settlementStep(double delay, std::function<void(BRNNTableScreen&)> step) {
    // The step gets the screen as an argument instead of capturing it, and only after the scene
    // and the open flag are tested. The settlement part drops the step as well once it is told to
    // forget the table.
    std::weak_ptr<engine::Node> life = scene_.shared_from_this();
    parts_.settlement.stepQueued(delay, [this, life, step = std::move(step)] {
        auto scene = life.lock();
        if (scene && open_) step(*this);
    });
}

// A win moves at once and a loss is paid 1 s later, ahead of the distribution at 3 s. A result
// that pays no chip queues nothing.
void BRNNTableScreen::bankerSettlement(int area, std::int64_t result) {
    if (area < 1 || area > 4) return;
    if (result > 0) {
        parts_.chips.areaCollected(area);
        return;
    }
    const int paid = BRNNSettlement::paidChips(result);
    if (paid <= 0) return;
    settlementStep(1.0, [area, paid](BRNNTableScreen& screen) {
        screen.parts_.chips.bankerPaid(area, paid, coin_delay);
    });
}

void BRNNTableScreen::schedulePoolGlow() {
    settlementStep(1.5, [](BRNNTableScreen& screen) {
        screen.playTimelineAnimation({567, 492}, kPoolGlow, 20, false);
    });
}

void BRNNTableScreen::showBankerScore(std::int64_t coins) {
    parts_.bankerBlock.bankerCoinsChanged(std::max<std::int64_t>(0, coins));
}

void BRNNTableScreen::showSeatScore(int seat, std::int64_t coins) {
    if (seat < 0 || seat > 5) return;
    parts_.seats.seatCoinsChanged(seat, coins, 0);
}

void BRNNTableScreen::scheduleCoinToPlayer(const BRNNSettlement::Round& round) {
    // The round is copied into the step, since the caller's may be gone 3 s later.
    settlementStep(3.0, [round](BRNNTableScreen& screen) { screen.coinToPlayer(round); });
}

void BRNNTableScreen::coinToPlayer(const BRNNSettlement::Round& round) {
    bool handedOut = false;
    for (int area = 1; area <= 4; ++area) {
        // Only areas the banker lost are handed out. With results 200, -100, 0 and -50, areas 2
        // and 4 are, and the chip sound plays once for both.
        if (round.banker[area - 1] >= 0) continue;
        std::vector<int> recipients = round.recipients[area - 1];
        // The stand players join here, by the count held when the step runs, and on a copy, as the
        // round is const. They come last in the list.
        if (table().CurrentStandPlayerCount.value_or(0) > 0) recipients.push_back(BRNNConfig::standChairID);
        areaToCoinPlayer(area, recipients);
        handedOut = true;
    }
    if (handedOut) services().HCUtilsSound().playSound(kChipSound);
    // Another second on, 4 s after scheduling, the glows and the panel follow, even if no area was
    // handed out. The round is copied again for the same reason.
    settlementStep(1.0, [round](BRNNTableScreen& screen) {
        for (int chair : round.glows) {
            const HCPoint at = placeOf(chair);
            const float raised = chair == BRNNConfig::ownerChairID ? 0 : 10;
            screen.playTimelineAnimation({at.x, at.y + raised}, kHeadGlow, 16, false);
        }
        screen.showResultPanel(round.myTotal, round.top, round.banker[4]);
    });
}

void BRNNTableScreen::areaToCoinPlayer(int area, const std::vector<int>& recipients) {
    parts_.chips.areaHandedOut(area, recipients);
}

// ---- effects and result panels -------------------------------------------------------------------

engine::NodePtr BRNNTableScreen::playTimelineAnimation(engine::Vec2 position, const std::string& module,
                                                       int lastFrame, bool loop) {
    return parts_.settlement.effectPlayed(position, module, lastFrame, loop);
}

engine::NodePtr BRNNTableScreen::showResultPanel(std::int64_t myTotal, const Json& top, std::int64_t bankerTotal) {
    // My bets are read when the panel opens, so they must still be in the state by then: at a
    // total of 0 they decide between the zero panel and none.
    return resultPanelShown(BRNNSettlement::panelFor(myTotal, table().scoreArray), myTotal, top, bankerTotal);
}

engine::NodePtr BRNNTableScreen::resultPanelShown(BRNNSettlement::Panel panel, std::int64_t myTotal,
                                                  const Json& top, std::int64_t bankerTotal) {
    return parts_.settlement.panelOpened(panel, myTotal, top, bankerTotal, bankerFace());
}

void BRNNTableScreen::handleTopThreeInfo(const engine::NodePtr& strip, const Json& top, std::int64_t bankerTotal) {
    BRNNSettlementSteps::handleTopThreeInfo(strip, top, bankerTotal, bankerFace());
}

int BRNNTableScreen::bankerFace() const {
    const BRNNTableState& state = table();
    if (state.isSystemBanker) return 0;
    const Json& base = member(state.bankerInfo, "BaseInfo");
    // Without a face of my own in the state, the one in the banker's record is used.
    return state.isMyBanker && state.owner_faceId ? *state.owner_faceId : BRNNRules::faceOf(base);
}
