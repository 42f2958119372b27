#pragma once
// The game servers' common part: login into a room (151, 0), logout (151, 1), relief money at the
// table (151, 16 and 17), and the routing of main command 150 (and of the other 151 pairs) to the game
// of the player's room.
//
// It runs on the services' strand; each table runs on its own. A seated player's game frames go from
// his connection's strand straight to his table's strand (Router::direct), and every call into a table
// is posted to its strand in the order the player's frames came, so a table never waits on the hall.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "servers/GameTable.h"
#include "servers/PlayerService.h"
#include "servers/Router.h"
#include "servers/ServerContext.h"

namespace servers {

class GameLoginService {
public:
    GameLoginService(ServerContext& context, PlayerService& players);
    void registerWith(Router& router);
    using Strand = asio::strand<asio::io_context::executor_type>;
    // One table serves every room of a game kind (GameTypeID), on its strand.
    void registerGame(int gameTypeId, std::shared_ptr<GameTable> table, Strand strand);
    struct Served {
        std::shared_ptr<GameTable> table;
        Strand strand;
    };
    std::vector<Served> tables() const;
    // The user's coins changed outside every table (a payment): the tables the user sits at tell their
    // players. On the services' strand.
    void userCoinsChanged(std::int64_t userId);

private:
    void login(const ConnectionPtr& connection, const std::string& body);
    void logout(const ConnectionPtr& connection);
    void gameMessage(const ConnectionPtr& connection, std::uint16_t main, std::uint16_t sub,
                     const std::string& body);
    // Takes the connection's player off its table; afterLeft runs on the table's strand once the table
    // has let the player go. False when the connection held no seat (afterLeft is then not run).
    bool leave(const ConnectionPtr& connection, std::function<void()> afterLeft = {});
    bool direct(const ConnectionPtr& connection, std::deque<Frame>& pending);
    // The user's logon session ended (a logon elsewhere): the game connections of it stand up and close.
    // Those that came in with keepTicket (the live session's) stay, and so does the connection `except`.
    void endSession(std::int64_t userId, std::int64_t keepTicket, std::uint64_t except = 0);
    Account seatedAccount(const ConnectionPtr& connection);
    // Tells the table of the seated game connection, on its strand, that its player's coins changed.
    void coinsChanged(std::uint64_t connectionId);
    int admission(const Account& account, const Room& room, const std::string& password,
                  const std::string& machineId, const ConnectionPtr& connection);

    ServerContext& context_;
    PlayerService& players_;
    std::map<int, Served> tables_;
    // Where each seated connection's game frames go; read on the connections' strands. Calls into a
    // table are posted with the lock held, so they reach its strand in the order they were decided.
    struct Route {
        Served served;
        GamePlayer player;
    };
    std::mutex routesMutex_;
    std::unordered_map<std::uint64_t, Route> routes_;
    std::map<std::uint64_t, GamePlayer> seated_;  // by game connection
    std::map<std::uint64_t, std::int64_t> tickets_;
    std::map<std::int64_t, std::set<std::uint64_t>> seatsOf_;  // the game connections of each user  // the logon session each game connection came in with
};

}  // namespace servers
