/*
 * Accepts connections on one port, passes each through the gate, and ties it to the router as a
 * Connection on a strand of its own. Accepting is a chain on the listener's strand: a completion
 * starts the next accept or, when descriptors run out, a back-off timer. The map of open
 * connections is also reached from closing callbacks and from the thread that stops the listener,
 * so a mutex guards it. stop() ends the chain before it closes the connections, so that none is
 * added while it waits for them to go.
 */
#include "servers/Listener.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <future>

#include "engine/base/Log.h"

namespace servers {
namespace {

constexpr std::chrono::milliseconds kFirstBackOff{50};
constexpr std::chrono::milliseconds kLongestBackOff{2000};

// These shortages last, so an accept tried again at once would likely fail the same way. The
// category is checked because the same number means something else in another one.
bool outOfDescriptors(const asio::error_code& ec) {
    const int value = ec.value();
    return ec.category() == asio::system_category() &&
           (value == EMFILE || value == ENFILE || value == ENOBUFS || value == ENOMEM);
}

}  // namespace

// Raises the soft limit to the hard one, which needs no privilege, and returns the limit then in
// force. If raising fails, that is the old soft limit; if it can't be read, 1024; if it is
// unlimited, 1048576.
std::size_t raiseDescriptorLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return 1024;
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) files = raised;
    }
    return files.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20 : static_cast<std::size_t>(files.rlim_cur);
}

// Five warnings within one period print the first and count four; the next one after the period
// ends with "(and 4 more like it)". The texts of the counted ones are dropped.
void ThrottledLog::warn(const std::string& text) {
    const auto now = std::chrono::steady_clock::now();
    if (last_ != std::chrono::steady_clock::time_point{} && now - last_ < period_) {
        ++kept_;
        return;
    }
    if (kept_ > 0) {
        HC_LOG(Warn) << text << " (and " << kept_ << " more like it)";
    } else {
        HC_LOG(Warn) << text;
    }
    last_ = now;
    kept_ = 0;
}

// The acceptor and the timer are made on strand_, so their handlers never overlap even when
// several threads run io. A bad address or a port in use throws from here.
Listener::Listener(asio::io_context& io, Connection::Strand services, const std::string& bindAddress,
                   std::uint16_t port, ConnectionLimits limits, ConnectionGate& gate, const Router& router,
                   std::string name)
    : io_(io),
      strand_(asio::make_strand(io)),
      services_(std::move(services)),
      acceptor_(strand_),
      backOff_(strand_),
      limits_(limits),
      gate_(gate),
      router_(router),
      name_(std::move(name)) {
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(bindAddress), port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen();
    // Read back from the socket, since port 0 lets the system choose; connection ids are built
    // from it.
    port_ = acceptor_.local_endpoint().port();
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    acceptNext();
}

Listener::~Listener() {
    if (spare_ >= 0) ::close(spare_);
}

// The strand passed to async_accept becomes the new socket's executor, while the completion runs
// on the acceptor's own strand.
void Listener::acceptNext() {
    auto strand = asio::make_strand(io_);
    acceptor_.async_accept(strand, [this, strand](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
        if (ec) {
            acceptLog_.warn(name_ + " accept failed: " + ec.message());
            if (outOfDescriptors(ec)) return refuseWithSpare() ? acceptNext() : acceptLater();
            return acceptNext();
        }
        backOffTime_ = std::chrono::milliseconds(0);
        asio::error_code addressError;
        // Fails when the peer has already gone; the gate is then not asked, so there is nothing to
        // release.
        const auto endpoint = socket.remote_endpoint(addressError);
        const std::string address = addressError ? std::string() : endpoint.address().to_string();
        if (addressError || !gate_.admit(address)) {
            refusedLog_.warn(name_ + ": a connection over the connection limits was closed");
            asio::error_code ignored;
            socket.close(ignored);
            return acceptNext();
        }
        // Small frames go out at once: a push right after a reply must not wait for the peer's ACK.
        socket.set_option(asio::ip::tcp::no_delay(true), addressError);
        // Connection ids are unique across listeners, so services can key their state by them.
        const auto id = (static_cast<std::uint64_t>(port_) << 40) | nextId_++;
        auto connection = std::make_shared<Connection>(std::move(socket), strand, limits_, id, gate_, address);
        {
            // Entered before start(), because the closing callback erases the entry and must find
            // it there.
            std::lock_guard lock(connectionsMutex_);
            connections_[id] = connection;
        }
        const Router* router = &router_;
        connection->start(
            [router, services = services_](const ConnectionPtr& c, std::deque<Frame>& pending) {
                router->handOn(c, pending, services);
            },
            [this, router](const ConnectionPtr& c) {
                // Gives back the place that admit() took. Erasing comes last, so when
                // closeConnections() sees the id gone, the gate is released and the router's
                // notice is posted.
                gate_.release(c->remoteAddress(), c->isLoggedIn());
                asio::post(services_, [router, c] { router->closed(c); });
                std::lock_guard lock(connectionsMutex_);
                connections_.erase(c->id());
                connectionGone_.notify_all();
            });
        acceptNext();
    });
}

bool Listener::refuseWithSpare() {
    // The spare descriptor makes room to take the waiting connection and close it at once, so that its
    // peer hears no at once instead of waiting in the backlog.
    if (spare_ < 0) return false;
    ::close(spare_);
    // Stays -1 if the reopening below fails, as when another thread takes the freed descriptor;
    // later calls then return false and the listener backs off.
    spare_ = -1;
    const int refused = ::accept4(acceptor_.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
    if (refused >= 0) ::close(refused);
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return refused >= 0;
}

// From zero the waits are 50, 100, 200, 400, 800, 1600 and then 2000 ms; an accepted connection
// sets them back to zero.
void Listener::acceptLater() {
    // Out of descriptors: closing connections will free some; retrying at once would only spin.
    backOffTime_ = std::min(kLongestBackOff, std::max(kFirstBackOff, backOffTime_ * 2));
    backOff_.expires_after(backOffTime_);
    backOff_.async_wait([this](const asio::error_code& ec) {
        // The timer may have expired just before stop() cancelled it, so the acceptor is checked
        // as well.
        if (!ec && acceptor_.is_open()) acceptNext();
    });
}

// Closing is posted to the strand so that it can't overlap an accept handler. The caller blocks
// until it has run, so io must be running and the call must not come from this strand.
void Listener::stop() {
    std::promise<void> stopped;
    asio::post(strand_, [this, &stopped] {
        asio::error_code ignored;
        acceptor_.close(ignored);
        backOff_.cancel();
        stopped.set_value();
    });
    stopped.get_future().wait();
    closeConnections("server stopping");
}

void Listener::closeConnections(const char* reason) {
    std::unique_lock lock(connectionsMutex_);
    // The copy lets close() be called without the lock, which the closing callback takes too. The
    // wait covers the connections in the copy, not those accepted since.
    const auto open = connections_;
    lock.unlock();
    for (const auto& [id, connection] : open)
        connection->close(reason);
    lock.lock();
    connectionGone_.wait(lock, [&] {
        return std::none_of(open.begin(), open.end(), [this](const auto& c) { return connections_.count(c.first) > 0; });
    });
}

}  // namespace servers
