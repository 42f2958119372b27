// The services' side of the player record: one record under two names, the hall card's refresh, the
// red-dot query through the hall's model, and the shared instance with missing data tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/utils/HCUtilsView.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"
#include "packages/mvc/ModelBase.h"
#include "packages/mvc/ViewBase.h"
#include "services_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

const char* const kFaceFolder = "Modules/Public/Source/Image";

// An image file the engine can size: a PNG signature and header, no pixels.
void writeImage(const fs::path& file) {
    fs::create_directories(file.parent_path());
    const unsigned char header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                      'I',  'H', 'D', 'R', 0,    0,    0,    8,    0, 0, 0, 8};
    // The stream is a temporary and closes at the end of this statement, so the whole file is on
    // disk before the function returns.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
}

// Gives each test fresh services and an image folder of its own as the only search path. The reset
// comes before the installs so that they land in the fresh services, and the old search paths are
// saved before they are replaced.
class LocalDataUser : public ::testing::Test {
protected:
    void SetUp() override {
        clienttest::resetServices();
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({images_.string()});
        // The only image on disk. The hall card's record has FaceID 4, which leads to this name.
        writeImage(images_ / kFaceFolder / "Public_touxiangsucai1_4.png");
        services().installed.HCUtilsView = std::make_shared<HCUtilsView>();
        services().installed.HCUIManager = std::make_shared<HCUIManager>();
        services().HCUtilsView().HCSpriteFrames.push_back(kFaceFolder);
    }
    void TearDown() override {
        // FileUtils is one instance for the whole process, so paths left in place would reach the
        // tests that run afterwards.
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        fs::remove_all(images_);
        clienttest::resetServices();
    }

    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the name and rely on TearDown to empty it.
    fs::path images_ = fs::temp_directory_path() / ("hc-localdata-user-" + std::to_string(::getpid()));

private:
    std::vector<std::string> savedPaths_;
};

// The addresses are compared first: both names give the same object, so assigning a whole new
// record changes its content and leaves references to it valid.
TEST_F(LocalDataUser, TheRecordIsOneObjectUnderBothNamesThroughReplacementsAndChanges) {
    EXPECT_EQ(&LocalDataSystem::userInfo(), &session().HCUserInfo);
    // The hall's user-info answer replaces the record whole; a sign-in reward then lands in it.
    session().HCUserInfo = {{"UserID", 10086}, {"NickName", "阿明"}, {"FaceID", 2}, {"Score", 1000}};
    // Written through one name and read through the other: 1000 + 500 = 1500.
    LocalDataSystem::userInfo()["Score"] = LocalDataSystem::userInfo()["Score"].get<int>() + 500;
    EXPECT_EQ(session().HCUserInfo["Score"], 1500);
    session().HCUserInfo = {{"UserID", 10087}, {"Score", 20}};
    // The second record has no NickName or FaceID, so equality also shows that replacement merges
    // nothing from the first.
    EXPECT_EQ(LocalDataSystem::userInfo(), ordered_json({{"UserID", 10087}, {"Score", 20}}));
}

// Says which of the three nodes a case registers on the hall; the expected values follow from the
// same flags. The name becomes part of the test's name, so it holds letters only.
struct CardCase {
    const char* name;
    bool hasScore, hasNick, hasHead;
};
void PrintTo(const CardCase& c, std::ostream* os) {
    *os << c.name;
}
class HallCard : public LocalDataUser, public ::testing::WithParamInterface<CardCase> {};

// All three nodes are created in every case, but only the registered ones can be found by field
// name. The others must keep their starting values, and their absence must not stop the refresh of
// the rest.
TEST_P(HallCard, RefreshesTheCoinsNicknameAndAvatarItHas) {
    const CardCase& c = GetParam();
    session().HCUserInfo = {{"UserID", 10086}, {"NickName", "阿明"}, {"FaceID", 4}, {"Score", 123456}};
    auto hall = std::make_shared<ViewBase>();
    auto score = engine::ui::Text::create("0");
    auto nick = engine::ui::Text::create("old");
    auto head = engine::Sprite::create("Public_touxiangsucai1_1.png");
    if (c.hasScore) hall->setField("Hall_Score_Text", score);
    if (c.hasNick) hall->setField("Hall_UserName_Text", nick);
    if (c.hasHead) hall->setField("headImage", head);

    LocalDataSystem::modifyUserInfo(*hall);
    // 123456 / 10000 is 12.3456, cut to two decimals; rounding would give 12.35.
    EXPECT_EQ(score->string(), c.hasScore ? "12.34万" : "0");
    EXPECT_EQ(nick->string(), c.hasNick ? "阿明" : "old");
    // The key of a refreshed avatar carries the folder listed in HCSpriteFrames, while an
    // untouched sprite keeps the plain name it was created with.
    EXPECT_EQ(head->texture()->key(), c.hasHead ? std::string(kFaceFolder) + "/Public_touxiangsucai1_4.png"
                                                : "Public_touxiangsucai1_1.png");
}
INSTANTIATE_TEST_SUITE_P(Nodes, HallCard,
                         ::testing::Values(CardCase{"allThree", true, true, true},
                                           CardCase{"nicknameOnly", false, true, false},
                                           CardCase{"noNodes", false, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The hall's model as the services see it.
class HallModelDouble : public ModelBase, public HCHallQueries {
public:
    // Keeps the codes in the order asked, so a repeated request shows up as a second entry.
    void sendMessageMyGame(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// What matters is whether the view's model implements HCHallQueries. The double does, next to
// ModelBase; the second view has a plain ModelBase, so the query must pass over it quietly.
TEST_F(LocalDataUser, RedDotsAreAskedOfTheHallsModelAndOfNoOtherView) {
    auto model = std::make_shared<HallModelDouble>();
    auto hall = std::make_shared<ViewBase>();
    hall->ctor(nullptr, "hallDouble", model);
    LocalDataSystem::queryRedDot(*hall);
    EXPECT_EQ(model->codes, std::vector<int>{1});

    auto other = std::make_shared<ViewBase>();
    other->ctor(nullptr, "otherDouble", std::make_shared<ModelBase>());
    LocalDataSystem::queryRedDot(*other);  // nothing to ask, nothing thrown
    // Still the single code from the first query, so the second one reached nobody.
    EXPECT_EQ(model->codes, std::vector<int>{1});
}

// The first half shows that repeated calls give one instance, the second that a reset of the
// services ends it. After the reset only fresh may be used, since shared belongs to the services
// that are gone.
TEST_F(LocalDataUser, TheSharedInstanceReadsTheClientsTablesAndAFreshClientGetsAFreshOne) {
    // No data files at all: no prices, three rows with empty texts.
    services().installed.HCUtilsDataBase = std::make_shared<HCUtilsDataBase>(
        [](const std::string&) -> std::optional<std::string> { return {}; });
    // The tables are read when the instance is built, so the database has to be installed before
    // this first call.
    LocalDataSystem& shared = LocalDataSystem::instance();
    EXPECT_TRUE(shared.gameSmallShopInfo.empty());
    ASSERT_EQ(shared.freeGoldCell.size(), 3u);
    for (const HCFreeGoldCell& cell : shared.freeGoldCell) {
        ASSERT_NE(shared.boby(cell), nullptr);
        EXPECT_EQ((*shared.boby(cell))["text"], "") << cell.bobyKey;
    }
    // Two marks that a new instance would not have: isAtou starts false and the first score starts
    // at 500.
    shared.isAtou = true;
    shared.signInIcon[0].score = 777;
    EXPECT_EQ(&LocalDataSystem::instance(), &shared);
    EXPECT_TRUE(LocalDataSystem::instance().isAtou) << "every holder sees the same tables";

    clienttest::resetServices();
    std::map<std::string, std::string> files{
        {"app/database/mallConfiguration.json", R"([{"id": 1, "num": 60000, "pri": 6, "icon": 1}])"},
        {"app/database/freeGold.json", R"([{"des": "每日签到"}])"}};
    // The map is captured by copy because the installed database lives until the reset in
    // TearDown, after this test's locals are gone.
    services().installed.HCUtilsDataBase =
        std::make_shared<HCUtilsDataBase>([files](const std::string& path) -> std::optional<std::string> {
            auto found = files.find(path);
            if (found == files.end()) return std::nullopt;
            return found->second;
        });
    LocalDataSystem& fresh = LocalDataSystem::instance();
    EXPECT_FALSE(fresh.isAtou);
    EXPECT_EQ(fresh.signInIcon[0].score, 500);
    EXPECT_EQ(fresh.gameSmallShopInfo.size(), 1u);
    // Here freeGold.json is an array instead of an object with keys, and its first element fills
    // the sign-in row.
    EXPECT_EQ((*fresh.boby(fresh.freeGoldCell[0]))["text"], "每日签到");
}

}  // namespace
