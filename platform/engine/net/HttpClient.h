#pragma once
// Asynchronous HTTP GET and POST with text answers. Requests run on worker threads; each completion is
// posted to a MainThreadQueue and so reaches its callback on the main thread, never on a worker.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/MainThreadQueue.h"

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;  // http:// or https://
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 15.0;
};

struct HttpResponse {
    int readyState = 4;  // always "done" when a callback sees it
    int status = 0;      // 0 when the request never got an answer (refused, timed out, bad URL)
    std::string body;
    std::string error;  // why there is no answer; empty when status != 0
    bool succeeded() const { return status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    // The client the engine's users share; it delivers through MainThreadQueue::instance().
    static HttpClient& instance();

    explicit HttpClient(MainThreadQueue& queue, int workers = 4);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request, HttpCallback callback);
    void get(std::string url, HttpCallback callback, double timeoutSeconds = 15.0);
    void post(std::string url, std::string body, HttpCallback callback, double timeoutSeconds = 15.0);

    // Whether a request is waiting or running; its answer is posted to the queue when this turns false.
    bool busy() const { return pending_.load() > 0; }

    // Runs one request on the calling thread; the workers use it.
    static HttpResponse perform(const HttpRequest& request);

private:
    struct Job {
        HttpRequest request;
        HttpCallback callback;
    };
    void work();

    MainThreadQueue& queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::atomic<int> pending_{0};
    std::vector<std::thread> workers_;
};

}  // namespace engine
