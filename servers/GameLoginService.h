#pragma once
// The game servers' common part: login into a room (151, 0), logout (151, 1), relief money at the
// table (151, 16 and 17), and the routing of main command 150 (and of the other 151 pairs) to the game
// of the player's room.
#include <map>
#include <set>
#include <memory>

#include "servers/GameTable.h"
#include "servers/PlayerService.h"
#include "servers/Router.h"
#include "servers/ServerContext.h"

namespace servers {

class GameLoginService {
public:
    GameLoginService(ServerContext& context, PlayerService& players);
    void registerWith(Router& router);
    // One table serves every room of a game kind (GameTypeID).
    void registerGame(int gameTypeId, std::shared_ptr<GameTable> table);
    // Lets every game run what fell due on the servers' clock.
    void tick();

private:
    void login(const ConnectionPtr& connection, const std::string& body);
    void logout(const ConnectionPtr& connection);
    void gameMessage(const ConnectionPtr& connection, std::uint16_t main, std::uint16_t sub,
                     const std::string& body);
    void leave(const ConnectionPtr& connection);
    // The user's logon session ended (a logon elsewhere): the game connections of it stand up and close.
    // Those that came in with keepTicket (the live session's) stay, and so does the connection `except`.
    void endSession(std::int64_t userId, std::int64_t keepTicket, std::uint64_t except = 0);
    const Account& seatedAccount(const ConnectionPtr& connection);
    int admission(const Account& account, const Room& room, const std::string& password,
                  const std::string& machineId, const ConnectionPtr& connection);

    ServerContext& context_;
    PlayerService& players_;
    std::map<int, std::shared_ptr<GameTable>> tables_;
    std::map<std::uint64_t, GamePlayer> seated_;  // by game connection
    std::map<std::uint64_t, std::int64_t> tickets_;
    std::map<std::int64_t, std::set<std::uint64_t>> seatsOf_;  // the game connections of each user  // the logon session each game connection came in with
};

}  // namespace servers
