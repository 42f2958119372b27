/*
 * Loads packaged JSON tables into maps keyed by row number and answers equality queries over their
 * rows. A query goes from getDBRow to the filtering banner overload, then to the caching one,
 * which calls getDBTab once. Missing or malformed files end as an empty table plus a log line, so
 * callers get no rows rather than an exception.
 */
#include "app/utils/HCUtilsDataBase.h"

#include <charconv>

#include "engine/base/Log.h"

namespace {

// The whole key must be consumed: "12" gives 12, while "12a" stops early and gives nothing.
std::optional<std::int64_t> rowNumber(const std::string& key) {
    std::int64_t number = 0;
    const char* end = key.data() + key.size();
    auto [stop, error] = std::from_chars(key.data(), end, number);
    if (error != std::errc{} || stop != end || key.empty()) return std::nullopt;
    return number;
}

std::vector<nlohmann::ordered_json> rowsWhere(const HCDBTable& table, const std::string& field,
                                              const nlohmann::ordered_json& value) {
    std::vector<nlohmann::ordered_json> rows;
    for (const auto& [number, row] : table) {
        // The contains test must come first, because reading an absent key from a const JSON
        // object is not allowed. Comparison respects JSON types, so 1 does not match "1".
        if (row.is_object() && row.contains(field) && row[field] == value) rows.push_back(row);
    }
    return rows;
}

}  // namespace

HCUtilsDataBase::HCUtilsDataBase(HCFileReader reader) : reader_(std::move(reader)) {}

HCDBTable HCUtilsDataBase::getDBTab(const std::string& name) const {
    const std::string path = "app/database/" + name + ".json";
    const auto text = reader_ ? reader_(path) : std::nullopt;
    if (!text) {
        HC_LOG(Warn) << "data table missing: " << path;
        return {};
    }
    // With exceptions switched off, bad text comes back as a discarded value.
    const auto decoded = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (decoded.is_discarded()) {
        HC_LOG(Warn) << "data table is not JSON: " << path;
        return {};
    }
    HCDBTable table;
    if (decoded.is_array()) {
        std::int64_t number = 1;
        for (const auto& row : decoded)
            table.emplace(number++, row);
    } else if (decoded.is_object()) {
        for (const auto& entry : decoded.items()) {
            // Keys such as "7" and "07" read as the same number; emplace keeps the first.
            if (auto number = rowNumber(entry.key())) table.emplace(*number, entry.value());
        }
    }
    return table;
}

const HCDBTable& HCUtilsDataBase::banner() {
    // An empty result is stored too, so a failed read is not tried again.
    if (!banner_) banner_ = getDBTab("banner");
    return *banner_;
}

std::vector<nlohmann::ordered_json> HCUtilsDataBase::banner(const std::string& field,
                                                            const nlohmann::ordered_json& value) {
    return rowsWhere(banner(), field, value);
}

std::vector<nlohmann::ordered_json> HCUtilsDataBase::getDBRow(const std::string& tableName,
                                                              const std::string& field,
                                                              const nlohmann::ordered_json& value) {
    if (tableName == "banner") return banner(field, value);
    HC_LOG(Warn) << "no data table named " << tableName;
    return {};
}
