/*
 * Runs HTTP requests on a fixed set of worker threads and hands each answer to a MainThreadQueue.
 * send puts a job in a queue guarded by mutex_ and wakes one worker; work takes it, calls perform
 * without the lock, then posts a task that logs a failure and calls the callback. Callbacks
 * therefore come in the order requests finish, which may differ from the order they were sent.
 * Failures travel as a response with status 0 and an error text.
 */
#include "engine/net/HttpClient.h"

#include <httplib.h>

#include <cctype>
#include <cmath>
#include <exception>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct UrlParts {
    std::string origin;  // scheme://host[:port]
    std::string target;  // /path?query
};

bool splitUrl(const std::string& url, UrlParts& parts) {
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    std::string scheme = url.substr(0, schemeEnd);
    for (auto& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    std::size_t pathStart = url.find_first_of("/?", schemeEnd + 3);
    parts.origin = url.substr(0, pathStart);
    if (parts.origin.size() <= schemeEnd + 3) return false;
    parts.target = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (parts.target.front() == '?') parts.target = "/" + parts.target;
    return true;
}

// The address without its query, which may carry tokens that must not reach the log.
std::string loggableUrl(const std::string& url) {
    return url.substr(0, url.find('?'));
}

}  // namespace

HttpClient& HttpClient::instance() {
    // Asking for the queue here finishes its construction before the client's, so at exit the
    // client is destroyed, and its workers joined, while the queue still exists.
    static HttpClient client(MainThreadQueue::instance());
    return client;
}

HttpClient::HttpClient(MainThreadQueue& queue, int workers) : queue_(queue) {
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this] { work(); });
}

// Waiting jobs are dropped and their callbacks never run. A request already running is waited for,
// which can take as long as its timeouts allow, and its answer is still posted, so the queue must
// outlive the client.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

void HttpClient::send(HttpRequest request, HttpCallback callback) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(request), std::move(callback)});
        // Counted under the lock, before a worker can take the job, so the count cannot fall below
        // zero.
        ++pending_;
    }
    wake_.notify_one();
}

void HttpClient::get(std::string url, HttpCallback callback, double timeoutSeconds) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    send(std::move(request), std::move(callback));
}

void HttpClient::post(std::string url, std::string body, HttpCallback callback, double timeoutSeconds) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    request.timeoutSeconds = timeoutSeconds;
    send(std::move(request), std::move(callback));
}

void HttpClient::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The condition is checked again after each wake-up, so a spurious wake or a job taken
            // by another worker just leads to more waiting.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpResponse response = perform(job.request);
        // The failure is logged on the main thread, in order with what the callback itself logs.
        queue_.post([response = std::move(response), callback = std::move(job.callback),
                     method = job.request.method, url = loggableUrl(job.request.url)] {
            if (response.status == 0) {
                HC_LOG(Warn) << "HTTP " << (method == HttpMethod::Get ? "GET " : "POST ") << url
                             << " failed: " << response.error;
            }
            if (callback) callback(response);
        });
        // Comes after the post: the other way round, a caller could see busy() turn false while
        // the answer was not yet in the queue.
        --pending_;
    }
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    HttpResponse response;
    UrlParts parts;
    if (!splitUrl(request.url, parts)) {
        response.error = "unsupported URL";
        return response;
    }
    try {
        httplib::Client client(parts.origin);
        // Zero or a negative timeout means 15 seconds. The value is split for the library: 2.5
        // becomes 2 seconds and 500000 microseconds. Connecting, reading and writing each get this
        // limit, so a whole request may take longer.
        const double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 15.0;
        const auto seconds = static_cast<time_t>(timeout);
        const auto micros = static_cast<time_t>(std::lround((timeout - static_cast<double>(seconds)) * 1e6));
        client.set_connection_timeout(seconds, micros);
        client.set_read_timeout(seconds, micros);
        client.set_write_timeout(seconds, micros);
        client.set_follow_location(true);
        httplib::Headers headers(request.headers.begin(), request.headers.end());
        httplib::Result result = request.method == HttpMethod::Get
                                     ? client.Get(parts.target, headers)
                                     : client.Post(parts.target, headers, request.body, request.contentType);
        if (!result) {
            response.error = httplib::to_string(result.error());
            return response;
        }
        response.status = result->status;
        response.body = std::move(result->body);
    } catch (const std::exception& e) {
        response.error = e.what();
    }
    return response;
}

}  // namespace engine
