#pragma once
// What the two coin shops share: the price lists (where they come from, how a download is judged, the
// order they are shown in), the first-recharge answer and the native payment call.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"

namespace HCPriceList {

constexpr const char* kPackagedShopList = "app/database/payiteminfo.json";
constexpr const char* kDefaultFileStore = "https://files.hall.example";
constexpr const char* kFirstChargePath = "/index.php/Api/First";
// The client's own limit for its two requests, within the spinner's 33 s.
constexpr double kRequestSeconds = 30;

// --- where the lists come from
// The static file store's base address (scheme and host, no trailing "/"); only http and https taken.
const std::string& fileStoreBase();
bool setFileStoreBase(std::string_view address);
// "androidCoin.json" on Android, "iosCoin.json" on every other platform.
std::string listFileName(std::string_view platform);
std::string listUrl(std::string_view platform);
// The first-recharge query for the player, its values URL-encoded.
std::string firstChargeUrl(std::string_view userId, std::string_view spreadId);
std::string urlEncode(std::string_view text);

// --- HTTP GET, answered on the engine's thread; tests put their own transport in place
using Answer = std::function<void(int status, const std::string& body)>;
// A transport gets the request as the engine's HTTP client would send it (address, time limit).
using Transport = std::function<void(const engine::HttpRequest& request, Answer answer)>;
void get(const std::string& url, Answer answer);
// An empty transport puts the engine's HTTP client back.
void setTransport(Transport transport);

// --- judging answers
// The decoded list of a download that succeeded (status 200 to 206, a JSON array or object); none else.
std::optional<nlohmann::ordered_json> downloadedList(int status, const std::string& body);
// The first-recharge flag of a valid answer (status "success"; ispop 1, as number or text, means true);
// none for anything else.
std::optional<bool> firstCharge(int status, const std::string& body);
// A packaged list's text decoded; an empty array when it is missing or not JSON.
nlohmann::ordered_json packagedList(const std::optional<std::string>& text);

// --- order and presence
// For i = 1 to n (all values counted), every value whose id equals i, in file order. Always an array.
nlohmann::ordered_json orderById(const nlohmann::ordered_json& list);
// Whether a screen shows the item: its price is a positive whole number.
bool isShown(const nlohmann::ordered_json& item);
// orderById, then only the items a screen shows.
nlohmann::ordered_json shownItems(const nlohmann::ordered_json& list);

// --- texts of an item
// A member as text: a text unchanged, a number in decimal; "" when it is missing or of another kind.
std::string memberText(const nlohmann::ordered_json& item, const char* member);
// The price as decimal text.
std::string priceText(const nlohmann::ordered_json& item);
// The bonus rate, 0 when missing or not a number.
double bonusRate(const nlohmann::ordered_json& item);
// rate × 100 with at most 14 significant digits and no trailing zeros, then "%".
std::string percentText(double rate);

// --- the native payment call
enum class PayCaller { Shop, Table, FishTable };
// "spread_id=" + spreadid when a shop pays on iPhone or iPad, "spread_id=1" otherwise.
std::string channelText(PayCaller caller, std::string_view platform, std::string_view spreadId);
// The five texts to AppActivity.showPayView on Android, to clPay on iPhone and iPad (and, for the
// fishing table, on every other platform too); nothing elsewhere.
void pay(const std::string& amount, PayCaller caller);

}  // namespace HCPriceList
