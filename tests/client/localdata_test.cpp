/*
 * Checks the tables that LocalDataSystem fills when it is constructed from a LocalLanguage object
 * and an HCUtilsDataBase. The fixture's database reads from an in-memory map of path to content,
 * so a test puts its files in the map first and calls load() afterwards. The texts object is
 * shared between the fixture and the result, which lets a test see the same record from both
 * sides. A separate test reads the packaged tables from disk through a reader of the same shape.
 * The remaining tests pin values that need no data file: the sign-in board, the task defaults and
 * the targets of action codes.
 */
#include "app/modules/public/LocalDataSystem.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "app/modules/public/LocalLanguage.h"

namespace {

using nlohmann::ordered_json;

class LocalData : public ::testing::Test {
protected:
    // The reader looks in files at the time of the call, and an absent path gives nullopt, meaning
    // no such file. dataBase is a local that ends with this function, so the returned object must
    // have taken all it needs by then.
    LocalDataSystem load() {
        HCUtilsDataBase dataBase([this](const std::string& path) -> std::optional<std::string> {
            auto found = files.find(path);
            if (found == files.end()) return std::nullopt;
            return found->second;
        });
        return LocalDataSystem(texts, dataBase);
    }
    std::map<std::string, std::string> files;
    std::shared_ptr<LocalLanguage> texts = std::make_shared<LocalLanguage>();
};

TEST_F(LocalData, MissingDataFilesLeaveEmptyTextsAndNoPrices) {
    LocalDataSystem data = load();
    EXPECT_TRUE(data.gameSmallShopInfo.empty());
    ASSERT_EQ(data.freeGoldCell.size(), 3u);
    for (const HCFreeGoldCell& cell : data.freeGoldCell) {
        // ASSERT rather than EXPECT, because the next line dereferences the pointer. A record
        // without a text key would read as null there and fail, so the text must be present and
        // empty.
        ASSERT_NE(data.boby(cell), nullptr);
        EXPECT_EQ((*data.boby(cell))["text"], "") << cell.bobyKey;
    }
}

TEST_F(LocalData, DataFilesThatAreNotJsonCountAsMissing) {
    files["app/database/freeGold.json"] = "{oops";
    // Unlike a missing file, this one yields a string, but an empty string is no valid JSON
    // either.
    files["app/database/mallConfiguration.json"] = "";
    LocalDataSystem data = load();
    EXPECT_TRUE(data.gameSmallShopInfo.empty());
    EXPECT_EQ((*texts)["signIn"]["text"], "");
}

TEST_F(LocalData, FreeGoldDescriptionsFillTheSharedRecordsByKind) {
    // The key picks the record, not the position: "3" stands first and fills share, "1" fills
    // signIn and "2" fills freeGold. The %s marks stay in the text as they are.
    files["app/database/freeGold.json"] =
        R"({"3": {"des": "分享%s次得%s"}, "1": {"des": "每日签到"}, "2": {"des": "救济金%s次%s"}, "4": {"des": "x"}})";
    LocalDataSystem data = load();
    EXPECT_EQ((*texts)["signIn"]["text"], "每日签到");
    EXPECT_EQ((*texts)["freeGold"]["text"], "救济金%s次%s");
    EXPECT_EQ((*texts)["share"]["text"], "分享%s次得%s");

    // The rows keep this order whatever the order in the file. The benefits row, at index 1, is
    // the one whose text lives in the freeGold record.
    const int kinds[] = {LocalDataSystem::freeGoldEnum::signIn, LocalDataSystem::freeGoldEnum::benefits,
                         LocalDataSystem::freeGoldEnum::share};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(data.freeGoldCell[i].freeIdx, kinds[i]);
    (*data.boby(data.freeGoldCell[1]))["textString"] = "救济金3次2000";
    EXPECT_EQ((*texts)["freeGold"]["textString"], "救济金3次2000") << "the row shares the text record";
}

TEST_F(LocalData, SmallShopPricesAreThePackagedRows) {
    files["app/database/mallConfiguration.json"] =
        R"([{"id": 1, "num": 60000, "pri": 6, "icon": 1}, {"id": 2, "num": 300000, "pri": 30, "icon": 2}])";
    LocalDataSystem data = load();
    ASSERT_EQ(data.gameSmallShopInfo.size(), 2u);
    // A lookup by id, not by position: with two rows, a zero-based index of 2 would be out of
    // range.
    EXPECT_EQ(data.gameSmallShopInfo.at(2).value("pri", 0), 30);
}

// The tables packaged under res/app/database, read as the client reads its packaged files.
TEST(PackagedLocalData, TablesLoadWithFreeGoldTextsAndSmallShopPrices) {
    auto texts = std::make_shared<LocalLanguage>();
    HCUtilsDataBase dataBase([](const std::string& path) -> std::optional<std::string> {
        // Binary mode keeps the bytes as they are on disk, and a file that cannot be opened counts
        // as absent.
        std::ifstream in(std::filesystem::path(HC_SOURCE_DIR) / "res" / path, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    });
    LocalDataSystem data(texts, dataBase);
    for (const HCFreeGoldCell& cell : data.freeGoldCell) {
        ASSERT_NE(data.boby(cell), nullptr);
        EXPECT_NE((*data.boby(cell))["text"], "") << cell.bobyKey;
    }
    ASSERT_FALSE(data.gameSmallShopInfo.empty());
    for (const auto& [id, row] : data.gameSmallShopInfo) {
        EXPECT_EQ(row.value("id", 0), id);
        // The default of 0 makes a missing price fail just like a price of zero; the next line
        // does the same for num.
        EXPECT_GT(row.value("pri", 0), 0);
        EXPECT_GT(row.value("num", 0), 0);
    }
    EXPECT_FALSE(dataBase.banner().empty());
    EXPECT_EQ(dataBase.banner().at(1).value("img", ""), "Hall/Source/Image/Hall_paycenter_sp.png");
}

TEST_F(LocalData, SignInBoardStartsUnsignedWithItsRewards) {
    LocalDataSystem data = load();
    // Entry i belongs to day i + 1, so 500 is day 1 and 8000 is day 7. The loop below runs to the
    // board's own size, so a longer board needs more entries here or the index leaves the array.
    const std::int64_t scores[] = {500, 800, 1200, 2000, 3500, 4500, 8000};
    for (std::size_t i = 0; i < data.signInIcon.size(); ++i) {
        EXPECT_EQ(data.signInIcon[i].day, static_cast<int>(i) + 1);
        EXPECT_EQ(data.signInIcon[i].score, scores[i]);
        EXPECT_EQ(data.signInIcon[i].state, LocalDataSystem::state::NOTSIGNIN);
    }
    EXPECT_EQ(data.signInIcon[6].goldImage, 5);
    EXPECT_FLOAT_EQ(data.signInIcon[4].rect.x, 232);
    EXPECT_FLOAT_EQ(data.signInIcon[4].rect.y, 160);
    EXPECT_FALSE(data.isAtou);
}

TEST(LocalDataConstants, TaskTargetsByActionCode) {
    struct Case {
        int code;
        const char* target;
    };
    // Codes 0 and 7 lie just outside the range and 2 lies inside it; all three give an empty
    // target.
    for (const Case& c :
         {Case{1, "shop.HCShopView"}, Case{2, ""}, Case{3, "shz.mainGame.SHZMainGameLayerView"},
          Case{4, "brnn.BRNNView"}, Case{5, "dz.DZGameView"}, Case{6, "vuda.types.VUDAClassicView"},
          Case{0, ""}, Case{7, ""}}) {
        EXPECT_EQ(LocalDataSystem::goTask(c.code), c.target) << c.code;
    }
}

TEST_F(LocalData, TaskDefaults) {
    LocalDataSystem data = load();
    // ordered_json compares its keys in insertion order too, so the fields must be listed here in
    // the order in which they are set.
    EXPECT_EQ(data.info, ordered_json({{"Taskid", 1}, {"Cnum", 0}, {"Tnum", 0}, {"Status", 0}}));
    EXPECT_EQ(data.taskConfig["Rewards"], ordered_json::parse(R"([{"RewardID": 0, "RewardCount": 0}])"));
    EXPECT_EQ(data.taskConfig.value("Open", 0), 1);
}

}  // namespace
