#pragma once
// What a game's stand-in implements to serve its own messages on the game port. The game-server login
// admits the player into a room; the game then sees the player enter, every main-150 frame of that
// player and every main-151 frame the common part does not answer itself (stand-up, ready, ...), and
// the player leave (logout or dropped connection).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <asio/strand.hpp>
#include <asio/io_context.hpp>

#include "servers/Clock.h"
#include "servers/Connection.h"
#include "servers/RoomTable.h"
#include "servers/Store.h"

namespace servers {

struct GamePlayer {
    std::int64_t userId = 0;
    const Room* room = nullptr;
    std::weak_ptr<Connection> connection;

    void send(std::uint16_t main, std::uint16_t sub, const std::string& body) const {
        if (auto c = connection.lock()) c->send(main, sub, body);
    }
};

class GameTable {
public:
    virtual ~GameTable() = default;
    virtual void playerEntered(const GamePlayer&) {}
    // Throw BadRequest for a frame the game refuses; the connection is then closed.
    virtual void message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                         const std::string& body) = 0;
    virtual void playerLeft(const GamePlayer&) {}
    // The player's coins changed outside the table (relief money was granted): a table that shows them
    // tells its players.
    virtual void coinsChanged(const GamePlayer&) {}
    // Time has moved on: a game runs what fell due on the servers' clock. Tables keep a wall-time
    // ticker of their own; a run on a virtual clock also calls this after each of its steps.
    virtual void tick() {}
};

// What a game may use: the accounts (coins through a StakeJournal), the rooms, the table's strand and
// the servers' clock, which its rounds follow. Every call into the table (playerEntered, message,
// playerLeft, tick) runs on `strand`, and so must its timers (make them on it): then nothing of the
// table's state is touched by two threads. GamePlayer::send may be called from there.
struct GameServices {
    Store& store;
    const RoomTable& rooms;
    asio::strand<asio::io_context::executor_type> strand;
    Clock clock = systemClock();
    std::uint64_t seed = 0;  // the games' dealing; 0: a seed of their own
};

using GameFactory = std::function<std::shared_ptr<GameTable>(GameServices&)>;

}  // namespace servers
