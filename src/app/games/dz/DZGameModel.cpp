/*
 * Receives the hold'em table's network messages, updates the table state through DZRules and hands
 * the result to the page, and sends the user's actions to the server. Handlers that change the
 * state do so before they call the page, because drawing reads it. Creating the model sends the
 * game login, and a refusal leads back to the room list. Leaving goes through gameLogout, which
 * drops the hand handlers, arms a timer and sends the logout, so either the answer or the timer
 * ends in backRoomList. A relief answer arms a second timer that leaves the table by itself.
 */
#include "app/games/dz/DZGameModel.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/core/HCRoomTable.h"
#include "app/games/dz/DZRules.h"
#include "app/games/dz/DZTablePage.h"
#include "app/games/dz/proto/TexasMsgDefine.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/login/HCLoginView.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/GameMsgDefine.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/base/Log.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace {

using Json = nlohmann::ordered_json;

// Compared with the current scene's name in tableShown, so it has to match the name under which
// the table is shown.
constexpr const char* kTableScene = "dz.DZGameView";
constexpr const char* kGameKey = "texas";

constexpr std::int64_t kTimerList = 5000;       // the 5-second timer list
constexpr std::int64_t kLeaveAfter = 20000;     // a relief answer leaves the table 20-25 s later
constexpr std::int64_t kFallbackAfter = 5000;   // an unanswered logout: the room list 5-10 s later

// The payment call's five texts: the kind, the amount in yuan, the user, the channel, the methods.
constexpr const char* kPayKind = "普通充值";
// The prompt in queryBenefits quotes the same 30 yuan in its text, so the two must change
// together.
constexpr const char* kPayAmount = "30";
constexpr const char* kPayChannel = "spread_id=1";
constexpr const char* kPayMethods = "1,2,3,4,5,6";

// Finds the room by server id across all levels of this game. The result points into the given
// table, so it holds only as long as that table is unchanged; null means no such game or room.
const RoomEntry* roomOf(const HCRoomTable& rooms, std::int64_t serverId) {
    const HCRoomTable::Levels* levels = rooms.rooms(kGameKey);
    if (!levels) return nullptr;
    for (const auto& [level, room] : *levels) {
        if (room.ServerID == serverId) return &room;
    }
    return nullptr;
}

std::int64_t myUserId() {
    return HCFields::integer<std::int64_t>(session().HCUserInfo, "UserID", 0);
}

bool tableShown() {
    const auto scene = services().HCUIManager().HCCurrentScene();
    return scene && scene->getName() == kTableScene;
}

// Copies the record into shared ownership, because the state and the page hold it after the
// message is gone. The page also writes to it, for example when a player folds.
DZTableState::HandRecord keep(const NetMessage& message) {
    return std::make_shared<Json>(message.record());
}

}  // namespace

const ModelClass& DZGameModel::modelClass() {
    static const ModelClass cls =
        ModelClass::declare<DZGameModel, HCGameModel>("DZGameModel", &DZGameModel::NET_CALLBACK);
    return cls;
}

HC_REGISTER_MODEL("app.games.dz.DZGameModel", DZGameModel);

std::vector<NetCallbackEntry> DZGameModel::NET_CALLBACK() {
    // The hold'em table first: registering it drops any other game's main-150 table. The common table is
    // normally in since the logon; a table entered on its own needs it too.
    services().HCMsgManager().regMessage<TexasMsgDefine, GameMsgDefine, CommonMsgDefine>();
    using M = DZGameModel;
    using T = TexasMsgDefine;
    using G = GameMsgDefine;
    // Ids 151_2 and 151_6 carry the same player list and share one handler. The hand messages
    // 150_100 to 150_104 appear again in gameLogout, which removes them by id and method, so a
    // handler renamed or moved here must be changed there too.
    return {
        on<M>(HostServerReady_1000_2, &M::serverReadly),
        on<M>(CommonMsgDefine::LoginByUserIDRequest_151_0, &M::gameLoginSuccess),
        on<M>(RequestLogout_151_1, &M::logoutBack),
        on<M>(G::CallServerMessageAllPlayersInfo_151_2, &M::myselfInfoBack),
        on<M>(G::CallServerMessagePlayerStandUp_151_3, &M::userSitupBack),
        on<M>(G::CallServerMessagePlayerReady_151_4, &M::userReadlyBack),
        on<M>(G::CallServerMessageAllPlayersInfo_151_6, &M::myselfInfoBack),
        on<M>(G::CallServerMessageOtherPlayerSitDown_151_7, &M::gameUserInfoBack),
        on<M>(G::CallServerMessageOtherPlayerStandUp_151_8, &M::otherUserSitupBack),
        on<M>(G::CallServerMessagePlayerDisconnect_151_11, &M::otherUserDropLineBack),
        on<M>(G::CallServerMessageKickPlayer_151_13, &M::otherUserKickBack),
        on<M>(CommonMsgDefine::CallReplyCharityInfo_151_16, &M::queryBenefits),
        on<M>(CommonMsgDefine::CallReplyGetCharity_151_17, &M::receiveBenefits),
        on<M>(T::CallGameStartToClient_150_100, &M::gameHandCardBack),
        on<M>(T::CallSendCardToClient_150_101, &M::sendCardBack),
        on<M>(T::CallGiveUpToClient_150_102, &M::userGiveUpBack),
        on<M>(T::CallGameEndToClient_150_103, &M::gameEndBack),
        on<M>(T::CallBetScoreToClient_150_104, &M::getAddCoinBack),
        on<M>(T::CallBetErrorToClient_150_105, &M::gameErrorBack),
        on<M>(T::CallScenceGameFreeToClient_150_106, &M::gameFreeStatusBack),
        on<M>(T::CallScenceGamePlayToClient_150_107, &M::gameDataStatusBack),
        on<M>(T::CallRewardDealerToClient_150_108, &M::gameRewardDealerBack),
        on<M>(GameEndCanReady_150_109, &M::gameEndCanReadly),
        on<M>(T::CallUserTakeScore_150_200, &M::gameTakeUserBack),
    };
}

// The base class sets itself up first; the login goes out right after, so its answer comes to a
// model that is ready.
void DZGameModel::onCreate() {
    HCGameModel::onCreate();
    sendLoginMsg();
}

// Takes out both timers that this model can arm, so neither changes the screen after the table has
// closed.
void DZGameModel::onDestory() {
    cancelLeaveTimer();
    services().HCUtilsEffect().removeTimeListener(this, &DZGameModel::backRoomList);
    HCGameModel::onDestory();
}

void DZGameModel::pageAttached(std::weak_ptr<DZTablePage> page) {
    // Held weakly: the page belongs to the screen, and the model must not keep it alive.
    page_ = std::move(page);
}

// Prefers the page that attached itself and otherwise tries the model's own view. The result may
// be null, for instance while the table closes, so the callers test it each time.
std::shared_ptr<DZTablePage> DZGameModel::page() const {
    if (auto attached = page_.lock()) return attached;
    return std::dynamic_pointer_cast<DZTablePage>(getView());
}

void DZGameModel::showToast(const std::string& text) {
    if (auto table = page()) {
        table->showToast(text);
    } else if (auto view = getView()) {
        HCUtilsAide::showAutoToast(view, text);
    }
}

// ---- the game login, the players and leaving -----------------------------------------------------

void DZGameModel::serverReadly() {
    // A server that reports itself ready expects a new login, so the login screen replaces the
    // table.
    services().HCUIManager().showScene(HCLoginView::viewClass().viewName());
}

void DZGameModel::gameLoginSuccess(const NetMessage& message) {
    const auto reply = message.as<CommonMsgDefine::ReplyPlayerDetailInfo>();
    const int code = reply.ErrorCode(0);
    // Only a positive code is a refusal. With 0 or less there is nothing to do here, as the player
    // list arrives in a message of its own.
    if (code <= 0) return;
    HC_LOG(Warn) << "dz: the game login was refused with " << code;
    // The refusal is explained with the room's limits, and the room is found by the ServerID in
    // the login request's preset. If there is no preset or no such room, both limits stay empty.
    const auto& preset = CommonMsgDefine::LoginByUserIDRequest_151_0.proto;
    const RoomEntry* room =
        preset ? roomOf(session().HCRoomList, HCFields::integer<std::int64_t>(*preset, "ServerID", -1)) : nullptr;
    std::optional<std::int64_t> minimum, maximum;
    if (room) {
        minimum = room->MinEnterScoreLimit;
        maximum = room->MaxEnterScoreLimit;
    }
    PromptInfo info;
    info.content = DZRules::loginErrorText(code, services().Language(), minimum, maximum);
    // The scene changes first and the alert follows, so the alert is opened on the screen the user
    // ends up on.
    backRoomList();
    services().HCPromptCtrl().showTipAlert(info);
}

void DZGameModel::logoutBack() {
    backRoomList();
}

void DZGameModel::applySeatRecord(const Json& record) {
    // The state is moved into the rule and replaced by its result, so state_ must not be read
    // between the two. The page is told afterwards and sees the new seat.
    state_ = DZRules::applySeat(std::move(state_), record, myUserId());
    if (auto view = page()) view->onePlayInRoomInfo(record);
}

void DZGameModel::myselfInfoBack(const NetMessage& message) {
    const auto body = message.as<GameMsgDefine::ServerMessageAllPlayersInfo>();
    // Reason 0 marks a full list: the seats are emptied first, so players who have left do not
    // linger, and then filled one by one. A missing reason reads as -1 and only refreshes the
    // page.
    if (body.Reason(-1) == 0) {
        state_ = DZRules::clearSeats(std::move(state_));
        for (const auto& record : body.PlayerInfos())
            applySeatRecord(record.json());
    }
    if (auto view = page()) view->refreshUI();
}

void DZGameModel::userSitupBack() {}

void DZGameModel::userReadlyBack() {}

void DZGameModel::gameUserInfoBack(const NetMessage& message) {
    const auto body = message.as<GameMsgDefine::ServerMessageOtherPlayerSitDown>();
    applySeatRecord(body.PlayerInfos().json());
}

void DZGameModel::otherUserSitupBack(const NetMessage& message) {
    // chair() rejects a number that is no seat, and the message is then dropped before it reaches
    // the state or the page.
    const auto chair = DZRules::chair(message.as<GameMsgDefine::ServerMessageOtherPlayerStandUp>().ChairID(-1));
    if (!chair) return;
    state_ = DZRules::seatLeft(std::move(state_), *chair);
    if (auto view = page()) view->onePlayerSitUp(*chair);
}

void DZGameModel::otherUserDropLineBack(const NetMessage& message) {
    const auto chair = DZRules::chair(message.as<GameMsgDefine::ServerMessagePlayerDisconnect>().ChairID(-1));
    if (!chair) return;
    // In the state a lost connection empties the seat just as standing up does; only the page is
    // told the difference.
    state_ = DZRules::seatLeft(std::move(state_), *chair);
    if (auto view = page()) view->onePlayerDropLine(*chair);
}

void DZGameModel::otherUserKickBack() {
    backRoomList();
}

// Starts leaving the table. It is called by the relief timer and when the user declines to pay.
void DZGameModel::gameLogout() {
    // No new hand is drawn while leaving; the other handlers stay until the table closes.
    HCSocketManager& sockets = services().HCSocketManager();
    // The key is made of this object and the method, the same pair that was registered; another
    // method would leave the handler in place.
    sockets.removeNetCallback(TexasMsgDefine::CallGameStartToClient_150_100,
                              HCCallbackKey::member(this, &DZGameModel::gameHandCardBack));
    sockets.removeNetCallback(TexasMsgDefine::CallSendCardToClient_150_101,
                              HCCallbackKey::member(this, &DZGameModel::sendCardBack));
    sockets.removeNetCallback(TexasMsgDefine::CallGiveUpToClient_150_102,
                              HCCallbackKey::member(this, &DZGameModel::userGiveUpBack));
    sockets.removeNetCallback(TexasMsgDefine::CallGameEndToClient_150_103,
                              HCCallbackKey::member(this, &DZGameModel::gameEndBack));
    sockets.removeNetCallback(TexasMsgDefine::CallBetScoreToClient_150_104,
                              HCCallbackKey::member(this, &DZGameModel::getAddCoinBack));
    // Armed before the logout is sent, so the table is left even if no answer comes.
    services().HCUtilsEffect().addTimeListener(
        TimerHandler::of(std::static_pointer_cast<DZGameModel>(shared_from_this()), &DZGameModel::backRoomList),
        kTimerList, kFallbackAfter, {}, true);
    sendLogoutMsg();
}

void DZGameModel::backRoomList() {
    // The logout answer and the fallback timer both lead here. Whichever is first takes the timer
    // out, so the room list is not opened a second time.
    services().HCUtilsEffect().removeTimeListener(this, &DZGameModel::backRoomList);
    // Only from the hold'em table: a late answer or timer never moves another screen.
    if (!tableShown()) return;
    services().HCUIManager().showScene(HCRoomListView::viewClass().viewName());
}

// ---- relief money ----------------------------------------------------------------------------------

void DZGameModel::armLeaveTimer() {
    // A timer is known by its object and method, so this one and the fallback to backRoomList can
    // be cancelled separately.
    services().HCUtilsEffect().addTimeListener(
        TimerHandler::of(std::static_pointer_cast<DZGameModel>(shared_from_this()), &DZGameModel::gameLogout),
        kTimerList, kLeaveAfter, {}, true);
}

void DZGameModel::cancelLeaveTimer() {
    services().HCUtilsEffect().removeTimeListener(this, &DZGameModel::gameLogout);
}

void DZGameModel::queryBenefits(const NetMessage& message) {
    const int left = message.as<CommonMsgDefine::ReplyCharityInfo>().LeftCounts(-1);
    // Above 0 there is relief left to claim, and 0 means it is used up, so a purchase is offered
    // instead. A negative or missing count shows no dialog. In all three cases the leave timer is
    // armed afterwards.
    if (left > 0) {
        showCharityAlert();
    } else if (left == 0) {
        PromptInfo info;
        info.title = services().Language().text("brnn_promptTitle");
        info.content = "游戏币不足，￥30.0=33万游戏币";
        // The dialog keeps its callbacks and may outlive the table, so they hold the model weakly
        // and do nothing once it is gone.
        std::weak_ptr<DZGameModel> self = std::static_pointer_cast<DZGameModel>(shared_from_this());
        info.doneFun = [self](const std::any&) {
            if (auto model = self.lock()) model->gotoPayView();
        };
        info.backFun = [self](const std::any&) {
            if (auto model = self.lock()) {
                // The timer would call gameLogout again 20 seconds later, so it is cancelled
                // before leaving at once.
                model->cancelLeaveTimer();
                model->gameLogout();
            }
        };
        services().HCPromptCtrl().showTipAlert(info);
    }
    armLeaveTimer();
}

void DZGameModel::showCharityAlert() {
    PromptInfo info;
    std::weak_ptr<DZGameModel> self = std::static_pointer_cast<DZGameModel>(shared_from_this());
    info.doneFun = [self](const std::any&) {
        // A user who claims the relief wants to stay, so the pending departure is called off. The
        // waiting display opened next is closed by receiveBenefits.
        if (auto model = self.lock()) model->cancelLeaveTimer();
        services().HCUtilsEffect().waitLoad();
        services().HCSocketManager().sendMessage(CommonMsgDefine::CallReplyGetCharity_151_17);
    };
    services().HCPromptCtrl().showCharityAlert(info);
}

void DZGameModel::receiveBenefits(const NetMessage& message) {
    // Comes before the result is read, so the waiting display closes on a failure as well.
    services().HCUtilsEffect().waitClose();
    const auto reply = message.as<CommonMsgDefine::ReplyGetCharity>();
    // An answer without an error code reads as -1 and counts as a failure.
    if (reply.ErrorCode(-1) != 0) {
        showToast("救济金领取失败");
        return;
    }
    // Limits the grant to 0 up to one billion: a negative value adds nothing, and a huge one
    // cannot push the sum out of range. A score of 500 with a grant of 2000 becomes 2500.
    const std::int64_t granted = std::clamp<std::int64_t>(reply.CharityScore(), 0, 1000000000);
    Json& user = session().HCUserInfo;
    if (user.is_object()) user["Score"] = HCFields::integer<std::int64_t>(user, "Score", 0) + granted;
    showToast("救济金领取成功");
}

void DZGameModel::gotoPayView() {
    host::HostServices& bridge = services().HCHostBridge();
    const std::string platform = bridge.platform();
    const Json& id = HCFields::field(session().HCUserInfo, "UserID");
    // The id may be text or a number. Text is taken as it is, because dump() would put quotes
    // around it; any other type gives an empty string.
    const std::string user = id.is_string() ? id.get<std::string>() : id.is_number() ? id.dump() : "";
    // Both branches pass the same five values in the same order, through a static Java method on
    // Android and a direct call on iOS. Other platforms do nothing.
    if (platform == "android") {
        bridge.callStaticMethod(
            "AppActivity", "showPayView",
            {host::HostValue(kPayKind), host::HostValue(kPayAmount), host::HostValue(user),
             host::HostValue(kPayChannel), host::HostValue(kPayMethods)});
    } else if (platform == "iphone" || platform == "ipad") {
        bridge.clPay(kPayKind, kPayAmount, user, kPayChannel, kPayMethods);
    }
}

// ---- the hand --------------------------------------------------------------------------------------

void DZGameModel::gameHandCardBack(const NetMessage& message) {
    const DZTableState::HandRecord start = keep(message);
    // Runs first because firstTurnIsMine below works on the state of the new hand. A message
    // without CurrentUser falls back to kChairs, which is nobody.
    state_ = DZRules::handStarted(std::move(state_), start);
    const auto body = message.as<TexasMsgDefine::GameStartToClient>();
    state_.turnMe = DZRules::firstTurnIsMine(state_, body.CurrentUser(DZRules::kChairs));
    // Drawing comes last: initHandCardRefresh writes the user's own call amount into the latest
    // record of the state, which has to be the new hand's by then.
    if (auto view = page()) view->initHandCardRefresh(start);
}

void DZGameModel::sendCardBack(const NetMessage& message) {
    // The board is not kept in the state; the page draws it straight from the message.
    if (auto view = page()) view->refreshPublicCard(message.record());
}

void DZGameModel::userGiveUpBack(const NetMessage& message) {
    if (auto view = page()) view->userGiveUpBack(message.record());
}

void DZGameModel::gameEndBack(const NetMessage& message) {
    if (auto view = page()) view->gameEnd(message.record());
}

void DZGameModel::getAddCoinBack(const NetMessage& message) {
    const DZTableState::HandRecord action = keep(message);
    // Has to come before the page, because addScoreBack compares the new call amount with the
    // previous record kept in the state.
    state_ = DZRules::actionArrived(std::move(state_), action);
    if (auto view = page()) view->addScoreBack(action);
}

void DZGameModel::gameErrorBack(const NetMessage& message) {
    // A refused bet is only logged. Table and state stay as they are, since they change when an
    // accepted action comes back.
    HC_LOG(Info) << "dz: an action was refused ("
                 << message.as<TexasMsgDefine::BetErrorToClient>().ErrorCode() << ")";
}

void DZGameModel::gameFreeStatusBack(const NetMessage& message) {
    if (auto view = page()) view->refreshGameFreeState(message.record());
}

void DZGameModel::gameDataStatusBack(const NetMessage& message) {
    const DZTableState::HandRecord snapshot = keep(message);
    // A snapshot of a running hand is stored by the same step as a deal, so later actions find a
    // hand to build on.
    state_ = DZRules::handStarted(std::move(state_), snapshot);
    if (auto view = page()) view->refreshGameDataState(snapshot);
}

void DZGameModel::gameRewardDealerBack(const NetMessage& message) {
    // The sound plays even when no page is there to show the tip.
    services().HCUtilsSound().playSound("DZ/Sound/feiwen");
    if (auto view = page()) view->gameReward(message.record());
}

void DZGameModel::gameEndCanReadly() {
    // The server allows the next hand; the page cleans the table and then calls gameReadly, which
    // sends the answer.
    if (auto view = page()) view->victoryShowEnd();
}

void DZGameModel::gameTakeUserBack(const NetMessage& message) {
    if (auto view = page()) view->takeScoreBack(message.record());
}

// ---- the user's actions ----------------------------------------------------------------------------

void DZGameModel::addCoin(std::int64_t score, int status) {
    // Amount and status go out as given. There is no range check here, so the caller must stay
    // within the limits of the raise panel.
    sendGameMsg(TexasMsgDefine::BetScoreToServer_150_1, {{"BetScore", score}, {"BetStatus", status}});
}

// The voice plays at once, but the seat changes only when the server's fold message arrives in
// userGiveUpBack.
void DZGameModel::userGiveUp() {
    const bool man = HCFields::integer<int>(session().HCUserInfo, "Gender", 0) == 1;
    services().HCUtilsSound().playSound(man ? "DZ/Sound/man-fold-raise" : "DZ/Sound/woman-fold-raise");
    sendGameMsg(RequestGiveUp_150_2);
}

void DZGameModel::gameReadly() {
    // The request uses the same id as the server's own ready message, which comes in at
    // userReadlyBack.
    sendGameMsg(GameMsgDefine::CallServerMessagePlayerReady_151_4);
}

void DZGameModel::situp() {
    // Only asks to stand up. The chair is emptied in the state when the server reports it to
    // otherUserSitupBack.
    sendGameMsg(GameMsgDefine::CallServerMessagePlayerStandUp_151_3);
}
