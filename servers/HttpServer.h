#pragma once
// A small HTTP/1.1 server on an event loop of its own thread: every connection is read without
// blocking, so a slow client holds no thread. Each request has one deadline for its header and body
// together, a limit on its header's size and field count, and a body limit that holds for chunked
// bodies too: a request past a limit is answered at once and the rest of it is never read.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace servers {

struct HttpLimits {
    std::size_t maxBodyBytes = 16 * 1024;  // chunked or not; refused (413) as soon as it is passed
    std::chrono::seconds readTimeout{5};   // for the whole of each request, header and body
    std::chrono::seconds writeTimeout{5};
    std::size_t keepAliveRequests = 20;
    std::size_t maxHeaders = 64;  // a request with more is refused (431)
    std::size_t maxHeaderBytes = 8 * 1024;
    std::size_t maxConnections = 256;  // more are closed as they come
};

struct HttpRequest {
    bool post = false;   // else GET (other methods never reach the handler)
    std::string target;  // path and query as sent
    std::string contentType;
    std::string body;
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    const char* type = "text/plain";
};

class HttpServer {
public:
    // Called on the server's thread, one request at a time.
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    HttpServer(HttpLimits limits, Handler handler);
    ~HttpServer();

    // Binds (port 0: any free one) and serves until stop(); returns the bound port. Starts once.
    std::uint16_t start(const std::string& bindAddress, std::uint16_t port);
    void stop();

private:
    class Session;
    struct Loop;
    void accept();

    HttpLimits limits_;
    Handler handler_;
    std::unique_ptr<Loop> loop_;
    std::thread thread_;
    std::size_t connections_ = 0;  // on the server's thread only
};

}  // namespace servers
