#include "servers/ServerSuite.h"

#include <algorithm>
#include <asio.hpp>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "common_server_message.pb.h"
#include "engine/base/Log.h"
#include "logon_server_message.pb.h"
#include "servers/games/brnn/BullTable.h"
#include "servers/games/shz/SlotTable.h"
#include "servers/games/dz/HoldemTable.h"
#include "servers/games/vuda/FishTable.h"
#include "servers/GameLoginService.h"
#include "servers/GateService.h"
#include "servers/Listener.h"
#include "servers/LogonService.h"
#include "servers/PlayerService.h"
#include "servers/WebService.h"
#include "shared_message_pairs.h"

namespace servers {

struct ServerSuite::Impl {
    explicit Impl(ServerConfig config)
        : jobs(config.ioThreads == 1 ? io : jobsIo),
          context(std::move(config), io, jobs),
          logon(context),
          gate(context),
          players(context),
          games(context, players),
          web(
              context, [this](std::function<void()> job) { runOnIo(std::move(job)); },
              [this](std::int64_t userId, std::int64_t coins) { pushRecharge(userId, coins); }) {
        logon.registerWith(logonRouter);
        gate.registerWith(logonRouter);
        players.registerWith(logonRouter);
        games.registerWith(gameRouter);
    }

    // Runs the job on the executor and waits for it (from a thread outside the io pool).
    template <class Executor>
    static void runOn(const Executor& executor, std::function<void()> job) {
        std::packaged_task<void()> task(std::move(job));
        auto done = task.get_future();
        asio::post(executor, [&task] {
            SendGathering gathering;
            task();
        });
        done.get();
    }
    void runOnIo(std::function<void()> job) { runOn(context.services, std::move(job)); }

    void pushRecharge(std::int64_t userId, std::int64_t coins) {
        // A table the player sits at shows the new coins (the fishing table's 150/206).
        games.userCoinsChanged(userId);
        auto connection = context.sessions.connectionOf(userId);
        if (!connection) return;
        logon::message::ReplyUserRecharge push;
        push.set_score(coins);
        connection->send(msgpairs::LogonMsgDefine::ReplyUserRecharge_1_2, push);
    }

    // The connections run on `io`; the services' and the tables' strands on loops of their own, so that
    // a table's turn never waits behind the connections' reads and writes (on one thread: one loop).
    asio::io_context io;
    asio::io_context jobsIo;
    asio::io_context& jobs;
    ServerContext context;
    Router logonRouter;
    Router gameRouter;
    LogonService logon;
    GateService gate;
    PlayerService players;
    GameLoginService games;
    WebService web;
    std::vector<std::pair<int, GameFactory>> gameFactories;
    std::vector<std::unique_ptr<GameServices>> tableServices;
    std::optional<ConnectionGate> connectionGate;  // before the listeners, which use it until they go
    std::optional<Listener> logonListener;
    std::optional<Listener> gameListener;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> jobsWork;
    std::vector<std::thread> ioThreads;
    ServerPorts ports;
    bool running = false;
    bool started = false;
};

ServerSuite::ServerSuite(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

ServerSuite::~ServerSuite() {
    stop();
}

void ServerSuite::registerGame(int gameTypeId, GameFactory factory) {
    impl_->gameFactories.emplace_back(gameTypeId, std::move(factory));
}

ServerPorts ServerSuite::start() {
    auto& d = *impl_;
    if (d.running) return d.ports;
    if (d.started) throw std::logic_error("a ServerSuite starts once; make a new one to restart");
    d.started = true;
    // On one thread, a request's writes commit in its own turn, as its answer goes.
    if (d.context.config.ioThreads == 1) d.context.store.writeInTheCallersTurn();
    d.context.store.open();
    // The bull, slot, hold'em and fishing rooms have their stand-in tables unless a test brings its own.
    const int bull = RoomTable::gameTypeIdOf("brnn");
    if (std::none_of(d.gameFactories.begin(), d.gameFactories.end(),
                     [bull](auto& f) { return f.first == bull; }))
        d.gameFactories.emplace_back(bull, bullTableFactory());
    const int slot = RoomTable::gameTypeIdOf("shz");
    if (std::none_of(d.gameFactories.begin(), d.gameFactories.end(),
                     [slot](auto& f) { return f.first == slot; }))
        d.gameFactories.emplace_back(slot, slotTableFactory());
    const int holdem = RoomTable::gameTypeIdOf("texas");
    if (std::none_of(d.gameFactories.begin(), d.gameFactories.end(),
                     [holdem](auto& f) { return f.first == holdem; }))
        d.gameFactories.emplace_back(holdem, holdemTableFactory());
    const int fishing = RoomTable::gameTypeIdOf("by");
    if (std::none_of(d.gameFactories.begin(), d.gameFactories.end(),
                     [fishing](auto& f) { return f.first == fishing; }))
        d.gameFactories.emplace_back(fishing, fishTableFactory());
    // Each table on a strand of its own.
    for (auto& [id, factory] : d.gameFactories) {
        d.tableServices.push_back(std::make_unique<GameServices>(
            GameServices{d.context.store, d.context.rooms, asio::make_strand(d.jobs), d.context.config.clock,
                         d.context.config.gameSeed}));
        d.games.registerGame(id, factory(*d.tableServices.back()), d.tableServices.back()->strand);
    }

    const auto& config = d.context.config;
    ConnectionLimits limits = config.connection;
    limits.maxFrameBytes = config.maxFrameBytes;
    limits.maxFramesPerSecond = config.maxFramesPerSecond;
    auto gateSettings = config.connections;
    if (gateSettings.maxConnections == 0) {
        // Room for the database, the web server's sockets and the logs beside the connections.
        constexpr std::size_t kReserved = 256;
        const auto descriptors = raiseDescriptorLimit();
        gateSettings.maxConnections = descriptors > 2 * kReserved ? descriptors - kReserved : descriptors / 2;
    }
    d.connectionGate.emplace(gateSettings);
    HC_LOG(Info) << "servers: up to " << d.connectionGate->settings().maxConnections << " connections, "
                 << d.connectionGate->settings().maxPreLogin << " of them before a login";
    d.logonListener.emplace(d.io, d.context.services, config.bindAddress, config.logonPort, limits,
                            *d.connectionGate, d.logonRouter, "logon");
    d.gameListener.emplace(d.io, d.context.services, config.bindAddress, config.gamePort, limits,
                           *d.connectionGate, d.gameRouter, "game");
    d.ports.logon = d.logonListener->port();
    d.ports.game = d.gameListener->port();
    d.work.emplace(asio::make_work_guard(d.io));
    auto runThreads = [&d](asio::io_context& loop, int count) {
        for (int i = 0; i < count; ++i) {
            d.ioThreads.emplace_back([&loop] {
                for (;;) {
                    try {
                        loop.run();
                        return;
                    } catch (const std::exception& e) {
                        HC_LOG(Error) << "servers: " << e.what();
                    }
                }
            });
        }
    };
    int threads = config.ioThreads;
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    runThreads(d.io, threads);
    if (&d.jobs != &d.io) {
        // A thread for the services' strand and one for each table, up to four.
        d.jobsWork.emplace(asio::make_work_guard(d.jobs));
        runThreads(d.jobs, static_cast<int>(std::clamp<std::size_t>(d.tableServices.size() + 1, 2, 4)));
    }
    d.running = true;
    try {
        d.ports.http = d.web.start(config.bindAddress, config.httpPort);
    } catch (...) {
        stop();
        throw;
    }
    HC_LOG(Info) << "servers: logon " << d.ports.logon << ", game " << d.ports.game << ", http "
                 << d.ports.http;
    return d.ports;
}

ServerPorts ServerSuite::ports() const {
    return impl_->ports;
}

void ServerSuite::stop() {
    auto& d = *impl_;
    if (!d.running) return;
    d.running = false;
    d.web.stop();
    // Every connection closes on its strand; their close handlers (a player leaving his table) then run
    // on the services' strand before the pool stops.
    d.logonListener->stop();
    d.gameListener->stop();
    d.runOnIo([] {});
    for (const auto& served : d.games.tables())
        Impl::runOn(served.strand, [] {});  // the players' leaving has reached the tables
    d.work.reset();
    d.jobsWork.reset();
    d.io.stop();
    d.jobs.stop();
    for (auto& thread : d.ioThreads)
        thread.join();
    d.ioThreads.clear();
    d.logonListener.reset();
    d.gameListener.reset();
    d.io.restart();
    d.jobs.restart();
    // Nothing runs any more: the rounds in play are called off and their stakes go back.
    try {
        for (const auto& [userId, coins] : d.context.store.refundStakes())
            HC_LOG(Info) << "servers: " << coins << " coins in play given back to user " << userId;
    } catch (const StoreError& e) {
        HC_LOG(Error) << "servers: the stakes in play not given back (they are at the next start): " << e.what();
    }
    d.context.store.close();  // lets the data folder go
}

void ServerSuite::tick() {
    auto& d = *impl_;
    if (!d.running) return;
    for (const auto& served : d.games.tables())
        Impl::runOn(served.strand, [&served] { served.table->tick(); });
}

void ServerSuite::forceResult(std::uint16_t main, std::uint16_t sub, int code) {
    auto& d = *impl_;
    auto apply = [&d, main, sub, code] {
        if (code < 0) {
            d.context.config.forcedResults.erase({main, sub});
        } else {
            d.context.config.forcedResults[{main, sub}] = code;
        }
    };
    if (d.running) {
        d.runOnIo(apply);
    } else {
        apply();
    }
}

void ServerSuite::overrideHttpPath(const std::string& path, int status, const std::string& body) {
    impl_->web.overridePath(path, status, body);
}

void ServerSuite::broadcast(int msgType, const std::string& text) {
    auto& d = *impl_;
    if (d.running) d.runOnIo([&] { d.logon.broadcast(msgType, text); });
}

void ServerSuite::dropConnections() {
    auto& d = *impl_;
    if (!d.running) return;
    d.logonListener->closeConnections("dropped on request");
    d.gameListener->closeConnections("dropped on request");
    d.runOnIo([] {});  // the close handlers have run
    for (const auto& served : d.games.tables())
        Impl::runOn(served.strand, [] {});
}

void ServerSuite::pushOperationError(std::int64_t userId, int code) {
    auto& d = *impl_;
    if (!d.running) return;
    d.runOnIo([&] {
        common::message::OperateError error;
        error.set_errorcode(code);
        if (auto connection = d.context.sessions.connectionOf(userId))
            connection->send(msgpairs::CommonMsgDefine::OperateError_99_0, error);
    });
}

}  // namespace servers
