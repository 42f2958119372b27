/*
 * Shortens amounts for display, decodes a bit mask into feature switches, shows a timed toast, and
 * hands addresses and POST requests to the platform and the HTTP client. The numberToKW overloads
 * feed one another: text is read into a JSON number, the JSON overload picks the whole or the
 * floating form, and those two do the formatting. The decoded switch table is the one thing an
 * object holds, so resetSwitch has to come before modeSwitch whenever a new mask should count.
 */
#include "app/utils/HCUtilsAide.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/utils/HCUtilsCommon.h"
#include "app/utils/HCUtilsMath.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "host/HostServices.h"
#include "packages/mvc/ViewBase.h"

namespace {

// The units of Language's "yi" and "wan".
constexpr std::string_view kYi = "亿";
constexpr std::string_view kWan = "万";

// Shortest form of a number: at most 14 significant digits, no trailing zeros, no point when whole.
std::string printNumber(double v) {
    if (v == 0) return "0";  // also for -0
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", v);
    return text;
}

// A count of hundredths, printed without trailing zeros: 123 -> "1.23", 120 -> "1.2", 100 -> "1".
std::string printHundredths(std::int64_t hundredths) {
    // Takes no negative count: the remainder would be negative too and the digit arithmetic below
    // would leave 0-9. The callers pass only amounts above 9999.
    std::string text = std::to_string(hundredths / 100);
    const std::int64_t cents = hundredths % 100;
    if (cents != 0) {
        text += '.';
        // The tens digit is written even when it is 0, so 105 gives 1.05 and not 1.5.
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
    }
    return text;
}

// A text that reads as a number, blanks around it allowed; whole numbers stay whole.
std::optional<nlohmann::ordered_json> readNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t\r\n");
    const std::string trimmed(text.substr(first, last - first + 1));
    std::int64_t whole = 0;
    const char* end = trimmed.data() + trimmed.size();
    auto [stop, error] = std::from_chars(trimmed.data(), end, whole);
    // The whole text has to be used up. 12.5 stops at the point and a number past 64 bits reports
    // an error, so both go on to strtod and become a double.
    if (error == std::errc{} && stop == end) return nlohmann::ordered_json(whole);
    char* parsed = nullptr;
    const double value = std::strtod(trimmed.c_str(), &parsed);
    if (parsed != end) return std::nullopt;
    return nlohmann::ordered_json(value);
}

// The key of each mask bit 0-9; the shop's key is the customer service's, so bit 9 decides "Service".
const std::array<const std::string*, 10>& switchKeys() {
    static const std::array<const std::string*, 10> keys{
        &HCSHZ, &HCBRNN, &HCJJBY, &HCDZ, &HCTask, &HCShare, &HCRanklist, &HCSetting, &HCService, &HCShop};
    return keys;
}

}  // namespace

std::string HCUtilsAide::numberToKW(std::int64_t n) {
    // Whole-number division does the cutting: 123456789 / 1000000 is 123, printed as 1.23 with the
    // unit. 99999999 still belongs to the next line and gives 9999.99, not a rounded-up 10000.
    // Negative amounts fail both tests and print in full.
    if (n > 99999999) return printHundredths(n / 1000000) + std::string(kYi);
    if (n > 9999) return printHundredths(n / 100) + std::string(kWan);
    return std::to_string(n);
}

std::string HCUtilsAide::numberToKW(double n) {
    // NaN and infinity have no digits to show; a text such as inf gets here through readNumber.
    if (!std::isfinite(n)) return "error";
    if (n > 99999999) return printNumber(std::floor(n / 1000000) / 100) + std::string(kYi);
    if (n > 9999) return printNumber(std::floor(n / 100) / 100) + std::string(kWan);
    return printNumber(std::floor(n));
}

std::string HCUtilsAide::numberToKW(const nlohmann::ordered_json& n) {
    // is_number_integer is also true for unsigned values, so they are held back here for the range
    // check below.
    if (n.is_number_integer() && !n.is_number_unsigned()) return numberToKW(n.get<std::int64_t>());
    if (n.is_number_unsigned()) {
        const auto value = n.get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(INT64_MAX))
            return numberToKW(static_cast<std::int64_t>(value));
        // Above the signed range a cast would wrap to a negative number, so the amount goes on as
        // a double; the digits this loses are far below the two decimals shown.
        return numberToKW(static_cast<double>(value));
    }
    if (n.is_number_float()) return numberToKW(n.get<double>());
    if (n.is_string()) return numberToKW(std::string_view(n.get_ref<const std::string&>()));
    return "error";
}

std::string HCUtilsAide::numberToKW(std::string_view n) {
    const auto value = readNumber(n);
    if (!value) return "error";
    return numberToKW(*value);
}

std::string HCUtilsAide::formatNumberSign(std::int64_t n) {
    auto [digits, sign] = numberAbsString(n);
    std::string grouped;
    const std::size_t size = digits.size();
    if (size > 8) {
        // Only the last eight digits are split, so the first group takes whatever is left:
        // 1234567890123 gives 12345,6789,0123.
        grouped =
            digits.substr(0, size - 8) + "," + digits.substr(size - 8, 4) + "," + digits.substr(size - 4);
    } else if (size > 4) {
        grouped = digits.substr(0, size - 4) + "," + digits.substr(size - 4);
    } else {
        grouped = digits;
    }
    return sign + grouped;
}

std::pair<std::string, std::string> HCUtilsAide::numberAbsString(std::string_view printed) {
    if (!printed.empty() && (printed.front() == '+' || printed.front() == '-')) {
        return {std::string(printed.substr(1)), std::string(printed.substr(0, 1))};
    }
    return {std::string(printed), ""};
}

std::pair<std::string, std::string> HCUtilsAide::numberAbsString(std::int64_t n) {
    // Working on the printed text and not on a negated number keeps the lowest 64-bit value
    // correct, as it has no positive counterpart.
    return numberAbsString(std::to_string(n));
}

std::string HCUtilsAide::numberAddSign(std::int64_t n) {
    return n >= 0 ? "+" + std::to_string(n) : std::to_string(n);
}

std::string HCUtilsAide::getStringByWanScore(std::int64_t n) {
    // 1234567 gives 123W, without decimals; 12345 takes the next line and gives 1.23W.
    if (n >= 1000000) return std::to_string(n / 10000) + "W";
    if (n >= 10000) return printHundredths(n / 100) + "W";
    return std::to_string(n);
}

std::string HCUtilsAide::timeFormatDay(std::int64_t seconds) {
    // Begun days are not counted: 172799 seconds is still 1 day, 172800 is 2.
    if (seconds > 86400) return std::to_string(seconds / 86400) + "天";
    return "1天";
}

const FeatureSwitchTable& HCUtilsAide::modeSwitch(std::int64_t bits) {
    // The returned reference points into the cached table, so it must not be used after
    // resetSwitch.
    if (switch_) return *switch_;
    FeatureSwitchTable table;
    for (std::size_t k = 0; k < switchKeys().size(); ++k) {
        // Bit k turned to the top and shifted back down alone; a later bit with the same key wins.
        const int place = static_cast<int>(k);
        const auto bit = HCMathBit::rShiftOp(HCMathBit::lShiftOp(bits, 31 - place), 31);
        // A set bit hides: mask 5 has bits 0 and 2 set, so the entries for HCSHZ and HCJJBY become
        // false and the others true.
        table[*switchKeys()[k]] = bit == 0;
    }
    switch_ = std::move(table);
    return *switch_;
}

const FeatureSwitchTable& HCUtilsAide::modeSwitch(const nlohmann::ordered_json& mask) {
    if (mask.is_number_integer()) return modeSwitch(mask.get<std::int64_t>());
    if (mask.is_number_float()) return modeSwitch(static_cast<std::int64_t>(mask.get<double>()));
    // Any other kind, null and text included, counts as mask 0, which shows every feature.
    return modeSwitch(std::int64_t{0});
}

void HCUtilsAide::showAutoToast(const std::shared_ptr<ViewBase>& parent, const std::string& text) {
    if (!parent || parent->getChildByTag(kAutoToastTag)) return;
    engine::Director& director = engine::Director::get();
    const engine::Size win = director.winSize();

    auto label = engine::Label::create(text, "Arial", 30);
    label->setName(kAutoToastTextName);
    label->setAnchorPoint({0.5f, 0.5f});
    const engine::Size textSize = label->contentSize();
    // std::clamp needs an upper bound no less than its lower one, so a screen narrower than the
    // plate still yields 700 here.
    const float widest = std::max(kAutoToastWidth, win.width - 2 * kAutoToastMargin);
    const float width = std::clamp(textSize.width + 2 * kAutoToastPadding, kAutoToastWidth, widest);
    const float room = width - 2 * kAutoToastPadding;
    // On a 1280 wide screen a 1500 wide text gets a 1248 plate with 1200 of room, so the width
    // asks for a scale of 0.8. The lower bound of 1 keeps an empty label from dividing by zero.
    const float fit = std::min({1.0f, room / std::max(1.0f, textSize.width),
                                (kAutoToastHeight - 8) / std::max(1.0f, textSize.height)});
    label->setScale(fit);

    // The plate is stretched by its caps, so a wider toast keeps its corners.
    auto toast = engine::ui::ImageView::create(kAutoToastImage);
    toast->setName(kAutoToastName);
    toast->setScale9Enabled(true);
    toast->setCapInsets({16, 16, 668, 36});
    toast->setContentSize({width, kAutoToastHeight});
    toast->setAnchorPoint({0.5f, 0.5f});
    toast->setPosition(win.width / 2, win.height / 2);
    label->setPosition(width / 2, kAutoToastHeight / 2);
    toast->addChild(label);
    parent->addChild(toast, kAutoToastZ, kAutoToastTag);

    // Weak references keep the timer from holding a closed view or its toast alive until it fires.
    std::weak_ptr<ViewBase> weakParent = parent;
    std::weak_ptr<engine::Node> weakToast = toast;
    director.scheduler().scheduleOnce(
        [weakParent, weakToast](double) {
            auto view = weakParent.lock();
            auto shown = weakToast.lock();
            // Every scene name starts with an empty prefix, so an unnamed view would pass the test
            // below without proving anything.
            if (!view || !shown || view->getName().empty()) return;
            // Only while the parent's scene still runs; otherwise the toast went with it.
            const engine::ScenePtr running = engine::Director::get().runningScene();
            if (running && HCUtilsCommon::strStartWith(running->name(), view->getName()) &&
                shown->parent() == view) {
                shown->removeFromParent();
            }
        },
        kAutoToastSeconds);
}

void HCUtilsAide::openWebUrl(const std::string& url) {
    host::HostServices& bridge = services().HCHostBridge();
    const std::string platform = bridge.platform();
    if (platform == "windows") return;
    host::BridgeCall call;
    if (platform == "android") {
        HC_LOG(Info) << "android 打开浏览器";
        call = bridge.callStaticMethod("AppActivity", "openWebUrl", {host::HostValue(url)});
    } else {
        // Any platform that is neither windows nor android ends here. It takes the address as the
        // field webUrl of an object, while android takes it as a plain argument.
        HC_LOG(Info) << "iOS打开浏览器";
        call = bridge.callStaticMethod("AppController", "openWebUrl",
                                       {host::HostValue::object({{"webUrl", url}})});
    }
    if (call.ok) {
        HC_LOG(Info) << "打开浏览器success";
    }
}

void HCUtilsAide::sendHttpRequest(const std::string& url,
                                  std::function<void(const engine::HttpResponse&)> handler,
                                  const std::string& body) {
    engine::HttpClient::instance().post(url, body,
                                        [handler = std::move(handler)](const engine::HttpResponse& answer) {
                                            // Calling an empty std::function throws, so this test
                                            // lets a caller that does not need the answer pass
                                            // none.
                                            if (handler) handler(answer);
                                        });
}
