/*
 * Serves HTTP as a chain of asynchronous steps on one thread: accept() turns a socket into a
 * Session, which reads a header, then a body, calls the handler, writes the answer, and reads
 * again or closes. Each pending operation holds a shared_ptr to its Session, so a session lives as
 * long as something is outstanding. The connection count needs no lock because that one thread
 * changes it while serving. The handler runs there too, so a slow one holds up the other
 * connections. start() has to come before stop(), which joins the thread before it destroys the
 * loop.
 */
#include "servers/HttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <stdexcept>

#include "engine/base/Log.h"

namespace servers {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;
using tcp = boost::asio::ip::tcp;

struct HttpServer::Loop {
    net::io_context io{1};
    // Optional because start() makes it on the io_context and drops it again when binding fails.
    std::optional<tcp::acceptor> acceptor;
};

class HttpServer::Session : public std::enable_shared_from_this<HttpServer::Session> {
public:
    Session(HttpServer& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {}
    // Pairs with the increment in accept(). During stop() this runs after the thread is joined, so
    // the count is still touched by one thread at a time.
    ~Session() { --server_.connections_; }

    void start() { readRequest(); }

private:
    const HttpLimits& limits() const { return server_.limits_; }

    // A parser serves one message, so each request gets a new one. buffer_ is kept, since it may
    // already hold the first bytes of the next request.
    void readRequest() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(limits().maxHeaderBytes));
        parser_->body_limit(limits().maxBodyBytes);
        // One deadline for the header and the body together.
        stream_.expires_after(limits().readTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    self->headerRead(ec);
                                });
    }

    void headerRead(beast::error_code ec) {
        if (ec) return refused(ec);
        const auto& header = parser_->get();
        if (static_cast<std::size_t>(std::distance(header.begin(), header.end())) > limits().maxHeaders)
            return answerAndClose(http::status::request_header_fields_too_large);
        // No new deadline is set here: with the default 5 seconds, a header that took 3 leaves 2
        // for the body.
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code e, std::size_t) { self->bodyRead(e); });
    }

    void bodyRead(beast::error_code ec) {
        if (ec) return refused(ec);
        auto request = parser_->release();
        ++requests_;
        const auto method = request.method();
        if (method != http::verb::get && method != http::verb::post)
            return answerAndClose(http::status::method_not_allowed);
        HttpRequest asked{method == http::verb::post, std::string(request.target()),
                          std::string(request[http::field::content_type]), std::move(request.body())};
        HttpAnswer answer;
        // A throwing handler costs its caller a 500 with an empty body; the exception's text goes
        // to the log and not to the client.
        try {
            answer = server_.handler_(asked);
        } catch (const std::exception& e) {
            HC_LOG(Error) << "web: " << e.what();
            answer = {500, "", "text/plain"};
        }
        http::response<http::string_body> response{static_cast<http::status>(answer.status), request.version()};
        response.set(http::field::content_type, answer.type);
        response.body() = std::move(answer.body);
        // requests_ already counts this request: with a limit of 20, the 19th answer may keep the
        // connection open and the 20th closes it.
        response.keep_alive(request.keep_alive() && requests_ < limits().keepAliveRequests);
        // Sets the length from the body, so it has to follow the body's assignment.
        response.prepare_payload();
        write(std::move(response));
    }

    // A request that breaks a limit is answered at once; a peer that timed out or went is let go.
    void refused(beast::error_code ec) {
        if (ec == http::error::body_limit) return answerAndClose(http::status::payload_too_large);
        if (ec == http::error::header_limit) return answerAndClose(http::status::request_header_fields_too_large);
        // end_of_stream is a peer that closed between requests, the normal end of a kept-alive
        // connection.
        if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == net::error::eof ||
            ec == net::error::connection_reset || ec == net::error::operation_aborted)
            return close();
        answerAndClose(http::status::bad_request);
    }

    // Keep-alive is turned off because the rest of the request may be unread, and its bytes would
    // be taken for the next request.
    void answerAndClose(http::status status) {
        http::response<http::string_body> response{status, 11};
        response.set(http::field::content_type, "text/plain");
        response.keep_alive(false);
        response.prepare_payload();
        write(std::move(response));
    }

    void write(http::response<http::string_body>&& response) {
        // async_write refers to the response until it completes, so the completion handler shares
        // its ownership. The deadline set next replaces the one left from reading.
        auto shared = std::make_shared<http::response<http::string_body>>(std::move(response));
        stream_.expires_after(limits().writeTimeout);
        http::async_write(stream_, *shared, [self = shared_from_this(), shared](beast::error_code ec, std::size_t) {
            if (ec || !shared->keep_alive()) return self->close();
            self->readRequest();
        });
    }

    // Errors are ignored since the peer may be gone already. No new operation starts after this,
    // so the last handler to finish frees the session.
    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    HttpServer& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::size_t requests_ = 0;
};

HttpServer::HttpServer(HttpLimits limits, Handler handler)
    : limits_(limits), handler_(std::move(handler)), loop_(std::make_unique<Loop>()) {}

HttpServer::~HttpServer() {
    stop();
}

// A failed bind leaves no acceptor and no thread, so start() may be tried again; after stop() the
// loop is gone and it throws.
std::uint16_t HttpServer::start(const std::string& bindAddress, std::uint16_t port) {
    if (!loop_ || thread_.joinable()) throw std::logic_error("the HTTP server starts once");
    loop_->acceptor.emplace(loop_->io);
    beast::error_code ec;
    const auto address = net::ip::make_address(bindAddress, ec);
    const tcp::endpoint endpoint(address, port);
    // Each step runs if those before it succeeded, so ec keeps the first failure for the message
    // below.
    if (!ec) loop_->acceptor->open(endpoint.protocol(), ec);
    if (!ec) loop_->acceptor->set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) loop_->acceptor->bind(endpoint, ec);
    if (!ec) loop_->acceptor->listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        loop_->acceptor.reset();
        throw std::runtime_error("the web service cannot bind " + bindAddress + ":" + std::to_string(port) + ": " +
                                 ec.message());
    }
    const auto bound = loop_->acceptor->local_endpoint().port();
    // Queued before the thread starts: without pending work, run() would return at once and end
    // the thread.
    accept();
    thread_ = std::thread([this] {
        // An exception out of a handler leaves run(), which may simply be called again; a normal
        // return ends the thread.
        for (;;) {
            try {
                loop_->io.run();
                return;
            } catch (const std::exception& e) {
                HC_LOG(Error) << "web: " << e.what();
            }
        }
    });
    return bound;
}

void HttpServer::accept() {
    loop_->acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !loop_->acceptor->is_open()) return;
        if (!ec) {
            // With the default limit of 256, the 257th connection open at once is closed unread,
            // and accepting goes on.
            if (connections_ >= limits_.maxConnections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                ++connections_;
                std::make_shared<Session>(*this, std::move(socket))->start();
            }
        }
        accept();
    });
}

// Does nothing when no thread runs, as after a failed start or an earlier stop. It joins the
// server's thread, so it must not be called from the handler. Answers still being written are cut
// off.
void HttpServer::stop() {
    if (!thread_.joinable()) return;
    loop_->io.stop();
    thread_.join();
    // The loop goes, and with it every connection still waiting in one of its handlers.
    loop_.reset();
}

}  // namespace servers
