/*
 * Keeps handlers in two maps, by exact pair and by main command, and looks a frame up in that
 * order. Registering the same key again replaces the earlier handler, while close handlers add up
 * and run in the order they were added.
 */
#include "servers/Router.h"

#include "engine/base/Log.h"

namespace servers {

void Router::on(std::uint16_t main, std::uint16_t sub, Handler handler) {
    handlers_[{main, sub}] = std::move(handler);
}

void Router::onMain(std::uint16_t main, MainHandler handler) {
    mainHandlers_[main] = std::move(handler);
}

void Router::dispatch(const ConnectionPtr& connection, const Frame& frame) const {
    try {
        if (auto it = handlers_.find({frame.main, frame.sub}); it != handlers_.end()) {
            it->second(connection, frame.body);
        } else if (auto main = mainHandlers_.find(frame.main); main != mainHandlers_.end()) {
            main->second(connection, frame.sub, frame.body);
        } else {
            throw BadRequest("unknown pair (" + std::to_string(frame.main) + ", " +
                             std::to_string(frame.sub) + ")");
        }
    } catch (const BadRequest& e) {
        // BadRequest must be caught before std::exception, its base; its text becomes the close
        // reason, while other failures are logged and close with a general one.
        connection->close(e.what());
    } catch (const std::exception& e) {
        HC_LOG(Error) << "handler of (" << frame.main << ", " << frame.sub << ") failed: " << e.what();
        connection->close("handler failure");
    }
}

// Must agree with the lookup order in dispatch, where an exact pair wins.
bool Router::forMain(const Frame& frame) const {
    return handlers_.count({frame.main, frame.sub}) == 0 && mainHandlers_.count(frame.main) > 0;
}

bool Router::takeDirect(const ConnectionPtr& connection, std::deque<Frame>& pending) const {
    // pending must hold at least one frame, as front() is read here.
    if (!direct_ || !forMain(pending.front())) return false;
    return direct_(connection, pending);
}

void Router::closed(const ConnectionPtr& connection) const {
    for (const auto& handler : closeHandlers_)
        handler(connection);
}

}  // namespace servers
