/*
 * Works out where chairs, cannons, aims and bullets sit on the fishing table, and turns the
 * table's messages into new state or into records to draw. The state functions take the table by
 * value and return the changed copy, so the caller must keep the result; shotAnswered and
 * shotShown change the table in place because their return value is something else. Chair numbers
 * are range-checked, mostly through seatOfChair, before they index the chairs. Order matters:
 * loggedIn must set the user's id before allPlayers can find the user's chair, and until that
 * chair is known nobody is seated.
 */
#include "app/games/vuda/VUDARules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <sstream>

#include "app/conf/HCTextTable.h"
#include "app/core/HCFields.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/base/Log.h"

namespace VUDARules {

namespace {

bool validChair(int chair) {
    return chair >= 0 && chair <= 3;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

const char* seatName(VUDASeat seat) {
    switch (seat) {
        case VUDASeat::LD:
            return "LD";
        case VUDASeat::RD:
            return "RD";
        case VUDASeat::RU:
            return "RU";
        case VUDASeat::LU:
            return "LU";
    }
    // Reached only by a value outside the four enumerators; it falls back to RD, as cannonPivot
    // does.
    return "RD";
}

std::optional<VUDASeat> seatOfChair(int userChair, int chair) {
    // An unknown user chair also lies outside 0-3 and yields no seat, so callers use an empty
    // result as the range check before indexing the chairs.
    if (!validChair(userChair) || !validChair(chair)) return std::nullopt;
    // The server's own table: 0 LD, 1 RD, 2 RU, 3 LU; mirrored top to bottom for a user at the top.
    static constexpr VUDASeat server[4] = {VUDASeat::LD, VUDASeat::RD, VUDASeat::RU, VUDASeat::LU};
    // For a user at chair 2, chair 2 shows at RD, chair 3 at LD and chair 0 at LU, so the user's
    // own row is always the lower one.
    static constexpr VUDASeat mirrored[4] = {VUDASeat::LU, VUDASeat::RU, VUDASeat::RD, VUDASeat::LD};
    return upForServer(userChair) ? mirrored[chair] : server[chair];
}

VUDASeat userSeat(int userChair) {
    // Must agree with seatOfChair for the user's own chair: 0 and 3 give LD, 1 and 2 give RD. A
    // change to the tables there has to be matched here.
    return userChair == 0 || userChair == 3 ? VUDASeat::LD : VUDASeat::RD;
}

bool upForServer(int chair) {
    return chair == 2 || chair == 3;
}

bool upForClient(VUDASeat seat) {
    return seat == VUDASeat::RU || seat == VUDASeat::LU;
}

// The rows mirror each other about the middle of the screen: 49 + 591 is kScreenHeight, so
// flipping y carries a lower pivot onto the upper one.
VUDAPoint cannonPivot(VUDASeat seat) {
    switch (seat) {
        case VUDASeat::LD:
            return {400, 49};
        case VUDASeat::RD:
            return {720, 49};
        case VUDASeat::RU:
            return {720, 591};
        case VUDASeat::LU:
            return {400, 591};
    }
    return {720, 49};
}

double fireDegrees(VUDASeat seat, VUDAPoint point) {
    const VUDAPoint pivot = cannonPivot(seat);
    // The x difference goes first, so 0 degrees is straight up and positive angles lean right.
    // From LD the point (500, 149) is 100 across and 100 up, which gives 45.
    return std::atan2(point.x - pivot.x, point.y - pivot.y) * 180 / std::numbers::pi;
}

VUDAPoint fireWorldPos(VUDASeat seat, double angle) {
    const VUDAPoint pivot = cannonPivot(seat);
    // Sine goes with x and cosine with y to match the angle of fireDegrees: LD at 0 degrees gives
    // (400, 139), at 90 degrees (490, 49).
    return {pivot.x + kMuzzle * std::sin(radians(angle)), pivot.y + kMuzzle * std::cos(radians(angle))};
}

int bulletLevel(double cannon) {
    if (cannon >= 5000) return 3;
    if (cannon >= 1000) return 2;
    return 1;
}

std::string cannonText(double cannon) {
    // Whole values skip the stream, which would write 10000000000 as 1e+10. The finite test and
    // the bound keep the cast within the range of the integer.
    if (std::isfinite(cannon) && cannon == std::floor(cannon) && std::abs(cannon) < 1e15)
        return std::to_string(static_cast<std::int64_t>(cannon));
    std::ostringstream text;
    text.precision(10);
    text << cannon;
    return text.str();
}

VUDAPoint cannonActionPos(VUDASeat seat, VUDAPoint pivot) {
    return {pivot.x, upForClient(seat) ? pivot.y + 2 : pivot.y - 2};
}

double barrelTurnSeconds(double from, double to) {
    const double difference = std::abs(to - from);
    // A turn of exactly 30 is still instant; 60 degrees take 0.06 seconds, and from 100 degrees on
    // the cap of 0.1 holds.
    if (difference <= 30) return 0;
    return std::min(0.1, difference / 1000);
}

bool withinFiringAngle(double angle) {
    // Both limits are allowed; a NaN angle fails the comparisons and so does not fire.
    return angle >= -kFireAngleLimit && angle <= kFireAngleLimit;
}

std::int64_t shotID(int chair, std::int64_t count) {
    // "%s%08d" of the chair and the count, read back as a number.
    char text[32];
    // Chair 2 with count 57 writes "200000057"; for chair 0 the leading zeros vanish and 57 is
    // left. The padding keeps the chairs' ids apart for counts up to 99999999.
    std::snprintf(text, sizeof text, "%d%08lld", chair, static_cast<long long>(count));
    return std::strtoll(text, nullptr, 10);
}

VUDATableState shotSent(VUDATableState table, std::int64_t bulletID) {
    // Far more than can fly at once; an unanswered shot beyond it is forgotten.
    constexpr std::size_t kMostWaiting = 64;
    // New ids go to the back, so the front is the oldest; shotAnswered relies on this order.
    table.pendingShots.push_back(bulletID);
    while (table.pendingShots.size() > kMostWaiting)
        table.pendingShots.pop_front();
    return table;
}

std::optional<std::int64_t> shotAnswered(VUDATableState& table, bool accepted, std::int64_t bulletID) {
    auto& waiting = table.pendingShots;
    const auto named = std::find(waiting.begin(), waiting.end(), bulletID);
    if (accepted) {
        // An accepted id that is not waiting, for example one already pushed out by the limit, is
        // simply ignored.
        if (named != waiting.end()) waiting.erase(named);
        return std::nullopt;
    }
    if (named != waiting.end()) {
        waiting.erase(named);
        return bulletID;
    }
    // An echoed id that no longer waits was answered already.
    if (bulletID != 0 || waiting.empty()) return std::nullopt;
    const std::int64_t oldest = waiting.front();
    waiting.pop_front();
    return oldest;
}

bool isBomb(int kind) {
    // Kinds 39 and 40 are no bombs. The ranges must stay in step with those of bombTakes.
    return kind == 28 || (kind >= 29 && kind <= 38) || (kind >= 41 && kind <= 45);
}

bool bombTakes(int bombKind, int kind) {
    // Kind 28 takes other bombs and its own kind too. The two ranges below overlap in what they
    // take: 29 and 41 both take kind 1.
    if (bombKind == 28) return true;
    if (bombKind >= 29 && bombKind <= 38) return kind == bombKind - 28;
    if (bombKind >= 41 && bombKind <= 45) return kind == bombKind - 40;
    return false;
}

std::string loginErrorText(int code, const HCTextTable& texts, std::optional<std::int64_t> minimum,
                           std::optional<std::int64_t> maximum) {
    const std::string key = "loginGameError" + std::to_string(code);
    if (!texts.has(key)) return "登录失败（" + std::to_string(code) + "）";
    std::string text = texts.text(key);
    const auto at = text.find("%s");
    if (at == std::string::npos) return text;
    // Code 3 shows the minimum and code 4 the maximum; for another code, or an unknown limit, the
    // placeholder is replaced by nothing so that no raw %s is displayed.
    const std::optional<std::int64_t> limit = code == 3 ? minimum : code == 4 ? maximum : std::nullopt;
    text.replace(at, 2, limit ? HCUtilsAide::numberToKW(*limit) : std::string());
    return text;
}

VUDATableState loggedIn(VUDATableState table, std::int64_t userID) {
    table.userID = userID;
    return table;
}

VUDATableState allPlayers(VUDATableState table, const GameMsgDefine::ServerMessageAllPlayersInfo& body) {
    // Two passes are needed: playerSat drops records while the user's chair is unknown, so a
    // single pass would lose players listed ahead of the user. When no record matches, the earlier
    // chair stays.
    for (const auto& player : body.PlayerInfos()) {
        if (player.UserID() == table.userID && validChair(player.ChairID())) {
            table.userChairID = player.ChairID();
            break;
        }
    }
    for (const auto& player : body.PlayerInfos())
        table = playerSat(std::move(table), player);
    return table;
}

VUDATableState playerSat(VUDATableState table, const GameMsgDefine::PlayerInfo& player) {
    // The fallback of -1 is no chair, so a record that yields it is dropped by the next check
    // instead of landing on chair 0.
    const int chair = player.ChairID(-1);
    if (!seatOfChair(table.userChairID, chair)) return table;
    VUDAChairState& at = table.chairs[static_cast<std::size_t>(chair)];
    // The whole record is replaced, so coins, cannon and the inGame flag return to their defaults
    // until playersInGame fills them again.
    at = VUDAChairState{.sat = true, .userID = player.UserID(), .nickName = player.NickName()};
    return table;
}

VUDATableState playerLeft(VUDATableState table, int chair) {
    if (!validChair(chair)) return table;
    table.chairs[static_cast<std::size_t>(chair)] = {};
    return table;
}

VUDATableState playersInGame(VUDATableState table, const ByMsgDefine::ByNotifyPlayer& body) {
    for (const auto& player : body.Players()) {
        const int chair = player.ChairID(-1);
        if (!seatOfChair(table.userChairID, chair)) continue;
        VUDAChairState& at = table.chairs[static_cast<std::size_t>(chair)];
        // This flag opens the chair to coinsOf, cannonOf and energyOf, which change nothing before
        // it is set.
        at.inGame = true;
        at.coins = player.FishScore();
        // Read as a number: the offline table's levels may be fractions.
        at.cannon = HCFields::number(player.json(), "CurCannon");
        at.energy = player.EnergyCannon();
    }
    return table;
}

bool inGame(const VUDATableState& table, int chair) {
    // The seat test comes first because it also keeps the index in range.
    return seatOfChair(table.userChairID, chair) && table.chairs[static_cast<std::size_t>(chair)].inGame;
}

VUDATableState coinsOf(VUDATableState table, int chair, std::int64_t coins) {
    if (inGame(table, chair)) table.chairs[static_cast<std::size_t>(chair)].coins = coins;
    return table;
}

VUDATableState cannonOf(VUDATableState table, int chair, double cannon, bool energy) {
    if (!inGame(table, chair)) return table;
    table.chairs[static_cast<std::size_t>(chair)].cannon = cannon;
    table.chairs[static_cast<std::size_t>(chair)].energy = energy;
    return table;
}

VUDATableState energyOf(VUDATableState table, int chair, bool energy) {
    if (inGame(table, chair)) table.chairs[static_cast<std::size_t>(chair)].energy = energy;
    return table;
}

VUDATableState checkin(VUDATableState table, const ByMsgDefine::ByNotifyScene& body) {
    table.DurationFreeze = body.PauseTime(kDefaultFreeze);
    return table;
}

std::vector<VUDAFishRecord> appearingFish(const ByMsgDefine::ByNotifyAppearFish& body) {
    std::vector<VUDAFishRecord> fish;
    const bool apart = body.Type() == 1;
    int i = 0;
    for (const auto& info : body.Fishs()) {
        // Numbered before the filter, so a dropped fish still uses up its second: of three fish
        // with the middle one dropped, the delays are 0 and 2.
        const int number = i++;
        const int kind = info.FishType();
        if (kind < 1 || kind > 45 || !(info.FishSpeed() > 0)) continue;
        VUDAFishRecord record{.id = info.FishID(),
                              .path = info.FishPath(),
                              .speed = info.FishSpeed(),
                              .type = kind,
                              .delay = apart ? number : 0.0};
        for (const std::int32_t child : info.FishChild())
            record.children.push_back(child);
        fish.push_back(std::move(record));
    }
    return fish;
}

std::vector<VUDATroopGroup> troopGroups(const ByMsgDefine::ByNotifyFishArray& body, VUDAPoint offset) {
    std::vector<VUDATroopGroup> groups;
    for (const auto& group : body.FishArrays()) {
        VUDATroopGroup made{.speed = group.Speed(), .type = group.Type()};
        std::size_t points = 0;
        for (const auto& leg : group.Actions()) {
            VUDATroopLeg way{.time = leg.Time()};
            for (const auto& point : leg.Path())
                way.path.push_back({point.X() + offset.x, point.Y() + offset.y});
            // Counted before the move on the next line empties the leg.
            points += way.path.size();
            made.paths.push_back(std::move(way));
        }
        // The negated comparison also drops a NaN speed. A leg without points is kept as long as
        // another leg of the group has one.
        if (!(made.speed > 0) || points == 0) {
            HC_LOG(Warn) << "vuda: a troop group is left out: speed " << made.speed << ", " << points
                         << " path points";
            continue;
        }
        for (const auto& fish : group.Fishs())
            made.fishs.push_back(
                {fish.FishID(), fish.FishType(), fish.FishAngle(), {fish.FishX(), fish.FishY()}});
        groups.push_back(std::move(made));
    }
    return groups;
}

std::optional<VUDABulletRecord> shotShown(VUDATableState& table, const VUDAShot& shot) {
    const std::optional<VUDASeat> seat = seatOfChair(table.userChairID, shot.chair);
    if (!seat) return std::nullopt;
    const bool mine = shot.chair == table.userChairID;
    // Only the user's own repeats are dropped, since such a shot can be told by both the send and
    // the answer; other chairs' shots are drawn even when the id is known.
    if (mine && table.handleBulletIDs.contains(shot.bulletID)) return std::nullopt;
    table.handleBulletIDs.insert(shot.bulletID);
    double angle = shot.angle;
    if (upForClient(*seat) != upForClient(userSeat(table.userChairID))) {
        // The shooter's aim is in a screen flipped against the user's. For a user at chair 0 and a
        // shooter at chair 2, an aim at (720, 540) becomes (720, 100); seen from the RU pivot
        // (720, 591) that is 180 degrees, straight down.
        angle = fireDegrees(*seat, {shot.point.x, kScreenHeight - shot.point.y});
    }
    // The energy look comes from the chair's current record, as the shot itself does not carry it.
    const VUDAChairState& chair = table.chairs[static_cast<std::size_t>(shot.chair)];
    return VUDABulletRecord{.id = shot.bulletID,
                            .chairid = shot.chair,
                            .level = bulletLevel(shot.cannon),
                            .degrees = angle,
                            .position = fireWorldPos(*seat, angle),
                            .energy = chair.energy};
}

}  // namespace VUDARules
