// The client's packaged tables promise what the stand-in servers do: the small shop's prices are items of
// the price table (so a payment credits the coins the cell shows), and the free-gold texts name the
// relief limit the servers apply.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "servers/PlayerService.h"
#include "servers/PriceTable.h"

namespace {

nlohmann::json packaged(const std::string& name) {
    std::ifstream in(std::filesystem::path(HC_SOURCE_DIR) / "res" / "app" / "database" / (name + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(PackagedTables, SmallShopPricesAreItemsOfTheStandInPriceTable) {
    const nlohmann::json rows = packaged("mallConfiguration");
    ASSERT_TRUE(rows.is_array());
    ASSERT_FALSE(rows.empty());
    const servers::PriceTable prices;
    for (const auto& row : rows) {
        const auto item = prices.byPrice(row.value("pri", std::int64_t{0}));
        ASSERT_TRUE(item) << row.dump();
        EXPECT_EQ(item->coins, row.value("num", std::int64_t{0})) << row.dump();
    }
}

TEST(PackagedTables, ReliefTextNamesTheLimitTheServersApply) {
    const nlohmann::json rows = packaged("freeGold");
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), 3u);
    const std::string relief = rows[1].value("des", std::string());
    EXPECT_NE(relief.find(std::to_string(servers::PlayerService::kReliefScoreLimit)), std::string::npos) << relief;
}

}  // namespace
