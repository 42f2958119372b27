#pragma once
// Reading the fields of the table's decoded records: a missing field, or one of another type, reads as
// the fallback, so a short or odd message never throws.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace BRNNFields {

using Json = nlohmann::ordered_json;

// The field, or an empty value when the record is not an object or lacks it.
const Json& field(const Json& record, const char* key);
std::int64_t integer(const Json& record, const char* key, std::int64_t fallback = 0);
bool flag(const Json& record, const char* key, bool fallback = false);

}  // namespace BRNNFields
