#pragma once
// Threads for work too slow for the services' strand (password hashing), and the wait for work that
// ends elsewhere (a commit). A request handed over pauses its connection: its later frames wait, and
// the answer is made on the services' strand again.
#include <asio.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
            std::optional<Result> result;
            std::string failure;
            try {
                result.emplace(work());
            } catch (const std::exception& e) {
                failure = e.what();
            }
            finish(connection, std::move(result), std::move(failure), std::move(done));
        });
    }

    // Like run() for work that finishes elsewhere (a commit): start(finished) begins it on this thread,
    // and whoever ends it calls finished(result), or finished(nullopt, why) for a failure, from any thread.
    template <class Result>
    using Finished = std::function<void(std::optional<Result>, const std::string& failure)>;
    template <class Result>
    void await(const ConnectionPtr& connection, const std::function<void(Finished<Result>)>& start,
               std::function<void(Result)> done) {
        connection->pause();
        Finished<Result> finished = [this, connection, done = std::move(done)](std::optional<Result> result,
                                                                              const std::string& failure) {
            finish(connection, std::move(result), failure, done);
        };
        try {
            start(std::move(finished));
        } catch (const std::exception& e) {
            finish<Result>(connection, std::nullopt, e.what(), {});
        }
    }

private:
    // done(result) on the services' strand, unless the connection closed meanwhile; a failure closes it.
    template <class Result>
    void finish(const ConnectionPtr& connection, std::optional<Result> result, std::string failure,
                std::function<void(Result)> done) {
        auto kept = std::make_shared<std::optional<Result>>(std::move(result));
        asio::post(services_, [connection, kept, failure = std::move(failure), done = std::move(done)] {
            if (!connection->isOpen()) return;
            SendGathering gathering;
            try {
                if (!*kept || !done) throw std::runtime_error(failure);
                done(std::move(**kept));
            } catch (const BadRequest& e) {
                connection->close(e.what());
            } catch (const std::exception& e) {
                HC_LOG(Error) << "handler failed after its work: " << e.what();
                connection->close("handler failure");
            }
            connection->resume();
        });
    }

    Connection::Strand services_;
    asio::thread_pool pool_;
};

}  // namespace servers
