#pragma once
// What each price item costs and gives. The payment endpoint credits from this table only, and the
// price-list files the shops download are made from it.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace servers {

struct PriceItem {
    int id = 0;
    std::int64_t price = 0;  // whole yuan
    std::int64_t coins = 0;
};

class PriceTable {
public:
    // The built-in table.
    PriceTable();
    // A JSON array of price items ({id, pri, icon, num, name, add}); throws when it cannot be read.
    static PriceTable fromFile(const std::filesystem::path& file);
    explicit PriceTable(nlohmann::json items);

    std::optional<PriceItem> byId(int id) const;
    std::optional<PriceItem> byPrice(std::int64_t price) const;
    // The list as the shops download it.
    const nlohmann::json& json() const { return json_; }

private:
    nlohmann::json json_;
    std::vector<PriceItem> items_;
};

}  // namespace servers
