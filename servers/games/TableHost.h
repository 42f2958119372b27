#pragma once
// What the bull, fishing and hold'em tables share, so that each keeps only its game: the players the game
// login admits (a game's pushes reach them by user id), one game for all the table's rooms or one for each
// server id, a wall-time ticker on the table's strand whose pushes go out together, jobs a test posts from
// any thread, and a wallet whose coins are the accounts' and whose stakes go through the stake journal.
//
// A table derives from TableHost<Game, Wallet>, makes a game in makeGame (started, sending through
// sender()), calls startTicking() at the end of its constructor and serves its frames in message() on
// gameOf(player). Game has start, advance(now), enter(userId, Profile), leave(userId) and a Send type.
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "servers/GameTable.h"
#include "servers/StakeJournal.h"

namespace servers {

// A game's wallet over the accounts: `Interface` is the game's own wallet interface. Coins are the
// account's, rounds and stakes the journal's; the table adds the game's settlement (and anything else the
// game asks of its wallet) on top.
template <class Interface>
class JournalWallet : public Interface {
public:
    JournalWallet(Store& store, std::string game) : store_(store), journal_(store, std::move(game)) {}

    std::int64_t coins(std::int64_t userId) const override {
        const auto account = store_.find(userId);
        return account ? account->score : 0;
    }
    std::int64_t newRound() override { return journal_.newRound(); }
    bool stake(std::int64_t round, std::int64_t userId, int area, std::int64_t amount) override {
        return journal_.stake(round, userId, area, amount);
    }

protected:
    Store& store_;
    StakeJournal journal_;
};

// Whether every room of the table plays one game, or each server id a game of its own.
enum class GamesOf { AllRooms, EachRoom };

template <class Game, class Wallet>
class TableHost : public GameTable {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using TableJob = std::function<void(Game&, TimePoint now)>;

    ~TableHost() override { ticker_.cancel(); }

    void playerEntered(const GamePlayer& player) override {
        const auto account = services_.store.find(player.userId);
        Game* game = account ? gameOf(player) : nullptr;
        if (!game) return;
        players_[player.userId] = player;
        enter(*game, player, *account);
    }

    void playerLeft(const GamePlayer& player) override {
        if (Game* game = gameOf(player)) game->leave(player.userId);
        players_.erase(player.userId);
    }

    void tick() override {
        std::vector<std::pair<int, TableJob>> jobs;
        {
            std::lock_guard lock(jobsMutex_);
            jobs.swap(jobs_);
        }
        const auto now = services_.clock();
        for (auto& [serverId, job] : jobs) {
            if (Game* game = gameAt(serverId)) job(*game, now);
        }
        for (auto& [serverId, game] : games_) game->advance(now);
    }

protected:
    // `game` is the rooms' key ("brnn", "by", "texas"), also the journal's name for the table's stakes.
    TableHost(GameServices& services, const std::string& game, GamesOf games)
        : services_(services),
          wallet_(services.store, game),
          gameTypeId_(RoomTable::gameTypeIdOf(game)),
          gamesOf_(games),
          ticker_(services.strand) {}

    // Makes the game of a room, started on the servers' clock; `room` is null when all rooms play one game.
    virtual std::unique_ptr<Game> makeGame(const Room* room) = 0;

    // Seats an entering player at his game. Nicknames travel as they were registered; the client shows
    // them as plain text.
    virtual void enter(Game& game, const GamePlayer& player, const Account& account) {
        game.enter(player.userId, {account.nickName, account.faceId, account.gender});
    }

    // Starts the ticker; a table calls it at the end of its constructor, once it can take a tick.
    void startTicking() { arm(); }

    // The game the player plays (made when first needed); null for a player of no room when each room
    // plays its own.
    Game* gameOf(const GamePlayer& player) {
        if (gamesOf_ == GamesOf::AllRooms) return gameAt(0);
        return player.room ? gameFor(player.room->serverId, player.room) : nullptr;
    }

    // The game of a server id (0 when all rooms play one), made when first needed; null for a server id
    // of none of the table's rooms.
    Game* gameAt(int serverId) {
        if (gamesOf_ == GamesOf::AllRooms) return gameFor(0, nullptr);
        const Room* room = services_.rooms.find(gameTypeId_, serverId);
        return room ? gameFor(serverId, room) : nullptr;
    }

    // From any thread: the job runs on the table's strand, on the game of the server id, before the next
    // tick's steps (ServerSuite::tick() runs one at once).
    void postJob(int serverId, TableJob job) {
        std::lock_guard lock(jobsMutex_);
        jobs_.emplace_back(serverId, std::move(job));
    }

    // What a game sends its pushes and answers through: to the player, while he is at the table.
    typename Game::Send sender() {
        return [this](std::int64_t userId, MessagePair pair, const std::string& body) {
            if (auto it = players_.find(userId); it != players_.end())
                it->second.send(pair.first, pair.second, body);
        };
    }

    GameServices services_;
    Wallet wallet_;

private:
    Game* gameFor(int key, const Room* room) {
        auto& game = games_[key];
        if (!game) game = makeGame(room);
        return game.get();
    }

    // How often the table looks at the clock in wall time; the pushes of its changes go out once a tick.
    static constexpr auto kTickerPeriod = std::chrono::milliseconds(50);

    void arm() {
        ticker_.expires_after(kTickerPeriod);
        ticker_.async_wait([this](const std::error_code& error) {
            if (error) return;
            SendGathering gathering;  // the tick's pushes go out together
            tick();
            arm();
        });
    }

    const int gameTypeId_;
    const GamesOf gamesOf_;
    std::map<int, std::unique_ptr<Game>> games_;  // by server id; 0 when all rooms play one
    std::map<std::int64_t, GamePlayer> players_;
    std::mutex jobsMutex_;
    std::vector<std::pair<int, TableJob>> jobs_;
    asio::steady_timer ticker_;
};

}  // namespace servers
