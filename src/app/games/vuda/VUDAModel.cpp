/*
 * Turns the fishing table's network messages into state changes and screen calls. A typical
 * handler reads the message body, passes state_ through a VUDARules function, stores the result,
 * then locks the page and tells it what changed. Seats are looked up from the user's chair, so the
 * sitting messages must have set that chair before shots, coins or cannons can be placed. Shots
 * run both ways: the user's own is noted and sent, and the server's answer later settles it by its
 * bullet id. Much of the state is updated even while no page is attached; only the drawing is
 * skipped then.
 */
#include "app/games/vuda/VUDAModel.h"

#include <exception>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/core/HCRoomTable.h"
#include "app/games/vuda/define/VUDAMsgDefine.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/GameMsgDefine.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "engine/base/Log.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

// The fishing room of the preset login, by its server id.
const RoomEntry* roomOfLogin() {
    // The preset is the login request that is about to be sent or was sent last; without it there
    // is no room to look up, and the caller must cope with null.
    const auto& preset = CommonMsgDefine::LoginByUserIDRequest_151_0.proto;
    if (!preset) return nullptr;
    // A preset without ServerID gives -1, which then has to match a room's id like any other
    // value.
    const std::int64_t serverId = HCFields::integer<std::int64_t>(*preset, "ServerID", -1);
    const HCRoomTable::Levels* levels = session().HCRoomList.rooms("by");
    if (!levels) return nullptr;
    // The loop binds by reference because the address of the entry is returned: it points into the
    // session's own room table, where a copy would dangle after the return.
    for (const auto& [level, room] : *levels) {
        if (room.ServerID == serverId) return &room;
    }
    return nullptr;
}

}  // namespace

const ModelClass& VUDAModel::modelClass() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const ModelClass cls =
        ModelClass::declare<VUDAModel, HCGameModel>("VUDAModel", &VUDAModel::NET_CALLBACK);
    return cls;
}

// Besides returning the list, this registers the message tables, so calling it has a side effect
// on the message manager.
std::vector<NetCallbackEntry> VUDAModel::NET_CALLBACK() {
    // The fishing table's own table first: registering it drops any other game's main-150 table.
    services().HCMsgManager().regMessage<ByMsgDefine, CommonMsgDefine, GameMsgDefine>();
    using M = VUDAModel;
    using R = VUDAMsgDefine;
    // Pairs a message definition with the method that handles it; a new table message needs its
    // entry here as well as its handler.
    return {
        on<M>(CommonMsgDefine::LoginByUserIDRequest_151_0, &M::progressUserLogin),
        on<M>(GameMsgDefine::CallServerMessageAllPlayersInfo_151_2, &M::progressUserSit),
        on<M>(GameMsgDefine::CallServerMessageOtherPlayerSitDown_151_7, &M::progressPlayerSit),
        on<M>(GameMsgDefine::CallServerMessageOtherPlayerStandUp_151_8, &M::progressPlayerExit),
        on<M>(R::Player, &M::processPlayer),
        on<M>(R::Checkin, &M::processCheckin),
        on<M>(R::Fish, &M::processFish),
        on<M>(R::FishTroop, &M::processFishTroop),
        on<M>(R::Fire, &M::processFire),
        on<M>(R::Hit, &M::processHit),
        on<M>(R::HitBomb, &M::processHitBomb),
        on<M>(R::HitBombPre, &M::processHitBombPre),
        on<M>(R::CannonChange, &M::processCannonChange),
        on<M>(R::CannonEnergy, &M::processCannonEnergy),
        on<M>(R::UpdateScore, &M::progressUpdateScore),
        on<M>(CommonMsgDefine::CallReplyCharityInfo_151_16, &M::progressCheckCharity),
        on<M>(CommonMsgDefine::CallReplyGetCharity_151_17, &M::progressGetCharity),
    };
}

void VUDAModel::pageAttached(std::weak_ptr<VUDATablePage> page) {
    // Held weakly so that the model doesn't keep a closed screen alive; attaching another page
    // replaces the earlier one.
    page_ = std::move(page);
}

std::shared_ptr<VUDATablePage> VUDAModel::page() const {
    // Gives null before a page is attached and after it is gone. Callers keep the result in a
    // local, which also holds the page alive until they are done with it.
    return page_.lock();
}

void VUDAModel::loadGameConfig() {
    // The page is asked to load its modules before the login goes out, so that the answers come
    // after that request.
    if (const auto p = page()) p->loadGameModules();
    sendLoginMsg();
    // The relief module asks at once how many claims are left today.
    sendGameMsg(CommonMsgDefine::CallReplyCharityInfo_151_16);
}

// ---- login and seats -----------------------------------------------------------------------------

void VUDAModel::progressUserLogin(const NetMessage& message) {
    const auto reply = message.as<CommonMsgDefine::ReplyPlayerDetailInfo>();
    // A reply without an error code reads as -1 and is treated as a refusal; only an explicit 0
    // logs in.
    const int code = reply.ErrorCode(-1);
    if (code != 0) {
        HC_LOG(Warn) << "vuda: the game login was refused with " << code;
        const RoomEntry* room = roomOfLogin();
        // The limits stay empty when the room isn't found, so the error text has to be built
        // without them.
        std::optional<std::int64_t> minimum, maximum;
        if (room) {
            minimum = room->MinEnterScoreLimit;
            maximum = room->MaxEnterScoreLimit;
        }
        const std::string text = VUDARules::loginErrorText(code, services().Language(), minimum, maximum);
        services().HCUIManager().showScene(HCRoomListView::viewClass().viewName());
        services().HCPromptCtrl().showTipAlertWithInfo(text);
        return;
    }
    state_ = VUDARules::loggedIn(std::move(state_), reply.UserID());
}

void VUDAModel::progressUserSit(const NetMessage& message) {
    const auto body = message.as<GameMsgDefine::ServerMessageAllPlayersInfo>();
    // Remembered before the state is replaced, to notice the moment when the user's own chair
    // becomes known.
    const int before = state_.userChairID;
    state_ = VUDARules::allPlayers(std::move(state_), body);
    const auto p = page();
    if (!p) return;
    // Firing is bound only on the change from no chair to a chair: from -1 to 2 binds it, while a
    // later list that finds the user still at 2 doesn't bind it again.
    if (before < 0 && state_.userChairID >= 0) p->bindFiring();
    for (const auto& player : body.PlayerInfos()) {
        const int chair = player.ChairID(-1);
        // Looked up after the state update, because the seat depends on the user's chair that this
        // same message may have set. A chair without a seat is skipped.
        if (const auto seat = VUDARules::seatOfChair(state_.userChairID, chair)) p->seatSat(*seat, chair);
    }
    if (state_.userChairID >= 0) p->receiveTipSeat();
}

void VUDAModel::progressPlayerSit(const NetMessage& message) {
    const auto player = message.as<GameMsgDefine::ServerMessageOtherPlayerSitDown>().PlayerInfos();
    state_ = VUDARules::playerSat(std::move(state_), player);
    const int chair = player.ChairID(-1);
    const auto seat = VUDARules::seatOfChair(state_.userChairID, chair);
    if (const auto p = page(); seat && p) p->seatSat(*seat, chair);
}

void VUDAModel::progressPlayerExit(const NetMessage& message) {
    const int chair = message.as<GameMsgDefine::ServerMessageOtherPlayerStandUp>().ChairID(-1);
    // The seat is found before the player is removed, from the state as it was while the chair was
    // still taken.
    const auto seat = VUDARules::seatOfChair(state_.userChairID, chair);
    state_ = VUDARules::playerLeft(std::move(state_), chair);
    const auto p = page();
    if (!seat || !p) return;
    p->seatLeft(*seat);
    p->receivePlayerExit(chair);
}

void VUDAModel::processPlayer(const NetMessage& message) {
    const auto body = message.as<ByMsgDefine::ByNotifyPlayer>();
    state_ = VUDARules::playersInGame(std::move(state_), body);
    const auto p = page();
    if (!p) return;
    for (const auto& player : body.Players()) {
        const int chair = player.ChairID(-1);
        if (const auto seat = VUDARules::seatOfChair(state_.userChairID, chair)) p->seatInGame(*seat, chair);
    }
}

// ---- the table's state and its fish --------------------------------------------------------------

void VUDAModel::processCheckin(const NetMessage& message) {
    const auto body = message.as<ByMsgDefine::ByNotifyScene>();
    state_ = VUDARules::checkin(std::move(state_), body);
    const auto p = page();
    if (!p) return;
    p->receiveCheckin();
    // Only status 1 shows the troop tip; with any other status the check-in ends here.
    if (body.CurStatus() != 1) return;
    p->receiveTipTrooping(true);
    // The delayed step captures a weak pointer, so a waiting timer neither keeps the page alive
    // nor calls one that has gone.
    std::weak_ptr<VUDATablePage> later = p;
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    // An earlier wait under the same key is stopped first; otherwise, after a second check-in, the
    // older wait could hide the tip before the new time is up.
    waits.stopByKey(kTipTroopKey);
    waits.waitByKey(kTipTroopKey, body.SurplusTime(), [later](const std::any&) {
        if (const auto shown = later.lock()) shown->receiveTipTrooping(false);
    });
}

void VUDAModel::processFish(const NetMessage& message) {
    const auto p = page();
    if (!p) return;
    for (const VUDAFishRecord& fish : VUDARules::appearingFish(message.as<ByMsgDefine::ByNotifyAppearFish>()))
        p->receiveFish(fish);
}

void VUDAModel::processFishTroop(const NetMessage& message) {
    const auto p = page();
    if (!p) return;
    const auto body = message.as<ByMsgDefine::ByNotifyFishArray>();
    const std::int64_t dead = body.DeadFishID();
    // The offset keeps its default value when no dead fish is named or the page doesn't know its
    // position.
    VUDAPoint offset;
    if (dead > 0) {
        if (const auto at = p->getFishPos(dead)) offset = *at;
    }
    // With DeadFishID 42 at (300, 200) the groups are built with that offset and the flag is
    // false; with DeadFishID 0 the default offset is used and the flag is true.
    p->receiveFishTroop(VUDARules::troopGroups(body, offset), dead <= 0);
}

// ---- shots and hits ------------------------------------------------------------------------------

void VUDAModel::processFire(const NetMessage& message) {
    const auto body = message.as<ByMsgDefine::ByNotifyFire>();
    const auto p = page();
    const int code = body.ErrorCode(-1);
    if (code != 0) {
        // The refused shot is settled before the page check, so this happens without a screen too.
        // The id that comes back, if any, tells the page which shot to take back.
        const std::optional<std::int64_t> refused = VUDARules::shotAnswered(state_, false, body.BulletID());
        if (!p) return;
        p->fireEnd();
        if (refused) p->shotRefused(*refused);
        // Code 1 leads to the money check; other non-zero codes, including the -1 of a missing
        // one, show the general refusal.
        if (code == 1) {
            p->checkMoney();
        } else {
            p->showFireRefused();
        }
        return;
    }
    // Only the user's own shots wait for an answer, so shots from other chairs skip this step.
    if (body.ChairID(-1) == state_.userChairID) VUDARules::shotAnswered(state_, true, body.BulletID());
    seatCoins(body.ChairID(-1), body.FishScore());
    _processFire({.chair = body.ChairID(-1),
                  .bulletID = body.BulletID(),
                  .cannon = HCFields::number(body.json(), "CurCannon"),
                  .angle = body.BulletAngle(),
                  .point = {body.BulletX(), body.BulletY()}});
}

void VUDAModel::sendClientFire(std::int64_t bulletID, double angle, VUDAPoint point) {
    // The id is noted before the message leaves, so the answer finds it waiting.
    state_ = VUDARules::shotSent(std::move(state_), bulletID);
    sendGameMsg(VUDAMsgDefine::Fire, {{"FishID", 0},
                                      {"BulletX", point.x},
                                      {"BulletY", point.y},
                                      {"BulletAngle", angle},
                                      {"BulletID", bulletID}});
}

void VUDAModel::processClientFire(const VUDAShot& shot) {
    // Without a chair there is nothing to draw from, and a negative chair would become a huge
    // index below.
    if (state_.userChairID < 0) return;
    VUDAShot own = shot;
    // Chair and cannon are taken from the state, whatever the caller filled in; bullet id, angle
    // and point stay the caller's.
    own.chair = state_.userChairID;
    own.cannon = state_.chairs[static_cast<std::size_t>(own.chair)].cannon;
    _processFire(own);
}

void VUDAModel::_processFire(const VUDAShot& shot) {
    // The rules decide whether the shot is drawn at all; an empty result ends it here. The seat
    // below is used unchecked, so a bullet must only be given for a chair that has a seat.
    const std::optional<VUDABulletRecord> bullet = VUDARules::shotShown(state_, shot);
    const auto p = page();
    if (!bullet || !p) return;
    const auto seat = VUDARules::seatOfChair(state_.userChairID, shot.chair);
    p->cannonFired(*seat, bullet->degrees);
    p->receiveFire(*bullet);
}

template <class Body>
void VUDAModel::showHit(const Body& body) {
    // An exception while working out or showing the hit is logged and goes no further than this
    // message. The steps already done stay, the remaining ones are dropped.
    try {
        const VUDAHitResult result = VUDARules::hitResult(body);
        const auto p = page();
        if (!p) return;
        if (result.effect) p->receiveHitEffect(*result.effect);
        for (const VUDAHitFish& fish : result.fish)
            p->receiveHitFish(fish);
        // Coins change only when the result carries them; an empty value leaves the seat's amount
        // alone, which differs from setting it to 0.
        if (result.coins) seatCoins(body.ChairID(-1), *result.coins);
        p->receiveHitBullet(result.bulletID);
    } catch (const std::exception& error) {
        HC_LOG(Error) << "vuda: a hit result failed: " << error.what();
    }
}

void VUDAModel::processHit(const NetMessage& message) {
    showHit(message.as<ByMsgDefine::ByNotifyCrash>());
}

void VUDAModel::processHitBomb(const NetMessage& message) {
    showHit(message.as<ByMsgDefine::ByNotifyCrashSpecial>());
}

void VUDAModel::processHitBombPre(const NetMessage& message) {
    const auto body = message.as<ByMsgDefine::ByNotifyPreCrashSpecial>();
    const std::int64_t bomb = body.SpecialFishID();
    // Id 0 means that no special fish is named, so nothing is answered.
    if (bomb == 0) return;
    // Starts as an explicit array so that it is sent as [] when there is no page or no fish is
    // caught; ids 7 and 9 give [7, 9].
    nlohmann::ordered_json attach = nlohmann::ordered_json::array();
    if (const auto p = page()) {
        for (const std::int64_t id : p->getBombFishIDs(bomb))
            attach.push_back(id);
    }
    sendGameMsg(
        VUDAMsgDefine::HitBomb,
        {{"BulletID", body.BulletID()}, {"SpecialFishID", bomb}, {"AttachFishID", std::move(attach)}});
}

// ---- cannons and coins ---------------------------------------------------------------------------

void VUDAModel::seatCoins(int chair, std::int64_t coins) {
    // Guards both the state change and the seat lookup below, which is used unchecked. A message
    // without a chair arrives here as -1.
    if (!VUDARules::inGame(state_, chair)) return;
    state_ = VUDARules::coinsOf(std::move(state_), chair, coins);
    if (const auto p = page()) p->seatCoins(*VUDARules::seatOfChair(state_.userChairID, chair), coins);
}

void VUDAModel::processCannonChange(const NetMessage& message) {
    const auto body = message.as<ByMsgDefine::ByNotifyChangeCannon>();
    const int chair = body.ChairID(-1);
    // Must come before the chair is used as an index into the chairs.
    if (!VUDARules::inGame(state_, chair)) return;
    // Read as a number: the offline table's levels may be fractions.
    const double cannon = HCFields::number(body.json(), "Cannon");
    // Compared before the state is overwritten, or it would never differ: a stored 5 and a
    // received 6 give true, a repeated 5 gives false.
    const bool switched = state_.chairs[static_cast<std::size_t>(chair)].cannon != cannon;
    state_ = VUDARules::cannonOf(std::move(state_), chair, cannon, body.EnergyCannon());
    const auto p = page();
    if (!p) return;
    p->seatCannon(*VUDARules::seatOfChair(state_.userChairID, chair), cannon, body.EnergyCannon(), switched);
    if (chair == state_.userChairID) p->playCannonSound(false);
}

void VUDAModel::processCannonEnergy(const NetMessage& message) {
    const auto body = message.as<ByMsgDefine::ByNotifyEnergyCannon>();
    const int chair = body.ChairID(-1);
    if (!VUDARules::inGame(state_, chair)) return;
    state_ = VUDARules::energyOf(std::move(state_), chair, body.EnergyCannon());
    const auto p = page();
    if (!p) return;
    const VUDAChairState& at = state_.chairs[static_cast<std::size_t>(chair)];
    // The message carries only the energy flag, so the cannon comes from the state, and the last
    // argument is false because the cannon itself hasn't switched.
    p->seatCannon(*VUDARules::seatOfChair(state_.userChairID, chair), at.cannon, at.energy, false);
    // The energy sound is for the user's own cannon and only when the energy is on; losing it is
    // silent.
    if (at.energy && chair == state_.userChairID) p->playCannonSound(true);
}

void VUDAModel::progressUpdateScore(const NetMessage& message) {
    const auto body = message.as<ByMsgDefine::ByNotifyScore>();
    seatCoins(body.ChairID(-1), body.FishScore());
}

void VUDAModel::progressCheckCharity(const NetMessage& message) {
    const int left = message.as<CommonMsgDefine::ReplyCharityInfo>().LeftCounts();
    // Stored before the page is told, so the count is kept even when no screen is there to show
    // it.
    state_.charityLeft = left;
    if (const auto p = page()) p->charityCounted(left);
}

void VUDAModel::progressGetCharity(const NetMessage& message) {
    // A missing code is passed on as -1, so the page gets a value other than 0 to judge.
    const int code = message.as<CommonMsgDefine::ReplyGetCharity>().ErrorCode(-1);
    if (const auto p = page()) p->charityAnswered(code);
}
