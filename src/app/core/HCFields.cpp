/*
 * Reads fields out of JSON records and falls back to a default when one cannot be used. The
 * readers go through field(), which turns an absent field or a non-object record into null. Null
 * gives the default silently, while the typed readers report a value of the wrong type through
 * refused() first.
 */
#include "app/core/HCFields.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/base/Log.h"

namespace HCFields {

const Json& field(const Json& record, std::string_view key) {
    static const Json none;
    if (!record.is_object()) return none;
    const auto found = record.find(key);
    return found == record.end() ? none : *found;
}

void refused(std::string_view key, std::string_view reason, const Json& value) {
    static std::mutex guard;
    static std::set<std::pair<std::string, std::string>, std::less<>> logged;
    {
        std::lock_guard lock(guard);
        // emplace() reports false for a pair seen before, so a second "Score" that is "not a
        // number" stays silent, but "Score" with another reason is logged. The lock covers just
        // the set and is released before logging.
        if (!logged.emplace(std::string(key), std::string(reason)).second) return;
    }
    HC_LOG(Warn) << "field " << key << " " << reason << ": a " << value.type_name()
                 << " is read as its default";
}

bool flag(const Json& record, std::string_view key, bool fallback) {
    const Json& value = field(record, key);
    if (value.is_boolean()) return value.get<bool>();
    if (!value.is_null()) refused(key, "not a boolean", value);
    return fallback;
}

std::string text(const Json& record, std::string_view key, std::string fallback) {
    const Json& value = field(record, key);
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_null()) refused(key, "not a text", value);
    return fallback;
}

double number(const Json& record, std::string_view key, double fallback) {
    const Json& value = field(record, key);
    // Integers pass too: 3 reads as 3.0, while the text "3" is refused.
    if (value.is_number()) return value.get<double>();
    if (!value.is_null()) refused(key, "not a number", value);
    return fallback;
}

const Json& list(const Json& record, std::string_view key) {
    static const Json none = Json::array();
    const Json& value = field(record, key);
    if (value.is_array()) return value;
    if (!value.is_null()) refused(key, "not a list", value);
    return none;
}

const Json& object(const Json& record, std::string_view key) {
    static const Json none = Json::object();
    const Json& value = field(record, key);
    if (value.is_object()) return value;
    if (!value.is_null()) refused(key, "not a record", value);
    return none;
}

std::string shown(const Json& record, std::string_view key) {
    const Json& value = field(record, key);
    if (value.is_null()) return "";
    // dump() writes JSON, so 5 becomes "5" and a list of 1 and 2 becomes "[1,2]". A text bypasses
    // it, or the label would show quotes.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace HCFields
