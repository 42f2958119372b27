#pragma once
// Amount texts, day counts and the feature switches decoded from the server's mask.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

class ViewBase;
namespace engine {
struct HttpResponse;
}  // namespace engine

// Game or feature key -> shown (true) or hidden (false).
using FeatureSwitchTable = std::map<std::string, bool>;

class HCUtilsAide {
public:
    // Short amount text: above 99999999 the hundred-millions cut (not rounded) to two decimals and "亿",
    // above 9999 the ten-thousands cut the same way and "万", else the whole number's digits.
    static std::string numberToKW(std::int64_t n);
    static std::string numberToKW(double n);
    // A number, or a text that reads as one; anything else gives "error".
    static std::string numberToKW(const nlohmann::ordered_json& n);
    static std::string numberToKW(std::string_view n);
    static std::string numberToKW(const std::string& n) { return numberToKW(std::string_view(n)); }
    static std::string numberToKW(const char* n) { return numberToKW(std::string_view(n)); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) static std::string numberToKW(T n) {
        return numberToKW(static_cast<std::int64_t>(n));
    }
    template <class T>
    static std::string formatNumberUnit(const T& n) {
        return numberToKW(n);
    }

    // Sign kept, digits grouped by four from the right into at most three groups: -1,2345 or 1,2345,6789.
    static std::string formatNumberSign(std::int64_t n);
    // The printed value without a leading "+" or "-", and that sign ("" when none).
    static std::pair<std::string, std::string> numberAbsString(std::string_view printed);
    static std::pair<std::string, std::string> numberAbsString(std::int64_t n);
    // "+5" for 5 and "+0" for 0; a negative number as it is.
    static std::string numberAddSign(std::int64_t n);
    // From 1000000 the whole ten-thousands and "W"; from 10000 the ten-thousands cut to two decimals
    // and "W"; below, the number itself.
    static std::string getStringByWanScore(std::int64_t n);
    // Whole days followed by "天", at least "1天".
    static std::string timeFormatDay(std::int64_t seconds);

    // The switches of the logged-in player. Decoded once from the mask (absent = 0), a clear bit meaning
    // shown; later calls return the same table until resetSwitch, whatever their mask.
    const FeatureSwitchTable& modeSwitch(std::int64_t mask = 0);
    // Takes the mask from a record's field value: a whole number, or absent (null).
    const FeatureSwitchTable& modeSwitch(const nlohmann::ordered_json& mask);
    // The login clears the switches just before it decodes the new player's.
    void resetSwitch() { switch_.reset(); }
    const std::optional<FeatureSwitchTable>& currentSwitch() const { return switch_; }

    // The auto toast: a text on a banner in the middle of parent, gone after 2 s; while one shows on a
    // parent, further texts for it are dropped.
    static constexpr int kAutoToastTag = 9999;
    static constexpr int kAutoToastZ = 9999;
    static constexpr double kAutoToastSeconds = 2;
    static constexpr const char* kAutoToastImage = "Modules/Public/Source/Image/lobby_pop.png";
    // The plate the text is laid out on (its centre at (350, 34)); a longer text widens it up to the
    // screen less kAutoToastMargin each side, and a text wider still is scaled down to fit.
    static constexpr float kAutoToastWidth = 700;
    static constexpr float kAutoToastHeight = 68;
    static constexpr float kAutoToastPadding = 24;
    static constexpr float kAutoToastMargin = 16;
    // Names of the plate and its text, for whoever looks for a toast on the screen.
    static constexpr const char* kAutoToastName = "HCAutoToast";
    static constexpr const char* kAutoToastTextName = "HCAutoToast_Text";
    static void showAutoToast(const std::shared_ptr<ViewBase>& parent, const std::string& text);

    // Opens the address in the device's browser through the platform classes; nothing on Windows.
    static void openWebUrl(const std::string& url);
    // An HTTP POST of body to url; handler gets the answer on the main thread.
    static void sendHttpRequest(const std::string& url,
                                std::function<void(const engine::HttpResponse&)> handler,
                                const std::string& body);

private:
    std::optional<FeatureSwitchTable> switch_;
};
