#pragma once
// Threads for work too slow for the services' strand (password hashing). A request handed over pauses
// its connection: its later frames wait, and the answer is made on the services' strand again.
#include <asio.hpp>
#include <functional>
#include <memory>
#include <optional>

#include "servers/Connection.h"
#include "servers/Router.h"
#include "engine/base/Log.h"

namespace servers {

class Workers {
public:
    Workers(Connection::Strand services, int threads)
        : services_(std::move(services)), pool_(static_cast<std::size_t>(std::max(1, threads))) {}
    ~Workers() { pool_.join(); }

    // Runs work on a worker, then done(result) on the services' strand, unless the connection closed
    // meanwhile. A failure in either closes the connection as the router would.
    template <class Result>
    void run(const ConnectionPtr& connection, std::function<Result()> work, std::function<void(Result)> done) {
        connection->pause();
        asio::post(pool_, [this, connection, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<std::optional<Result>>();
            std::string failure;
            try {
                result->emplace(work());
            } catch (const std::exception& e) {
                failure = e.what();
            }
            asio::post(services_, [connection, result, failure, done = std::move(done)] {
                if (!connection->isOpen()) return;
                SendGathering gathering;
                try {
                    if (!*result) throw std::runtime_error(failure);
                    done(std::move(**result));
                } catch (const BadRequest& e) {
                    connection->close(e.what());
                } catch (const std::exception& e) {
                    HC_LOG(Error) << "handler failed after its work: " << e.what();
                    connection->close("handler failure");
                }
                connection->resume();
            });
        });
    }

private:
    Connection::Strand services_;
    asio::thread_pool pool_;
};

}  // namespace servers
