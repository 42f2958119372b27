// Every layout under res/ and every timeline the build writes loads, and every module, custom widget and
// sprite sheet it names exists.
// Pictures that neither res/ holds nor the build draws (tools/art) are listed, not failed: the engine's
// placeholder stands in for them.
// The packaged data tables under res/app/database hold the rows and fields the client reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "layout/Loader.h"
#include "layout/WidgetRegistry.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRes = fs::path(HC_SOURCE_DIR) / "res";
const fs::path kArtRes = fs::path(HC_BINARY_DIR) / "art" / "res";

// Layout files say so at their top; data tables, sheets and particle files do not.
bool isLayoutFile(const fs::path& file) {
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() && doc.value("type", std::string()) == "layout";
}

// The layouts under res/ and the timelines the build writes into its art tree.
std::vector<std::string> layoutModules() {
    std::vector<std::string> modules;
    for (const fs::path& root : {kRes, kArtRes}) {
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json" ||
                !isLayoutFile(entry.path()))
                continue;
            modules.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
        }
    }
    std::sort(modules.begin(), modules.end());
    return modules;
}

class LayoutCheck : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        engine::FileUtils::instance().setSearchPaths({kRes.string(), (kRes / "Widgets").string()});
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        layout::Loader::instance().clearCache();
    }
    void TearDown() override {
        engine::FileUtils::instance().setMirror("", "");
        engine::Director::resetForTests();
    }
};

TEST_F(LayoutCheck, EveryLayoutLoadsAndWhatItNamesExists) {
    std::vector<std::string> missingPictures;
    const std::vector<std::string> modules = layoutModules();
    for (const char* generated : {"ClAnim/cl_denglu", "Games/BRNN/anim/brcshengli"})
        EXPECT_TRUE(std::count(modules.begin(), modules.end(), generated)) << generated << " is not checked";
    for (const std::string& module : modules) {
        SCOPED_TRACE(module);
        try {
            const layout::References& refs = layout::Loader::instance().references(module);
            for (const std::string& sheet : refs.spriteSheets) {
                EXPECT_TRUE(engine::FileUtils::instance().isFileExist(sheet))
                    << module << " names the missing sheet " << sheet;
                engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
            }
            for (const std::string& widget : refs.widgets)
                EXPECT_TRUE(layout::WidgetRegistry::contains(widget)) << widget;
            layout::Created made = layout::create(module);
            EXPECT_TRUE(made.root);
            EXPECT_TRUE(made.animation);
            for (const std::string& file : refs.particles) {
                if (!engine::FileUtils::instance().isFileExist(file))
                    missingPictures.push_back(module + ": particles " + file);
            }
            for (const std::string& picture : refs.textures) {
                if (!engine::SpriteFrameCache::instance().findSpriteFrame(picture) &&
                    !engine::FileUtils::instance().isFileExist(picture))
                    missingPictures.push_back(module + ": " + picture);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    for (const std::string& line : missingPictures)
        std::printf("missing picture (placeholder shown) %s\n", line.c_str());
}

// A table's rows by row number, as the client reads them: an array from 1, or an object keyed "1".."n".
std::map<long, nlohmann::json> rowsOf(const nlohmann::json& table) {
    std::map<long, nlohmann::json> rows;
    if (table.is_array()) {
        long number = 1;
        for (const auto& row : table)
            rows.emplace(number++, row);
    } else if (table.is_object()) {
        for (const auto& [key, row] : table.items())
            rows.emplace(std::stol(key), row);
    }
    return rows;
}

nlohmann::json readTable(const std::string& name) {
    std::ifstream in(kRes / "app" / "database" / (name + ".json"));
    EXPECT_TRUE(in) << name << ".json is not packaged";
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(table.is_array() || table.is_object()) << name << ".json is not a JSON table";
    return table;
}

std::size_t placeholders(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 2))
        ++count;
    return count;
}

TEST(DataTableCheck, BannerRowsNameAPictureAndAPage) {
    const auto rows = rowsOf(readTable("banner"));
    EXPECT_FALSE(rows.empty());
    for (const auto& [number, row] : rows) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(row.value("id", nlohmann::json()).is_number_integer());
        EXPECT_FALSE(row.value("img", std::string()).empty());
        EXPECT_TRUE(row.value("websrc", nlohmann::json()).is_string()) << "\"\" for no page";
    }
}

TEST(DataTableCheck, FreeGoldDescribesItsThreeRowsWithTheServersTwoFigures) {
    const auto rows = rowsOf(readTable("freeGold"));
    ASSERT_EQ(rows.size(), 3u);
    for (long kind = 1; kind <= 3; ++kind) {
        ASSERT_TRUE(rows.count(kind)) << kind;
        const std::string des = rows.at(kind).value("des", std::string());
        EXPECT_FALSE(des.empty()) << kind;
        // The sign-in row shows as it stands; relief and share take the count and the coins, in that order.
        EXPECT_EQ(placeholders(des), kind == 1 ? 0u : 2u) << des;
    }
}

TEST(DataTableCheck, SmallShopRowsAreNumberedFromOneWithWholePricesAndCoins) {
    const auto rows = rowsOf(readTable("mallConfiguration"));
    EXPECT_FALSE(rows.empty());
    std::set<long> ids;
    for (const auto& [number, row] : rows) {
        SCOPED_TRACE(number);
        ids.insert(row.value("id", 0L));
        EXPECT_GT(row.value("pri", 0L), 0);
        EXPECT_GT(row.value("num", 0L), 0);
        EXPECT_TRUE(row.contains("icon"));
    }
    std::set<long> expected;
    for (long id = 1; id <= static_cast<long>(rows.size()); ++id)
        expected.insert(id);
    EXPECT_EQ(ids, expected) << "every row is shown: ids 1 to n";
}

}  // namespace
