/*
 * Turns the bull table's network messages into table state and calls on its pages. NET_CALLBACK
 * ties each message to a handler; a typical handler passes the state and the message body through
 * the rule functions, stores the state they return, and then drives the table page and the bet
 * page. Both pages are held weakly and may be gone, so they are checked before drawing while state
 * changes go ahead without them. The state outlives a visit: onCreate starts from the kept table
 * and viewClosed writes back to it. Scene messages bring a snapshot of a round under way, the
 * other round messages move it on step by step.
 */
#include "app/games/brnn/BRNNModel.h"

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCRoomTable.h"
#include "app/games/brnn/BRNNBets.h"
#include "app/games/brnn/BRNNConfig.h"
#include "app/games/brnn/BRNNFields.h"
#include "app/games/brnn/proto/BRNNMsgDefine.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/hall/HCHallScene.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/base/Log.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace {

using BRNNFields::field;
using BRNNFields::integer;

using Json = nlohmann::ordered_json;
const char* const kChipSound = "BRNN/audio/send_bet_to_table";

// Reads up to four area totals; missing places stay 0 and extra ones are dropped, so [5, 7] gives
// 5, 7, 0, 0. Anything but a list gives four zeros.
std::array<std::int64_t, 4> four(const Json& list) {
    std::array<std::int64_t, 4> values{};
    if (!list.is_array()) return values;
    for (std::size_t i = 0; i < 4 && i < list.size(); ++i)
        values[i] = HCFields::integerOf<std::int64_t>(list[i], "TotalBetInfo");
    return values;
}

// The bull room of the preset login, by its server id.
const RoomEntry* roomOf(const HCRoomTable& rooms, std::int64_t serverId) {
    // The result points into the room list itself, so it may be used only while that list stays
    // unchanged. Null means no bull rooms or no room with this id.
    const HCRoomTable::Levels* levels = rooms.rooms("brnn");
    if (!levels) return nullptr;
    for (const auto& [level, room] : *levels) {
        if (room.ServerID == serverId) return &room;
    }
    return nullptr;
}

// The payment call's five texts, after the kind: the amount in yuan, the user, the channel, the methods.
constexpr const char* kPayKind = "普通充值";
constexpr const char* kPayAmount = "30";
constexpr const char* kPayChannel = "spread_id=1";
constexpr const char* kPayMethods = "1,2,3,4,5,6";

// A string is returned bare, since dump would put quotes around it in the log; other values use
// their JSON text.
std::string scalarText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

HC_MODEL(BRNNModel, HCGameModel, "app.games", "brnn.BRNNModel", &BRNNModel::NET_CALLBACK);

std::vector<NetCallbackEntry> BRNNModel::NET_CALLBACK() {
    // The bull table's own table first: registering it drops any other game's main-150 table.
    services().HCMsgManager().regMessage<BRNNMsgDefine, LogonMsgDefine, CommonMsgDefine>();
    using M = BRNNModel;
    using D = BRNNMsgDefine;
    return {
        on<M>(CommonMsgDefine::CallReplyCharityInfo_151_16, &M::receiveCharityInfo),
        on<M>(CommonMsgDefine::CallReplyGetCharity_151_17, &M::replyGetCharity),
        on<M>(LogonMsgDefine::CallReplyMessage_0_3, &M::receiveNotication),
        on<M>(CommonMsgDefine::LoginByUserIDRequest_151_0, &M::loginSuccess),
        on<M>(RequestLogout_151_1, &M::logoutBack),
        on<M>(ServerMessageStartAddBet_150_101, &M::handleStartAddBet),
        on<M>(ServerMessageGameEnd_150_105, &M::handleGameEnd),
        on<M>(D::CallServerMessageGameStart_150_100, &M::handleGameStart),
        on<M>(D::CallServerMessageOutGivingBetInfo_150_102, &M::handleGivingBetInfo),
        on<M>(D::CallServerMessageSendCardsInfo_150_103, &M::handleSendCardInfo),
        on<M>(D::CallServerMessageSettlementResult_150_104, &M::handleSettlementResult),
        on<M>(D::CallServerMessageOutGivingHonoredSite_150_106, &M::handleGivingHonoredSite),
        on<M>(D::CallServerMessageOutGivingGiveUpHonoredSite_150_107, &M::handleGroupGivingUpHonoredSite),
        on<M>(D::CallServerMessageChangeBanker_150_108, &M::handleChangeBanker),
        on<M>(D::ClientMessageRequestAddBet_150_1, &M::handleRequestAddBet),
        on<M>(D::ClientMessageRequestHonoredSite_150_2, &M::handleRequestHonoredSite),
        on<M>(D::ClientMessageRequestGiveupHonoredSite_150_3, &M::handleRequestGiveupHonoredSite),
        on<M>(D::CallServerMessageReplyRecords_150_4, &M::handleRequestRecords),
        on<M>(D::CallServerMessageReplyCallBanker_150_5, &M::handleRequestCallBanker),
        on<M>(D::CallServerMessageReplyGiveupBanker_150_6, &M::handleRequestGiveupBanker),
        on<M>(D::CallServerMessageReplyBankersInfo_150_7, &M::handleRequestBankerList),
        on<M>(D::CallServerScenceMessageFree_150_151, &M::handleSceneFree),
        on<M>(D::CallServerScenceMessageAddBet_150_152, &M::handleSceneAddBet),
        on<M>(D::CallServerScenceMessageSendCard_150_153, &M::handleSceneSendCard),
        on<M>(D::CallServerScenceMessageSettlement_150_154, &M::handleSceneSettlement),
        on<M>(D::CallServerMessagePlayerCountChange_150_109, &M::handlePlayerCountChange),
    };
}

void BRNNModel::onCreate() {
    HCGameModel::onCreate();
    // The first visit starts from a default table, a later one from what viewClosed kept, each
    // passed through viewOpened.
    state_ = BRNNRules::viewOpened(keptTable());
}

void BRNNModel::pagesAttached(std::weak_ptr<BRNNTablePage> table, std::weak_ptr<BRNNBetPage> bets) {
    page_ = std::move(table);
    betPage_ = std::move(bets);
}

// A handler that keeps the result in a local keeps the page alive until it returns; null means the
// page has gone.
std::shared_ptr<BRNNTablePage> BRNNModel::page() const {
    return page_.lock();
}

std::shared_ptr<BRNNBetPage> BRNNModel::betPage() const {
    return betPage_.lock();
}

// One table for the whole process, shared by all instances of this model, which is how the state
// survives the model that filled it.
BRNNTableState& BRNNModel::keptTable() {
    static BRNNTableState kept;
    return kept;
}

void BRNNModel::forgetEarlierVisits() {
    keptTable() = {};
}

void BRNNModel::viewClosed() {
    // The state is moved out and assigned back from the result before it is copied, so state_
    // stays usable after the view has closed.
    state_ = BRNNRules::closeView(std::move(state_));
    keptTable() = state_;
}

void BRNNModel::chipChosen(int index) {
    // Chips are counted from 1 and the array from 0: index 3 takes addBetArray[2]. An index
    // outside 1 to 5 leaves the current choice alone.
    if (index < 1 || index > 5) return;
    state_.betNum = BRNNConfig::addBetArray[index - 1];
    state_.defaultBtnIndex = index;
}

void BRNNModel::waitToGiveUpBank() {
    // Only a note in the state; nothing is sent from here. The request itself goes out in
    // handleGameEnd, when the rules ask for it.
    state_.isWaitGiveUpBanker = true;
}

std::optional<std::string> BRNNModel::countdownTick() {
    return BRNNRules::countdownTick(state_, services().Language());
}

void BRNNModel::idleSecondPassed() {
    // Stops at 0, so a budget of 1 becomes 0 and further calls leave it there.
    if (state_.noOperationTimes > 0) --state_.noOperationTimes;
}

void BRNNModel::tableCleared() {
    state_ = BRNNRules::clearTable(std::move(state_));
}

void BRNNModel::standPlayersCounted(int count) {
    state_.CurrentStandPlayerCount = count;
}

// Logs a message body as an indented tree, calling itself for nested objects. A list whose first
// element is an object is logged element by element, numbered from 1: {"Items":[{"A":1}]} gives
// "Items[1]" and below it "A = 1". Other lists, empty ones included, go on one line as JSON text.
void BRNNModel::printArgs(const Json& body, const std::string& indent) {
    if (!body.is_object()) return;
    for (const auto& [key, value] : body.items()) {
        if (value.is_object()) {
            HC_LOG(Info) << indent << key;
            printArgs(value, indent + "  ");
        } else if (value.is_array() && !value.empty() && value.front().is_object()) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                HC_LOG(Info) << indent << key << "[" << i + 1 << "]";
                printArgs(value[i], indent + "  ");
            }
        } else {
            HC_LOG(Info) << indent << key << " = " << scalarText(value);
        }
    }
}

// ---- the game login and leaving ------------------------------------------------------------------

void BRNNModel::loginSuccess(const NetMessage& message) {
    const Json& reply = message.record();
    // The 9 stands in when the reply has no code. It is not 0, so such a reply is handled as a
    // refusal.
    const std::int64_t code = CommonMsgDefine::ReplyPlayerDetailInfo(reply).ErrorCode(9);
    if (code != 0) {
        HC_LOG(Warn) << "brnn: the game login was refused with " << code;
        // The limits quoted in the text belong to the room the login asked for, so its server id
        // is read from the request, not from the reply. With no matching room both limits stay
        // empty.
        const auto& preset = CommonMsgDefine::LoginByUserIDRequest_151_0.proto;
        const RoomEntry* room =
            preset ? roomOf(session().HCRoomList, integer(*preset, "ServerID", -1)) : nullptr;
        std::optional<std::int64_t> minimum, maximum;
        if (room) {
            minimum = room->MinEnterScoreLimit;
            maximum = room->MaxEnterScoreLimit;
        }
        const std::string text =
            BRNNRules::loginErrorText(static_cast<int>(code), services().Language(), minimum, maximum);
        // A refusal ends at the hall: loggedIn is not set and the table state does not take the
        // reply.
        services().HCUIManager().showScene(kHallScene);
        services().HCPromptCtrl().showTipAlertWithInfo(text);
        return;
    }
    loggedIn = true;
    // The state takes the reply before the page sets up its buttons, so what the page reads from
    // the model is already current.
    state() = BRNNRules::loginSucceeded(state(), reply);
    if (auto view = page()) view->initBottomButton();
}

void BRNNModel::receiveNotication(const NetMessage&) {
    HC_LOG(Info) << "brnn: a broadcast came; the table shows none";
}

// Leaving does not hang on the server's answer. The reply reaches backToUpScene through
// logoutBack, and the listener added here calls the same method if no reply has come by then.
void BRNNModel::logOut() {
    sendLogoutMsg();
    services().HCUtilsEffect().addTimeListener(
        TimerHandler::of(std::static_pointer_cast<BRNNModel>(shared_from_this()), &BRNNModel::backToUpScene),
        5000, 5000, {}, true);
}

void BRNNModel::logoutBack() {
    backToUpScene();
}

void BRNNModel::backToUpScene() {
    // Removed first, because when the reply comes before the timer, the listener would otherwise
    // show the hall a second time.
    services().HCUtilsEffect().removeTimeListener(this, &BRNNModel::backToUpScene);
    services().HCUIManager().showScene(kHallScene);
}

// ---- the round -----------------------------------------------------------------------------------

void BRNNModel::handleGameStart(const NetMessage& message) {
    const Json& body = message.record();
    printArgs(body);
    // Tells handleGivingBetInfo that the round is already open, so the next bet broadcast does not
    // open the table again. The settlement clears it.
    gameStartRun = true;
    const BRNNRules::GameStart start = BRNNRules::gameStart(state(), body);
    state() = start.state;
    // Only the request goes out here. The seat id is needed for it, so this handler does not clear
    // the seat; that waits for the server's word.
    if (start.standUp) {
        services().HCSocketManager().sendMessage(BRNNMsgDefine::ClientMessageRequestGiveupHonoredSite_150_3,
                                                 {{"HonoredSiteId", state().mySeatId}});
    }
    auto view = page();
    if (!view) return;
    view->showGameStart(BRNNMsgDefine::ServerMessageGameStart(body).Score(), start.noCoins);
    // The idle exit does not run against the banker; handleRequestGiveupBanker starts it again
    // once the bank is given up.
    if (start.stopIdle) view->stopSchedulerWhenBanker();
}

void BRNNModel::handleStartAddBet() {
    const Language& texts = services().Language();
    auto view = page();
    if (state().isMyBanker) {
        if (view) {
            view->updateTipWord(texts.text("currentBanker"));
            view->showBankerCaption("我要下庄", true);
        }
        return;
    }
    state() = BRNNRules::startAddBet(state(), texts);
    if (!view) return;
    view->showAreaNames(true);
    view->updateTipWord(texts.text("startAddBet"));
    view->enabledAllArea(true);
    view->enabledAllButton(true);
    view->reopenBetLock();
    view->scheduleCountDown();
}

void BRNNModel::handleGameEnd() {
    const BRNNRules::GameEnd end = BRNNRules::gameEnd(state(), services().Language());
    state() = end.state;
    auto view = page();
    if (end.giveUpBank) {
        services().HCSocketManager().sendMessage(BRNNMsgDefine::CallServerMessageReplyGiveupBanker_150_6);
        if (view) view->showBankerCaption("我要上庄", true);
    }
    // Runs whether or not the bank was given up.
    if (view) view->scheduleCountDown();
}

void BRNNModel::handleGivingBetInfo(const NetMessage& message) {
    const Json& body = message.record();
    printArgs(body);
    // True when bets arrive for a round whose start was not seen, so this broadcast has to open
    // the table itself. The flag is set only below the page check: with no page, opening is left
    // to a later broadcast.
    const bool opens = !gameStartRun;
    state() = BRNNRules::betBroadcast(state(), body, opens, services().Language());
    // The bets are worked out on the state that the round rules have just stored, so the two calls
    // must keep this order.
    const BRNNBets::Broadcast bets = BRNNBets::betBroadcast(state(), body);
    state() = bets.state;
    auto view = page();
    if (!view) return;
    if (opens) {
        gameStartRun = true;
        view->showAreaNames(true);
        view->enabledAllArea(true);
        view->updateTipWord(services().Language().text("pleaseAddBet"));
        view->scheduleCountDown();
        view->enabledAllButton(true);
        view->reopenBetLock();
    }
    // Comes after the opening above, so that a broadcast which both opens the round and ends the
    // betting leaves the table closed.
    if (state().isLastAddBet) {
        view->showAreaNames(false);
        view->enabledAllArea(false);
        view->enabledAllButton(false);
    }
    // The totals belong to the table page and are drawn even when the bet page, which flies the
    // chips, is gone.
    view->showBetTotals(bets.totals);
    auto flights = betPage();
    if (!flights) return;
    for (const BRNNBets::SeatBets& seat : bets.seats)
        flights->flySeatBet(seat);
    // Chips fly from the standing players only if there are some; a count not yet known is taken
    // as 0.
    if (state().CurrentStandPlayerCount.value_or(0) > 0) {
        for (int area = 0; area < 4; ++area)
            flights->flyStandBet(area, bets.standChips[area]);
    }
    if (bets.nudgeStand) flights->upVibrate();
}

void BRNNModel::handleSendCardInfo(const NetMessage& message) {
    auto view = page();
    if (view) {
        view->showAreaNames(false);
        view->enabledAllArea(false);
        view->stopCountDown();
        view->updateTipWord("");
    }
    // The hands must be in the state before the deal starts, because the cards on the table are
    // read from it. This message puts the banker's hand last; the settlement snapshot puts it
    // first, so the order has to match the message.
    state() = BRNNRules::fillHands(state(), message.record(), BRNNRules::HandOrder::BankerLast);
    if (view) view->runActionSendCard();
}

void BRNNModel::handleSettlementResult(const NetMessage& message) {
    const Json& body = message.record();
    // The round is over: if the next start message is missed, the first bet broadcast will open
    // the table.
    gameStartRun = false;
    auto view = page();
    if (view) view->clearCardAndCowInfo();
    // Read against the table as the round left it (my seat, the bank), then the new scores go in.
    const BRNNSettlement::Round round = BRNNSettlement::round(state(), body);
    state() = BRNNRules::settlement(state(), body);
    if (!view) return;
    view->showPool();
    // Areas count from 1 and the result array from 0, so area 1 shows banker[0] and area 4 shows
    // banker[3].
    for (int area = 1; area <= 4; ++area)
        view->bankerSettlement(area, round.banker[area - 1]);
    if (round.anyWon) services().HCUtilsSound().playSound(kChipSound);
    if (round.anyMoved) view->schedulePoolGlow();
    if (round.bankerCoins) view->showBankerScore(*round.bankerCoins);
    view->getEnabledButtonArray(state().owner_score);
    view->showMyScore();
    for (const auto& seat : round.seatScores)
        view->showSeatScore(seat.seat, seat.coins);
    // Coins fly only if some changed hands; the scores above are drawn either way.
    if (round.anyMoved) view->scheduleCoinToPlayer(round);
}

// ---- snapshots -----------------------------------------------------------------------------------

void BRNNModel::snapshotArrived(const Json& snapshot) {
    snapshotSeen = true;
    if (auto view = page()) view->initData(snapshot);
}

void BRNNModel::handleSceneFree(const NetMessage& message) {
    const Json& body = message.record();
    // Between rounds nobody can bet, so the areas and buttons are closed below, but the state is
    // replaced even when there is no page.
    state() = BRNNRules::sceneFree(state(), body);
    if (auto view = page()) {
        view->updateTipWord(services().Language().text("haveRest"));
        view->enabledAllArea(false);
        view->enabledAllButton(false);
    }
    snapshotArrived(body);
}

void BRNNModel::handleSceneAddBet(const NetMessage& message) {
    const Json& body = message.record();
    // The snapshot opens the table here, so the next bet broadcast must not do it again.
    gameStartRun = true;
    const BRNNRules::SceneAddBet betting = BRNNRules::sceneAddBet(state(), body, services().Language());
    state() = betting.state;
    auto view = page();
    if (view) {
        view->enabledAllArea(true);
        view->enabledAllButton(true);
        view->showAreaNames(true);
    }
    snapshotArrived(body);
    if (!view) return;
    view->reopenBetLock();
    // The rules decide from the snapshot whether a countdown is still worth starting.
    if (betting.countdown) view->scheduleCountDown();
    // The table's totals are drawn whatever the remaining time says.
    view->sceneAddBet(four(field(body, "TotalBetInfo")));
}

void BRNNModel::handleSceneSendCard(const NetMessage& message) {
    const Json& body = message.record();
    state() = BRNNRules::sceneCommon(state(), body);
    auto view = page();
    if (view) view->showAreaNames(false);
    snapshotArrived(body);
    // The hands go in after initData and before showAllCard: the page is first set up from the
    // common part, and the cards are then drawn from the filled state. They lie face up at once,
    // with no deal, as the player joined late.
    state() = BRNNRules::fillHands(state(), body, BRNNRules::HandOrder::BankerLast);
    if (!view) return;
    view->sceneAddBet(four(field(body, "TotalBetInfo")));
    view->enabledAllArea(false);
    view->enabledAllButton(false);
    view->showAllCard();
}

void BRNNModel::handleSceneSettlement(const NetMessage& message) {
    const Json& body = message.record();
    state() = BRNNRules::sceneCommon(state(), body);
    auto view = page();
    if (view) {
        view->updateTipWord(services().Language().text("brnn_gameIsSettling"));
        view->showAreaNames(false);
        view->enabledAllArea(false);
        view->enabledAllButton(false);
    }
    snapshotArrived(body);
    // Here the banker's hand comes first in the message. Reading it as BankerLast, as the deal and
    // its snapshot do, would give hands to the wrong places.
    state() = BRNNRules::fillHands(state(), body, BRNNRules::HandOrder::BankerFirst);
    if (!view) return;
    view->sceneAddBet(four(field(body, "TotalBetInfo")));
    view->showAllCard();
    view->clearCardAndCowInfo();
}

// ---- seats, the bank, bets, records, relief ------------------------------------------------------

void BRNNModel::handleRequestAddBet(const NetMessage& message) {
    const BRNNBets::BetReply bet = BRNNBets::betReply(state(), message.record());
    state() = bet.state;
    auto view = page();
    // Done for refused bets too and before the bet page is checked, so that a failed bet does not
    // keep the next one locked out.
    if (view) view->reopenBetLock();
    auto bets = betPage();
    if (!bets) return;
    if (bet.toast) bets->showBetToast(*bet.toast);
    // The toast above may go with either outcome, but chips and scores move only for an accepted
    // bet.
    if (!bet.accepted) return;
    if (view) view->showMyScore();
    bets->showMySeatScore();
    bets->flyMyBet(bet.area, state().otherScoreArray[bet.area], bet.chips);
}

void BRNNModel::handleRequestHonoredSite(const NetMessage& message) {
    const BRNNMsgDefine::ServerMessageReplyHonoredSite reply(message.record());
    const std::int64_t code = reply.ErrorCode(-1);
    auto view = page();
    if (code != 0) {
        const std::string refusal = BRNNBank::seatRefusal(code);
        if (view && !refusal.empty()) view->showToast(refusal);
        return;
    }
    const std::int64_t seat = reply.HonoredSiteId(-1);
    // Seats run from 0 to 5; a reply with no seat gives -1 and is dropped here.
    if (seat < 0 || seat > 5) return;
    // The stored user record may hold an older score, so the current one is copied in before the
    // seat is drawn from that record.
    if (state().userInfo.is_object()) state().userInfo["Score"] = state().owner_score;
    if (view) view->userHonoredSite(true, static_cast<int>(seat), state().userInfo);
    state().mySeatId = static_cast<int>(seat);
    if (view) view->playSitDown(static_cast<int>(seat));
}

void BRNNModel::handleRequestGiveupHonoredSite(const NetMessage&) {
    // Whatever the reply holds, my seat is cleared.
    if (auto view = page(); view && state().mySeatId >= 0) view->userGaveUpSite(state().mySeatId);
    state().mySeatId = -1;
}

void BRNNModel::handleGivingHonoredSite(const NetMessage& message) {
    const Json& body = message.record();
    const std::int64_t seat = BRNNMsgDefine::ServerMessageOutGivingHonoredSite(body).HonoredSiteId(-1);
    // My own seat is drawn by handleRequestHonoredSite, so a broadcast that repeats it must not
    // redraw it as another player's.
    if (seat < 0 || seat > 5 || seat == state().mySeatId) return;
    if (auto view = page())
        view->userHonoredSite(false, static_cast<int>(seat), field(body, "PlayerInfo"));
}

void BRNNModel::handleGroupGivingUpHonoredSite(const NetMessage& message) {
    const std::int64_t seat =
        BRNNMsgDefine::ServerMessageOutGivingGiveUpHonoredSite(message.record()).HonoredSiteId(-1);
    if (seat < 0 || seat > 5) return;
    // Judged against the state while mySeatId still holds my seat; clearing it earlier would hide
    // that the freed seat was mine.
    const BRNNBank::SeatFreed freed = BRNNBank::seatFreed(state(), static_cast<int>(seat));
    if (!freed.clear) return;
    auto view = page();
    if (view) view->userGaveUpSite(static_cast<int>(seat));
    if (freed.mineForCoins) {
        if (view) view->showToast("您的金币不足，自动下座");
        // Cleared even without a page, so that the state does not keep a seat the server has taken
        // back.
        state().mySeatId = -1;
    }
}

void BRNNModel::handleChangeBanker(const NetMessage& message) {
    const Json& body = message.record();
    printArgs(body);
    // Only a change to the system banker is acted on here; a message without the flag counts as no
    // such change.
    if (!BRNNMsgDefine::ServerMessageChangeBanker(body).IsSystemBanker(false)) return;
    if (auto view = page()) {
        view->showSystemBanker();
        view->showBankerCaption("我要上庄", true);
    }
}

void BRNNModel::handlePlayerCountChange(const NetMessage& message) {
    // Held between 0 and 1000000, so a count of -3 is kept and shown as 0.
    const int count = std::clamp(
        BRNNMsgDefine::ServerMessagePlayerCountChange(message.record()).CurrentPlayerCount(), 0, 1000000);
    state().CurrentStandPlayerCount = count;
    if (auto view = page()) view->showStandCount(count);
}

void BRNNModel::handleRequestRecords(const NetMessage& message) {
    printArgs(message.record());
    if (auto view = page()) view->showRecords(field(message.record(), "Items"));
}

void BRNNModel::handleRequestCallBanker(const NetMessage& message) {
    const Json& reply = message.record();
    const std::int64_t code = BRNNMsgDefine::ServerMessageReplyCallBanker(reply).ErrorCode(-1);
    auto view = page();
    if (code != 0) {
        const std::string refusal = BRNNBank::callRefusal(code);
        if (view && !refusal.empty()) view->showToast(refusal);
        return;
    }
    state().applyBankerSuccess = true;
    // The reply also carries the banker list, so an open popup is refreshed from it directly. With
    // no popup only the flag above is kept.
    if (BRNNBankerListPage* popup = view ? view->bankerListPage() : nullptr) {
        popup->showCallCaption("取消上庄");
        updateBankerList(reply);
    }
}

void BRNNModel::handleRequestGiveupBanker(const NetMessage& message) {
    const std::int64_t code = BRNNMsgDefine::ServerMessageReplyGiveupBanker(message.record()).ErrorCode(-1);
    auto view = page();
    if (code != 0) {
        HC_LOG(Info) << "brnn: giving up the bank answered " << code;
        // Still the banker after a refused give-up: the button gives the bank up again.
        if (view && state().isMyBanker) view->showBankerCaption("我要下庄", true);
        return;
    }
    const BRNNBank::GaveUp done = BRNNBank::gaveUp(state());
    state() = done.state;
    if (!view) return;
    if (done.wasBanker) {
        view->showBankerCaption("我要上庄", true);
        view->showSystemBanker();
    }
    view->showToast("请求下庄成功");
    if (done.wasBanker) view->restartIdleExit();
    if (BRNNBankerListPage* popup = view->bankerListPage()) popup->popMe();
}

void BRNNModel::handleRequestBankerList(const NetMessage& message) {
    updateBankerList(message.record());
}

// Serves both the list reply and an accepted call for the bank. The rows reach a page only while
// the popup is open; otherwise they are dropped.
void BRNNModel::updateBankerList(const Json& reply) {
    const std::vector<BRNNBankerRow> rows = BRNNBank::bankerRows(reply);
    auto view = page();
    if (BRNNBankerListPage* popup = view ? view->bankerListPage() : nullptr)
        popup->dataSetChanged(rows, BRNNFields::flag(reply, "IsSystemBanker"));
}

void BRNNModel::receiveCharityInfo(const NetMessage& message) {
    // Three cases: 2 left offers the relief, 0 offers a payment instead, and a negative number,
    // which a reply without the field also gives, shows nothing.
    const std::int64_t left = CommonMsgDefine::ReplyCharityInfo(message.record()).LeftCounts(-1);
    if (left > 0) {
        showCharityAlert();
        return;
    }
    if (left < 0) return;
    PromptInfo info;
    info.title = services().Language().text("brnn_promptTitle");
    info.content = "游戏币不足，￥30.0=33万游戏币";
    // The alert can outlive this model, so its buttons hold the model weakly and do nothing once
    // it has gone.
    std::weak_ptr<BRNNModel> self = std::static_pointer_cast<BRNNModel>(shared_from_this());
    info.doneFun = [self](const std::any&) {
        if (auto model = self.lock()) model->gotoPayView();
    };
    info.backFun = [self](const std::any&) {
        if (auto model = self.lock()) model->logOut();
    };
    services().HCPromptCtrl().showTipAlert(info);
}

void BRNNModel::showCharityAlert() {
    PromptInfo info;
    info.doneFun = [](const std::any&) {
        // The waiting display opened here is closed in replyGetCharity, when the answer comes. The
        // button uses only the services, so it needs no hold on the model.
        services().HCUtilsEffect().waitLoad();
        services().HCSocketManager().sendMessage(CommonMsgDefine::CallReplyGetCharity_151_17);
    };
    services().HCPromptCtrl().showCharityAlert(info);
}

void BRNNModel::replyGetCharity(const NetMessage& message) {
    // Comes before the code is looked at, so that a refused relief also ends the waiting.
    services().HCUtilsEffect().waitClose();
    const CommonMsgDefine::ReplyGetCharity reply(message.record());
    const std::int64_t code = reply.ErrorCode(-1);
    auto bets = betPage();
    if (code == 3) {
        if (bets) bets->showBetToast("救济金领取失败");
        return;
    }
    // Code 3 has its own toast; other refusals end here without a word and without coins.
    if (code != 0) return;
    // The amount is held between 0 and 1000000000, so a reply of -5 adds nothing and cannot lower
    // the score.
    state().owner_score += std::clamp<std::int64_t>(reply.CharityScore(), 0, 1000000000);
    if (auto view = page()) view->showMyScore();
    if (bets) bets->showBetToast("救济金领取成功");
}

void BRNNModel::gotoPayView() {
    host::HostServices& bridge = services().HCHostBridge();
    const std::string platform = bridge.platform();
    const Json& id = field(session().HCUserInfo, "UserID");
    // A text id is used as it is and a numeric one as its digits; any other kind gives an empty
    // user.
    const std::string user = id.is_string() ? id.get<std::string>() : id.is_number() ? id.dump() : "";
    // Android is reached by class and method name with the five texts in a fixed order, iPhone and
    // iPad through clPay with the same order. On other platforms the call does nothing.
    if (platform == "android") {
        bridge.callStaticMethod(
            "AppActivity", "showPayView",
            {host::HostValue(kPayKind), host::HostValue(kPayAmount), host::HostValue(user),
             host::HostValue(kPayChannel), host::HostValue(kPayMethods)});
    } else if (platform == "iphone" || platform == "ipad") {
        bridge.clPay(kPayKind, kPayAmount, user, kPayChannel, kPayMethods);
    }
}
