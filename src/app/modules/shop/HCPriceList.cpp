/*
 * Carries a price list from its address to a payment. listUrl builds the address on a replaceable
 * base, get sends the request through an installed transport or the engine's client, and
 * downloadedList decides whether the body counts. shownItems then orders and filters the items,
 * and the text helpers turn their members into labels. pay takes a price text and hands it to the
 * platform's bridge. The base address and the transport are shared state, so changing either
 * affects the requests made afterwards.
 */
#include "app/modules/shop/HCPriceList.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/modules/notice/HCWebApi.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "host/HostServices.h"

namespace HCPriceList {
namespace {

constexpr const char* kPayKind = "普通充值";
constexpr const char* kPayMethods = "1,2,3,4,5,6";

// Kept inside a function so that it is built on first use, whatever the order in which static
// objects of other sources are initialised.
std::string& storeBase() {
    static std::string address = kDefaultFileStore;
    return address;
}

Transport& transport() {
    static Transport installed;
    return installed;
}

// A scheme with nothing after it fails, as does one followed at once by "/", since neither names a
// host. Blanks, "?" and "#" are refused because listUrl appends a path, which would otherwise land
// in a query or fragment.
bool hasHost(std::string_view address, std::string_view scheme) {
    if (!address.starts_with(scheme)) return false;
    const std::string_view rest = address.substr(scheme.size());
    return !rest.empty() && rest.front() != '/' && rest.find_first_of(" \t\r\n?#") == std::string_view::npos;
}

std::string numberText(const nlohmann::ordered_json& value) {
    // Integers are written whole because %.14g rounds beyond 14 digits: 123456789012346 would come
    // out as 1.2345678901235e+14.
    if (value.is_number_integer()) return value.dump();
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", value.get<double>());
    return text;
}

std::optional<double> numberOf(const nlohmann::ordered_json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot read, so "1" and "1.0" are numbers while "1x"
    // and "1 " are not.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return number;
}

bool isIos(std::string_view platform) {
    return platform == "iphone" || platform == "ipad";
}

}  // namespace

const std::string& fileStoreBase() {
    return storeBase();
}

bool setFileStoreBase(std::string_view address) {
    // Every trailing slash goes, so that the one listUrl adds is the only separator. This comes
    // before the check: a bare scheme loses its slashes here and then fails it.
    while (address.ends_with('/'))
        address.remove_suffix(1);
    if (!hasHost(address, "https://") && !hasHost(address, "http://")) {
        HC_LOG(Warn) << "HCPriceList: \"" << address << "\" is not an http or https address; keeping "
                     << storeBase();
        return false;
    }
    storeBase() = std::string(address);
    return true;
}

std::string listFileName(std::string_view platform) {
    return platform == "android" ? "androidCoin.json" : "iosCoin.json";
}

std::string listUrl(std::string_view platform) {
    return storeBase() + "/" + listFileName(platform);
}

std::string urlEncode(std::string_view text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: as a negative char, a UTF-8 byte would give a negative index into
    // the hex digits. Encoding goes byte by byte, so a space (0x20) becomes "%20" and the byte
    // 0xE5 becomes "%E5".
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string firstChargeUrl(std::string_view userId, std::string_view spreadId) {
    return HCWebApi::url(std::string(kFirstChargePath) + "?userid=" + urlEncode(userId) +
                         "&spreadid=" + urlEncode(spreadId));
}

void get(const std::string& url, Answer answer) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Get;
    request.url = url;
    request.timeoutSeconds = kRequestSeconds;
    // An installed transport runs inside this call and may answer before it returns, so callers
    // set up their waiting state first.
    if (transport()) {
        transport()(request, std::move(answer));
        return;
    }
    engine::HttpClient::instance().send(std::move(request),
                                        [answer = std::move(answer)](const engine::HttpResponse& response) {
                                            if (answer) answer(response.status, response.body);
                                        });
}

void setTransport(Transport replacement) {
    transport() = std::move(replacement);
}

std::optional<nlohmann::ordered_json> downloadedList(int status, const std::string& body) {
    if (status < 200 || status > 206) return std::nullopt;
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // line tests for.
    auto decoded = nlohmann::ordered_json::parse(body, nullptr, false);
    // A bare number, text or null is valid JSON but no list, so it is refused too.
    if (decoded.is_discarded() || !(decoded.is_array() || decoded.is_object())) return std::nullopt;
    return decoded;
}

std::optional<bool> firstCharge(int status, const std::string& body) {
    const auto reply = downloadedList(status, body);
    if (!reply || !reply->is_object()) return std::nullopt;
    auto it = reply->find("status");
    if (it == reply->end() || !it->is_string() || it->get<std::string>() != "success") return std::nullopt;
    auto pop = reply->find("ispop");
    // A successful answer without the member counts as a definite false, not as "no answer", so
    // the caller stores it.
    if (pop == reply->end()) return false;
    const auto number = numberOf(*pop);
    // 1, "1" and "1.0" give true; other numbers, unreadable texts and null give false.
    return number && *number == 1;
}

nlohmann::ordered_json packagedList(const std::optional<std::string>& text) {
    if (!text) return nlohmann::ordered_json::array();
    auto decoded = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (decoded.is_discarded() || !(decoded.is_array() || decoded.is_object()))
        return nlohmann::ordered_json::array();
    return decoded;
}

// Four values with ids 3, 1, 1 and 7 come out as 1, 1, 3: the two equal ids keep their file order,
// and 7 lies beyond n = 4. Values that are not objects or have no numeric id still count towards n
// but are left out.
nlohmann::ordered_json orderById(const nlohmann::ordered_json& list) {
    // The pointers refer into the given list, which stays unchanged while they are in use; only
    // matching items are copied.
    std::vector<const nlohmann::ordered_json*> values;
    if (list.is_array() || list.is_object()) {
        for (const auto& value : list)
            values.push_back(&value);
    }
    nlohmann::ordered_json ordered = nlohmann::ordered_json::array();
    const std::size_t n = values.size();
    for (std::size_t i = 1; i <= n; ++i) {
        for (const auto* value : values) {
            if (!value->is_object()) continue;
            auto id = value->find("id");
            if (id == value->end() || !id->is_number()) continue;
            // Compared as doubles, so an id of 2.0 matches 2, while 1.5 matches no position.
            if (id->get<double>() == static_cast<double>(i)) ordered.push_back(*value);
        }
    }
    return ordered;
}

bool isShown(const nlohmann::ordered_json& item) {
    if (!item.is_object()) return false;
    auto price = item.find("pri");
    if (price == item.end() || !price->is_number()) return false;
    // is_number_integer is also true for unsigned values, so this test has to come first;
    // otherwise a very large price would be read as a signed number.
    if (price->is_number_unsigned()) return price->get<std::uint64_t>() > 0;
    if (price->is_number_integer()) return price->get<std::int64_t>() > 0;
    const double value = price->get<double>();
    // 6.0 passes and 0.5 does not. The upper limit keeps the value well inside the 64-bit integer
    // that priceText converts it to.
    return value > 0 && std::floor(value) == value && value < 9.0e15;
}

nlohmann::ordered_json shownItems(const nlohmann::ordered_json& list) {
    nlohmann::ordered_json shown = nlohmann::ordered_json::array();
    for (const auto& item : orderById(list)) {
        if (isShown(item)) shown.push_back(item);
    }
    return shown;
}

std::string memberText(const nlohmann::ordered_json& item, const char* member) {
    if (!item.is_object()) return "";
    auto it = item.find(member);
    if (it == item.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return numberText(*it);
    return "";
}

std::string priceText(const nlohmann::ordered_json& item) {
    if (!isShown(item)) return "";
    // Indexing a const object needs the key to exist; isShown has just established that it does.
    const auto& price = item["pri"];
    if (price.is_number_integer()) return price.dump();
    return std::to_string(static_cast<std::int64_t>(price.get<double>()));
}

double bonusRate(const nlohmann::ordered_json& item) {
    if (!item.is_object()) return 0;
    auto it = item.find("add");
    return it != item.end() && it->is_number() ? it->get<double>() : 0;
}

std::string percentText(double rate) {
    // Rounding to 14 digits hides binary noise: a rate of 0.07 times 100 is 7.000000000000001 as a
    // double and still reads "7%".
    return numberText(nlohmann::ordered_json(rate * 100)) + "%";
}

std::string channelText(PayCaller caller, std::string_view platform, std::string_view spreadId) {
    if (caller != PayCaller::Table && caller != PayCaller::FishTable && isIos(platform))
        return "spread_id=" + std::string(spreadId);
    return "spread_id=1";
}

void pay(const std::string& amount, PayCaller caller) {
    const std::string platform = services().platform();
    const bool android = platform == "android";
    if (!android && !isIos(platform) && caller != PayCaller::FishTable) return;
    const nlohmann::ordered_json& user = session().HCUserInfo;
    const std::string userId = memberText(user, "UserID");
    const std::string channel = channelText(caller, platform, services().spreadid);
    host::HostServices& bridge = services().HCHostBridge();
    HC_LOG(Info) << "payment of " << amount << " for user " << userId << " (" << channel << ")";
    // Both branches pass the same five texts by position: kind, amount, user, channel, methods.
    // Their order must stay in step with the native side.
    if (android) {
        bridge.callStaticMethod("AppActivity", "showPayView",
                                {host::HostValue(kPayKind), host::HostValue(amount), host::HostValue(userId),
                                 host::HostValue(channel), host::HostValue(kPayMethods)});
    } else {
        bridge.clPay(kPayKind, amount, userId, channel, kPayMethods);
    }
}

}  // namespace HCPriceList
