/*
 * Runs HttpClient against a real HTTP server on the loopback address and checks that answers reach
 * the caller through a MainThreadQueue. The client's workers do the requests and queue the
 * callbacks, and the test thread plays the main thread by draining that queue. A server or port is
 * created per test, so no outside network is needed. Waits are bounded, so a lost answer fails the
 * test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/net/HttpClient.h"

namespace {

using engine::HttpResponse;

// A loopback server answering /hello, /echo and a /slow path that outlasts the client's time-out.
class LocalServer {
public:
    LocalServer() {
        server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            // The non-ASCII greeting shows that UTF-8 text survives the trip unchanged.
            res.set_content("你好 " + req.get_param_value("who"), "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("got " + req.body, "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer for up to 100 * 20 ms = 2 s, well past the 0.3 s limit of the
            // time-out case. The flag ends the wait early so that shutdown is quick.
            for (int i = 0; i < 100 && !released_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            res.set_content("late", "text/plain");
        });
        // The system picks a free port, so parallel runs do not collide. Binding before the thread
        // starts means that port_ is known by the time url() is used.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Returning earlier would let a test send requests, or the destructor call stop(), before
        // the server is listening.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // The order matters: the flag frees a waiting /slow handler, stop() ends the listening
        // loop, and only then can join() return. Destroying a thread that was not joined would end
        // the program.
        released_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void release() { released_ = true; }

private:
    httplib::Server server_;
    // Written by the test thread while a server thread reads it, hence atomic.
    std::atomic<bool> released_{false};
    int port_ = 0;
    std::thread thread_;
};

// Drains the queue as a frame would until the answer arrives, and notes the thread it arrived on.
struct Answer {
    std::optional<HttpResponse> response;
    std::thread::id thread;
};

// Gives up after 1500 rounds of 10 ms, about 15 s, and then returns false. The callback fills the
// answer inside drain() on this same thread, so the answer needs no lock.
bool pumpUntil(engine::MainThreadQueue& queue, const Answer& answer) {
    for (int frame = 0; frame < 1500 && !answer.response; ++frame) {
        queue.drain();
        if (!answer.response) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return answer.response.has_value();
}

struct HttpCase {
    const char* name;
    engine::HttpMethod method;
    const char* path;
    const char* body;
    double timeout;
    int status;
    const char* answer;
};

void PrintTo(const HttpCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpRequests : public ::testing::TestWithParam<HttpCase> {};

TEST_P(HttpRequests, AnswerArrivesOnTheMainThreadWithStatusAndText) {
    const auto& c = GetParam();
    LocalServer server;
    engine::MainThreadQueue queue;
    // Declared after the server and the queue, so it is destroyed before them and its workers
    // never outlive what they use.
    engine::HttpClient client(queue, 2);
    Answer answer;
    engine::HttpRequest request;
    request.method = c.method;
    request.url = server.url(c.path);
    request.body = c.body;
    request.timeoutSeconds = c.timeout;
    client.send(request, [&](const HttpResponse& r) {
        answer.response = r;
        answer.thread = std::this_thread::get_id();
    });
    ASSERT_TRUE(pumpUntil(queue, answer));
    // The timed-out request may still occupy its handler, so this lets the server shut down
    // without waiting out the 2 s.
    server.release();
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
    EXPECT_EQ(answer.response->readyState, 4);
    EXPECT_EQ(answer.response->status, c.status);
    EXPECT_EQ(answer.response->body, c.answer);
    // An error text must be present exactly when the status is 0. A 404 is an answer from the
    // server and so carries no error.
    EXPECT_EQ(answer.response->error.empty(), c.status != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Local, HttpRequests,
    ::testing::Values(HttpCase{"Get", engine::HttpMethod::Get, "/hello?who=abc", "", 15, 200, "你好 abc"},
                      HttpCase{"Post", engine::HttpMethod::Post, "/echo", "a=1&b=2", 15, 200, "got a=1&b=2"},
                      HttpCase{"NotFound", engine::HttpMethod::Get, "/missing", "", 15, 404, ""},
                      HttpCase{"TimeOut", engine::HttpMethod::Get, "/slow", "", 0.3, 0, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Http, NothingIsDeliveredUntilTheMainThreadDrains) {
    LocalServer server;
    engine::MainThreadQueue queue;
    engine::HttpClient client(queue, 1);
    // Atomic because a callback wrongly run on the worker would write it while this thread reads
    // it.
    std::atomic<bool> called{false};
    client.get(server.url("/hello"), [&](const HttpResponse&) { called = true; });
    // Watches the queue without draining it, so the answer is known to have arrived while the
    // callback is still held back.
    for (int i = 0; i < 1500 && queue.empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(queue.empty());
    EXPECT_FALSE(called) << "the callback ran on the worker";
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_TRUE(called);
}

TEST(Http, UnreachableOrUnsupportedAddressesReportFailure) {
    engine::MainThreadQueue queue;
    engine::HttpClient client(queue, 2);
    // Three ways to fail: a scheme that is not supported, text that is no address, and a port
    // where nothing is expected to listen. Each must still call back, with status 0 and an error
    // text.
    for (const char* url : {"ftp://127.0.0.1/x", "not a url", "http://127.0.0.1:1/refused"}) {
        Answer answer;
        client.get(
            url, [&](const HttpResponse& r) { answer.response = r; }, 2);
        ASSERT_TRUE(pumpUntil(queue, answer)) << url;
        EXPECT_EQ(answer.response->status, 0) << url;
        EXPECT_FALSE(answer.response->succeeded());
        EXPECT_FALSE(answer.response->error.empty()) << url;
    }
}

TEST(Http, AThrowingCallbackDoesNotStopTheOthers) {
    LocalServer server;
    engine::MainThreadQueue queue;
    engine::HttpClient client(queue, 1);
    Answer second;
    // The exception must not escape drain(), or it would leave pumpUntil and fail the test before
    // the second answer is seen. The single worker must also go on to the next request.
    client.get(server.url("/hello"), [](const HttpResponse&) { throw std::runtime_error("handler bug"); });
    client.get(server.url("/hello?who=b"), [&](const HttpResponse& r) { second.response = r; });
    ASSERT_TRUE(pumpUntil(queue, second));
    EXPECT_EQ(second.response->body, "你好 b");
}

}  // namespace
