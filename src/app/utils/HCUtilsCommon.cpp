/*
 * Checks and splits text, answers key and value questions about JSON tables, and keeps play times
 * and a launch count. The text and table helpers are static and stateless; only getTopTwoGame and
 * getStartTimes use the settings store, and both accept a missing one. getTopTwoGame turns each
 * stored text into milliseconds through playTimeMs, so an entry that spells no number ranks as 0.
 * The table helpers treat array places as keys that begin at 1, unlike the JSON library's own
 * index from 0.
 */
#include "app/utils/HCUtilsCommon.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/HCGlobals.h"

namespace {

bool isDigit(char c) {
    // Plain comparisons do not depend on the locale, and the bytes of non-ASCII characters fail
    // them.
    return c >= '0' && c <= '9';
}
bool isAsciiLetterOrDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

HCUtilsCommon::HCUtilsCommon(std::shared_ptr<HCSettingsStore> settings) : settings_(std::move(settings)) {}

std::vector<std::string> HCUtilsCommon::strSplit(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        // Two separators in a row or one at either end leave an empty piece, which is dropped:
        // "a,,b," gives a and b.
        if (stop > start) pieces.emplace_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return pieces;
}

bool HCUtilsCommon::isPhoneNum(std::string_view text) {
    return text.size() == 11 && std::all_of(text.begin(), text.end(), isDigit);
}

bool HCUtilsCommon::judgePassWord(std::string_view text) {
    if (text.size() < 6 || text.size() > 18) return false;
    return std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit);
}

std::array<HCMostPlayed, 2> HCUtilsCommon::getTopTwoGame() const {
    std::vector<HCMostPlayed> games;
    for (const std::string& game : {HCBRNN, HCSHZ, HCDZ, HCJJBY}) {
        games.push_back({settings_ ? playTimeMs(settings_->getString(game + "Time")) : 0, game});
    }
    std::stable_sort(games.begin(), games.end(),
                     [](const HCMostPlayed& a, const HCMostPlayed& b) { return a.id > b.id; });
    return {games[0], games[1]};
}

std::int64_t HCUtilsCommon::getStartTimes() {
    if (!settings_) return 0;
    const std::int64_t stored = settings_->getInt("FirstStartGame");
    // A count below 0 is no count: the setting was damaged, and this start counts as the first.
    if (stored <= 0) {
        settings_->setInt("FirstStartGame", 1);
        return 0;
    }
    // Adding 1 to the largest value would overflow, which is undefined for signed numbers.
    if (stored == std::numeric_limits<std::int64_t>::max()) return stored;
    settings_->setInt("FirstStartGame", stored + 1);
    return stored + 1;
}

std::int64_t HCUtilsCommon::playTimeMs(std::string_view text) {
    const std::string copy(text);
    if (copy.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    while (end && *end == ' ')
        ++end;
    // The whole text has to be a number, apart from blanks around it: 1500.9 passes and is cut to
    // 1500 below, 12x gives 0.
    if (end == copy.c_str() || *end != '\0' || std::isnan(value) || value <= 0) return 0;
    // 2^63 is exact as a double; at or past it no whole number holds the time.
    if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

std::int64_t HCUtilsCommon::addPlayTime(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum overflows only when both terms have the same sign, so the sign of b alone tells which
    // limit was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

std::size_t HCUtilsCommon::tableCount(const nlohmann::ordered_json& table) {
    return table.is_object() || table.is_array() ? table.size() : 0;
}

nlohmann::ordered_json HCUtilsCommon::tableKeys(const nlohmann::ordered_json& table) {
    auto keys = nlohmann::ordered_json::array();
    if (table.is_object()) {
        for (const auto& entry : table.items())
            keys.push_back(entry.key());
    } else if (table.is_array()) {
        for (std::size_t place = 1; place <= table.size(); ++place)
            keys.push_back(place);
    }
    return keys;
}

nlohmann::ordered_json HCUtilsCommon::tabSortKeys(const nlohmann::ordered_json& table) {
    auto keys = tableKeys(table);
    // Member names compare as text, so "10" comes before "2"; array places are numbers and already
    // in order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool HCUtilsCommon::tabContainsKey(const nlohmann::ordered_json& table, const nlohmann::ordered_json& key) {
    if (table.is_object() && key.is_string()) return table.contains(key.get_ref<const std::string&>());
    if (table.is_array() && key.is_number_integer()) {
        const auto place = key.get<std::int64_t>();
        // For three elements the places 1 to 3 exist; 0 and negative keys are refused before the
        // cast to an unsigned size.
        return place >= 1 && static_cast<std::size_t>(place) <= table.size();
    }
    return false;
}

bool HCUtilsCommon::tabContainsValue(const nlohmann::ordered_json& table,
                                     const nlohmann::ordered_json& value) {
    if (!table.is_object() && !table.is_array()) return false;
    // Going through an object visits its member values, not its names. Numbers compare by value,
    // so 1 equals 1.0.
    return std::any_of(table.begin(), table.end(), [&](const auto& entry) { return entry == value; });
}

void HCUtilsCommon::tabRemoveValue(nlohmann::ordered_json& list, const nlohmann::ordered_json& value) {
    if (!list.is_array()) return;
    auto found = std::find(list.begin(), list.end(), value);
    // Erasing end() is not allowed, so an absent value leaves the list as it is.
    if (found != list.end()) list.erase(found);
}
