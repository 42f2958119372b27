#pragma once
// The packaged JSON data tables under "app/database/", read through a file reader that the app gives.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reads a packaged file whole; nothing when it is missing.
using HCFileReader = std::function<std::optional<std::string>(const std::string& path)>;

// A data table: its rows by row number, in row order.
using HCDBTable = std::map<std::int64_t, nlohmann::ordered_json>;

class HCUtilsDataBase {
public:
    explicit HCUtilsDataBase(HCFileReader reader);

    // "app/database/<name>.json": an array gives rows 1..n, an object its members under keys that
    // read as whole numbers (others are skipped). A missing file or one that is not JSON gives no rows.
    HCDBTable getDBTab(const std::string& name) const;

    // The banner table, read on the first call and kept for the rest of the run.
    const HCDBTable& banner();
    // Its rows whose field holds value, in row order.
    std::vector<nlohmann::ordered_json> banner(const std::string& field, const nlohmann::ordered_json& value);

    // The rows of the named table whose field holds value; a table this object does not offer has none.
    std::vector<nlohmann::ordered_json> getDBRow(const std::string& tableName, const std::string& field,
                                                 const nlohmann::ordered_json& value);

private:
    HCFileReader reader_;
    std::optional<HCDBTable> banner_;
};
