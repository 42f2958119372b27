#pragma once
// Reading the fields of a decoded record (a message body, a data-table row, the player's record).
//
// Every read is checked: a record that is not an object, a missing field or one of another type gives
// the caller's default, and an integer is read at the width the caller asks for, never truncated; a
// value that does not fit is refused like a mistyped one. A field found mistyped or out of range is
// logged once per field name and reason, so one odd server does not flood the log.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace HCFields {

using Json = nlohmann::ordered_json;

// The field, or a null value when the record is not an object or lacks it.
const Json& field(const Json& record, std::string_view key);

// Logs (once per key and reason) that the field was present but could not be read as asked.
void refused(std::string_view key, std::string_view reason, const Json& value);

// True when the value is an integer that T holds exactly.
template <class T>
bool fits(const Json& value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "an integer type");
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            return n >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                   (std::numeric_limits<T>::max() >= std::numeric_limits<std::int64_t>::max() ||
                    n <= static_cast<std::int64_t>(std::numeric_limits<T>::max()));
        } else {
            return n >= 0 && static_cast<std::uint64_t>(n) <= std::numeric_limits<T>::max();
        }
    }
    return false;
}

// The integer of a value (an element of a list, say), or the fallback; `key` names it in the log.
template <class T = std::int64_t>
T integerOf(const Json& value, std::string_view key, T fallback = 0) {
    if (value.is_null()) return fallback;
    if (fits<T>(value)) return value.is_number_unsigned() ? static_cast<T>(value.get<std::uint64_t>())
                                                          : static_cast<T>(value.get<std::int64_t>());
    refused(key, value.is_number_integer() ? "out of range" : "not an integer", value);
    return fallback;
}

template <class T = std::int64_t>
T integer(const Json& record, std::string_view key, T fallback = 0) {
    return integerOf<T>(field(record, key), key, fallback);
}

bool flag(const Json& record, std::string_view key, bool fallback = false);
std::string text(const Json& record, std::string_view key, std::string fallback = {});
double number(const Json& record, std::string_view key, double fallback = 0);
// The list, or an empty one.
const Json& list(const Json& record, std::string_view key);
// The nested record, or an empty one.
const Json& object(const Json& record, std::string_view key);
// A field as a label shows it: a text as it is, a number in decimals, absent or null as "".
std::string shown(const Json& record, std::string_view key);

}  // namespace HCFields
