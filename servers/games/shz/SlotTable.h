#pragma once
// The stand-in Water-Margin slot on the game port: each player the game login admits into a "shz" room
// spins alone. A spin's bet must be one the room offers (9 × 10^level × a step of 1-10) and within the
// coins; the table draws the fifteen symbols from its seeded generator (or the next board a test queued)
// and pays by the line rule of SlotRules. Coins go through the stake journal: the bet is staked and the
// spin settled at once, and a win is then staked back as the player's pending win until the next spin or
// the player's leaving credits it, so a stop of the servers pays it. A double-up throw settles the pending
// win with its new amount and stakes that back as the pending win. Mary games won are kept for the
// player's next visit; a Mary turn's win joins the pending win the same way.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>

#include "servers/GameTable.h"
#include "servers/StakeJournal.h"
#include "servers/games/shz/SlotRules.h"

namespace servers {

// Test knobs, shared between a test and its table; any thread.
class SlotKnobs {
public:
    // The next spins draw these boards (client ids 1-10), oldest first.
    void queueBoard(const slot::Board& board);
    std::optional<slot::Board> nextBoard();
    // The next double-up throws show these two dice (1-6 each), oldest first.
    void queueDice(int left, int right);
    std::optional<std::pair<int, int>> nextDice();
    // The next Mary turns show these symbols, oldest first.
    void queueMaryTurn(const slot::MaryTurn& turn);
    std::optional<slot::MaryTurn> nextMaryTurn();

private:
    std::mutex mutex_;
    std::deque<slot::Board> boards_;
    std::deque<std::pair<int, int>> dice_;
    std::deque<slot::MaryTurn> mary_;
};

struct SlotSettings {
    std::uint64_t seed = 0;  // 0: the servers' seed, else one of its own
    std::shared_ptr<SlotKnobs> knobs;

    // HALL_SLOT_BOARDS: boards the first spins draw, for scenarios: boards split by '/', each fifteen
    // symbol ids 1-10 split by ',' in window order. A board that does not read so is skipped (logged).
    // HALL_SLOT_DICE likewise: throws split by '/', each two dice 1-6 split by ','. HALL_SLOT_MARY: Mary
    // turns split by '/', each five symbol ids 1-10 split by ',' (the four centre windows, then the ring).
    static SlotSettings fromEnvironment();
};

class SlotTable : public GameTable {
public:
    SlotTable(GameServices& services, SlotSettings settings = {});

    void playerEntered(const GamePlayer& player) override;
    void message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                 const std::string& body) override;
    void playerLeft(const GamePlayer& player) override;

private:
    struct Seat {
        GamePlayer player;
        std::int64_t pendingWin = 0;
        std::int64_t pendingRound = 0;  // the journal round holding the pending win, 0 for none
    };
    struct MaryLeft {
        int games = 0;
        std::int64_t bet = 0;  // the total bet of the spin that won them
    };

    void spin(Seat& seat, const std::string& body);
    // A double-up throw of the pending win: a right call on small or big doubles it, on the draw it is
    // six times; a wrong one loses it. Refused (empty dice) without a pending win or with another call.
    void doubleUp(Seat& seat, const std::string& body);
    std::pair<int, int> throwDice();
    // A Mary turn while Mary games are left (else an empty reply): its win joins the pending win, which
    // the reply's total shows; an exit uses up one game.
    void maryTurn(Seat& seat);
    slot::MaryTurn drawMaryTurn();
    // Pays the pending win into the account (closing its stake).
    void creditPending(Seat& seat);
    slot::Board draw();
    void reply(const Seat& seat, const slot::Board& board, std::int64_t win, int maryGames);

    GameServices services_;
    SlotSettings settings_;
    StakeJournal journal_;
    std::mt19937_64 random_;
    std::map<std::int64_t, Seat> seats_;
    std::map<std::int64_t, MaryLeft> mary_;
};

// The factory ServerSuite registers for the slot rooms.
GameFactory slotTableFactory(SlotSettings settings = SlotSettings::fromEnvironment());

}  // namespace servers
