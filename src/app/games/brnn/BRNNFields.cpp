/*
 * Looks up keys in a JSON record without throwing: a record that is no object, or lacks the key,
 * yields one shared null value, which fails the type checks, so callers get their fallback.
 */
#include "app/games/brnn/BRNNFields.h"

namespace BRNNFields {

const Json& field(const Json& record, const char* key) {
    static const Json none;
    if (!record.is_object()) return none;
    const auto it = record.find(key);
    return it == record.end() ? none : *it;
}

std::int64_t integer(const Json& record, const char* key, std::int64_t fallback) {
    const Json& value = field(record, key);
    return value.is_number_integer() ? value.get<std::int64_t>() : fallback;
}

bool flag(const Json& record, const char* key, bool fallback) {
    const Json& value = field(record, key);
    return value.is_boolean() ? value.get<bool>() : fallback;
}

}  // namespace BRNNFields
