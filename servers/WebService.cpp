#include "servers/WebService.h"

#include <httplib.h>

#include <charconv>
#include <cstdint>

#include "engine/base/Log.h"
#include "servers/Tasks.h"

namespace servers {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";
constexpr std::size_t kMaxOrderIdBytes = 64;

std::string page(const std::string& title, const std::string& content) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body style=\"font-family:sans-serif;background:#1d1230;color:#f4e3b5\"><h2>" +
           title + "</h2>" + content + "</body></html>";
}

std::optional<std::int64_t> wholeNumber(const std::string& text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Banner and share pages echo the channel id; keep it to digits so nothing foreign lands in the page.
std::string digitsOnly(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9') out.push_back(c);
    }
    return out;
}

}  // namespace

WebService::WebService(ServerContext& context, RunOnIo runOnIo, RechargePush push)
    : context_(context),
      runOnIo_(std::move(runOnIo)),
      push_(std::move(push)),
      server_(std::make_unique<httplib::Server>()) {
    routes();
}

WebService::~WebService() {
    stop();
}

void WebService::routes() {
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.headers.size() > context_.config.http.maxHeaders) {
            res.status = 431;
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        std::lock_guard lock(overridesMutex_);
        auto it = overrides_.find(req.path);
        if (it == overrides_.end()) return httplib::Server::HandlerResponse::Unhandled;
        res.status = it->second.first;
        res.set_content(it->second.second, "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    server_->Get("/index.php/Api/Notice/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(page("系统公告",
                             "<p>欢迎来到游艺厅！</p><p>每日签到可领取游戏币，连续签到奖励更多。</p>"
                             "<p>请合理安排游戏时间，享受健康生活。</p>"),
                        kHtml);
    });
    server_->Get(R"(/banner/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const auto spread = digitsOnly(req.get_param_value("spreadid"));
        res.set_content(page("活动 " + std::string(req.matches[1]),
                             "<p>充值大优惠，首充即送好礼！</p><p>渠道 " + spread + "</p>"),
                        kHtml);
    });
    server_->Get("/index.php/Api/Share/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(page("游艺厅", "<p>百人牛牛、德州扑克、捕鱼、水浒传，快来一起玩！</p>"), kHtml);
    });
    for (const char* file : {"/androidCoin.json", "/iosCoin.json"}) {
        server_->Get(file, [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(context_.prices.json().dump(), kJson);
        });
    }
    server_->Get("/index.php/Api/First", [this](const httplib::Request& req, httplib::Response& res) {
        int status = 200;
        const auto body = firstRecharge(req.get_param_value("userid"), status);
        res.status = status;
        res.set_content(body, kJson);
    });
    server_->Post("/pay", [this](const httplib::Request& req, httplib::Response& res) {
        int status = 200;
        const auto body = pay(req.get_param_value("userid"), req.get_param_value("item"),
                              req.get_param_value("amount"), req.get_param_value("order"), status);
        res.status = status;
        res.set_content(body, kJson);
    });
}

std::string WebService::firstRecharge(const std::string& userId, int& status) {
    const auto id = wholeNumber(userId);
    std::string body = R"({"status":"fail"})";
    if (!id) return body;
    runOnIo_([&] {
        if (const auto* account = context_.store.find(*id)) {
            body = nlohmann::json{{"status", "success"}, {"ispop", account->hasRecharged ? 0 : 1}}.dump();
        }
    });
    status = 200;
    return body;
}

std::string WebService::pay(const std::string& userId, const std::string& item, const std::string& amount,
                            const std::string& orderId, int& status) {
    const auto id = wholeNumber(userId);
    std::optional<PriceItem> chosen;
    if (!item.empty()) {
        // Out of range is an unknown item, never a truncated one.
        if (const auto itemId = wholeNumber(item); itemId && *itemId > 0 && *itemId <= INT32_MAX)
            chosen = context_.prices.byId(static_cast<int>(*itemId));
    } else if (const auto price = wholeNumber(amount)) {
        chosen = context_.prices.byPrice(*price);
    }
    status = 400;
    if (!id || !chosen) return R"({"status":"fail","reason":"unknown user or price item"})";
    if (orderId.size() > kMaxOrderIdBytes) return R"({"status":"fail","reason":"order id too long"})";

    const auto success = nlohmann::json{{"status", "success"}, {"userid", *id}, {"score", chosen->coins}}.dump();
    std::string answer;
    runOnIo_([&] {
        const auto* account = context_.store.find(*id);
        if (!account) {
            status = 404;
            answer = R"({"status":"fail","reason":"unknown user"})";
            return;
        }
        if (!orderId.empty()) {
            if (const auto done = context_.store.payment(orderId)) {
                // A retry of a credited order: the same answer, no second credit.
                const bool same = done->userId == *id && done->coins == chosen->coins;
                status = same ? 200 : 409;
                answer = same ? success : R"({"status":"fail","reason":"order id used for another payment"})";
                return;
            }
        }
        Account changed = *account;
        changed.score += chosen->coins;
        changed.hasRecharged = true;
        addTaskProgress(changed, TaskId::Recharge, 1);
        try {
            if (orderId.empty()) {
                context_.store.save(changed);
            } else {
                context_.store.savePayment(orderId, changed, chosen->coins);
            }
        } catch (const StoreError& e) {
            HC_LOG(Error) << "web: payment of user " << *id << " not credited: " << e.what();
            status = 503;
            answer = R"({"status":"fail","reason":"not credited, try again"})";
            return;
        }
        status = 200;
        answer = success;
        HC_LOG(Info) << "web: user " << *id << " paid " << chosen->price << " yuan for " << chosen->coins
                     << " coins";
        try {
            push_(*id, chosen->coins);
        } catch (const std::exception& e) {
            // Credited all the same: the answer stays a success.
            HC_LOG(Warn) << "web: recharge push to user " << *id << " failed: " << e.what();
        }
    });
    return answer;
}

std::uint16_t WebService::start(const std::string& bindAddress, std::uint16_t port) {
    const auto& limits = context_.config.http;
    server_->set_payload_max_length(limits.maxBodyBytes);
    server_->set_read_timeout(limits.readTimeout);
    server_->set_write_timeout(limits.writeTimeout);
    server_->set_keep_alive_max_count(limits.keepAliveRequests);
    server_->set_keep_alive_timeout(limits.readTimeout.count());
    int bound = port;
    if (port == 0) {
        bound = server_->bind_to_any_port(bindAddress);
    } else if (!server_->bind_to_port(bindAddress, port)) {
        bound = -1;
    }
    if (bound <= 0)
        throw std::runtime_error("the web service cannot bind " + bindAddress + ":" + std::to_string(port));
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop() before the server runs would be lost and leave the thread listening for ever.
    while (!server_->is_running())
        std::this_thread::yield();
    return static_cast<std::uint16_t>(bound);
}

void WebService::stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

void WebService::overridePath(const std::string& path, int status, const std::string& body) {
    std::lock_guard lock(overridesMutex_);
    overrides_[path] = {status, body};
}

void WebService::clearOverrides() {
    std::lock_guard lock(overridesMutex_);
    overrides_.clear();
}

}  // namespace servers
