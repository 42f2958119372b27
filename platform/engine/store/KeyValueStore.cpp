/*
 * Keeps JSON values in an ordered map and converts them, on reading, to the type the caller asks
 * for. A getter looks the key up once and goes by the stored value's JSON type; a missing key, or
 * a type it cannot convert, gives the caller's fallback. Setters share one path that ignores a
 * value already stored, and changed() is called after the map is updated, so an override sees the
 * new state.
 */
#include "engine/store/KeyValueStore.h"

#include <charconv>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

using Limits = std::numeric_limits<std::int64_t>;

// A number as a whole number: truncated towards zero and clamped to the range; nothing for NaN.
std::optional<std::int64_t> clampedWhole(double value) {
    // NaN passes neither range test below, and casting it to an integer is undefined, so it is
    // sorted out first.
    if (std::isnan(value)) return std::nullopt;
    // 2^63 is exact as a double; anything at or past it is out of range.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return Limits::max();
    if (value <= -kLimit) return Limits::min();
    return static_cast<std::int64_t>(value);
}

// Text that holds a number, whole or not, with nothing after it: "42", "+7", "-3", "1e30", "12.5".
std::optional<std::int64_t> wholeFromText(const std::string& s) {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // from_chars takes a leading '-' but not a '+', so the plus is stepped over; "+" alone is then
    // empty and gives nothing.
    if (begin != end && *begin == '+') ++begin;
    if (begin == end) return std::nullopt;
    std::int64_t n = 0;
    auto [stop, ec] = std::from_chars(begin, end, n);
    if (ec == std::errc() && stop == end) return n;
    // All digits but too large for 64 bits: from_chars still reads to the end, so
    // "99999999999999999999" is clamped to the maximum.
    if (ec == std::errc::result_out_of_range && stop == end) return *begin == '-' ? Limits::min() : Limits::max();
    // Not a plain whole number: read it as a decimal number, whole text or nothing.
    char* parsed = nullptr;
    const double value = std::strtod(begin, &parsed);
    // "12.5" is read to its end and becomes 12; "12px" stops at the p and gives nothing.
    if (parsed != end || parsed == begin) return std::nullopt;
    return clampedWhole(value);
}

const nlohmann::json* find(const std::map<std::string, nlohmann::json, std::less<>>& values,
                           std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

}  // namespace

bool KeyValueStore::has(std::string_view key) const {
    return find(values_, key) != nullptr;
}

bool KeyValueStore::getBool(std::string_view key, bool fallback) const {
    const auto* v = find(values_, key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    // Not the same as getInt() != 0: a stored 0.5 is true here but truncates to 0 there.
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        // Any other text, "TRUE" and "" included, reads false and not the fallback.
        return s == "true" || s == "1" || s == "yes";
    }
    return fallback;
}

std::int64_t KeyValueStore::getInt(std::string_view key, std::int64_t fallback) const {
    const auto* v = find(values_, key);
    if (!v) return fallback;
    // Must come before is_number_integer(), which is also true for unsigned values; a number above
    // the signed maximum would otherwise turn negative.
    if (v->is_number_unsigned()) {
        const auto n = v->get<std::uint64_t>();
        return n > static_cast<std::uint64_t>(Limits::max()) ? Limits::max() : static_cast<std::int64_t>(n);
    }
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_float()) return clampedWhole(v->get<double>()).value_or(fallback);
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) return wholeFromText(v->get_ref<const std::string&>()).value_or(fallback);
    return fallback;
}

std::string KeyValueStore::getString(std::string_view key, std::string fallback) const {
    const auto* v = find(values_, key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
    if (v->is_number()) return v->dump();
    return fallback;
}

void KeyValueStore::put(std::string_view key, nlohmann::json value) {
    auto it = values_.find(key);
    // Numbers compare by value across JSON types, so putting 1 over a stored 1.0 keeps the 1.0 and
    // causes no write.
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    changed();
}

void KeyValueStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed();
}

}  // namespace engine
