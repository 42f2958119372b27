/*
 * Turns the landlord table's messages into changes of state_ and calls on the table page.
 * NET_CALLBACK pairs messages with handlers; a handler reads its record, finds the seats it names,
 * changes the phase record and the players, and has the page redraw through seatsChanged. Others
 * can be seated only after the user's own arrival, since seats are relative to the user's chair;
 * until then they wait in waitUserCome. The game's end sets stepGameover and books resetScene one
 * second later. Without a page most handlers return before they touch the state.
 */
#include "app/games/ddz/DDZModel.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/core/HCRandom.h"
#include "app/games/ddz/DDZRules.h"
#include "app/games/ddz/modules/base/DDZPoker.h"
#include "app/games/ddz/modules/buttons/DDZButtons.h"
#include "app/games/ddz/modules/components/DDZModules.h"
#include "app/games/ddz/proto/DDZMsgDefine.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "engine/base/Log.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace {

using Json = nlohmann::ordered_json;
using HCFields::field;

constexpr auto asText = &DDZTableState::asText;

// An amount that came as a number or as its decimal text; 0 for anything else.
double amountOf(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        try {
            // std::stod reads the leading number of the text and throws when there is none or it
            // is out of range; the catch turns both into 0.
            return std::stod(value.get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

// No player gives no seat, which showClock takes as the order to hide the clock.
std::optional<std::string> seatOf(const DDZPlayer* player) {
    if (!player) return std::nullopt;
    return player->seat;
}

}  // namespace

// --- the model

const ModelClass& DDZModel::modelClass() {
    // Built on the first call and then shared, so it does not depend on the order in which other
    // source files initialise their statics.
    static const ModelClass cls =
        ModelClass::declare<DDZModel, HCGameModel>("DDZModel", &DDZModel::NET_CALLBACK);
    return cls;
}

HC_REGISTER_MODEL("app.games.ddz.DDZModel", DDZModel);

std::vector<NetCallbackEntry> DDZModel::NET_CALLBACK() {
    using M = DDZModel;
    using D = DDZMsgDefine;
    return {
        on<M>(D::CHECKIN, &M::processCheckin),      on<M>(D::PLAYER_COME, &M::processCome),
        on<M>(D::PLAYER_STATUS, &M::processStatu),  on<M>(D::DEAL, &M::processDeal),
        on<M>(D::START_CALL, &M::processStartCall), on<M>(D::CALL_SCORE, &M::processCall),
        on<M>(D::START_GAME, &M::processStart),     on<M>(D::OUT_POKER, &M::processPlay),
        on<M>(D::PASS_POKER, &M::processPass),      on<M>(D::SHOWDOWN, &M::processShowdown),
        on<M>(D::GAME_OVER, &M::processGameover),
    };
}

// The prompt is emptied before the parts are built, so nothing of an earlier table stays in it.
// The login goes out even when there is no page.
void DDZModel::loadGameConfig() {
    if (auto view = page()) {
        promptUser = DDZPrompt();
        view->loadGameModules();
    }
    sendLoginMsg();
}

void DDZModel::sendGameMsg(const MessageEntry& entry, const nlohmann::ordered_json&) {
    HC_LOG(Warn) << "landlord: " << entry.name << " not sent: online landlord play has no server";
}

void DDZModel::pageAttached(std::weak_ptr<DDZTablePage> page) {
    screen_ = std::move(page);
}

// A page set by hand wins over the screen. Otherwise the weak pointer is locked, which keeps the
// screen alive while the caller works and gives null once the view has gone, so callers test the
// result.
std::shared_ptr<DDZTablePage> DDZModel::page() const {
    // A page set by hand outlives the model: it is shared without an owner.
    if (page_) return std::shared_ptr<DDZTablePage>(std::shared_ptr<void>(), page_);
    return screen_.lock();
}

void DDZModel::hideUserStatu() {
    state_.playerUser().hideStatu();
    if (auto view = page()) view->seatsChanged();
}

void DDZModel::clearUserStandUp() {
    state_.gameInfo.userStandUp = false;
}

bool DDZModel::isUserPlayAction() const {
    return state_.userLeads();
}

bool DDZModel::playerIsUser(const Json& record) const {
    const std::string me = asText(field(session().HCUserInfo, "UserID"));
    // The empty test keeps a session without a UserID from matching a record whose id is blank
    // too.
    return !me.empty() && asText(field(record, "userid")) == me;
}

DDZPlayer* DDZModel::playerByChairID(const Json& chair) {
    return state_.playerByChairID(chair);
}

// Without a player the seat is absent and the seconds are 0; a player whose turn time has not been
// told yet also gets 0 seconds.
void DDZModel::clockFor(const DDZPlayer* player, std::optional<int> seconds) {
    if (auto view = page()) view->showClock(seatOf(player), player ? seconds.value_or(0) : 0);
}

void DDZModel::processCheckin(const NetMessage& message) {
    auto view = page();
    if (!view) return;
    const Json& body = message.record();
    DDZGameInfo& info = state_.gameInfo;
    info.timeGrab = HCFields::integer<int>(body, "timecallscore");
    info.timePlay = HCFields::integer<int>(body, "timeoutcard");
    info.timeLandlord = HCFields::integer<int>(body, "timeheadoutcard");
    info.scoreMutiple = field(body, "ratio");
    // The check-in can only switch autoReady on; a missing or false flag leaves it as it was.
    if (HCFields::flag(body, "autoready")) view->buttons().autoReady = true;
    view->modules().updateGameInfo(body);
    view->buttons().showWaitButtons(true);
}

// The user's own arrival fixes the table and the chair, empties the three seats and then seats the
// held arrivals of that table, the user last. Another player's arrival is seated at once only if
// the user's chair is known and the table is the same.
void DDZModel::processCome(const NetMessage& message) {
    const Json& record = message.record();
    if (!record.is_object()) return;
    DDZGameInfo& info = state_.gameInfo;
    if (playerIsUser(record)) {
        info.tableID = field(record, "tableid");
        info.userPosition = HCFields::integer<int>(record, "chairid");
        for (DDZPlayer& player : state_.playerAll)
            player.exitGame();
        std::vector<Json> held;
        // The swap empties the stored list before anyone is seated, so the arrivals held for this
        // table are handled once and those of other tables do not linger.
        held.swap(info.waitUserCome);
        for (const Json& arrival : held) {
            if (field(arrival, "tableid") != info.tableID) {
                HC_LOG(Info) << "landlord: an arrival of another table is dropped";
                continue;
            }
            seatArrival(arrival);
        }
        seatArrival(record);
        return;
    }
    // After the user has left, userPosition is -1 and so counts as set; it is then the tableID of
    // -1 that differs from an arrival's table and sends it to the waiting list.
    if (!info.userPosition || field(record, "tableid") != info.tableID) {
        info.waitUserCome.push_back(record);
        return;
    }
    seatArrival(record);
}

void DDZModel::seatArrival(const Json& record) {
    auto view = page();
    if (!view) return;
    const int chair = HCFields::integer<int>(record, "chairid", -1);
    // The chair is turned into a seat as seen from the user: with the user on chair 2, chair 1 is
    // Left and chair 0 is Right.
    const std::string seat = DDZRules::playerSeatByPosition(chair, state_.gameInfo.userPosition.value_or(-1));
    DDZPlayer* player = state_.playerBySeat(seat);
    if (!player) return;
    player->init(record, state_.gameInfo.stepPokering);
    if (player->isUser()) {
        view->modules().userPanel.updateInfo();
        view->modules().luckbox.updateLuckbox();
    }
    // A record without a status counts as 2, for which updatePlayerStatu shows no image and
    // empties no seat.
    player->currentStatu = HCFields::integer<int>(record, "userstatus", 2);
    updatePlayerStatu(*player);
    view->modules().animator.playPlayerAvatarCome(seat);
    view->modules().sound.playSound("Audio_Step_Come_In");
    view->seatsChanged();
}

void DDZModel::processStatu(const NetMessage& message) {
    const Json& body = message.record();
    if (!body.is_object()) return;
    DDZPlayer* player = state_.playerByID(field(body, "userid"));
    if (!player) return;
    // A message without a status keeps the stored one.
    player->currentStatu = HCFields::integer<int>(body, "userstatus", player->currentStatu);
    // Between the game's end and the reset the status is only stored; resetScene shows it for the
    // other two seats.
    if (!state_.gameInfo.stepGameover) updatePlayerStatu(*player);
}

void DDZModel::updatePlayerStatu(DDZPlayer& player) {
    auto view = page();
    if (!view) return;
    DDZGameInfo& info = state_.gameInfo;
    // Cleared for whatever status the user gets; the leaving case below sets it again.
    if (player.isUser()) info.userStandUp = false;
    switch (player.currentStatu) {
        case 0:
        case 1:
            view->modules().sound.playSound("Audio_Step_Come_Out");
            // When the user leaves, the other two seats are emptied but the user's own is not. The
            // -1 in tableID makes processCome hold later arrivals until the user is seated again.
            if (player.isUser()) {
                info.userStandUp = true;
                info.tableID = -1;
                info.userPosition = -1;
                state_.playerAll[1].exitGame();
                state_.playerAll[2].exitGame();
                view->buttons().showWaitButtons(true);
            } else {
                player.exitGame();
            }
            break;
        case 3:
            player.showStatu("ddz_statu_ready");
            break;
        default:
            break;
    }
    view->seatsChanged();
}

void DDZModel::processDeal(const NetMessage& message) {
    auto view = page();
    if (!view) return;
    const Json& bytes = HCFields::list(message.record(), "carddata");
    // The same bytes are converted twice: in the order dealt, for the dealing, and sorted, for the
    // hand that is kept in the state.
    const std::vector<int> dealOrder = view->getPokerNumbers(bytes, true);
    const std::vector<int> sorted = view->getPokerNumbers(bytes, false);
    view->buttons().showWaitButtons(false);
    for (DDZPlayer& player : state_.playerAll)
        player.hideStatu();
    state_.gameInfo.scoreCall = 0;
    state_.playerUser().pokers = sorted;
    view->dealPokers(dealOrder, sorted);
    // -1 is the number of a card that is not known, so three of them stand for the bottom cards
    // until processStart brings the real ones.
    view->modules().updateLandlordPokers(std::vector<int>{-1, -1, -1}, 1);
    view->modules().sound.playSound("Audio_Step_Deal_Card");
    if (state_.gameInfo.showdownMode()) view->buttons().showShowdownButtons(true);
    view->seatsChanged();
}

void DDZModel::processStartCall(const NetMessage& message) {
    auto view = page();
    if (!view) return;
    for (DDZPlayer& player : state_.playerAll) {
        if (player.isShowdown) player.updateShowdownPokers(player.showdownPokers);
    }
    // The value under uid is looked up as a chair reference here, unlike the userid in
    // processStatu, which goes through playerByID.
    DDZPlayer* caller = playerByChairID(field(message.record(), "uid"));
    if (caller) {
        caller->actionGame();
        if (caller->isUser()) view->buttons().showCallButtons(true);
    }
    clockFor(caller, state_.gameInfo.timeGrab);
    view->seatsChanged();
}

void DDZModel::processCall(const NetMessage& message) {
    auto view = page();
    if (!view) return;
    const Json& body = message.record();
    // Hidden first and shown again only if the next caller is the user, so the buttons never
    // outlast the user's turn.
    view->buttons().showCallButtons(false);
    const int current = HCFields::integer<int>(body, "currentscore");
    state_.gameInfo.scoreCall = current;
    DDZPlayer* caller = playerByChairID(field(body, "callscoreuser"));
    DDZPlayer* next = playerByChairID(field(body, "currentuser"));
    if (next && next->isUser()) view->buttons().showCallButtons(true);
    if (caller) {
        // In call/grab mode a usercallscore of 0 with a currentscore of 0 shows
        // "ddz_statu_call_un"; with a currentscore above 0 it shows "ddz_statu_grab_un".
        const DDZRules::CallStatus status = DDZRules::callStatus(
            state_.gameInfo.callGrabMode(), HCFields::integer<int>(body, "usercallscore"), current);
        caller->showStatu(status.image);
        view->modules().sound.playSoundByPlayer(status.sound, caller->seat);
    }
    // The next caller's earlier status goes as the turn begins. This follows the caller's
    // showStatu, so if both are one seat, the hiding wins.
    if (next) next->hideStatu();
    clockFor(next, state_.gameInfo.timeGrab);
    view->seatsChanged();
}

void DDZModel::processStart(const NetMessage& message) {
    auto view = page();
    if (!view) return;
    const Json& body = message.record();
    const std::vector<int> bottom = view->getPokerNumbers(HCFields::list(body, "carddata"), false);
    DDZPlayer* landlord = playerByChairID(field(body, "currentuser"));
    // Tested before anything is changed, so a start without a landlord leaves the phase, the hands
    // and the buttons alone.
    if (!landlord) {
        HC_LOG(Warn) << "landlord: the start of play names no seated landlord";
        return;
    }
    DDZGameInfo& info = state_.gameInfo;
    info.playerLastPlay = landlord->seat;
    info.stepPokering = true;
    DDZPlayer& user = state_.playerUser();
    if (landlord->isUser()) {
        // Only the user's hand is held here card by card, so the bottom cards are merged only when
        // the user is the landlord: 17 cards and 3 make 20, sorted again before the row is drawn.
        user.pokers.insert(user.pokers.end(), bottom.begin(), bottom.end());
        DDZPrompt::sortPokers(user.pokers);
        view->updatePokers(user.pokers);
        if (info.showdownMode() && !user.isShowdown) {
            view->buttons().showShowdownPlayButtons(true);
        } else {
            view->buttons().showPlayButtons(true);
        }
    }
    for (DDZPlayer& player : state_.playerAll) {
        // Only the landlord is given the bottom cards; an empty list goes to the other two.
        // stepPokering is already true at this point.
        player.setIdentity(&player == landlord ? bottom : std::vector<int>{}, info.stepPokering);
        player.startGame();
        view->modules().animator.playPlayerAvatarTurned(player.seat);
    }
    // Prompt and counter take the user's hand after the merge above; set up earlier, they would
    // miss a landlord's bottom cards.
    promptUser.init(user.pokers);
    view->modules().counter.counterReset(user.pokers);
    view->modules().updateLandlordPokers(bottom, field(body, "bottomdouble"));
    view->modules().updateRobotEnable(true);
    clockFor(landlord, info.timeLandlord);
    view->seatsChanged();
}

// Each listed card removes one matching card from the hand, and cards not held are skipped: from
// 5, 4, 3 a play of 4, 9 takes only 4 and leaves 5, 3. A second call with the same cards takes
// nothing and returns false, without drawing or sounding again.
bool DDZModel::updateUserShowPokers(const std::vector<int>& cards, int type, int mainValue) {
    auto view = page();
    if (!view) return false;
    DDZPlayer& user = state_.playerUser();
    std::vector<int> taken;
    for (int card : cards) {
        const auto found = std::find(user.pokers.begin(), user.pokers.end(), card);
        if (found == user.pokers.end()) continue;
        user.pokers.erase(found);
        taken.push_back(card);
    }
    if (taken.empty()) return false;
    user.updateUserShowPokers(taken);
    view->updatePokers(user.pokers);
    view->modules().animator.playPokerAnimator(type);
    view->modules().sound.playPokerSound(type, mainValue, user.seat);
    view->seatsChanged();
    return true;
}

void DDZModel::processPlay(const NetMessage& message) {
    auto view = page();
    if (!view) return;
    const Json& body = message.record();
    std::vector<int> cards = view->getPokerNumbers(HCFields::list(body, "carddata"), false);
    view->buttons().showPlayButtons(false);
    const DDZPokersType kind = DDZPrompt::getPokersType(cards);
    DDZPlayer* player = playerByChairID(field(body, "outcarduser"));
    if (player) {
        // Set for the user's plays and the others' alike; isUserPlayAction depends on it to tell
        // whether the user leads.
        state_.gameInfo.playerLastPlay = player->seat;
        if (player->isUser()) {
            updateUserShowPokers(cards, kind.type, kind.mainValue);
            // The prompt is set up again from the hand that is left, and the tip for the finished
            // turn is dropped.
            promptUser.init(player->pokers);
            promptUser.tipClear();
            if (player->pokerSize == 1) view->buttons().showRobotButtons(true);
        } else {
            player->updateShowPokers(cards);
            // Another player's cards become the play the user has to beat. Only these are cut from
            // the counter, which was given the user's own hand at the start.
            promptUser.loadPlayPoker(cards, kind.type);
            view->modules().counter.counterCut(cards);
            view->modules().animator.playPokerAnimator(kind.type);
            view->modules().sound.playPokerSound(kind.type, kind.mainValue, player->seat);
        }
    }
    DDZPlayer* next = playerByChairID(field(body, "currentuser"));
    if (next) {
        next->actionGame();
        if (next->isUser()) view->buttons().showPlayButtons(true);
    }
    // With no next player this hides the clock.
    clockFor(next, state_.gameInfo.timePlay);
    view->seatsChanged();
}

// playerLastPlay is left alone, so when the others have passed and the turn returns to the seat
// that played last, that seat leads.
void DDZModel::processPass(const NetMessage& message) {
    auto view = page();
    if (!view) return;
    const Json& body = message.record();
    view->buttons().showPlayButtons(false);
    DDZPlayer* passer = playerByChairID(field(body, "passcarduser"));
    DDZPlayer* next = playerByChairID(field(body, "currentuser"));
    if (passer) passer->showStatu("ddz_statu_pass");
    if (next) next->actionGame();
    if (passer && passer->isUser()) promptUser.tipClear();
    if (next && next->isUser()) view->buttons().showPlayButtons(true);
    clockFor(next, state_.gameInfo.timePlay);
    view->modules().sound.playSound("Audio_Step_Pass_" + std::to_string(HCRandom::between(1, 4)));
    view->seatsChanged();
}

void DDZModel::processShowdown(const NetMessage& message) {
    auto view = page();
    if (!view) return;
    const Json& body = message.record();
    DDZPlayer* player = playerByChairID(field(body, "uid"));
    if (!player) return;
    player->setShowdown(view->getPokerNumbers(HCFields::list(body, "card"), false));
    const Json& ratio = field(body, "ratio");
    // The ratio's text becomes part of the image name; without a ratio the cards are laid open and
    // no status is shown.
    if (!ratio.is_null()) player->showStatu("statu_showdown_" + HCFields::shown(body, "ratio"));
    view->seatsChanged();
}

void DDZModel::processGameover(const NetMessage& message) {
    auto view = page();
    if (!view) return;
    const Json& body = message.record();
    DDZGameInfo& info = state_.gameInfo;
    // Set before the seats are worked through, so status messages from now until the reset are
    // stored and not shown.
    info.stepGameover = true;
    info.stepPokering = false;
    view->updatePokers({});
    if (HCFields::flag(body, "spring")) view->modules().animator.playSpringAnimator();
    const Json& lists = HCFields::list(body, "carddata");
    const Json& scores = HCFields::list(body, "gamescore");
    for (DDZPlayer& player : state_.playerAll) {
        if (player.empty()) continue;
        // A list too short for the chair reads as no cards and a score of 0.
        const int chair = HCFields::integer<int>(player.info, "chairid", -1);
        // The list is indexed by chair, not by seat, so each player's own chair number picks the
        // cards he had left.
        player.overGame(view->getPokerNumbers(DDZRules::chairEntry(lists, chair), false));
        if (!player.isUser()) continue;
        const Json& own = DDZRules::chairEntry(scores, chair);
        const Json score = own.is_null() ? Json(0) : own;
        view->modules().gameresult.showWithInfo({{"overScores", scores},
                                                 {"score", score},
                                                 {"landlord", player.landlord},
                                                 {"task", field(body, "task")}});
        // Only a score above 0 sounds as a win: "250" reads as 250 and wins, while 0, a missing
        // entry or unreadable text plays the losing sound.
        view->modules().sound.playSound(amountOf(score) > 0 ? "Audio_Step_Over_Win" : "Audio_Step_Over_Lose");
    }
    clockFor(nullptr, std::nullopt);
    promptUser.tipClear();
    view->buttons().reset();
    view->buttons().hideAllButtons();
    view->modules().robot.resetStatus();
    view->modules().updateRobotEnable(false);
    view->modules().counter.showLimitInfo(true);
    view->seatsChanged();
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    if (waits.isWaiting(kGameoverKey)) return;  // one reset for two ends within the second
    // The wait holds the model weakly, so it does not keep a closed table alive; if the model has
    // gone within the second, nothing happens.
    std::weak_ptr<ModelBase> self = weak_from_this();
    waits.waitByKey(kGameoverKey, 1, [self](const std::any&) {
        if (auto model = std::dynamic_pointer_cast<DDZModel>(self.lock())) model->resetScene();
    });
}

void DDZModel::resetScene() {
    auto view = page();
    if (!view) return;
    DDZGameInfo& info = state_.gameInfo;
    // Cleared first, so status messages are shown again from here on.
    info.stepGameover = false;
    for (DDZPlayer& player : state_.playerAll)
        player.waitGame(info.stepPokering);
    // Shows the statuses that processStatu only stored during the pause: a player who left in that
    // second is removed now, and one who is ready gets the ready image.
    for (std::size_t i = 1; i < state_.playerAll.size(); ++i) {
        if (!state_.playerAll[i].empty()) updatePlayerStatu(state_.playerAll[i]);
    }
    view->modules().updateLandlordPokers(std::nullopt, 1);
    // Puts the check-in ratio back in place of whatever the last game showed.
    view->modules().updateMutipleScore(info.scoreMutiple);
    view->buttons().showWaitButtons(true);
    view->seatsChanged();
}
