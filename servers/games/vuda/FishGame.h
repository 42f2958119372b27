#pragma once
// The stand-in fishing table: four chairs of players and bots shooting at the fish it spawns, on the
// servers' clock. It trusts nothing a client sends: a shot must carry the shooter's chair and a fresh
// id, aim within the table's limits and cost a cannon level the player's coins cover; a hit counts only
// for the sender's own shot in flight against a fish the table spawned and still holds, and a bomb only
// takes fish of the kinds it may. Every shot in flight is a stake until its hit is settled.
//
// Pure logic: coins come and go through a Wallet, messages leave through a send function, and time
// comes in through advance(); FishTable puts it on the game port.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "servers/Frame.h"
#include "servers/games/vuda/FishPaths.h"

namespace servers::fish {

using TimePoint = std::chrono::system_clock::time_point;
using Seconds = std::chrono::duration<double>;

struct FishSettings {
    std::uint64_t seed = 0;  // 0: a seed of its own
    double spawnSeconds = 2;
    std::size_t maxFish = 40;
    // A fish has left the screen once it has swum its path's time (read from the path files in
    // pathFolder) and a margin; a path that cannot be read gives fishSeconds.
    std::string pathFolder;
    double fishMarginSeconds = 5;
    double fishSeconds = 40;
    int bots = 1;  // chairs the bots keep while players leave them free
    double botShotSeconds = 1.2;
    double botFlightSeconds = 0.8;  // a bot's shot lands (and its hit is settled) this long after it
    // The cannon ladder and the first cannon in a room of base bet 10; a room's own are these times its
    // base bet over 10.
    std::vector<std::int64_t> cannons{10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    std::int64_t startCannon = 100;
    double pauseSeconds = 5;         // a freeze
    std::size_t shotsInFlight = 30;  // the client keeps 20 in the air
    int shotsPerSecond = 8;          // the client fires every 0.2 s
    int cannonChangesPerSecond = 4;
    std::size_t attachedFish = 60;  // the most fish one bomb takes
    // A troop replaces the fish on screen this often; a catch of these kinds sets a troop free where the
    // fish was.
    double troopSeconds = 240;
    std::vector<int> troopAtDeadKinds{22, 23, 39, 40};
    // Test knobs: the chair a newcomer takes when it is free; every hit catches (true) or misses; a scene
    // troop this many seconds after the first player sits.
    std::optional<int> forcedChair;
    std::optional<double> troopAfterEntry;
    std::optional<bool> forcedCatch;
    // Showcase: besides the usual fish, one fish of each showcased kind swims in, one after another, on
    // a straight path it crosses in twice showcaseSeconds; once it has been in the sea showcaseSeconds
    // (mid-screen), the user's next shot catches it at once (a bomb with the fish it takes), wherever the
    // shot flies. Nothing else is caught, so every catch on the screen is the showcase's.
    bool showcase = false;
    double showcaseSeconds = 6;

    // The defaults with the knobs of the servers' environment (HALL_FISH_CHAIR, HALL_FISH_CATCH,
    // HALL_FISH_TROOP, HALL_FISH_SPAWN, HALL_FISH_SHOWCASE).
    static FishSettings fromEnvironment();
};

// The kinds the showcase brings in, in order: every catch effect, coin and plate shows among them.
inline constexpr std::array<int, 8> kShowcaseKinds{14, 17, 20, 24, 27, 28, 33, 41};

// The coins a fish pays for each coin of the shot.
int multipleOf(int kind);
bool isBomb(int kind);
bool bombTakes(int bombKind, int kind);

// The players' coins, kept elsewhere; a store behind it journals the shots in flight (StakeJournal).
class Wallet {
public:
    virtual ~Wallet() = default;
    virtual std::int64_t coins(std::int64_t userId) const = 0;
    // A shot's round; its stake and its settlement carry the id.
    virtual std::int64_t newRound() = 0;
    virtual bool stake(std::int64_t round, std::int64_t userId, int chair, std::int64_t amount) = 0;
    // Pays what the shot won (0 for a miss) and closes its stake; the fish it caught count for the
    // player's tasks in the same change.
    virtual bool settle(std::int64_t round, std::int64_t userId, std::int64_t credit, int fishCaught) = 0;
    // Gives an open shot back (its shooter left before it hit).
    virtual void refund(std::int64_t round) = 0;
};

struct Profile {
    std::string nickName;
    int faceId = 1;
    int gender = 1;
    std::int64_t baseBet = 10;  // the room's: the unit of the player's cannon ladder
};

// Thrown for a body the table refuses outright; the connection is closed.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FishGame {
public:
    using Send = std::function<void(std::int64_t userId, MessagePair pair, const std::string& body)>;

    FishGame(FishSettings settings, Wallet& wallet, Send send);

    void start(TimePoint now);
    // Runs what is due (fish, bots), then the pushes of the tick go out.
    void advance(TimePoint now);

    // A player came in after the game login: a chair, the table's players, its state and games.
    void enter(std::int64_t userId, const Profile& profile);
    // Logout or a lost connection: the shots in flight are given back and the chair is freed.
    void leave(std::int64_t userId);
    // The player's coins changed outside the table (relief money): every seat hears them (150/206), the
    // player at once.
    void coinsChanged(std::int64_t userId);
    // A main-150 frame of a player at the table. Throws Refused for a body it will not take.
    void request(std::int64_t userId, std::uint16_t sub, const std::string& body);
    // What the players other than the actor see goes out once a tick.
    void flushPushes();

    // Test knobs and views.
    std::int64_t addFish(int kind, double seconds = 0);
    bool fishAlive(std::int64_t fishId) const { return fish_.contains(fishId); }
    std::vector<std::int64_t> liveFish() const;
    int chairOf(std::int64_t userId) const;
    std::int64_t cannonOf(std::int64_t userId) const;
    std::size_t shotsInFlight(std::int64_t userId) const;
    // What the house paid out for catches and kept of missed shots, over the table's life.
    std::int64_t paidOut() const { return paidOut_; }
    std::int64_t keptIn() const { return keptIn_; }
    void setForcedCatch(std::optional<bool> catches) { settings_.forcedCatch = catches; }
    // The next hit that is decided catches (true) or misses, before the forced catch and the odds.
    void nextHit(bool catches) { nextHits_.push_back(catches); }
    // A scene troop now.
    void startTroop() { sceneTroop(); }
    // Whether a scene troop is passing, and for how many seconds more.
    std::optional<double> troopPassing() const;

private:
    struct Limit {
        TimePoint windowStart{};
        int count = 0;
    };
    struct Shot {
        std::int64_t round = 0;
        std::int64_t cannon = 0;
        std::int64_t bomb = 0;  // the bomb granted to it, waiting for the second step
        TimePoint lands{};      // a bot's shot: when its hit is settled
    };
    struct Chair {
        std::int64_t id = 0;  // the player; bots have negative ids, 0 is a free chair
        Profile profile;
        std::int64_t botCoins = 0;
        std::int64_t base = 10;  // the room's base bet
        std::int64_t cannon = 0;
        bool energy = false;
        std::int64_t lastBullet = -1;
        std::map<std::int64_t, Shot> shots;
        Limit fire, cannonChanges;
        TimePoint nextBotShot{};
    };
    struct Fish {
        int kind = 0;
        std::vector<int> children;
        TimePoint leaves{};
    };
    struct Push {
        std::int64_t except = 0;
        MessagePair pair;
        std::string body;
    };

    void fire(Chair& chair, int index, const std::string& body);
    void hit(Chair& chair, int index, const std::string& body);
    void preBomb(Chair& chair, int index, const std::string& body);
    void bomb(Chair& chair, int index, const std::string& body);
    void changeCannon(Chair& chair, int index, const std::string& body);
    // Pays the shot's catch (none: a miss), closes it and tells the table; the shooter at once.
    void settleShot(Chair& chair, int index, std::int64_t bulletId, const std::vector<std::int64_t>& caught,
                    bool special);

    void spawn();
    // Every fish leaves the screen for a troop; the troop's fish live its time.
    void sceneTroop();
    void troopAtDeadFish(std::int64_t fishId);
    // The showcase fish the user's shot catches now (with what a bomb takes), or none.
    std::vector<std::int64_t> showcaseCatch(const Chair& chair);
    void botsPlay();
    void seatBots();
    int seatBot(int index);
    void sendPlayers(std::int64_t userId);
    std::string gamesBody() const;

    std::int64_t coinsOf(const Chair& chair) const;
    // The chair's cannon ladder: the settings' scaled to its room's base bet.
    std::vector<std::int64_t> ladderOf(const Chair& chair) const;
    std::int64_t startCannonOf(const Chair& chair) const;
    bool withinLimit(Limit& limit, int perSecond);
    bool catches(int kind);
    void sendTo(std::int64_t userId, MessagePair pair, const std::string& body) const;
    // The actor at once, everyone else with the tick's pushes.
    void tellAll(std::int64_t actor, MessagePair pair, const std::string& body);

    FishSettings settings_;
    Wallet& wallet_;
    Send send_;
    std::mt19937_64 random_;
    TimePoint now_{};
    TimePoint nextSpawn_{};
    TimePoint nextTroop_{};
    TimePoint troopPassesUntil_{};
    bool running_ = false;

    FishPaths paths_;
    std::array<Chair, 4> chairs_;
    std::map<std::int64_t, Fish> fish_;
    std::int64_t nextFishId_ = 1;
    std::int64_t nextBotId_ = -1;
    std::vector<Push> pushes_;
    std::int64_t paidOut_ = 0;
    std::int64_t keptIn_ = 0;
    std::deque<bool> nextHits_;
    std::size_t showcaseNext_ = 0;  // the next of kShowcaseKinds to swim in
    std::int64_t showcaseFish_ = 0;  // the one in the sea, 0 for none
    TimePoint showcaseReady_{};
};

}  // namespace servers::fish
