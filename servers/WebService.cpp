/*
 * Answers the web requests: small HTML pages, the price list, the first-recharge query and the
 * payment call that credits coins. The HTTP server hands each request to handle(), which splits
 * path and parameters, looks for an override and then for a route, and lets firstRecharge() or
 * pay() supply body and status. pay() checks the signature first, then picks the price item,
 * commits the credit under the order id and only then has the player notified on the services'
 * strand. The overrides can change while requests are served, so a mutex guards them.
 */
#include "servers/WebService.h"

#include <charconv>
#include <cstdint>
#include <regex>

#include "engine/base/Log.h"
#include "payment/OrderSignature.h"
#include "servers/Tasks.h"

namespace servers {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";
constexpr std::size_t kMaxOrderIdBytes = 64;

// Title and content go in unescaped, so a caller may pass only fixed text or text cut down to
// digits.
std::string page(const std::string& title, const std::string& content) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body style=\"font-family:sans-serif;background:#1d1230;color:#f4e3b5\"><h2>" +
           title + "</h2>" + content + "</body></html>";
}

// The whole text must be one decimal number: "12" and "-5" pass, while "", "+5", "12a" and a value
// beyond 64 bits give nullopt. Negative numbers pass, so a range check is up to the caller.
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

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "a%20b+c" becomes "a b c". An incomplete or malformed escape such as "%4" or "%zz" stays as it
// stands and does not fail the request.
std::string formDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() + 0 && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// "a=1&b=2" into the map; the first of a repeated name wins.
void parseForm(std::string_view text, std::map<std::string, std::string>& into) {
    while (!text.empty()) {
        const auto amp = text.find('&');
        const auto pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        const auto eq = pair.find('=');
        // Names and values are decoded only after the split, so an escaped %26 or %3D inside a
        // value does not cut it. A name without "=" gets an empty value.
        into.emplace(formDecode(pair.substr(0, eq)),
                     eq == std::string_view::npos ? std::string() : formDecode(pair.substr(eq + 1)));
    }
}

}  // namespace

WebService::WebService(ServerContext& context, RunOnIo runOnIo, RechargePush push)
    : context_(context),
      runOnIo_(std::move(runOnIo)),
      push_(std::move(push)),
      server_(context.config.http, [this](const HttpRequest& request) { return handle(request); }) {}

WebService::~WebService() {
    stop();
}

HttpAnswer WebService::handle(const HttpRequest& request) {
    const auto question = request.target.find('?');
    const std::string path = request.target.substr(0, question);
    std::map<std::string, std::string> params;
    if (question != std::string::npos) parseForm(std::string_view(request.target).substr(question + 1), params);
    // The query was parsed first and the first of a name wins, so a form field cannot replace a
    // query parameter of the same name.
    if (request.post && request.contentType.starts_with("application/x-www-form-urlencoded"))
        parseForm(request.body, params);
    auto param = [&params](const char* name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    {
        // Overrides match on the path without its query and come before the routes, for GET and
        // POST alike. The block ends the lock before a page or a payment is worked on.
        std::lock_guard lock(overridesMutex_);
        if (auto it = overrides_.find(path); it != overrides_.end())
            return {it->second.first, it->second.second, "text/plain"};
    }
    static const std::regex banner(R"(/banner/(\d+))");
    std::smatch match;
    if (!request.post) {
        if (path == "/index.php/Api/Notice/")
            return {200,
                    page("系统公告",
                         "<p>欢迎来到游艺厅！</p><p>每日签到可领取游戏币，连续签到奖励更多。</p>"
                         "<p>请合理安排游戏时间，享受健康生活。</p>"),
                    kHtml};
        if (std::regex_match(path, match, banner))
            return {200,
                    page("活动 " + match[1].str(),
                         "<p>充值大优惠，首充即送好礼！</p><p>渠道 " + digitsOnly(param("spreadid")) + "</p>"),
                    kHtml};
        if (path == "/index.php/Api/Share/")
            return {200, page("游艺厅", "<p>百人牛牛、德州扑克、捕鱼、水浒传，快来一起玩！</p>"), kHtml};
        if (path == "/androidCoin.json" || path == "/iosCoin.json") return {200, context_.prices.json().dump(), kJson};
        if (path == "/index.php/Api/First") {
            HttpAnswer answer{200, "", kJson};
            answer.body = firstRecharge(param("userid"), answer.status);
            return answer;
        }
    } else if (path == "/pay") {
        HttpAnswer answer{200, "", kJson};
        answer.body = pay(param("userid"), param("item"), param("amount"), param("order"), param("sign"), answer.status);
        return answer;
    }
    return {404, "", "text/plain"};
}

// An unreadable or unknown user id is answered with status 200 and "fail" in the body. ispop stays
// 1 until the account is marked as having recharged.
std::string WebService::firstRecharge(const std::string& userId, int& status) {
    const auto id = wholeNumber(userId);
    std::string body = R"({"status":"fail"})";
    if (!id) return body;
    // runOnIo_ waits for the job, which is what lets the job write to the local body by reference.
    runOnIo_([&] {
        if (const auto account = context_.store.find(*id)) {
            body = nlohmann::json{{"status", "success"}, {"ispop", account->hasRecharged ? 0 : 1}}.dump();
        }
    });
    status = 200;
    return body;
}

std::string WebService::pay(const std::string& userId, const std::string& item, const std::string& amount,
                            const std::string& orderId, const std::string& signature, int& status) {
    // Only the payment stand-in knows the secret: an order it did not sign credits nothing.
    const auto expected = payment::orderSignature(context_.config.paymentSecret, orderId, userId, item, amount);
    if (orderId.empty() || !payment::signatureMatches(expected, signature)) {
        status = 403;
        HC_LOG(Warn) << "web: a payment for user " << userId.substr(0, 20) << " refused: not signed";
        return R"({"status":"fail","reason":"payment not signed"})";
    }
    const auto id = wholeNumber(userId);
    std::optional<PriceItem> chosen;
    // A given item decides alone: if it is unknown, the amount is not tried in its place. Only
    // without an item is the price looked up from the amount.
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
    // The store is safe from this thread, and its commit waits here rather than on the services' strand;
    // only the push to the player's connection goes there.
    if (!context_.store.find(*id)) {
        status = 404;
        return R"({"status":"fail","reason":"unknown user"})";
    }
    // An order id is bound to its first payment: user and coins must both match, otherwise the
    // answer is 409.
    auto retried = [&](const PaymentRecord& done) {
        // A retry of a credited order: the same answer, no second credit.
        const bool same = done.userId == *id && done.coins == chosen->coins;
        status = same ? 200 : 409;
        return same ? success : std::string(R"({"status":"fail","reason":"order id used for another payment"})");
    };
    if (!orderId.empty()) {
        if (const auto done = context_.store.payment(orderId)) return retried(*done);
    }
    const auto coins = chosen->coins;
    // Coins, recharge flag and task progress belong to one change of the account, handed to the
    // store as a whole.
    auto credit = [coins](Account& a) {
        a.score += coins;
        a.hasRecharged = true;
        addTaskProgress(a, TaskId::Recharge, 1);
    };
    // A store failure answers 503 before any push. The payer can send the same order again, since
    // its id keeps it from being credited twice.
    try {
        if (orderId.empty()) {
            context_.store.update(*id, [&credit](Account& a) {
                credit(a);
                return true;
            });
        } else if (!context_.store.savePayment(orderId, *id, coins, credit)) {
            // Recorded meanwhile by a request of the same order.
            if (const auto done = context_.store.payment(orderId)) return retried(*done);
        }
    } catch (const StoreError& e) {
        HC_LOG(Error) << "web: payment of user " << *id << " not credited: " << e.what();
        status = 503;
        return R"({"status":"fail","reason":"not credited, try again"})";
    }
    status = 200;
    HC_LOG(Info) << "web: user " << *id << " paid " << chosen->price << " yuan for " << chosen->coins << " coins";
    // The push belongs after the commit: sent earlier, it could tell the player of coins that a
    // store failure then kept back.
    runOnIo_([&] {
        try {
            push_(*id, chosen->coins);
        } catch (const std::exception& e) {
            // Credited all the same: the answer stays a success.
            HC_LOG(Warn) << "web: recharge push to user " << *id << " failed: " << e.what();
        }
    });
    return success;
}

std::uint16_t WebService::start(const std::string& bindAddress, std::uint16_t port) {
    return server_.start(bindAddress, port);
}

void WebService::stop() {
    server_.stop();
}

// Replaces an earlier override of the same path. The path must be given without a query, as
// handle() looks it up that way.
void WebService::overridePath(const std::string& path, int status, const std::string& body) {
    std::lock_guard lock(overridesMutex_);
    overrides_[path] = {status, body};
}

void WebService::clearOverrides() {
    std::lock_guard lock(overridesMutex_);
    overrides_.clear();
}

}  // namespace servers
