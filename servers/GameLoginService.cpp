/*
 * Seats players in game rooms on the strength of their logon ticket and routes their game frames
 * to the table serving the room. login() checks and seats; leave() undoes it for logouts, room
 * changes, ended sessions and closed connections; what concerns a table is posted to that table's
 * strand. seated_, seatsOf_ and tickets_ go without a lock and belong to the services' strand,
 * while direct() reads routes_ outside it, hence routesMutex_. Routes change under that lock
 * together with the post to the table, so a player's frames queue between his entering and his
 * leaving.
 */
#include "servers/GameLoginService.h"

#include <openssl/crypto.h>

#include "common_server_message.pb.h"
#include "engine/base/Log.h"
#include "servers/PlayerRecord.h"
#include "shared_message_pairs.h"

namespace servers {

using namespace msgpairs;

namespace {

constexpr std::size_t kMaxTicketBytes = 20;  // the decimal digits of a 64-bit number

// Compares in time that does not depend on where the texts differ.
bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

namespace EntryCode {
constexpr int Ok = 0;
constexpr int WrongPassword = 1;
constexpr int AlreadySeated = 2;
constexpr int TooFewCoins = 3;
constexpr int TooManyCoins = 4;
// The catch-all answer: no account, room or logon session found, or a machine id that is too long
// or not the session's.
constexpr int Other = 9;
}  // namespace EntryCode

}  // namespace

GameLoginService::GameLoginService(ServerContext& context, PlayerService& players)
    : context_(context), players_(players) {}

void GameLoginService::registerWith(Router& router) {
    router.on(CommonMsgDefine::LoginByUserIDRequest_151_0,
              [this](const ConnectionPtr& c, const std::string& b) { login(c, b); });
    router.on(RequestLogout_151_1, [this](const ConnectionPtr& c, const std::string&) { logout(c); });
    router.on(CommonMsgDefine::CallReplyCharityInfo_151_16,
              [this](const ConnectionPtr& c, const std::string&) {
                  c->send(CommonMsgDefine::ReplyCharityInfo_151_16, players_.charityInfo(seatedAccount(c)));
              });
    router.on(
        CommonMsgDefine::CallReplyGetCharity_151_17, [this](const ConnectionPtr& c, const std::string&) {
            // The callback keeps the connection's id and not the seat; coinsChanged() looks the
            // seat up anew and does nothing if the player has left meanwhile.
            players_.takeCharity(c, CommonMsgDefine::ReplyGetCharity_151_17, seatedAccount(c),
                                 context_.forcedResult(CommonMsgDefine::CallReplyGetCharity_151_17),
                                 [this, id = c->id()] { coinsChanged(id); });
        });
    for (auto main : {kMainGameOwn, kMainGameCommon}) {
        router.onMain(main, [this, main](const ConnectionPtr& c, std::uint16_t sub, const std::string& b) {
            gameMessage(c, main, sub, b);
        });
    }
    router.direct([this](const ConnectionPtr& c, std::deque<Frame>& pending) { return direct(c, pending); });
    router.onClose([this](const ConnectionPtr& c) {
        leave(c);
        // leave() keeps the ticket, as the connection may stay open for another room; it goes with
        // the connection.
        tickets_.erase(c->id());
    });
    context_.sessions.onEnded([this](std::int64_t userId) { endSession(userId, 0); });
}

// Closes the account's seated connections but for those that logged in with keepTicket and the one
// named by except. With keepTicket 7 and connections holding 5 and 7, the first goes and the
// second stays; a keepTicket of 0 spares neither.
void GameLoginService::endSession(std::int64_t userId, std::int64_t keepTicket, std::uint64_t except) {
    // Collected first, because leave() erases from the very set and map being walked.
    std::vector<ConnectionPtr> ended;
    auto mine = seatsOf_.find(userId);
    if (mine == seatsOf_.end()) return;
    for (const auto id : mine->second) {
        auto ticket = tickets_.find(id);
        const bool live = keepTicket != 0 && ticket != tickets_.end() && ticket->second == keepTicket;
        auto player = seated_.find(id);
        if (live || id == except || player == seated_.end()) continue;
        if (auto connection = player->second.connection.lock()) ended.push_back(connection);
    }
    for (const auto& connection : ended) {
        leave(connection);  // stood up; the round keeps its bets
        connection->close("the account logged in on another device");
    }
}

void GameLoginService::registerGame(int gameTypeId, std::shared_ptr<GameTable> table, Strand strand) {
    tables_.insert_or_assign(gameTypeId, Served{std::move(table), std::move(strand)});
}

std::vector<GameLoginService::Served> GameLoginService::tables() const {
    std::vector<Served> all;
    for (const auto& [id, served] : tables_)
        all.push_back(served);
    return all;
}

namespace {

// A frame for the player's table: every game frame but the common part's own pairs.
bool forTable(const Frame& frame) {
    if (frame.main == kMainGameOwn) return true;
    if (frame.main != kMainGameCommon) return false;
    const MessagePair pair{frame.main, frame.sub};
    // Login, logout and charity work on seats and accounts, which belong to the services' strand,
    // so direct() must leave them alone.
    return pair != CommonMsgDefine::LoginByUserIDRequest_151_0 && pair != RequestLogout_151_1 &&
           pair != CommonMsgDefine::CallReplyCharityInfo_151_16 && pair != CommonMsgDefine::CallReplyGetCharity_151_17;
}

// Gives the frame to the table; a refusal closes the connection as the router would. On the table's strand.
void messageTable(GameTable& table, const GamePlayer& player, const ConnectionPtr& connection, const Frame& frame) {
    // An exception escaping a posted job would come out of the io_context's run(); caught here, it
    // costs this one connection.
    try {
        table.message(player, frame.main, frame.sub, frame.body);
    } catch (const BadRequest& e) {
        connection->close(e.what());
    } catch (const std::exception& e) {
        HC_LOG(Error) << "game table failed on (" << frame.main << ", " << frame.sub << "): " << e.what();
        connection->close("handler failure");
    }
}

}  // namespace

// False leaves pending untouched, for the frame to take the router's way. Otherwise the leading
// game frames are taken: of game, game, charity, game the first two go, and the charity request
// ends the run, so the order holds.
bool GameLoginService::direct(const ConnectionPtr& connection, std::deque<Frame>& pending) {
    if (!forTable(pending.front())) return false;
    // Held until the post is done; letting go sooner would allow leave() to queue playerLeft()
    // ahead of these frames.
    std::lock_guard lock(routesMutex_);
    auto it = routes_.find(connection->id());
    if (it == routes_.end()) return false;
    // The player's game frames that came together go to his table in one job, in order.
    std::vector<Frame> run;
    while (!pending.empty() && forTable(pending.front())) {
        run.push_back(std::move(pending.front()));
        pending.pop_front();
    }
    asio::post(it->second.served.strand, [table = it->second.served.table, player = it->second.player, connection,
                                          run = std::move(run)] {
        SendGathering gathering;
        for (const auto& frame : run) {
            if (!connection->isOpen()) break;
            messageTable(*table, player, connection, frame);
        }
        // Called even when the loop breaks off, since the connection hands on nothing more until
        // it hears this.
        connection->frameHandled();
    });
    return true;
}

// The order of the checks matters, as some change state: connections of older sessions end before
// seats are looked at, and the machine id is bound last, so a refused login binds none.
int GameLoginService::admission(const Account& account, const Room& room, const std::string& password,
                                const std::string& machineId, const ConnectionPtr& connection) {
    // Only the ticket of the player's live logon session proves the player; an address or the default
    // password, which every client shares, proves nothing.
    auto* session = context_.sessions.sessionOf(account.userId);
    if (!session) return EntryCode::Other;
    if (!sameText(password, std::to_string(session->ticket))) return EntryCode::WrongPassword;
    // An empty id means the session is not bound to a machine yet; once bound, a login has to name
    // the same one.
    if (!session->machineId.empty() && session->machineId != machineId) return EntryCode::Other;
    // A game connection of an older session is left over from a device that logged in again: it goes.
    endSession(account.userId, session->ticket, connection->id());
    // What is still seated after that counts as in use: a second connection is refused, while this
    // one may move to another room.
    if (auto mine = seatsOf_.find(account.userId); mine != seatsOf_.end()) {
        for (const auto id : mine->second) {
            if (id != connection->id()) return EntryCode::AlreadySeated;
        }
    }
    // The lower bound is inclusive and the upper one is not: with 1000 and 5000, 999 is too few,
    // 1000 and 4999 enter, and 5000 is too many. An upper bound of 0 means none.
    if (account.score < room.minEnterScore) return EntryCode::TooFewCoins;
    if (room.maxEnterScore > 0 && account.score >= room.maxEnterScore) return EntryCode::TooManyCoins;
    if (session->machineId.empty()) session->machineId = machineId;
    return EntryCode::Ok;
}

void GameLoginService::login(const ConnectionPtr& connection, const std::string& body) {
    const auto request = parseBody<common::message::LoginByUserIDRequest>(body);
    common::message::ReplyPlayerDetailInfo reply;
    const auto account = context_.store.find(request.userid());
    const auto* room = context_.rooms.find(request.kindid(), request.serverid());
    int code = EntryCode::Other;
    if (auto forced = context_.forcedResult(CommonMsgDefine::LoginByUserIDRequest_151_0)) {
        code = *forced;
    } else if (request.password().size() > kMaxTicketBytes) {
        code = EntryCode::WrongPassword;
    } else if (request.machineid().size() > context_.config.maxIdentifierBytes) {
        code = EntryCode::Other;
    } else if (account && room) {
        code = admission(*account, *room, request.password(), request.machineid(), connection);
    }
    HC_LOG(Info) << "game: login of user " << request.userid() << " into server " << request.serverid()
                 << " answered " << code;
    // A forced Ok skips admission(), so account and room are checked before they are used; if one
    // is missing, the answer becomes Other.
    if (code != EntryCode::Ok || !account || !room) {
        reply.set_errorcode(code == EntryCode::Ok ? EntryCode::Other : code);
        connection->send(CommonMsgDefine::ReplyPlayerDetailInfo_151_0, reply);
        return;
    }
    // Comes before the lock below, as leave() takes routesMutex_ itself and a std::mutex must not
    // be locked twice by one thread.
    leave(connection);  // a new room replaces the old one on this connection
    fillPlayerRecord(*account, reply);
    connection->setLoggedIn();
    const GamePlayer player{account->userId, room, connection};
    seated_[connection->id()] = player;
    seatsOf_[account->userId].insert(connection->id());
    // Remembers which logon the seat came from, so endSession() can tell old from live; a forced
    // login may have no session.
    if (const auto* session = context_.sessions.sessionOf(account->userId)) tickets_[connection->id()] = session->ticket;
    auto table = tables_.find(room->gameTypeId);
    // Without a table the player is seated and answered but gets no route, and gameMessage()
    // refuses his game messages.
    if (table == tables_.end()) {
        connection->send(CommonMsgDefine::ReplyPlayerDetailInfo_151_0, reply);
        return;
    }
    std::lock_guard lock(routesMutex_);
    routes_.insert_or_assign(connection->id(), Route{table->second, player});
    // The answer goes from the table's strand, with the table's snapshot right behind it in one write.
    asio::post(table->second.strand, [table = table->second.table, player, connection, reply = std::move(reply)] {
        SendGathering gathering;
        connection->send(CommonMsgDefine::ReplyPlayerDetailInfo_151_0, reply);
        table->playerEntered(player);
    });
}

void GameLoginService::logout(const ConnectionPtr& connection) {
    // A test switch: the answer is not sent (the client's own fallback then leaves the table).
    const bool answer = !context_.forcedResult(RequestLogout_151_1);
    // The answer follows the table's own leaving, so what the table pays out is in the account by then.
    auto answerLogout = [connection, answer] {
        if (answer) connection->send(RequestLogout_151_1);  // the connection stays open for the next room
    };
    // A false from leave() (no seat, or no table for the room) means it has not run the answer, so
    // it is sent here.
    if (!leave(connection, answerLogout)) answerLogout();
}

bool GameLoginService::leave(const ConnectionPtr& connection, std::function<void()> afterLeft) {
    auto it = seated_.find(connection->id());
    if (it == seated_.end()) return false;
    // A copy, as the entry is erased next and the table's job runs after this call.
    const auto player = it->second;
    seated_.erase(it);
    if (auto mine = seatsOf_.find(player.userId); mine != seatsOf_.end()) {
        mine->second.erase(connection->id());
        if (mine->second.empty()) seatsOf_.erase(mine);
    }
    if (auto table = tables_.find(player.room->gameTypeId); table != tables_.end()) {
        std::lock_guard lock(routesMutex_);
        routes_.erase(connection->id());
        asio::post(table->second.strand,
                   [table = table->second.table, player, afterLeft = std::move(afterLeft)] {
                       SendGathering gathering;
                       table->playerLeft(player);
                       if (afterLeft) afterLeft();
                   });
        return true;
    }
    return false;
}

Account GameLoginService::seatedAccount(const ConnectionPtr& connection) {
    // A missing seat and a missing account both end as BadRequest, so a charity request before the
    // game login is refused.
    auto it = seated_.find(connection->id());
    const auto account = it == seated_.end() ? nullptr : context_.store.find(it->second.userId);
    if (!account) throw BadRequest("game request before the game login");
    return *account;
}

void GameLoginService::userCoinsChanged(std::int64_t userId) {
    const auto mine = seatsOf_.find(userId);
    if (mine == seatsOf_.end()) return;
    for (const auto id : mine->second)
        coinsChanged(id);
}

void GameLoginService::coinsChanged(std::uint64_t connectionId) {
    auto it = seated_.find(connectionId);
    // leave() removes the seat before it posts playerLeft(), so the table is told of no coins
    // after a player's leaving.
    if (it == seated_.end()) return;
    auto table = tables_.find(it->second.room->gameTypeId);
    if (table == tables_.end()) return;
    std::lock_guard lock(routesMutex_);
    asio::post(table->second.strand, [table = table->second.table, player = it->second] {
        SendGathering gathering;
        table->coinsChanged(player);
    });
}

void GameLoginService::gameMessage(const ConnectionPtr& connection, std::uint16_t main, std::uint16_t sub,
                                   const std::string& body) {
    // Reached by a frame that direct() turned down, for instance because the route did not exist
    // yet when it looked. Without a seat or a table the frame is refused.
    auto it = seated_.find(connection->id());
    if (it == seated_.end()) throw BadRequest("game message before the game login");
    auto table = tables_.find(it->second.room->gameTypeId);
    if (table == tables_.end()) throw BadRequest("no game serves this room");
    // Seated players' frames normally go straight to the table; this one came by the services' strand.
    std::lock_guard lock(routesMutex_);
    connection->pause();  // its next frame waits for the table, as a direct one would
    asio::post(table->second.strand, [table = table->second.table, player = it->second, connection,
                                       frame = Frame{main, sub, body}] {
        SendGathering gathering;
        messageTable(*table, player, connection, frame);
        // messageTable() catches the table's exceptions, so this line is still reached after a
        // failure and the pause does not outlast the job.
        connection->resume();
    });
}

}  // namespace servers
