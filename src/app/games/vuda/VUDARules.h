#pragma once
// The fishing table's rules as pure functions: chairs to seats (the user always sits at the bottom),
// aims and muzzles, bullet levels, bombs, and what each message of the table changes or asks to show.
// No node, no service: tested with tables of cases.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/games/vuda/VUDATableState.h"
#include "app/games/vuda/define/proto/ByMsgDefine.h"
#include "app/messages/GameMsgDefine.h"

class HCTextTable;

// The four seats of the screen: lower left, lower right, upper right, upper left.
enum class VUDASeat { LD, RD, RU, LU };

struct VUDAPoint {
    double x = 0;
    double y = 0;
    bool operator==(const VUDAPoint&) const = default;
};

// A fish that swims in on a path.
struct VUDAFishRecord {
    std::int64_t id = 0;
    int path = 0;
    double speed = 0;
    int type = 0;
    std::vector<int> children;
    double degrees = 0;
    double delay = 0;  // seconds before it starts
    bool operator==(const VUDAFishRecord&) const = default;
};

// A troop: its groups, each with its fish and the legs of its way.
struct VUDATroopFish {
    std::int64_t id = 0;
    int type = 0;
    double degrees = 0;
    VUDAPoint pos;
    bool operator==(const VUDATroopFish&) const = default;
};
struct VUDATroopLeg {
    std::vector<VUDAPoint> path;
    double time = 0;  // seconds of rest after the leg
    bool operator==(const VUDATroopLeg&) const = default;
};
struct VUDATroopGroup {
    std::vector<VUDATroopFish> fishs;
    std::vector<VUDATroopLeg> paths;
    double speed = 0;
    int type = 0;
    bool operator==(const VUDATroopGroup&) const = default;
};

// A bullet to draw.
struct VUDABulletRecord {
    std::int64_t id = 0;
    int chairid = 0;
    int level = 1;
    double degrees = 0;
    VUDAPoint position;  // the shooter's muzzle, screen coordinates
    bool energy = false;
    bool operator==(const VUDABulletRecord&) const = default;
};

// A shot as an answer (or the user's own send) tells it.
struct VUDAShot {
    int chair = 0;
    std::int64_t bulletID = 0;
    double cannon = 0;
    double angle = 0;
    VUDAPoint point;  // the aim in the shooter's own screen
};

// What a hit result shows: one catch effect, coins for each fish, then the shooter's coins; the net at
// the bullet in every case.
struct VUDAHitEffect {
    int chairID = 0;
    std::int64_t fishID = 0;
    std::int64_t score = 0;  // the catch's total
    std::vector<std::int64_t> deadFishs;
    bool operator==(const VUDAHitEffect&) const = default;
};
struct VUDAHitFish {
    int chairID = 0;
    std::int64_t fishID = 0;
    std::int64_t score = 0;
    bool bomb = false;  // the catch took several fish
    bool operator==(const VUDAHitFish&) const = default;
};
struct VUDAHitResult {
    std::optional<VUDAHitEffect> effect;
    std::vector<VUDAHitFish> fish;
    std::optional<std::int64_t> coins;  // the shooter's coins after the catch
    std::int64_t bulletID = 0;
    bool operator==(const VUDAHitResult&) const = default;
};

namespace VUDARules {

inline constexpr double kScreenHeight = 640;
inline constexpr double kMuzzle = 90;  // design pixels from the pivot to the muzzle
inline constexpr double kDefaultFreeze = 5;

const char* seatName(VUDASeat seat);
// The seat that shows a chair for a user at userChair; none while the user's chair is unknown or for a
// chair outside 0-3.
std::optional<VUDASeat> seatOfChair(int userChair, int chair);
// The user's own seat: LD for chairs 0 and 3, RD for every other value (an unknown chair included).
VUDASeat userSeat(int userChair);
// The chair sits at the top of the server's table (2 or 3): the user at it sees the fish mirrored.
bool upForServer(int chair);
// The seat is at the top of the screen.
bool upForClient(VUDASeat seat);
// The cannon's pivot on the screen.
VUDAPoint cannonPivot(VUDASeat seat);
// The aim angle of a point seen from the seat's cannon: atan2(dx, dy) in degrees.
double fireDegrees(VUDASeat seat, VUDAPoint point);
// The muzzle: 90 pixels from the pivot along the angle.
VUDAPoint fireWorldPos(VUDASeat seat, double angle);
// The bullet level of a cannon level: 3 from 5000, 2 from 1000, else 1.
int bulletLevel(double cannon);
// A cannon level as its plate shows it: "10", "2.5", "1.25".
std::string cannonText(double cannon);
// Where the cannon buttons sit: 2 pixels below the pivot of a bottom seat, 2 above a top seat's.
VUDAPoint cannonActionPos(VUDASeat seat, VUDAPoint pivot);
// The seconds a barrel takes to turn from one rotation to another: none up to 30 degrees, else
// difference / 1000, at most 0.1.
double barrelTurnSeconds(double from, double to);

// Firing: a shot goes out only within 100 degrees of straight up, and while fewer than 20 of the user's
// bullets are counted in flight.
inline constexpr double kFireInterval = 0.2;
inline constexpr int kFireLimit = 20;
inline constexpr double kFireAngleLimit = 100;
bool withinFiringAngle(double angle);
// A shot's id: the number that the chair digit followed by the run's count padded to eight digits reads
// (chair 0: the count itself).
std::int64_t shotID(int chair, std::int64_t count);
// The user's shot went out: its id waits for the server's answer (the oldest first).
VUDATableState shotSent(VUDATableState table, std::int64_t bulletID);
// The server answered one of the user's shots. Accepted: its id stops waiting. Refused: the shot the
// answer names (by its echoed id; without one, the oldest one waiting) stops waiting and is returned, so
// that its count is given back; none when that shot does not wait (answered already, or none sent).
std::optional<std::int64_t> shotAnswered(VUDATableState& table, bool accepted, std::int64_t bulletID);

// Bomb kinds (28, 29-38, 41-45), and the kinds a bomb takes with it: 28 every kind, 29-38 the kind
// minus 28, 41-45 the kind minus 40.
bool isBomb(int kind);
bool bombTakes(int bombKind, int kind);
// The freeze kind: every other fish stops.
inline constexpr int kFreezeKind = 27;

// The alert of a refused game login: the text "loginGameError<code>" (its %s the room's limit when
// known, else left out); a code without a text reads "登录失败" with the code.
std::string loginErrorText(int code, const HCTextTable& texts,
                           std::optional<std::int64_t> minimum = std::nullopt,
                           std::optional<std::int64_t> maximum = std::nullopt);

// Players.
VUDATableState loggedIn(VUDATableState table, std::int64_t userID);
// 151/2: the user's chair from the first record with the user's id (when there is one), then every
// record sits.
VUDATableState allPlayers(VUDATableState table, const GameMsgDefine::ServerMessageAllPlayersInfo& body);
VUDATableState playerSat(VUDATableState table, const GameMsgDefine::PlayerInfo& player);
VUDATableState playerLeft(VUDATableState table, int chair);
VUDATableState playersInGame(VUDATableState table, const ByMsgDefine::ByNotifyPlayer& body);
// Coins or a cannon for a chair whose game record came; anything else changes nothing.
VUDATableState coinsOf(VUDATableState table, int chair, std::int64_t coins);
VUDATableState cannonOf(VUDATableState table, int chair, double cannon, bool energy);
VUDATableState energyOf(VUDATableState table, int chair, bool energy);
VUDATableState checkin(VUDATableState table, const ByMsgDefine::ByNotifyScene& body);
// The chair has a seat and its game record.
bool inGame(const VUDATableState& table, int chair);

// 150/202: the fish in list order, one second apart when Type is 1, else together. A fish of no kind
// (outside 1-45) or without speed is left out.
std::vector<VUDAFishRecord> appearingFish(const ByMsgDefine::ByNotifyAppearFish& body);
// 150/203: the groups, each leg's points moved by the offset (the fish's own places are not). A group
// without speed or without any point is left out.
std::vector<VUDATroopGroup> troopGroups(const ByMsgDefine::ByNotifyFishArray& body, VUDAPoint offset);

// A shot to draw: none when it is the user's and already drawn (its id is then only noted), or when its
// chair has no seat. A shot from the other half of the screen flies to the point mirrored top to bottom,
// re-aimed from the shooter's cannon.
std::optional<VUDABulletRecord> shotShown(VUDATableState& table, const VUDAShot& shot);

// 150/102 and 150/104 answers alike.
template <class Body>
VUDAHitResult hitResult(const Body& body) {
    VUDAHitResult result;
    result.bulletID = body.BulletID();
    const auto fishs = body.Fishs();
    if (fishs.empty()) return result;
    const bool bomb = fishs.size() > 1;
    VUDAHitEffect effect{.chairID = body.ChairID(), .fishID = fishs[0].FishID()};
    for (const auto& fish : fishs) {
        effect.score += fish.FishScore();
        effect.deadFishs.push_back(fish.FishID());
        result.fish.push_back({body.ChairID(), fish.FishID(), fish.FishScore(), bomb});
    }
    result.effect = std::move(effect);
    result.coins = body.FishScore();
    return result;
}

}  // namespace VUDARules
