#pragma once
// The stand-in hold'em table of one room: nine chairs, players and bots, blinds from the room's base bet,
// betting rounds with calls, raises and all-ins, main and side pools, a showdown ranked by the shared
// evaluator (hc_cards), and chips taken in from the coins and given back on leaving. It trusts no amount a
// client sends: an action counts only on the sender's turn and as one of the amounts the turn allows;
// a take-in only between hands or after a fold, within the coins and the table's limit.
//
// Pure logic: coins come and go through a Wallet (a journal of stakes behind it on the game port),
// messages leave through a send function, and time comes in through advance(); HoldemTable puts it on
// the game port.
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

#include "cards/HandEvaluator.h"
#include "servers/Frame.h"

namespace game::message {
class PlayerInfo;
}

namespace servers::holdem {

using TimePoint = std::chrono::system_clock::time_point;
using Seconds = std::chrono::duration<double>;

inline constexpr int kChairs = 9;
inline constexpr int kNobody = 9;  // a chair field naming nobody

// A bot's move, scripted for a test.
struct BotMove {
    enum Kind { Fold, Check, Call, Raise, AllIn } kind = Check;
    std::int64_t amount = 0;  // a raise's amount added now; 0: the smallest raise
};

struct HoldemSettings {
    std::uint64_t seed = 0;  // 0: a seed of its own
    int bots = 3;            // bots seated at the table (up to four)
    std::int64_t botChips = 0;  // a bot's chips; 0: 200 base bets
    double startSeconds = 2;    // the players are ready: the hand starts this much later
    double botSeconds = 1.5;    // a bot thinks this long
    double turnSeconds = 15;    // a player's turn; then a check where possible, else a fold
    double showSeconds = 5;     // the showdown shown before the table may be readied again
    int takeInBaseBets = 200;   // the automatic take-in on entry
    int maxTakeBaseBets = 400;  // the most chips a chair holds
    int requestsPerSecond = 3;  // take-ins and tips of one player, which everyone sees
    // For test runs: the decks of the first hands (as HoldemGame::stackDeck), the bots' first moves by
    // chair (as scriptBot), and the chips of each bot in seat order (in place of botChips).
    std::vector<std::vector<cards::CardByte>> decks;
    std::map<int, std::vector<BotMove>> botMoves;
    std::vector<std::int64_t> chipsOfBots;

    // The defaults, with these from the environment when set (an entry that does not read is skipped):
    // HALL_HOLDEM_START   whole seconds (1-600) in place of startSeconds;
    // HALL_HOLDEM_DECKS   decks split by '/', each its cards as hex bytes split by ',' ("1a,2b,...");
    // HALL_HOLDEM_BOTS    a bot chair's moves, "chair:move,move,..." split by '/', each move fold, check,
    //                     call, raise (the smallest) or allin, "call*5" for five calls;
    // HALL_HOLDEM_BOT_CHIPS  the bots' chips split by ',', the first bot's first.
    static HoldemSettings fromEnvironment();
};

// The coins of the players, kept elsewhere. Chips on the table are stakes: a take-in stakes coins into
// the player's round, and the round is settled with the chips left when the player leaves or a hand ends.
class Wallet {
public:
    virtual ~Wallet() = default;
    virtual std::int64_t coins(std::int64_t userId) const = 0;
    virtual std::int64_t newRound() = 0;
    // False when the coins do not cover it or it could not be kept.
    virtual bool stake(std::int64_t round, std::int64_t userId, int chair, std::int64_t amount) = 0;
    // Pays the round's chips back as coins and closes it.
    virtual bool settle(std::int64_t round, std::int64_t userId, std::int64_t credit) = 0;
    // Coins given to the house (a tip to the dealer).
    virtual bool spend(std::int64_t userId, std::int64_t amount) = 0;
};

struct Profile {
    std::string nickName;
    int faceId = 1;
    int gender = 1;
};

// Thrown for a body the table refuses outright; the connection is then closed.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Phase { Free, Playing, Shown };

class HoldemGame {
public:
    using Send = std::function<void(std::int64_t userId, MessagePair pair, const std::string& body)>;

    HoldemGame(HoldemSettings settings, std::int64_t baseBet, Wallet& wallet, Send send);

    void start(TimePoint now);
    // Runs every step that fell due, then the tick's pushes.
    void advance(TimePoint now);

    // A player came in after the game login: the players list, the snapshot of the phase and the take-in.
    void enter(std::int64_t userId, const Profile& profile);
    // Logout or a lost connection: a hand in play is folded, the chips go back to the coins.
    void leave(std::int64_t userId);
    // A main-150 or main-151 frame of a player at the table. Throws Refused for a body it will not take.
    void request(std::int64_t userId, std::uint16_t main, std::uint16_t sub, const std::string& body);

    // Test knobs. The next hand deals from this deck: two hole cards to each dealt chair in chair order
    // from the small blind (first cards, then second cards), then the five board cards.
    void stackDeck(std::vector<cards::CardByte> deck) { stacked_.push_back(std::move(deck)); }
    // The chair the next player to enter takes, when free.
    void seatNextAt(int chair) { nextChair_ = chair; }
    // A bot's next moves at a chair, in order; then its own policy again.
    void scriptBot(int chair, BotMove move) { botMoves_[chair].push_back(move); }
    // Every request of this sub is answered with the code (150/1: refused; 150/5: Code); -1 clears.
    void forceCode(std::uint16_t sub, int code);
    // The next answer to this sub is not sent.
    void dropNextReply(std::uint16_t sub) { dropped_.insert(sub); }

    Phase phase() const { return phase_; }
    // The seat pushes of the changes so far go out (advance() ends with it).
    void flushPushes();
    // What lies on the table: chips of every chair and the bets of the hand in play.
    std::int64_t chipsOnTable() const;
    // The house: what the bots brought and won, and the tips.
    std::int64_t house() const { return house_; }
    int chairOf(std::int64_t userId) const;
    std::int64_t chips(int chair) const;
    int currentChair() const { return hand_.current; }
    // What the chair must add to call now.
    std::int64_t callAmount(int chair) const { return toCall(chair); }

private:
    struct RequestLimit {
        TimePoint windowStart{};
        int count = 0;
    };
    struct Member {
        std::int64_t id = 0;  // user id; bots have negative ids
        Profile profile;
        bool bot = false;
        int chair = -1;
        std::int64_t chips = 0;
        std::int64_t round = 0;  // the wallet's round of the chips, 0 while none are staked
        bool ready = false;
        bool buyMax = false;  // the automatic take-in takes the most
        RequestLimit requests;
    };
    struct Seat {  // a chair's part in the hand in play
        bool dealt = false;
        bool folded = false;
        bool allIn = false;
        bool acted = false;
        std::int64_t street = 0;     // bet on this street
        std::int64_t committed = 0;  // bet in the whole hand
        int status = 0;              // the last action's code
        std::array<cards::CardByte, 2> hole{};
    };
    struct Hand {
        std::array<Seat, kChairs> seats{};
        std::vector<cards::CardByte> deck;
        std::vector<cards::CardByte> board;
        int dealer = -1, small = -1, big = -1;
        int current = kNobody;
        std::int64_t highest = 0;   // the street's highest bet
        std::int64_t minRaise = 0;  // the smallest raise over the highest bet
    };
    enum Status { None = 0, AllIn = 1, Check = 2, Call = 3, Raise = 4 };

    // The loop.
    void step(TimePoint at);
    bool canStart() const;
    void startHand();
    void act(int chair, int status, std::int64_t amount);
    void fold(int chair);
    void afterAction(int chair, std::int64_t put);
    int nextToAct(int from) const;
    bool streetClosed() const;
    void nextStreet();
    void endHand();
    void showEnd();
    void botTurn(int chair);
    void timeOut(int chair);
    void armTurn();

    // Requests.
    void bet(Member& member, const std::string& body);
    void buyChips(Member& member, const std::string& body);
    void buySetting(Member& member, const std::string& body);
    void tip(Member& member);
    // The amount of a 150/1 as the turn allows it: the status it counts as, or none.
    std::optional<int> allowed(int chair, int status, std::int64_t amount) const;
    std::int64_t toCall(int chair) const;
    std::int64_t minRaiseAmount(int chair) const;

    // Chips.
    bool takeIn(Member& member, std::int64_t amount);
    void giveBack(Member& member);
    void rebase();  // each player's round settled with the chips, and a new one staked

    // Messages.
    void sendPlayers(const Member& to, std::uint16_t sub);
    void sendSnapshot(const Member& to);
    void sendAction(int actor, std::int64_t put);
    void sendTakeIn(const Member& member, std::optional<std::int64_t> except);
    void fillPlayer(game::message::PlayerInfo& info, const Member& member) const;
    std::array<std::int64_t, kChairs> scoresWithChips() const;
    std::vector<std::int64_t> sidePools() const;
    std::int64_t pot() const;

    std::int64_t chipsOfBot(const Member& bot) const;
    Member* find(std::int64_t id);
    const Member* find(std::int64_t id) const;
    Member* atChair(int chair);
    const Member* atChair(int chair) const;
    bool withinLimit(Member& member);
    void sendTo(const Member& member, MessagePair pair, const std::string& body) const;
    void sendAll(MessagePair pair, const std::string& body) const;
    void sendOthers(std::int64_t except, MessagePair pair, const std::string& body) const;
    void reply(const Member& member, std::uint16_t sub, MessagePair pair, const std::string& body);
    std::optional<int> forced(std::uint16_t sub) const;

    HoldemSettings settings_;
    std::int64_t baseBet_;
    Wallet& wallet_;
    Send send_;
    std::mt19937_64 random_;

    Phase phase_ = Phase::Free;
    TimePoint now_{};
    std::optional<TimePoint> startAt_;
    std::optional<TimePoint> turnEnds_;
    std::optional<TimePoint> showEnds_;
    bool running_ = false;
    int lastDealer_ = -1;
    std::int64_t house_ = 0;

    std::map<std::int64_t, Member> members_;
    std::array<std::int64_t, kChairs> chairs_{};      // member id per chair, 0 for an empty one
    std::array<std::int64_t, kChairs> toldChairs_{};  // as the players were last told
    std::array<std::int64_t, kChairs> quietFor_{};    // who already knows of his own chair this tick
    Hand hand_;

    std::optional<int> nextChair_;
    std::deque<std::vector<cards::CardByte>> stacked_;
    std::map<int, std::deque<BotMove>> botMoves_;
    std::map<std::uint16_t, int> forcedCodes_;
    std::set<std::uint16_t> dropped_;
};

}  // namespace servers::holdem
