/*
 * Plays the server's part for a table without one. sendGameMsg passes the login to answerLogin and
 * other requests to answerOf; the JSON text made there goes to offlineReceive, which parses it and
 * starts a delay, after which _offlineReceive calls the listener registered for the same entry.
 * Coins and cannon belong to the model and start afresh at login, while the fish ids and the kind
 * pool are shared by the whole program and go back only through startRun.
 */
#include "app/games/vuda/types/VUDAOfflineModel.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/core/HCRandom.h"
#include "app/games/vuda/define/VUDAMsgDefine.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/GameMsgDefine.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "engine/base/Log.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace {

using Json = nlohmann::ordered_json;

// The run's fish ids and the kind pool (20 to 35), kept from one visit to the next.
std::int64_t offlineFishID = 0;
// 0 before the first fish, then 1 to 16.
int poolPosition = 0;
constexpr int kPoolFirst = 20;
constexpr int kPoolSize = 16;

// Names an entry for the log: commands 150 and 202 give "150_202", an entry without a pair gives
// its name.
std::string pairName(const MessageEntry& entry) {
    if (!entry.hasPair()) return entry.name;
    return std::to_string(*entry.mainCommand) + "_" + std::to_string(*entry.subCommand);
}

// The whole coins a seat shows of the ledger.
std::int64_t shownCoins(double coins) {
    // Floor rounds down below zero too: 99997.5 shows as 99997, and -2.5 as -3.
    return static_cast<std::int64_t>(std::floor(coins));
}

}  // namespace

const MessageEntry VUDAOfflineModel::VUDA_OFFLINE_LOGIN{.name = "VUDA_OFFLINE_LOGIN"};

const ModelClass& VUDAOfflineModel::modelClass() {
    static const ModelClass cls = ModelClass::declare<VUDAOfflineModel, VUDAModel>("VUDAOfflineModel");
    return cls;
}

HC_REGISTER_MODEL("app.games.vuda.types.VUDAOfflineModel", VUDAOfflineModel);

void VUDAOfflineModel::loadGameConfig() {
    if (const auto p = page()) p->loadGameModules();
    sendLoginMsg();
}

void VUDAOfflineModel::sendLoginMsg() {
    sendGameMsg(VUDA_OFFLINE_LOGIN, Json::object());
}

// Steps the position round 1 to 16 and takes its remainder as the offset. From 0 the first call
// gives position 1 and kind 21, the 15th gives kind 35, the 16th wraps to kind 20, and the 17th is
// back at 21.
int VUDAOfflineModel::nextKind() {
    poolPosition = poolPosition % kPoolSize + 1;
    return kPoolFirst + poolPosition % kPoolSize;
}

void VUDAOfflineModel::startRun() {
    offlineFishID = 0;
    poolPosition = 0;
}

// Counts up before returning, so the first fish after startRun has id 1 and 0 is not given out.
std::int64_t VUDAOfflineModel::getFishID() {
    return ++offlineFishID;
}

std::string VUDAOfflineModel::makeFishInfo() {
    const Json fish = {{"FishID", getFishID()},
                       {"FishPath", HCRandom::between(0, 196)},
                       {"FishSpeed", HCRandom::between(80, 100)},
                       {"FishType", nextKind()},
                       {"FishAngle", 0},
                       {"FishChild", {1, 1}}};
    return Json{{"Fishs", {fish}}}.dump();
}

void VUDAOfflineModel::createFishInfos() {
    offlineReceive(VUDAMsgDefine::Fish, makeFishInfo());
}

void VUDAOfflineModel::answerLogin() {
    // The ledger is reset before the messages are made, so that it agrees with the start coins and
    // cannon they announce, also when a login is repeated.
    coins_ = kStartCoins;
    cannon_ = kStartCannon;
    energy_ = false;
    offlineReceive(CommonMsgDefine::LoginByUserIDRequest_151_0,
                   Json{{"UserID", kUserID},
                        {"NickName", kNickName},
                        {"Score", kStartCoins},
                        {"Diamond", 0},
                        {"Gender", 9},
                        {"Level", 1},
                        {"Lottery", 0},
                        {"Experience", 0},
                        {"MobilePhone", ""},
                        {"FaceID", 4},
                        {"VipLevel", 0},
                        {"ErrorCode", 0}}
                       .dump());
    offlineReceive(GameMsgDefine::CallServerMessageAllPlayersInfo_151_2,
                   Json{{"Reason", 0},
                        {"ErrorCode", 0},
                        {"PlayerInfos",
                         {{{"Status", 0},
                           {"UserID", kUserID},
                           {"NickName", kNickName},
                           {"Score", kStartCoins},
                           {"Diamond", 0},
                           {"Gender", 0},
                           {"Level", 0},
                           {"Lottery", 0},
                           {"Experience", 0},
                           {"FaceID", 0},
                           {"ChairID", 0},
                           {"VipLevel", 0}}}}}
                       .dump());
    offlineReceive(VUDAMsgDefine::Checkin,
                   Json{{"MinCannon", 0}, {"MaxCannon", 0}, {"PauseTime", 5}, {"CurStatus", 0}, {"SurplusTime", 0}}
                       .dump());
    offlineReceive(VUDAMsgDefine::Player,
                   Json{{"Players",
                         {{{"ChairID", 0}, {"CurCannon", kStartCannon}, {"FishScore", kStartCoins},
                           {"EnergyCannon", false}}}}}
                       .dump());
    std::weak_ptr<ModelBase> self = weak_from_this();
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    // Ends the fish wait of an earlier login before a new one starts under the same key. The new
    // wait holds the model weakly, so a tick after the model is gone makes no fish.
    waits.stopByKey(kFishKey);
    waits.waitByKey(
        kFishKey, kFishSeconds,
        [self](const std::any&) {
            if (auto model = std::dynamic_pointer_cast<VUDAOfflineModel>(self.lock())) model->createFishInfos();
        },
        {}, -1);
}

// Entries are told apart by address, so a caller must pass the VUDAMsgDefine object itself; a copy
// would match no branch. An entry without a branch gives an empty text, which sendGameMsg takes as
// no answer.
std::string VUDAOfflineModel::answerOf(const MessageEntry& entry, const Json& body) {
    const int chair = state().userChairID;
    if (&entry == &VUDAMsgDefine::Fire) {
        // The shot is paid for before the answer is built, so FishScore is the balance after it:
        // 100000 coins at cannon 2.5 leave 99997.5, shown as 99997.
        coins_ -= cannon_;
        return Json{{"ErrorCode", 0},
                    {"CurCannon", cannon_},
                    {"ChairID", chair},
                    {"FishScore", shownCoins(coins_)},
                    {"BulletID", HCFields::integer(body, "BulletID")},
                    {"BulletAngle", HCFields::number(body, "BulletAngle")},
                    {"BulletX", HCFields::number(body, "BulletX")},
                    {"BulletY", HCFields::number(body, "BulletY")}}
            .dump();
    }
    if (&entry == &VUDAMsgDefine::Hit) {
        const std::int64_t bullet = HCFields::integer(body, "BulletID");
        const Json& ids = HCFields::list(body, "FishID");
        // A catch needs a draw of 1 and a whole number as the first id; further ids are ignored.
        // Otherwise the answer names the bullet with an empty fish list, and the coins stay as
        // they are.
        if (HCRandom::between(1, 3) != 1 || ids.empty() || !ids[0].is_number_integer())
            return Json{{"Fishs", Json::array()}, {"BulletID", bullet}}.dump();
        const std::int64_t score = 10 * HCRandom::between(1, 10);
        coins_ += static_cast<double>(score);
        // FishScore has two meanings here: within Fishs it is what the fish paid, outside it the
        // seat's new total. With 500 coins and a draw of 3 they are 30 and 530.
        return Json{{"Fishs", {{{"FishID", ids[0].get<std::int64_t>()}, {"FishScore", score}}}},
                    {"ChairID", chair},
                    {"BulletID", bullet},
                    {"FishScore", shownCoins(coins_)}}
            .dump();
    }
    // Echoes the two ids alone; coins change when HitBomb follows.
    if (&entry == &VUDAMsgDefine::HitBombPre) {
        return Json{{"SpecialFishID", HCFields::integer(body, "SpecialFishID")},
                    {"BulletID", HCFields::integer(body, "BulletID")}}
            .dump();
    }
    if (&entry == &VUDAMsgDefine::HitBomb) {
        const std::int64_t bomb = HCFields::integer(body, "SpecialFishID");
        // The bomb first, then what it takes, each once.
        std::vector<std::int64_t> taken{bomb};
        // Entries that are not whole numbers and repeated ids are skipped: bomb 7 with the list 9,
        // 7, 9 takes 7 and 9.
        for (const Json& id : HCFields::list(body, "AttachFishID")) {
            if (id.is_number_integer() && std::find(taken.begin(), taken.end(), id.get<std::int64_t>()) == taken.end())
                taken.push_back(id.get<std::int64_t>());
        }
        // One score pays for the whole blast. It is reported as SpecialFishScore, and the listed
        // fish carry 0, so the sum appears once.
        const std::int64_t score = 10 * HCRandom::between(1, 10);
        coins_ += static_cast<double>(score);
        Json fishs = Json::array();
        for (const std::int64_t id : taken)
            fishs.push_back({{"FishID", id}, {"FishScore", 0}});
        return Json{{"ChairID", chair},
                    {"BulletID", HCFields::integer(body, "BulletID")},
                    {"FishScore", shownCoins(coins_)},
                    {"SpecialFishID", bomb},
                    {"SpecialFishScore", score},
                    {"Fishs", std::move(fishs)}}
            .dump();
    }
    if (&entry == &VUDAMsgDefine::CannonChange) {
        // A set flag doubles the level, a clear one halves it, and the result is held at 1 or
        // more: 10, 5, 2.5, 1.25, then 1 instead of 0.625. Going back up from there gives 2, 4, 8,
        // not the earlier levels.
        cannon_ = std::max(1.0, cannon_ * (HCFields::flag(body, "Cannon") ? 2 : 0.5));
        return Json{{"Cannon", cannon_}, {"ChairID", chair}, {"EnergyCannon", energy_}}.dump();
    }
    return {};
}

void VUDAOfflineModel::sendGameMsg(const MessageEntry& entry, const Json& body) {
    HC_LOG(Info) << "Message SendTo Server: " << pairName(entry);
    if (&entry == &VUDA_OFFLINE_LOGIN) {
        answerLogin();
        return;
    }
    // The body defaults to null; an empty object takes its place so that answerOf reads its fields
    // from an object.
    const std::string answer = answerOf(entry, body.is_object() ? body : Json::object());
    if (!answer.empty()) offlineReceive(entry, answer);
}

void VUDAOfflineModel::offlineReceive(const MessageEntry& entry, const std::string& text) {
    HC_LOG(Info) << "Message Receive: " << pairName(entry);
    Json body;
    try {
        // Parsed before the wait is started, so a text that fails to parse starts none.
        body = Json::parse(text);
    } catch (const std::exception& error) {
        HC_LOG(Error) << "Socket Receive Error: " << error.what();
        return;
    }
    // The counter is static, so replies have distinct keys across models too, and a later reply
    // does not share the wait of one still pending.
    static std::uint64_t replies = 0;
    std::weak_ptr<ModelBase> self = weak_from_this();
    // The entry is kept by address through the delay, so it must outlive the call, as the static
    // message entries do.
    const MessageEntry* key = &entry;
    services().HCUtilsCoroutine().waitByKey(
        kReplyKey + std::to_string(++replies), kReplyDelay, [self, key, body = std::move(body)](const std::any&) {
            if (auto model = std::dynamic_pointer_cast<VUDAOfflineModel>(self.lock())) model->_offlineReceive(*key, body);
        });
}

void VUDAOfflineModel::_offlineReceive(const MessageEntry& entry, const Json& body) {
    // The listener is looked up on delivery, so one removed during the delay is not called. A
    // listener registered without params gets a weak pointer to this model instead.
    const NetCallbackEntry* listener = findNetListener(entry);
    if (!listener || !listener->func) return;
    const std::any params = listener->params.has_value() ? listener->params : std::any(weak_from_this());
    listener->func(params, NetMessage::decoded(entry.mainCommand.value_or(0), entry.subCommand.value_or(0), body));
}
