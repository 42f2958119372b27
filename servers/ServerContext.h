#pragma once
// What the services share: settings, accounts, rooms, prices and the logon sessions. Lives on the
// services' strand (`services`): every service handler runs there, so nothing here is locked.
#include <asio.hpp>
#include <optional>

#include "servers/LogonSessions.h"
#include "servers/PriceTable.h"
#include "servers/RoomTable.h"
#include "servers/ServerConfig.h"
#include "servers/Store.h"
#include "servers/Workers.h"

namespace servers {

struct ServerContext {
    // `jobs` runs the services' and the tables' strands; `ioContext` the connections.
    ServerContext(ServerConfig configValue, asio::io_context& ioContext, asio::io_context& jobs)
        : config(std::move(configValue)),
          io(ioContext),
          services(asio::make_strand(jobs)),
          store(config.dataDir),
          prices(config.priceTableFile.empty() ? PriceTable() : PriceTable::fromFile(config.priceTableFile)),
          workers(services, config.hashingThreads) {}

    std::optional<int> forcedResult(MessagePair pair) const {
        auto it = config.forcedResults.find(pair);
        if (it == config.forcedResults.end()) return std::nullopt;
        return it->second;
    }
    std::int64_t today() const { return dayNumber(config.clock()); }

    ServerConfig config;
    asio::io_context& io;
    Connection::Strand services;
    Store store;
    RoomTable rooms;
    PriceTable prices;
    LogonSessions sessions;
    Workers workers;  // last: joined first, while everything its jobs touch still exists
};

}  // namespace servers
