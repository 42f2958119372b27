#pragma once
// The bull table reads its records through the shared checked reader (HCFields): a missing field, or
// one of another type, reads as the fallback, and its integers are read at 64 bits whatever width a
// field is declared with, so a short or odd message never throws.
#include <cstdint>
#include <string_view>

#include "app/core/HCFields.h"

namespace BRNNFields {

using Json = HCFields::Json;
using HCFields::field;
using HCFields::flag;

inline std::int64_t integer(const Json& record, std::string_view key, std::int64_t fallback = 0) {
    return HCFields::integer<std::int64_t>(record, key, fallback);
}

}  // namespace BRNNFields
