/*
 * Carries the slot's traffic between server and screen. A spin leaves through
 * sendMessageMyGame(0); its reply is checked in severDataBack, stored, and after a short wait
 * drawn by setWindowSpriteFrame, which also finds the winning lines. Wins, bets and bonus games go
 * through SHZGameNumber, which the bonus scene shares, while symbols and lines sit in static
 * lists. Relief and payment run beside the spins: queryBenefits leads to a claim or to
 * gotoPayView. Call resetNumber before a new spin, because winning lines are appended.
 */
#include "app/games/shz/mainGame/SHZMainGameLayerModel.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/games/shz/other/SHZChinesePrompt.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/proto/ShzMsgDefine.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/GameMsgDefine.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/game/HCGame.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/modules/shop/HCRecharge.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/base/Log.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kMaryScene = "shz.maryGame.SHZMaryGameLayerView";
// A win, a relief grant or a recharge above this is not believed (the coins of the whole hall).
constexpr std::int64_t kMostCoins = 1'000'000'000'000;
// Upper limit for the bonus games taken from one server message; larger counts are cut to it.
constexpr int kMostMaryGames = 1000;

// The payment call's five texts after the kind: the amount in yuan, the user, the channel, the methods.
constexpr const char* kPayKind = "普通充值";
constexpr const char* kPayAmount = "30";
constexpr const char* kPayChannel = "spread_id=1";
constexpr const char* kPayMethods = "1,2,3,4,5,6";

// The player push's fields the slot keeps in its own copy of the record.
constexpr std::array<const char*, 11> kPlayerFields{"UserID",     "NickName",    "Level", "FaceID",
                                                    "Gender",     "VipLevel",    "Experience",
                                                    "MobilePhone", "Score",      "Diamond", "Lottery"};

// Forces a server amount into 0 to kMostCoins: -5 becomes 0, and anything larger becomes the
// limit.
std::int64_t amountOf(std::int64_t value) {
    return std::clamp<std::int64_t>(value, 0, kMostCoins);
}

void showRoomList() {
    services().HCUIManager().showScene(HCRoomListView::viewClass().viewName());
}

void tipAlert(const std::string& title, const std::string& content) {
    PromptInfo info;
    info.title = title;
    info.content = content;
    services().HCPromptCtrl().showTipAlert(info);
}

}  // namespace

const ModelClass& SHZMainGameLayerModel::modelClass() {
    static const ModelClass cls = ModelClass::declare<SHZMainGameLayerModel, HCGameModel>(
        "SHZMainGameLayerModel", &SHZMainGameLayerModel::NET_CALLBACK);
    return cls;
}

HC_REGISTER_MODEL("app.games.shz.mainGame.SHZMainGameLayerModel", SHZMainGameLayerModel);

// Binds each server message to its handler. The message sets are registered first, each time the
// table is asked for.
std::vector<NetCallbackEntry> SHZMainGameLayerModel::NET_CALLBACK() {
    // The slot's own table drops any other game's main-150 table.
    services().HCMsgManager().regMessage<CommonMsgDefine, GameMsgDefine, ShzMsgDefine, LogonMsgDefine>();
    using M = SHZMainGameLayerModel;
    return {
        on<M>(CommonMsgDefine::LoginByUserIDRequest_151_0, &M::sverLoginSuccessful),
        on<M>(CommonMsgDefine::CallReplyCharityInfo_151_16, &M::queryBenefits),
        on<M>(CommonMsgDefine::CallReplyGetCharity_151_17, &M::receiveBenefits),
        on<M>(GameMsgDefine::CallServerMessageAllPlayersInfo_151_2, &M::sverSitdown),
        on<M>(ShzMsgDefine::CallServerMsgGameScene_150_100, &M::sverScenario),
        on<M>(ShzMsgDefine::ClientMsgScene1Start_150_1, &M::severDataBack),
        on<M>(LogonMsgDefine::CallReplyUserRecharge_1_2, &M::paySuccess),
        on<M>(RequestLogout_151_1, &M::logOut),
    };
}

void SHZMainGameLayerModel::pageAttached(std::weak_ptr<SHZMainGamePage> page) {
    page_ = std::move(page);
}

// The page given to pageAttached wins while it is alive; otherwise the model's view is used if it
// is such a page. Callers must test the result, since messages can come without a screen.
std::shared_ptr<SHZMainGamePage> SHZMainGameLayerModel::page() const {
    if (auto screen = page_.lock()) return screen;
    std::shared_ptr<ViewBase> view = getView();
    // Shares ownership with the view but points at its page interface. When the cast fails the
    // stored pointer is null, so the result tests as false.
    return std::shared_ptr<SHZMainGamePage>(view, dynamic_cast<SHZMainGamePage*>(view.get()));
}

// Static, so the symbols of the last accepted spin are shared by all instances of this model and
// outlive each of them. The winning lines below are kept the same way.
std::vector<int>& SHZMainGameLayerModel::_receiveBackmarkAry() {
    static std::vector<int> symbols;
    return symbols;
}

std::vector<LineWinRecord>& SHZMainGameLayerModel::_windowWinAry() {
    static std::vector<LineWinRecord> won;
    return won;
}

// Kind 0 spins, 1 asks whether relief is left and 2 claims it. Any other kind is only logged.
void SHZMainGameLayerModel::sendMessageMyGame(int kind) {
    switch (kind) {
    case 0: {
        const std::string text = page() ? page()->allBetScoreText() : "";
        // The stake is read back from the text of the total bet on screen, so the player is
        // charged for what is displayed. Text that gives no bet sends nothing.
        const std::optional<std::int64_t> bet = SHZMainGameRules::betScoreOf(text);
        if (!bet) {
            HC_LOG(Warn) << "shz: no spin for the total bet \"" << text << "\"";
            return;
        }
        sendGameMsg(ShzMsgDefine::ClientMsgScene1Start_150_1, {{"BetScore", *bet}});
        return;
    }
    case 1:
        sendGameMsg(CommonMsgDefine::CallReplyCharityInfo_151_16);
        return;
    case 2:
        sendGameMsg(CommonMsgDefine::CallReplyGetCharity_151_17);
        return;
    default:
        HC_LOG(Warn) << "shz: no message of kind " << kind;
    }
}

void SHZMainGameLayerModel::resetNumber() {
    // The lines must be emptied between spins, or setWindowSpriteFrame would add the new ones
    // behind the old. The symbols stay until the next accepted reply replaces them.
    _windowWinAry().clear();
    state_._isBackOnSever = false;
    state_._isAllFull.reset();
}

void SHZMainGameLayerModel::sverLoginSuccessful(const NetMessage& message) {
    const auto reply = message.as<CommonMsgDefine::ReplyPlayerDetailInfo>();
    const std::int32_t code = reply.ErrorCode(0);
    // Only a positive code is a refusal; a missing one reads as 0 and passes.
    if (code <= 0) return;
    HC_LOG(Warn) << "shz: the game login was refused with " << code;
    if (auto* game = dynamic_cast<HCGame*>(getView().get())) game->_isBack = true;
    services().HCPromptCtrl().showTipToastWithInfo(SHZChinesePrompt::startGame);
    // Leaves the toast up for two seconds before the room list opens. The callback captures
    // nothing, so it does not depend on this model still being there.
    services().HCUtilsCoroutine().waitByKey(std::string(_theTimerKey) + "8", 2, [](const std::any&) {
        showRoomList();
    });
}

void SHZMainGameLayerModel::sverSitdown(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    const auto push = message.as<GameMsgDefine::ServerMessageAllPlayersInfo>();
    state_._isReconnection = push.SitdownType() == 1;
    SHZGameNumber& number = SHZGameNumber::instance();
    // Only the first player of the push is copied into the slot's record.
    if (!push.PlayerInfos().empty()) {
        const Json& player = push.PlayerInfos()[0].json();
        for (const char* key : kPlayerFields) {
            const Json& value = HCFields::field(player, key);
            // A field missing from the push keeps its earlier value instead of being overwritten
            // with null.
            if (!value.is_null()) number.setUserMessage(key, value);
        }
    }
    if (auto screen = page()) screen->forAssignment();
}

void SHZMainGameLayerModel::sverScenario(const NetMessage& message) {
    const auto push = message.as<ShzMsgDefine::ServerMsgGameScene>();
    const int games = std::clamp(push.BoundsGameTimes(), 0, kMostMaryGames);
    // Without bonus games left there is nothing to resume, and the shared numbers stay untouched.
    if (games <= 0) return;
    SHZGameNumber& number = SHZGameNumber::instance();
    // Count, win and bet are stored before the scene change, so the bonus screen opens with the
    // values of the interrupted round.
    number._maryNum = games;
    number._winScore = amountOf(push.SceneWinScore());
    number._nowBetAllPoints = amountOf(push.BetScore());
    services().HCUIManager().showScene(kMaryScene);
}

void SHZMainGameLayerModel::severDataBack(const NetMessage& message) {
    const auto reply = message.as<ShzMsgDefine::ServerMsgScene1Result>();
    const std::optional<SHZMainGameRules::Board> board = SHZMainGameRules::spinBoard(reply.Icons().json());
    // A malformed board returns before anything is stored, so symbols, win and bonus count stay
    // those of the previous reply.
    if (!board) {
        HC_LOG(Warn) << "shz: a spin reply without fifteen symbols of 0-9 is ignored";
        return;
    }
    state_._isBackOnSever = true;
    _receiveBackmarkAry().assign(board->begin(), board->end());
    SHZGameNumber& number = SHZGameNumber::instance();
    number._winScore = amountOf(reply.SceneWinScore());
    number._maryNum = std::clamp(reply.BoundsGameTimes(), 0, kMostMaryGames);
    std::weak_ptr<SHZMainGameLayerModel> self = std::static_pointer_cast<SHZMainGameLayerModel>(shared_from_this());
    // Drawing waits 0.2 s. The model is held weakly, so if the screen is left in that time the
    // callback does nothing.
    services().HCUtilsCoroutine().waitByKey(std::string(_theTimerKey) + "9", 0.2, [self](const std::any&) {
        if (auto model = self.lock()) model->setWindowSpriteFrame();
    });
}

void SHZMainGameLayerModel::setWindowSpriteFrame() {
    // Before any reply the list is empty, and this stops an unfilled board from being drawn. It
    // also keeps the copy below within the fixed board.
    if (_receiveBackmarkAry().size() != SHZGameNumber::kWindows) return;
    SHZMainGameRules::Board board{};
    std::copy(_receiveBackmarkAry().begin(), _receiveBackmarkAry().end(), board.begin());
    state_._isAllFull = SHZMainGameRules::isFullScreen(board);
    auto screen = page();
    if (screen) screen->setWindowTypes(board);
    std::vector<LineWinRecord> won = SHZMainGameRules::winningLines(board);
    // Lines are stored even when no page is present; only the drawing and the buttons need one.
    _windowWinAry().insert(_windowWinAry().end(), won.begin(), won.end());
    if (state_._isAllFull) {
        if (screen) screen->setAutomatic(false);
        SHZGameNumber& number = SHZGameNumber::instance();
        number._nowBetAllPoints = number.perLineBet() * SHZGameNumber::kLines;
    }
    if (!screen) return;
    // Read after the block above, which may just have switched automatic play off; the buttons
    // then take their manual state.
    if (!screen->isAutomatic()) {
        screen->setStartBtnType(2);
        screen->setAutomaticBtnType(0);
    } else {
        screen->setAutomaticBtnType(2);
    }
}

void SHZMainGameLayerModel::queryBenefits(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    const auto reply = message.as<CommonMsgDefine::ReplyCharityInfo>();
    // With relief left the player is offered a claim; otherwise the prompt offers a recharge, and
    // going back leaves the room.
    if (reply.LeftCounts() > 0) {
        showCharityAlert();
        return;
    }
    PromptInfo info;
    info.title = services().Language().text("brnn_promptTitle");
    info.content = "游戏币不足，￥30.0=33万游戏币";
    // The prompt can outlast the screen, so its callbacks hold the model weakly and do nothing
    // once it is gone.
    std::weak_ptr<SHZMainGameLayerModel> self = std::static_pointer_cast<SHZMainGameLayerModel>(shared_from_this());
    info.doneFun = [self](const std::any&) {
        if (auto model = self.lock()) model->gotoPayView();
    };
    info.backFun = [self](const std::any&) {
        auto model = self.lock();
        if (auto screen = model ? model->page() : nullptr) screen->backRoom();
    };
    services().HCPromptCtrl().showTipAlert(info);
    if (auto screen = page()) {
        // Automatic play ends here, so no further spin is started while the player is short of
        // coins.
        screen->setAutomatic(false);
        screen->resetStartAndAutomaticBtn();
    }
}

void SHZMainGameLayerModel::showCharityAlert() {
    PromptInfo info;
    std::weak_ptr<SHZMainGameLayerModel> self = std::static_pointer_cast<SHZMainGameLayerModel>(shared_from_this());
    info.doneFun = [self](const std::any&) {
        auto model = self.lock();
        if (!model) return;
        // The waiting sign goes up before the claim is sent; receiveBenefits takes it down for
        // every answer, refusals included.
        services().HCUtilsEffect().waitLoad();
        model->sendMessageMyGame(2);
    };
    services().HCPromptCtrl().showCharityAlert(info);
}

void SHZMainGameLayerModel::receiveBenefits(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    const auto reply = message.as<CommonMsgDefine::ReplyGetCharity>();
    const LocalLanguage& texts = *LocalDataSystem::instance().localLanguage();
    // A reply without a code reads as -1 and falls to the default, where only the waiting sign is
    // closed. Otherwise 0 grants and 1 to 3 each show their own refusal text.
    switch (reply.ErrorCode(-1)) {
    case 0: {
        const std::int64_t granted = amountOf(reply.CharityScore());
        services().HCPromptCtrl().showTipToastWithInfo(texts.text("goldSuccess"));
        Json& user = LocalDataSystem::userInfo();
        // Writing a key into a JSON value such as an array or a number would throw, so anything
        // but an object is replaced first.
        if (!user.is_object()) user = Json::object();
        // The grant is added to the hall's own score: 500 with a grant of 2000 becomes 2500.
        user["Score"] = HCFields::integer(user, "Score") + granted;
        // Credited on its own, so a spin win still pending stays pending.
        if (auto screen = page()) screen->speciallyGoodEffect(true, granted);
        return;
    }
    case 1:
        tipAlert(texts.text("infoPrompt"), texts.text("goldNoTimes"));
        return;
    case 2:
        tipAlert(texts.text("infoPrompt"), texts.text("goldMore"));
        return;
    case 3:
        tipAlert(texts.text("infoPrompt"), texts.text("goldFail"));
        return;
    default:
        return;
    }
}

void SHZMainGameLayerModel::paySuccess(const NetMessage& message) {
    const auto push = message.as<LogonMsgDefine::ReplyUserRecharge>();
    // HCRecharge gets the whole push as it came; only the amount shown on screen is limited by
    // amountOf.
    HCRecharge::paySuccess(push.json());
    // Credited on its own, so a spin win still pending stays pending.
    if (auto screen = page()) screen->speciallyGoodEffect(true, amountOf(push.Score()));
}

void SHZMainGameLayerModel::logOut(const NetMessage&) {
    showRoomList();
}

void SHZMainGameLayerModel::gotoPayView() {
    host::HostServices& bridge = services().HCHostBridge();
    const std::string platform = bridge.platform();
    const Json& id = HCFields::field(session().HCUserInfo, "UserID");
    // The user number may be stored as text or as a number, and both end up as plain digits: 12345
    // and "12345" give the same argument. Any other kind gives an empty text.
    const std::string user = id.is_string() ? id.get<std::string>() : id.is_number() ? id.dump() : "";
    // Both branches pass the same five texts in the same order, which the native side takes by
    // position. On other platforms nothing happens.
    if (platform == "android") {
        bridge.callStaticMethod("AppActivity", "showPayView",
                                {host::HostValue(kPayKind), host::HostValue(kPayAmount), host::HostValue(user),
                                 host::HostValue(kPayChannel), host::HostValue(kPayMethods)});
    } else if (platform == "iphone" || platform == "ipad") {
        bridge.clPay(kPayKind, kPayAmount, user, kPayChannel, kPayMethods);
    }
}
