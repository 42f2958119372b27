/*
 * Checks how HCUtilsDataBase turns packaged JSON files into rows keyed by number, and how it
 * filters the banner rows by a field. Files stands in for the package: it serves texts from a map
 * and counts the reads, which lets a test prove that repeated queries share one read.
 */
#include "app/utils/HCUtilsDataBase.h"

#include <map>

#include <gtest/gtest.h>

namespace {

using nlohmann::ordered_json;

// Packaged files by path; counts the reads.
struct Files {
    std::map<std::string, std::string> byPath;
    int reads = 0;
    // The returned reader holds a pointer to this object, so the Files must outlive any
    // HCUtilsDataBase built from it and must not be moved meanwhile.
    HCFileReader reader() {
        return [this](const std::string& path) -> std::optional<std::string> {
            // Counted before the lookup, so a request for a missing file shows up too.
            ++reads;
            auto found = byPath.find(path);
            if (found == byPath.end()) return std::nullopt;
            return found->second;
        };
    }
};

TEST(GetDBTab, RowsByNumberFromArraysAndNumberedObjects) {
    struct Case {
        const char* content;  // nullptr: no file
        std::vector<std::int64_t> rows;
    };
    // Array elements are numbered from 1, and object keys are put in numeric order whatever their
    // order in the file. A key must be a number from end to end: "2x" is skipped. Content without
    // rows, unreadable content and a missing file give an empty table.
    const Case cases[] = {
        {R"([{"id": 1}, {"id": 2}, {"id": 3}])", {1, 2, 3}},
        {R"({"2": {"id": 2}, "1": {"id": 1}})", {1, 2}},
        {R"({"1": {"id": 1}, "title": "x", "2x": {}, "10": {"id": 10}})",
         {1, 10}},  // unnumbered keys skipped
        {R"([])", {}},
        {R"(42)", {}},
        {"not json", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        Files files;
        if (c.content) files.byPath["app/database/table.json"] = c.content;
        const HCDBTable table = HCUtilsDataBase(files.reader()).getDBTab("table");
        std::vector<std::int64_t> rows;
        for (const auto& [number, row] : table)
            rows.push_back(number);
        EXPECT_EQ(rows, c.rows) << (c.content ? c.content : "(missing)");
    }
}

TEST(GetDBTab, KeepsEachRowWhole) {
    Files files;
    files.byPath["app/database/banner.json"] =
        R"([{"id": 1, "img": "Hall/Source/Image/Hall_paycenter_sp.png", "websrc": ""}])";
    const HCDBTable table = HCUtilsDataBase(files.reader()).getDBTab("banner");
    ASSERT_EQ(table.count(1), 1u);
    EXPECT_EQ(table.at(1).value("img", ""), "Hall/Source/Image/Hall_paycenter_sp.png");
}

class Banner : public ::testing::Test {
protected:
    void SetUp() override {
        files.byPath["app/database/banner.json"] = R"([
            {"id": 1, "img": "a.png", "websrc": "http://one"},
            {"id": 2, "img": "b.png", "websrc": ""},
            {"id": 3, "img": "c.png", "websrc": ""}])";
    }
    Files files;
};

// Five queries cause a single read. The number 1.0 matches the stored 1, but the text "1" does
// not. Asking for shop gives no rows and, as the count shows, does not go to the reader.
TEST_F(Banner, IsReadOnceAndFilteredByField) {
    HCUtilsDataBase dataBase(files.reader());
    EXPECT_EQ(dataBase.banner().size(), 3u);
    const auto empty = dataBase.banner("websrc", "");
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_EQ(empty[0]["img"], "b.png");
    EXPECT_EQ(empty[1]["img"], "c.png");
    EXPECT_EQ(dataBase.getDBRow("banner", "id", 1.0).size(), 1u) << "numbers compare by value";
    EXPECT_EQ(dataBase.getDBRow("banner", "id", "1").size(), 0u);
    EXPECT_EQ(dataBase.getDBRow("shop", "id", 1).size(), 0u);
    EXPECT_EQ(files.reads, 1);
}

TEST_F(Banner, MissingFileGivesNoRows) {
    files.byPath.clear();
    HCUtilsDataBase dataBase(files.reader());
    EXPECT_TRUE(dataBase.banner().empty());
    EXPECT_TRUE(dataBase.banner("id", 1).empty());
}

}  // namespace
