/*
 * Runs a fishing table with four chairs for players and bots, a sea of timed fish and the shots
 * between them. advance moves the clock, removes fish that have left, brings new ones and lets the
 * bots play; request handles what players send between those steps. A shot is paid for when fired
 * and stays in its chair until settleShot closes it, where player and bot shots meet. The acting
 * player is answered at once, while news for the others waits in pushes_ until flushPushes.
 * Handlers read the shared now_, so start has to run before the rest.
 */
#include "servers/games/vuda/FishGame.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "by_message.pb.h"
#include "by_message_pairs.h"
#include "engine/base/Log.h"
#include "game_server_message.pb.h"
#include "servers/games/vuda/FishTroops.h"
#include "shared_message_pairs.h"

namespace servers::fish {

using namespace msgpairs;
namespace pb = by::message;

namespace {

// seatBot picks a name by bot id and wraps around: id -1 gets the first, id -6 the last, id -7 the
// first again.
constexpr std::array<const char*, 6> kBotNames{"深海渔夫", "金枪手", "浪里白条", "小海星", "老船长", "珊瑚"};
// A shot's id: the shooter's chair digit, then an eight-digit counter.
constexpr std::int64_t kChairDigit = 100000000;
constexpr float kScreenWidth = 1136, kScreenHeight = 640;
// Kinds that swim in, weighted towards the small ones; the big, the special and the bombs are rare.
int spawnWeight(int kind) {
    // Over kinds 1 to 45 the weights add up to 10 × 12 + 11 × 4 + 24 × 1 = 188, so kind 1 comes
    // about once in 16 draws and a given kind above 21 once in 188.
    if (kind <= 10) return 12;
    if (kind <= 21) return 4;
    return 1;
}

template <class Message>
std::string bytesOf(const Message& message) {
    return message.SerializeAsString();
}

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// What a caught fish pays, in multiples of the shot's cannon; catches also derives the odds from
// it. Kind 1 is raised to 2, kind 11 pays 12 and kind 21 pays 42. An unknown kind gives 0, which
// catches treats as a fish that cannot be caught.
int multipleOf(int kind) {
    if (kind >= 1 && kind <= 10) return std::max(2, kind);
    if (kind >= 11 && kind <= 21) return 12 + (kind - 11) * 3;
    if (kind == 22 || kind == 23) return 60;
    if (kind >= 24 && kind <= 26) return 80 + (kind - 24) * 10;
    if (kind == 27) return 20;
    if (kind == 28) return 100;
    if (kind >= 29 && kind <= 38) return 30;
    if (kind == 39 || kind == 40) return 40;
    if (kind >= 41 && kind <= 45) return 50;
    return 0;
}

bool isBomb(int kind) {
    return kind == 28 || (kind >= 29 && kind <= 38) || (kind >= 41 && kind <= 45);
}

// Kind 28 takes every other fish, bombs included. The two other groups each take a single plain
// kind: 33 takes kind 5, and 43 takes kind 3.
bool bombTakes(int bombKind, int kind) {
    if (bombKind == 28) return true;
    if (bombKind >= 29 && bombKind <= 38) return kind == bombKind - 28;
    if (bombKind >= 41 && bombKind <= 45) return kind == bombKind - 40;
    return false;
}

FishGame::FishGame(FishSettings settings, Wallet& wallet, Send send)
    : settings_(std::move(settings)),
      wallet_(wallet),
      send_(std::move(send)),
      random_(settings_.seed != 0 ? settings_.seed : std::random_device{}()),
      paths_(settings_.pathFolder) {
    // ladderOf needs at least one cannon, since enter reads the ladder's front and back and
    // changeCannon indexes into it.
    if (settings_.cannons.empty()) settings_.cannons = {settings_.startCannon};
}

void FishGame::start(TimePoint now) {
    // The clock is set before seatBots, which times the bots' first shots from it.
    now_ = now;
    running_ = true;
    nextSpawn_ = now;
    nextTroop_ = now + std::chrono::duration_cast<TimePoint::duration>(Seconds(settings_.troopSeconds));
    seatBots();
}

void FishGame::advance(TimePoint now) {
    if (!running_) return;
    now_ = now;
    for (auto it = fish_.begin(); it != fish_.end();) {
        // erase returns the following element, so the loop does not step on from a removed one.
        it = it->second.leaves <= now_ ? fish_.erase(it) : std::next(it);
    }
    // The time a troop passes also blocks the next one, however short troopSeconds is. sceneTroop
    // moves troopPassesUntil_ ahead, so the check below already holds back single fish in this
    // same step.
    if (now_ >= nextTroop_ && now_ >= troopPassesUntil_) sceneTroop();
    // No single fish while a scene troop passes.
    if (now_ >= nextSpawn_ && now_ >= troopPassesUntil_) {
        spawn();
        // Counted from now and not from the planned time, so a late step brings one spawn and not
        // a burst to catch up.
        nextSpawn_ = now_ + std::chrono::duration_cast<TimePoint::duration>(Seconds(settings_.spawnSeconds));
    }
    botsPlay();
    flushPushes();
}

// ---- chairs ----------------------------------------------------------------------------------------

int FishGame::chairOf(std::int64_t userId) const {
    for (int i = 0; i < 4; ++i) {
        // Empty chairs have id 0, so without the second test a search for user 0 would find one.
        // Bots have negative ids and are found like players, which is why callers that serve only
        // players test the sign too.
        if (chairs_[i].id == userId && userId != 0) return i;
    }
    return -1;
}

std::int64_t FishGame::cannonOf(std::int64_t userId) const {
    const int i = chairOf(userId);
    return i >= 0 ? chairs_[i].cannon : 0;
}

std::size_t FishGame::shotsInFlight(std::int64_t userId) const {
    const int i = chairOf(userId);
    return i >= 0 ? chairs_[i].shots.size() : 0;
}

std::int64_t FishGame::coinsOf(const Chair& chair) const {
    // Bots keep their coins in the chair and never touch the wallet. Callers skip empty chairs,
    // whose id 0 would otherwise be looked up as a user.
    return chair.id < 0 ? chair.botCoins : wallet_.coins(chair.id);
}

std::vector<std::int64_t> FishGame::ladderOf(const Chair& chair) const {
    std::vector<std::int64_t> ladder;
    for (const std::int64_t cannon : settings_.cannons)
        ladder.push_back(std::max<std::int64_t>(1, cannon * chair.base / 10));
    return ladder;
}

std::int64_t FishGame::startCannonOf(const Chair& chair) const {
    // Scaled exactly like the ladder, so a start cannon that is among the configured ones is also
    // found on the player's ladder.
    return std::max<std::int64_t>(1, settings_.startCannon * chair.base / 10);
}

int FishGame::seatBot(int index) {
    Chair& chair = chairs_[index];
    chair = Chair{};
    // Counting down gives each bot a new id that cannot meet a user's positive one.
    chair.id = nextBotId_--;
    chair.profile = {kBotNames[static_cast<std::size_t>(-chair.id - 1) % kBotNames.size()], 1 + index, 1};
    // Gives 50000 to 240000 in steps of 10000.
    chair.botCoins = 50000 + static_cast<std::int64_t>(random_() % 20) * 10000;
    chair.cannon = settings_.startCannon;
    // The first shots are staggered by chair, from 300 to 1200 ms, so that bots seated together do
    // not fire together.
    chair.nextBotShot = now_ + std::chrono::milliseconds(300 * (index + 1));
    return index;
}

void FishGame::seatBots() {
    int bots = 0;
    for (const Chair& chair : chairs_)
        bots += chair.id < 0 ? 1 : 0;
    // Bots fill up from the last chair while enter looks from the first, which keeps the low
    // chairs free for players. Bots already seated count towards the target.
    for (int i = 3; i >= 0 && bots < settings_.bots; --i) {
        if (chairs_[i].id != 0) continue;
        seatBot(i);
        ++bots;
        game::message::ServerMessageOtherPlayerSitDown sat;
        const Chair& chair = chairs_[i];
        auto* info = sat.mutable_playerinfos();
        info->set_userid(chair.id);
        info->set_chairid(i);
        info->set_nickname(chair.profile.nickName);
        info->set_score(chair.botCoins);
        // The 0 is the id to leave out. No seated player has it, so everyone hears of the bot.
        pushes_.push_back({0, GameMsgDefine::ServerMessageOtherPlayerSitDown_151_7, bytesOf(sat)});
        pushes_.push_back({0, ByMsgDefine::ByNotifyPlayer_150_205, gamesBody()});
    }
}

std::string FishGame::gamesBody() const {
    pb::ByNotifyPlayer games;
    for (int i = 0; i < 4; ++i) {
        const Chair& chair = chairs_[i];
        if (chair.id == 0) continue;
        auto* game = games.add_players();
        game->set_chairid(i);
        game->set_curcannon(chair.cannon);
        game->set_fishscore(coinsOf(chair));
        game->set_energycannon(chair.energy);
    }
    return bytesOf(games);
}

void FishGame::enter(std::int64_t userId, const Profile& profile) {
    // A second entry of a seated user changes nothing, so shots in flight and the chosen cannon
    // survive it.
    if (userId <= 0 || chairOf(userId) >= 0) return;
    // What the others have not heard yet happened before the newcomer's snapshot.
    flushPushes();
    int index = -1;
    // The forced chair may be empty or a bot's but not a player's. If it is taken, the search goes
    // on as usual: first an empty chair, then a bot's.
    if (settings_.forcedChair && *settings_.forcedChair >= 0 && *settings_.forcedChair < 4 &&
        chairs_[*settings_.forcedChair].id <= 0)
        index = *settings_.forcedChair;
    for (int i = 0; i < 4 && index < 0; ++i) {
        if (chairs_[i].id == 0) index = i;
    }
    for (int i = 0; i < 4 && index < 0; ++i) {
        if (chairs_[i].id < 0) index = i;
    }
    if (index < 0) {
        HC_LOG(Info) << "fish: no chair for user " << userId << ", the table is full";
        // The user stays without a chair, and request refuses whatever they send afterwards.
        return;
    }
    if (chairs_[index].id < 0) {
        // A bot gives its chair up.
        game::message::ServerMessageOtherPlayerStandUp left;
        left.set_chairid(index);
        pushes_.push_back({0, GameMsgDefine::ServerMessageOtherPlayerStandUp_151_8, bytesOf(left)});
    }
    Chair& chair = chairs_[index];
    // Starts from a clean chair, so the previous holder's shots, limits and last bullet id do not
    // carry over. A bot's shots can simply vanish, as no wallet round stands behind them.
    chair = Chair{};
    chair.id = userId;
    chair.profile = profile;
    // A base bet outside the rooms' own is taken as the usual one.
    chair.base = profile.baseBet >= 1 && profile.baseBet <= 1000000 ? profile.baseBet : 10;
    chair.cannon = startCannonOf(chair);

    // Sent after the chair is filled, so the newcomer finds their own entry in the list. The
    // others learn of the arrival from the push below, which leaves the newcomer out.
    sendPlayers(userId);
    game::message::ServerMessageOtherPlayerSitDown sat;
    auto* info = sat.mutable_playerinfos();
    info->set_userid(userId);
    info->set_chairid(index);
    info->set_nickname(profile.nickName);
    info->set_score(coinsOf(chair));
    info->set_faceid(profile.faceId);
    info->set_gender(profile.gender);
    pushes_.push_back({userId, GameMsgDefine::ServerMessageOtherPlayerSitDown_151_7, bytesOf(sat)});

    pb::ByNotifyScene scene;
    scene.set_pausetime(static_cast<float>(settings_.pauseSeconds));
    const std::optional<double> passing = troopPassing();
    scene.set_curstatus(passing ? 1 : 0);
    scene.set_surplustime(static_cast<float>(passing.value_or(0)));
    // The knob brings one troop, after the first entry.
    if (settings_.troopAfterEntry) {
        const TimePoint knob =
            now_ + std::chrono::duration_cast<TimePoint::duration>(Seconds(*settings_.troopAfterEntry));
        // The knob can only bring the next troop forward, never delay it. It is cleared at once,
        // so later entries do not bring another.
        nextTroop_ = std::min(nextTroop_, knob);
        settings_.troopAfterEntry.reset();
    }
    const std::vector<std::int64_t> ladder = ladderOf(chair);
    // Taking the ends as minimum and maximum relies on the configured cannons being in ascending
    // order.
    scene.set_mincannon(ladder.front());
    scene.set_maxcannon(ladder.back());
    sendTo(userId, ByMsgDefine::ByNotifyScene_150_201, bytesOf(scene));
    tellAll(userId, ByMsgDefine::ByNotifyPlayer_150_205, gamesBody());
}

void FishGame::sendPlayers(std::int64_t userId) {
    game::message::ServerMessageAllPlayersInfo all;
    all.set_sitdowntype(0);
    for (int i = 0; i < 4; ++i) {
        const Chair& chair = chairs_[i];
        if (chair.id == 0) continue;
        auto* info = all.add_playerinfos();
        info->set_userid(chair.id);
        info->set_chairid(i);
        info->set_nickname(chair.profile.nickName);
        info->set_score(coinsOf(chair));
        info->set_faceid(chair.profile.faceId);
        info->set_gender(chair.profile.gender);
    }
    sendTo(userId, GameMsgDefine::ServerMessageAllPlayersInfo_151_2, bytesOf(all));
}

void FishGame::leave(std::int64_t userId) {
    const int index = chairOf(userId);
    if (index < 0 || userId <= 0) return;
    Chair& chair = chairs_[index];
    // Each shot still in flight is refunded, one waiting for its bomb's second step included. This
    // has to come before the chair is cleared, as the round numbers are kept only there.
    for (const auto& [id, shot] : chair.shots)
        wallet_.refund(shot.round);
    chair = Chair{};
    game::message::ServerMessageOtherPlayerStandUp left;
    left.set_chairid(index);
    pushes_.push_back({userId, GameMsgDefine::ServerMessageOtherPlayerStandUp_151_8, bytesOf(left)});
    // Called after the stand-up notice is queued, so the others see the player go before a bot
    // sits down in the same chair.
    seatBots();
}

void FishGame::coinsChanged(std::int64_t userId) {
    const int index = chairOf(userId);
    if (index < 0 || userId <= 0) return;
    pb::ByNotifyScore score;
    score.set_chairid(index);
    score.set_fishscore(coinsOf(chairs_[index]));
    tellAll(userId, ByMsgDefine::ByNotifyScore_150_206, bytesOf(score));
}

// ---- requests --------------------------------------------------------------------------------------

void FishGame::request(std::int64_t userId, std::uint16_t sub, const std::string& body) {
    // Frames fail in two ways. An unknown number, an undecodable body or a missing chair throws
    // Refused, while a well-formed frame about a shot that is already settled is ignored by its
    // handler, since such frames can simply arrive late.
    const int index = chairOf(userId);
    if (index < 0 || userId <= 0) throw Refused("a frame from a player without a chair");
    Chair& chair = chairs_[index];
    switch (sub) {
        case 101:
            fire(chair, index, body);
            break;
        case 102:
            hit(chair, index, body);
            break;
        case 104:
            bomb(chair, index, body);
            break;
        case 105:
            changeCannon(chair, index, body);
            break;
        case 106:
            preBomb(chair, index, body);
            break;
        default:
            throw Refused("the fishing table takes no (150, " + std::to_string(sub) + ")");
    }
}

bool FishGame::withinLimit(Limit& limit, int perSecond) {
    // A new window opens with the first request a full second after the last one opened. With a
    // limit of 5 the sixth request inside a window fails, and failed ones are not counted.
    if (now_ - limit.windowStart >= std::chrono::seconds(1)) {
        limit.windowStart = now_;
        limit.count = 0;
    }
    if (limit.count >= perSecond) return false;
    ++limit.count;
    return true;
}

void FishGame::fire(Chair& chair, int index, const std::string& body) {
    pb::ByFire shot;
    if (!shot.ParseFromString(body)) throw Refused("undecodable shot");
    const std::int64_t id = shot.bulletid();
    pb::ByNotifyFire answer;
    answer.set_bulletid(id);
    // The angle may be up to 100 either way and the position has to lie on the screen. The finite
    // tests keep NaN and infinity out of the values that are passed on to the other players.
    const bool aimed = finite(shot.bulletangle()) && std::abs(shot.bulletangle()) <= 100 &&
                       finite(shot.bulletx()) && finite(shot.bullety()) && shot.bulletx() >= 0 &&
                       shot.bulletx() <= kScreenWidth && shot.bullety() >= 0 &&
                       shot.bullety() <= kScreenHeight;
    // The id has to carry the chair's digit and be higher than the last: chair 2 uses 200000000 to
    // 299999999. Rising ids keep a shot from taking the place of one still in flight.
    const bool fresh = id >= 0 && id / kChairDigit == index && id > chair.lastBullet;
    // withinLimit comes last because it counts the shot; one refused for another reason uses up
    // none of the allowance.
    if (!aimed || !fresh || chair.shots.size() >= settings_.shotsInFlight ||
        !withinLimit(chair.fire, settings_.shotsPerSecond)) {
        answer.set_errorcode(2);
        sendTo(chair.id, ByMsgDefine::ByNotifyFire_150_101, bytesOf(answer));
        return;
    }
    // Marked as used before the stake, so a shot refused for lack of coins needs a new id when it
    // is tried again.
    chair.lastBullet = id;
    const std::int64_t round = wallet_.newRound();
    // The shot is paid for here, when it is fired. Later steps only decide what its round pays
    // back.
    if (coinsOf(chair) < chair.cannon || !wallet_.stake(round, chair.id, index, chair.cannon)) {
        answer.set_errorcode(1);
        sendTo(chair.id, ByMsgDefine::ByNotifyFire_150_101, bytesOf(answer));
        return;
    }
    // The shot keeps the cannon it was fired with, so changing the cannon while it flies does not
    // alter its win.
    chair.shots[id] = Shot{round, chair.cannon, 0};
    answer.set_errorcode(0);
    answer.set_chairid(index);
    answer.set_fishscore(coinsOf(chair));
    answer.set_curcannon(chair.cannon);
    answer.set_bulletangle(shot.bulletangle());
    answer.set_bulletx(shot.bulletx());
    answer.set_bullety(shot.bullety());
    tellAll(chair.id, ByMsgDefine::ByNotifyFire_150_101, bytesOf(answer));
    // The showcase's turn: the shot catches the showcase fish at once, wherever it flies.
    if (const auto forced = showcaseCatch(chair); !forced.empty())
        settleShot(chair, index, id, forced, isBomb(fish_.at(forced.front()).kind));
}

bool FishGame::catches(int kind) {
    // Queued outcomes come before every other rule and are used up one per question, by whichever
    // shot asks next, a bot's included.
    if (!nextHits_.empty()) {
        const bool next = nextHits_.front();
        nextHits_.pop_front();
        return next;
    }
    // The showcase catches only its own fish, in their turn (fire).
    if (settings_.showcase) return false;
    if (settings_.forcedCatch) return *settings_.forcedCatch;
    const int multiple = multipleOf(kind);
    if (multiple <= 0) return false;
    // The house keeps a tenth of what the shots cost, on average.
    return std::uniform_real_distribution<double>(0, 1)(random_) < 0.9 / multiple;
}

// Closes one shot: takes it out of the chair, removes and scores the caught fish, books the win
// and announces the result. An empty list is a miss, which still closes the round and tells the
// table. The caller has already decided what is caught; here only fish that no longer exist are
// dropped.
void FishGame::settleShot(Chair& chair, int index, std::int64_t bulletId,
                          const std::vector<std::int64_t>& caught, bool special) {
    const auto found = chair.shots.find(bulletId);
    if (found == chair.shots.end()) return;
    const Shot shot = found->second;
    // Removed before anything is paid, so a second frame for the same shot finds nothing to
    // settle. The copy above keeps the round and cannon.
    chair.shots.erase(found);
    std::int64_t won = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> scores;
    std::vector<std::pair<std::int64_t, int>> kinds;
    for (const std::int64_t fishId : caught) {
        const auto fish = fish_.find(fishId);
        if (fish == fish_.end()) continue;
        const std::int64_t score = shot.cannon * multipleOf(fish->second.kind);
        scores.emplace_back(fishId, score);
        // The kind is noted because the fish is erased just below, while the troop check at the
        // end still needs it.
        kinds.emplace_back(fishId, fish->second.kind);
        won += score;
        // Erasing right after scoring means an id that is listed twice pays once.
        fish_.erase(fish);
    }
    if (chair.id > 0) {
        if (!wallet_.settle(shot.round, chair.id, won, static_cast<int>(scores.size()))) {
            HC_LOG(Error) << "fish: the shot " << bulletId << " of user " << chair.id << " was not settled";
            return;
        }
    } else {
        // A bot paid for the shot when it fired, so only the win is added.
        chair.botCoins += won;
    }
    // The two running totals cover players only; bots' coins are not real stakes.
    paidOut_ += chair.id > 0 ? won : 0;
    keptIn_ += chair.id > 0 ? shot.cannon : 0;
    // Generic because the plain and the special answer are different message types with the same
    // fields.
    const auto fill = [&](auto& answer) {
        answer.set_chairid(index);
        answer.set_fishscore(coinsOf(chair));
        answer.set_bulletid(bulletId);
        for (const auto& [fishId, score] : scores) {
            auto* fish = answer.add_fishs();
            fish->set_fishid(fishId);
            fish->set_fishscore(score);
        }
    };
    if (special) {
        pb::ByNotifyCrashSpecial answer;
        fill(answer);
        if (!scores.empty()) {
            // Relies on callers putting the bomb first in the list; the fish it took follow.
            answer.set_specialfishid(scores.front().first);
            answer.set_specialfishscore(scores.front().second);
        }
        tellAll(chair.id, ByMsgDefine::ByNotifyCrashSpecial_150_104, bytesOf(answer));
    } else {
        pb::ByNotifyCrash answer;
        fill(answer);
        tellAll(chair.id, ByMsgDefine::ByNotifyCrash_150_102, bytesOf(answer));
    }
    // Comes after the result is queued, so the other players hear of the catch before the troop
    // that starts from it.
    for (const auto& [fishId, kind] : kinds) {
        if (std::find(settings_.troopAtDeadKinds.begin(), settings_.troopAtDeadKinds.end(), kind) !=
            settings_.troopAtDeadKinds.end())
            troopAtDeadFish(fishId);
    }
}

void FishGame::hit(Chair& chair, int index, const std::string& body) {
    pb::ByCrash crash;
    if (!crash.ParseFromString(body)) throw Refused("undecodable hit");
    const auto shot = chair.shots.find(crash.bulletid());
    // Not a shot of this player in flight (or one waiting for its bomb's second step): nothing to settle.
    if (shot == chair.shots.end() || shot->second.bomb != 0 || crash.fishid_size() != 1) return;
    const auto fish = fish_.find(crash.fishid(0));
    std::vector<std::int64_t> caught;
    // A bomb cannot be caught by a plain hit, only through preBomb and bomb. catches is asked
    // last, so a hit on a fish that is gone uses up no queued outcome and no random number.
    if (fish != fish_.end() && !isBomb(fish->second.kind) && catches(fish->second.kind))
        caught.push_back(fish->first);
    // A hit on a fish that has left or been caught meanwhile still settles the shot, as a miss,
    // and its cost is not returned.
    settleShot(chair, index, crash.bulletid(), caught, false);
}

std::vector<std::int64_t> FishGame::showcaseCatch(const Chair& chair) {
    if (!settings_.showcase || chair.id <= 0 || showcaseFish_ == 0 || now_ < showcaseReady_) return {};
    // exchange clears the id, so each showcase fish gets one try. If it has left the sea already,
    // the shot flies on as a normal one.
    const auto fish = fish_.find(std::exchange(showcaseFish_, 0));
    if (fish == fish_.end()) return {};
    std::vector<std::int64_t> caught{fish->first};
    if (isBomb(fish->second.kind)) {
        for (const auto& [id, other] : fish_) {
            // The bomb is the first entry, so it takes at most six others.
            if (caught.size() > 6) break;
            if (id != fish->first && bombTakes(fish->second.kind, other.kind)) caught.push_back(id);
        }
    }
    return caught;
}

// First of the two steps of a bomb catch. It decides whether the bomb is caught and tells only the
// shooter; the client then names the fish the blast touches, and bomb settles the shot. On a miss
// the answer carries id 0 and the shot is settled here, with no second step.
void FishGame::preBomb(Chair& chair, int index, const std::string& body) {
    pb::ByPreCrashSpecial ask;
    if (!ask.ParseFromString(body)) throw Refused("undecodable bomb hit");
    const auto shot = chair.shots.find(ask.bulletid());
    if (shot == chair.shots.end() || shot->second.bomb != 0) return;
    const auto fish = fish_.find(ask.specialfishid());
    pb::ByNotifyPreCrashSpecial answer;
    answer.set_bulletid(ask.bulletid());
    if (fish != fish_.end() && isBomb(fish->second.kind) && catches(fish->second.kind)) {
        // Marks the shot as waiting. From now on hit and preBomb ignore it, and bomb accepts it
        // only with this same fish id. It still counts as a shot in flight.
        shot->second.bomb = fish->first;
        answer.set_specialfishid(fish->first);
        sendTo(chair.id, ByMsgDefine::ByNotifyPreCrashSpecial_150_106, bytesOf(answer));
        return;
    }
    answer.set_specialfishid(0);
    sendTo(chair.id, ByMsgDefine::ByNotifyPreCrashSpecial_150_106, bytesOf(answer));
    settleShot(chair, index, ask.bulletid(), {}, false);
}

void FishGame::bomb(Chair& chair, int index, const std::string& body) {
    pb::ByCrashSpecial ask;
    if (!ask.ParseFromString(body)) throw Refused("undecodable bomb catch");
    const auto shot = chair.shots.find(ask.bulletid());
    if (shot == chair.shots.end() || shot->second.bomb == 0 || shot->second.bomb != ask.specialfishid())
        return;
    std::vector<std::int64_t> caught;
    const auto bombFish = fish_.find(ask.specialfishid());
    // The bomb may have left the sea or been caught by another shot between the two steps. The
    // list then stays empty and the shot is settled as a miss.
    if (bombFish != fish_.end()) {
        caught.push_back(bombFish->first);
        const int kind = bombFish->second.kind;
        // Starting with the bomb's own id keeps it from being counted again as its own victim.
        std::set<std::int64_t> taken{bombFish->first};
        for (const std::int64_t id : ask.attachfishid()) {
            // The bomb is in the list, so with attachedFish 6 the loop stops at seven entries, the
            // bomb and six victims.
            if (caught.size() > settings_.attachedFish) break;
            const auto victim = fish_.find(id);
            // The ids come from the client, so each has to exist, be new in this list and be a
            // kind this bomb takes. A failing id is passed over without ending the loop.
            if (victim == fish_.end() || !taken.insert(id).second || !bombTakes(kind, victim->second.kind))
                continue;
            caught.push_back(id);
        }
    }
    settleShot(chair, index, ask.bulletid(), caught, true);
}

void FishGame::changeCannon(Chair& chair, int index, const std::string& body) {
    pb::ByChangeCannon change;
    if (!change.ParseFromString(body)) throw Refused("undecodable cannon change");
    if (!withinLimit(chair.cannonChanges, settings_.cannonChangesPerSecond)) return;
    const std::vector<std::int64_t> ladder = ladderOf(chair);
    auto at = std::find(ladder.begin(), ladder.end(), chair.cannon);
    // A cannon that is not on the ladder counts as standing on the first step.
    std::size_t step = at == ladder.end() ? 0 : static_cast<std::size_t>(at - ladder.begin());
    // One step up for true, one down for false. At either end the cannon stays where it is, and
    // the answer is still sent.
    if (change.cannon() && step + 1 < ladder.size()) ++step;
    if (!change.cannon() && step > 0) --step;
    chair.cannon = ladder[step];
    pb::ByNotifyChangeCannon answer;
    answer.set_chairid(index);
    answer.set_cannon(chair.cannon);
    answer.set_energycannon(chair.energy);
    tellAll(chair.id, ByMsgDefine::ByNotifyChangeCannon_150_105, bytesOf(answer));
}

// ---- the sea ---------------------------------------------------------------------------------------

std::int64_t FishGame::addFish(int kind, double seconds) {
    // Puts a fish into the sea and returns its id; announcing it is left to the caller. A time of
    // 0 or less means the length of the path is unknown, and the default fishSeconds is used.
    const std::int64_t id = nextFishId_++;
    Fish fish{kind,
              {},
              now_ + std::chrono::duration_cast<TimePoint::duration>(
                         Seconds(seconds > 0 ? seconds : settings_.fishSeconds))};
    // These kinds carry other fish, two for 22 and 23 and one for 39 and 40, each of a kind from 1
    // to 10. The callers in spawn copy them into the announcement.
    if (kind == 22 || kind == 23)
        fish.children = {1 + static_cast<int>(random_() % 10), 1 + static_cast<int>(random_() % 10)};
    if (kind == 39 || kind == 40) fish.children = {1 + static_cast<int>(random_() % 10)};
    fish_[id] = fish;
    return id;
}

std::vector<std::int64_t> FishGame::liveFish() const {
    std::vector<std::int64_t> ids;
    for (const auto& [id, fish] : fish_)
        ids.push_back(id);
    return ids;
}

void FishGame::spawn() {
    // The showcase waits for a player: a fish that swam in before anyone sat down is on no screen.
    const bool showcaseDue =
        settings_.showcase && !fish_.contains(showcaseFish_) && showcaseNext_ < kShowcaseKinds.size() &&
        std::any_of(chairs_.begin(), chairs_.end(), [](const Chair& chair) { return chair.id > 0; });
    // A due showcase fish is added even to a full sea; the random fish further down are then left
    // out.
    if (fish_.size() >= settings_.maxFish && !showcaseDue) return;
    pb::ByNotifyAppearFish appear;
    const int count = 1 + static_cast<int>(random_() % 5);
    // A single fish is never sent as one of a spaced group.
    const bool apart = count > 1 && random_() % 2 == 0;
    appear.set_type(apart ? 1 : 0);
    if (showcaseDue) {
        const int kind = kShowcaseKinds[showcaseNext_++];
        // A straight path across, swum in twice the wait, so that the fish is mid-screen in its turn.
        int path = static_cast<int>(random_() % kPathCount);
        // Goes on from a random path to the next one with exactly two points. The limit on tries
        // ends the search after a full round if there is none.
        for (int tries = 0; tries < kPathCount && paths_.pointCount(path) != 2u; ++tries)
            path = (path + 1) % kPathCount;
        const auto distance = paths_.distance(path);
        // A path of 1200 with a wait of 5 seconds gives a speed of 120, so the fish has covered
        // 600, half the way, when its turn comes.
        const float speed = distance ? static_cast<float>(*distance / (2 * settings_.showcaseSeconds)) : 100;
        showcaseFish_ = addFish(kind, distance ? *distance / speed + settings_.fishMarginSeconds : 0);
        showcaseReady_ =
            now_ + std::chrono::duration_cast<TimePoint::duration>(Seconds(settings_.showcaseSeconds));
        auto* info = appear.add_fishs();
        info->set_fishid(showcaseFish_);
        info->set_fishpath(path);
        info->set_fishspeed(speed);
        info->set_fishtype(kind);
        for (const int child : fish_[showcaseFish_].children)
            info->add_fishchild(child);
    }
    int weights = 0;
    for (int kind = 1; kind <= 45; ++kind)
        weights += spawnWeight(kind);
    for (int i = 0; i < count && fish_.size() < settings_.maxFish; ++i) {
        // Takes a number below 188 and walks through the kinds, subtracting weights: 130 loses 120
        // over kinds 1 to 10, then 4 and 4 for kinds 11 and 12, and the remaining 2 falls within
        // kind 13.
        int pick = static_cast<int>(random_() % static_cast<std::uint64_t>(weights));
        int kind = 1;
        while (pick >= spawnWeight(kind))
            pick -= spawnWeight(kind++);
        const int path = static_cast<int>(random_() % kPathCount);
        const float speed = 60.0f + static_cast<float>(random_() % 91);
        // The client starts the fish of a Type 1 message one second apart.
        const double wait = apart ? appear.fishs_size() : 0;
        const auto distance = paths_.distance(path);
        // The fish has to stay here as long as it is on the clients' screens. The third of a
        // spaced group starts 2 seconds late, so its time is 2 seconds, plus distance over speed,
        // plus the margin.
        const std::int64_t id =
            addFish(kind, distance ? wait + *distance / speed + settings_.fishMarginSeconds : 0);
        auto* info = appear.add_fishs();
        info->set_fishid(id);
        info->set_fishpath(path);
        info->set_fishspeed(speed);
        info->set_fishtype(kind);
        for (const int child : fish_[id].children)
            info->add_fishchild(child);
    }
    pushes_.push_back({0, ByMsgDefine::ByNotifyAppearFish_150_202, bytesOf(appear)});
}

void FishGame::botsPlay() {
    for (int index = 0; index < 4; ++index) {
        Chair& chair = chairs_[index];
        if (chair.id >= 0) continue;
        // Shots that have flown their time land: on a plain fish the bot may catch, or nothing.
        while (!chair.shots.empty() && chair.shots.begin()->second.lands <= now_) {
            // The id is copied because settleShot erases the entry it came from. That removal also
            // moves the loop on to the next shot.
            const std::int64_t landed = chair.shots.begin()->first;
            std::vector<std::int64_t> plain;
            for (const auto& [fishId, fish] : fish_) {
                // Bots aim at plain fish only, as the two-step bomb exchange needs a client. With
                // no plain fish in the sea the shot lands on nothing and its cost is gone.
                if (!isBomb(fish.kind)) plain.push_back(fishId);
            }
            std::vector<std::int64_t> caught;
            if (!plain.empty()) {
                const std::int64_t target = plain[random_() % plain.size()];
                if (catches(fish_[target].kind)) caught.push_back(target);
            }
            settleShot(chair, index, landed, caught, false);
        }
        if (now_ < chair.nextBotShot) continue;
        chair.nextBotShot =
            now_ + std::chrono::duration_cast<TimePoint::duration>(Seconds(settings_.botShotSeconds));
        if (chair.botCoins < chair.cannon) chair.botCoins += 100000;  // a bot tops itself up
        chair.botCoins -= chair.cannon;
        // Built the way fire expects of players: the seventh shot from chair 2 is 200000007. The
        // remainder keeps the counter from running into the chair digit.
        const std::int64_t id = index * kChairDigit + (++chair.lastBullet % kChairDigit);
        pb::ByNotifyFire shot;
        shot.set_errorcode(0);
        shot.set_chairid(index);
        shot.set_fishscore(chair.botCoins);
        shot.set_bulletid(id);
        shot.set_curcannon(chair.cannon);
        // A bot sits at the bottom of its own screen and shoots into the sea above it.
        shot.set_bulletx(200.0f + static_cast<float>(random_() % 736));
        shot.set_bullety(250.0f + static_cast<float>(random_() % 300));
        // The remainder is cast to int before 60 is taken off, since unsigned arithmetic would
        // wrap below zero. The result lies between -60 and 60.
        shot.set_bulletangle(static_cast<float>(static_cast<int>(random_() % 121) - 60));
        pushes_.push_back({0, ByMsgDefine::ByNotifyFire_150_101, bytesOf(shot)});
        // Round 0 because no wallet stake exists. The landing time is set for bots, whose shots
        // have no client to report a hit.
        chair.shots[id] = Shot{
            0, chair.cannon, 0,
            now_ + std::chrono::duration_cast<TimePoint::duration>(Seconds(settings_.botFlightSeconds))};
    }
}

// ---- sending ---------------------------------------------------------------------------------------

void FishGame::sendTo(std::int64_t userId, MessagePair pair, const std::string& body) const {
    if (userId > 0) send_(userId, pair, body);
}

void FishGame::tellAll(std::int64_t actor, MessagePair pair, const std::string& body) {
    // The acting player gets the answer at once, and the push leaves them out so that it does not
    // arrive twice. The others receive it with the next flush.
    sendTo(actor, pair, body);
    pushes_.push_back({actor, pair, body});
}

void FishGame::flushPushes() {
    std::vector<Push> due;
    // The queue is emptied before sending, so a push added meanwhile waits for the next flush and
    // does not disturb this loop.
    due.swap(pushes_);
    for (const Push& push : due) {
        for (const Chair& chair : chairs_) {
            // Pushes go to those seated at this moment, not when they were queued. That is why
            // enter flushes before it gives out a chair.
            if (chair.id > 0 && chair.id != push.except) send_(chair.id, push.pair, push.body);
        }
    }
}

}  // namespace servers::fish

namespace servers::fish {

std::optional<double> FishGame::troopPassing() const {
    // None once the troop is through; otherwise the seconds left, which a newcomer's scene message
    // shows.
    if (now_ >= troopPassesUntil_) return std::nullopt;
    return std::chrono::duration_cast<Seconds>(troopPassesUntil_ - now_).count();
}

void FishGame::sceneTroop() {
    // The client sweeps the surf for a second before the troop comes; its fish leave a little after it.
    constexpr double kSurfSeconds = 1, kMarginSeconds = 2;
    // Empties the sea without paying for anything. Shots already in flight stay open and are
    // settled as misses when their hits arrive.
    fish_.clear();
    std::vector<std::int64_t> ids;
    // The builder asks for an id for each fish it places. The ids are collected because the
    // leaving times depend on the length of the finished troop; until then the fish carry
    // addFish's default time.
    const pb::ByNotifyFishArray troop = fish::sceneTroop(random_, [&](int kind) {
        const std::int64_t id = addFish(kind);
        ids.push_back(id);
        return id;
    });
    // A troop of 20 seconds passes until second 21, and its fish leave at second 23. During those
    // last 2 seconds single fish may already swim in.
    const double seconds = kSurfSeconds + troopSeconds(troop);
    troopPassesUntil_ = now_ + std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds));
    for (const std::int64_t id : ids)
        fish_[id].leaves =
            troopPassesUntil_ + std::chrono::duration_cast<TimePoint::duration>(Seconds(kMarginSeconds));
    // Counted from the start of this troop, not its end. If it falls due while the troop still
    // passes, advance waits.
    nextTroop_ = now_ + std::chrono::duration_cast<TimePoint::duration>(Seconds(settings_.troopSeconds));
    nextSpawn_ = troopPassesUntil_;
    pushes_.push_back({0, ByMsgDefine::ByNotifyFishArray_150_203, bytesOf(troop)});
}

// Adds a troop starting from a caught fish. Unlike sceneTroop it leaves the other fish in the sea,
// does not hold back single fish and has no surf second. The caught fish is already gone from
// fish_, so only its id is handed on.
void FishGame::troopAtDeadFish(std::int64_t fishId) {
    constexpr double kMarginSeconds = 2;
    std::vector<std::int64_t> ids;
    const pb::ByNotifyFishArray troop = deadFishTroop(fishId, random_, [&](int kind) {
        const std::int64_t id = addFish(kind);
        ids.push_back(id);
        return id;
    });
    const TimePoint leaves =
        now_ + std::chrono::duration_cast<TimePoint::duration>(Seconds(troopSeconds(troop) + kMarginSeconds));
    // Replaces the default time, so the whole troop leaves together, 2 seconds after it has
    // passed.
    for (const std::int64_t id : ids)
        fish_[id].leaves = leaves;
    pushes_.push_back({0, ByMsgDefine::ByNotifyFishArray_150_203, bytesOf(troop)});
}

}  // namespace servers::fish
