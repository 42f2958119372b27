#pragma once
// The stand-in hundred-player bull table: one table of players and bots betting on four areas against a
// banker (the system, or a player from the queue), its round loop on the servers' clock, and every
// request of the table answered. It trusts nothing a client sends: an area is one of "0".."3", a bet is
// one of the five chips and within the coins the player can cover at the highest multiple, seats and
// queues are checked against the table's own state.
//
// Pure logic: coins come and go through a Wallet, messages leave through a send function, and time
// comes in through advance(); BullTable puts it on the game port.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "servers/games/brnn/BullHands.h"
#include "servers/Frame.h"

namespace brnn::message {
class BRNNPlayerInfo;
class BRNNBankerInfo;
}  // namespace brnn::message

namespace servers::bull {

using TimePoint = std::chrono::system_clock::time_point;
using Seconds = std::chrono::duration<double>;

enum class Phase {
    Free,     // between rounds
    Started,  // the round has started, betting opens soon
    Betting,
    Closed,   // the last broadcast went out; the hands are dealt but not shown
    Dealt,    // the hands are shown
    Settled,  // the results are out; the round ends soon
};
const char* phaseName(Phase phase);

struct BullSettings {
    std::uint64_t seed = 0;  // 0: a seed of its own
    double freeSeconds = 10;
    double startSeconds = 1;  // game start to betting
    int betSeconds = 15;      // one broadcast a second, the last closes betting
    double closeSeconds = 0.5;
    double dealSeconds = 8;    // the client deals and turns the hands in under 6 s
    double settleSeconds = 6;  // after the client's table clear, 5 s after the results
    int seatedBots = 3;
    int standingBots = 9;
    std::int64_t seatScoreLimit = 100000;
    std::int64_t bankerScoreLimit = 5000000;
    std::size_t bankerQueueLimit = 5;
    int bankerRounds = 5;                     // rounds a player keeps the bank
    std::int64_t systemAreaLimit = 50000000;  // the table's total on one area under the system banker
    std::int64_t playerBetLimit = 20000000;   // one player's total in one round
    std::int64_t systemBankerScore = 88880000;
    // What one player may ask of the table in a second, where it changes what everyone sees; more is
    // refused, not queued.
    int seatRequestsPerSecond = 3;
    int bankerRequestsPerSecond = 3;  // joining and leaving the banker queue
    std::int64_t prizePoolStart = 1000000;
};

// The chips a bet may be.
inline constexpr std::array<std::int64_t, 5> kChips{100, 1000, 10000, 100000, 1000000};

// A player's part in a round's settlement.
struct Payout {
    std::int64_t userId = 0;
    std::int64_t credit = 0;  // the stakes back with the result; a player banker's win or loss
    bool played = false;      // the player had bets in the round (task progress)
};

// The players' coins, kept elsewhere. add() fails (false) when the change could not be kept. A store
// behind it journals the stakes (StakeJournal); the defaults here go through add().
class Wallet {
public:
    virtual ~Wallet() = default;
    virtual std::int64_t coins(std::int64_t userId) const = 0;
    virtual bool add(std::int64_t userId, std::int64_t delta) = 0;
    // A player's bets of a round have been settled (task progress).
    virtual void roundPlayed(std::int64_t) {}
    // A round begins; its stakes and settlement carry the id returned.
    virtual std::int64_t newRound() { return ++rounds_; }
    // Takes a bet's stake; false when it could not be taken.
    virtual bool stake(std::int64_t /*round*/, std::int64_t userId, int /*area*/, std::int64_t amount) {
        return add(userId, -amount);
    }
    // Pays the round's results all together; false when they could not be kept.
    virtual bool settle(std::int64_t /*round*/, const std::vector<Payout>& payouts) {
        bool kept = true;
        for (const auto& payout : payouts) {
            if (payout.credit != 0) kept = add(payout.userId, payout.credit) && kept;
            if (payout.played) roundPlayed(payout.userId);
        }
        return kept;
    }

private:
    std::int64_t rounds_ = 0;
};

struct Profile {
    std::string nickName;
    int faceId = 1;
    int gender = 1;
};

// Thrown for a body the table refuses outright; the connection is closed.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BullGame {
public:
    using Send = std::function<void(std::int64_t userId, MessagePair pair, const std::string& body)>;

    BullGame(BullSettings settings, Wallet& wallet, Send send);

    // Starts the loop with the free time; then advance() runs every step that is due.
    void start(TimePoint now);
    void advance(TimePoint now);

    // A player came in after the game login: the snapshot of the phase follows at once.
    void enter(std::int64_t userId, const Profile& profile);
    // Logout or a lost connection: the seat, the queue and the bank go; bets stay in the round.
    void leave(std::int64_t userId);
    // A main-150 frame of a player at the table. Throws Refused for a body it will not take.
    void request(std::int64_t userId, std::uint16_t sub, const std::string& body);

    // Test knobs. The next round deals these hands (tian, di, xuan, huang, banker).
    void scriptDeal(const std::array<Hand, 5>& hands) { scripted_.push_back(hands); }
    // Answers every request of this sub with the code (-1 clears).
    void forceCode(std::uint16_t sub, int code);
    // The next answer to this sub is not sent.
    void dropNextReply(std::uint16_t sub) { dropped_.insert(sub); }
    // Jumps to the start of a phase now, as the loop would enter it.
    void forcePhase(Phase phase, TimePoint now);

    Phase phase() const { return phase_; }
    // The seat and count pushes of the changes so far go out (advance() ends with it: one push per
    // changed seat and at most one count push a tick, however many requests came in between).
    void flushPushes();
    bool seated(std::int64_t userId) const { return seatOf(userId) >= 0; }
    std::optional<std::int64_t> banker() const { return banker_; }
    std::vector<std::int64_t> bankerQueue() const { return {queue_.begin(), queue_.end()}; }
    std::array<std::int64_t, 4> areaTotals() const { return areaTotal_; }
    std::int64_t prizePool() const { return prizePool_; }

private:
    struct RequestLimit {
        TimePoint windowStart{};
        int count = 0;
    };
    struct Member {
        std::int64_t id = 0;  // user id; bots have negative ids
        Profile profile;
        bool bot = false;
        std::int64_t botCoins = 0;
        bool present = true;  // false once a human left during the round (its bets still count)
        bool sawHands = false;  // came in after the deal: its snapshot showed this round's hands
        std::array<std::int64_t, 4> bets{};
        std::array<std::int64_t, 4> lastResult{};
        std::int64_t lastTotal = 0;
        RequestLimit seatRequests;
        RequestLimit bankerRequests;
    };

    // The loop.
    void step(TimePoint at);
    void gameStart();
    void openBetting(TimePoint at);
    void broadcast();
    void closeBetting();
    void showHands();
    void settle();
    void endRound();

    // Requests.
    void addBet(Member& member, const std::string& body);
    int betVerdict(const Member& member, int area, std::int64_t amount) const;
    void takeSeat(Member& member, const std::string& body);
    void leaveSeat(Member& member, const std::string& body);
    void callBanker(Member& member);
    void giveUpBanker(Member& member);
    void sendRecords(Member& member);
    void sendBankers(Member& member, MessagePair pair, std::optional<int> errorCode);
    void sendStandPlayers(Member& member);

    // Snapshots and records.
    void sendSnapshot(Member& member);
    template <class Snapshot>
    void fillCommon(Snapshot& snapshot, const Member& member) const;
    void fillPlayer(brnn::message::BRNNPlayerInfo& info, const Member& member) const;
    void fillBanker(brnn::message::BRNNBankerInfo& info) const;

    // Coins and seats.
    std::int64_t coinsOf(const Member& member) const;
    int seatOf(std::int64_t id) const;
    int standCount() const;
    Member* find(std::int64_t id);
    const Member* find(std::int64_t id) const;
    bool isBanker(const Member& member) const { return banker_ && *banker_ == member.id; }
    void standUp(int seat, std::optional<std::int64_t> except);
    // Counts the request on the servers' clock; false when it is one too many.
    bool withinLimit(Member& member, RequestLimit& limit, int perSecond) const;
    void bankerChanged();
    // The player banker gives the bank back to the system now, with the change push.
    void releaseBank();
    void botsBet();
    void topUpBots();

    // Sending, with the knobs.
    void sendTo(const Member& member, MessagePair pair, const std::string& body) const;
    void sendAll(MessagePair pair, const std::string& body) const;
    void sendOthers(std::int64_t except, MessagePair pair, const std::string& body) const;
    void reply(const Member& member, std::uint16_t sub, MessagePair pair, const std::string& body);
    std::optional<int> forced(std::uint16_t sub) const;

    BullSettings settings_;
    Wallet& wallet_;
    Send send_;
    std::mt19937_64 random_;

    Phase phase_ = Phase::Free;
    TimePoint next_{};
    TimePoint betOpened_{};
    int broadcasts_ = 0;  // broadcasts of this round's betting so far
    std::int64_t round_ = 0;  // the wallet's id of the round in play
    bool running_ = false;

    std::map<std::int64_t, Member> members_;
    std::array<std::int64_t, 6> seats_{};  // member id per seat, 0 for an empty one
    std::array<std::int64_t, 6> toldSeats_{};  // the seats as the players were last told
    std::array<std::int64_t, 6> quietFor_{};   // who stood up of his own accord since, per seat
    bool countChanged_ = false;
    int toldCount_ = -1;
    TimePoint now_{};  // the servers' clock as of the last advance
    std::array<std::int64_t, 4> areaTotal_{};
    std::array<Hand, 5> hands_{};  // tian, di, xuan, huang, banker
    std::array<int, 5> winRate_{};
    std::deque<std::array<bool, 4>> records_;
    std::int64_t prizePool_ = 0;

    std::optional<std::int64_t> banker_;  // none: the system
    int bankerRoundsPlayed_ = 0;
    bool bankerLeaving_ = false;
    std::deque<std::int64_t> queue_;

    std::deque<std::array<Hand, 5>> scripted_;
    std::map<std::uint16_t, int> forcedCodes_;
    std::set<std::uint16_t> dropped_;
};

}  // namespace servers::bull
