// The small personal card over a table: the player's own record under what the game gives, the face
// number, the gender icon, the amount text, the avatar under its halo and the close button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/HCSession.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/SmallPersonalView.h"
#include "app_fixture.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;
using apptest::Box;
using nlohmann::ordered_json;

const char* const kIcons = "Modules/Public/Source/Image";

// The parent folders come first because an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed before the function returns.
void writeImage(const fs::path& file) {
    fs::create_directories(file.parent_path());
    const unsigned char header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                      'I',  'H', 'D', 'R', 0,    0,    0,    8,    0, 0, 0, 8};
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
}

// A bare scene to show the card over. It names the "Hall" layout, which the fixture replaces with
// a single empty box, so no real hall is built.
class HostView : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls =
            ViewClass::declare<HostView, ViewBase>("HostView", {.RESOURCE_FILENAME = "Hall"});
        return cls;
    }
};
HC_REGISTER_VIEW("app.modules.smallcardtest.HostView", HostView);

// The player's own record, which fills whatever a case's record leaves out. Its face 3 and score
// 5000 differ from the values the cases give, so it is clear which record a shown value came from.
const ordered_json kOwn = {{"UserID", 10086}, {"NickName", "阿明"}, {"Gender", 1},
                           {"FaceID", 3},     {"Score", 5000},      {"Diamond", 9}};

// Each test gets a scene with no card on it yet and calls open itself, because the player's own
// record has to be in the session before the card is filled.
class SmallCard : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The search paths belong to a process-wide object, so they are kept here and restored in
        // TearDown.
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        // The card's real layout, and the two gender icons it switches between.
        engine::FileUtils::instance().setSearchPaths({images_.string(), std::string(HC_SOURCE_DIR) + "/res"});
        // The icons lie under the same relative path the card asks for, below the first search
        // path, so they are found before anything in res.
        writeImage(images_ / kIcons / "Public_nannvtibiao1.png");
        writeImage(images_ / kIcons / "Public_nannvtibiao2.png");
        // The layout must be set before the scene is entered, since the scene is built from it.
        layoutFor("Hall", Box{"Scene", {1136, 640}, {}, {}});
        scene_ = enter("smallcardtest.HostView");
    }
    void TearDown() override {
        // The fixture's hold on the scene is dropped before the base tears the app down; the image
        // folder goes last, once no search path points to it.
        scene_.reset();
        AppTest::TearDown();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        fs::remove_all(images_);
    }

    // Showing and filling are two steps: the card is first put on the scene and then given its
    // record. A null record stands for the player's own card.
    std::shared_ptr<SmallPersonalView> open(const ordered_json& record) {
        auto card = std::dynamic_pointer_cast<SmallPersonalView>(
            scene_->showWithNode(LocalDataSystem::smallPersonal));
        if (card) card->forAssignment(record);
        return card;
    }
    // A missing field gives a text with the field's name in it, so a failed comparison tells which
    // one was absent.
    static std::string textOf(const std::shared_ptr<SmallPersonalView>& card, const char* name) {
        auto text = std::dynamic_pointer_cast<engine::ui::Text>(card->field(name));
        return text ? text->string() : "<no text " + std::string(name) + ">";
    }
    static std::string textureOf(const engine::NodePtr& node) {
        auto sprite = std::dynamic_pointer_cast<engine::Sprite>(node);
        return sprite && sprite->texture() ? sprite->texture()->key() : "<no sprite>";
    }

    std::shared_ptr<ViewBase> scene_;

private:
    // The process id keeps test processes running at the same time from deleting each other's
    // images.
    fs::path images_ = fs::temp_directory_path() / ("hc-smallcard-" + std::to_string(::getpid()));
    std::vector<std::string> savedPaths_;
};

struct FillCase {
    const char* name;
    ordered_json own;
    ordered_json record;
    const char* nick;
    const char* id;
    const char* score;
    const char* face;
    bool woman;
};
// Lets the test framework print a case by its name instead of as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}
class CardFill : public SmallCard, public ::testing::WithParamInterface<FillCase> {};

TEST_P(CardFill, ShowsTheRecordOverThePlayersOwn) {
    const FillCase& c = GetParam();
    session().HCUserInfo = c.own;
    auto card = open(c.record);
    ASSERT_TRUE(card);
    EXPECT_EQ(textOf(card, "Small_nick"), c.nick);
    EXPECT_EQ(textOf(card, "Small_idText"), c.id);
    EXPECT_EQ(textOf(card, "Small_score"), c.score);
    EXPECT_EQ(textureOf(card->field("Small_sexImage")),
              std::string(kIcons) + (c.woman ? "/Public_nannvtibiao1.png" : "/Public_nannvtibiao2.png"));
    ASSERT_TRUE(card->headImage);
    // Only the end of the key is compared, so the folder of the face pictures is left open.
    EXPECT_TRUE(textureOf(card->headImage).ends_with("Public_touxiangsucai1_" + std::string(c.face) + ".png"))
        << textureOf(card->headImage);
    // Catches a card that merges the given record into the session instead of into its own copy.
    EXPECT_EQ(session().HCUserInfo, c.own) << "the player's own record is only read";
}
// Each case changes one thing about the record. A score of 123456 is 12.3456 times ten thousand
// and shows as 12.34, cut rather than rounded to 12.35. Gender picks the woman's icon for 2, as
// number or text, and the other for 0 or none. FaceId 0 beats FaceID 3, so zero counts as a given
// face. With no own record the id stays blank, the face falls back to 1, and a score that is no
// number shows "error".
INSTANTIATE_TEST_SUITE_P(
    Records, CardFill,
    ::testing::Values(
        FillCase{"noRecordIsTheOwnCard", kOwn, nullptr, "阿明", "ID:10086", "5000", "3", false},
        FillCase{
            "scoreAloneKeepsTheRest", kOwn, {{"Score", 123456}}, "阿明", "ID:10086", "12.34万", "3", false},
        FillCase{"anotherPlayer",
                 kOwn,
                 {{"UserID", 7}, {"NickName", "小红"}, {"Gender", 2}, {"FaceID", 5}},
                 "小红",
                 "ID:7",
                 "5000",
                 "5",
                 true},
        FillCase{"genderAsText", kOwn, {{"Gender", "2"}}, "阿明", "ID:10086", "5000", "3", true},
        FillCase{"genderZero", kOwn, {{"Gender", 0}}, "阿明", "ID:10086", "5000", "3", false},
        FillCase{"FaceIdWins", kOwn, {{"FaceId", 0}, {"FaceID", 3}}, "阿明", "ID:10086", "5000", "0", false},
        FillCase{"noFaceAnywhere",
                 nullptr,
                 {{"NickName", "游客"}, {"Score", "abc"}},
                 "游客",
                 "ID:",
                 "error",
                 "1",
                 false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SmallCard, TheAvatarSitsOnTheHeadMarkUnderItsHaloAndTheCloseButtonClosesTheCard) {
    session().HCUserInfo = kOwn;
    auto card = open(nullptr);
    ASSERT_TRUE(card && card->headImage);
    const engine::NodePtr root = card->getResourceNode();
    // The avatar hangs in a node of its own, and that node, not the picture, takes the place of
    // the head mark under the root.
    const engine::NodePtr clip = card->headImage->parent();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->parent(), root);
    EXPECT_EQ(clip->position(), card->field("Small_headNode")->position());
    EXPECT_FLOAT_EQ(card->headImage->scaleX(), 2);

    // All children of the root are searched, so a second halo would be counted too. The halo has
    // to be drawn above the avatar's node and share its position to frame it.
    std::vector<std::string> halos;
    for (const engine::NodePtr& child : root->children()) {
        if (textureOf(child).find("Personal_guangquan") != std::string::npos) {
            EXPECT_EQ(child->localZOrder(), 2);
            EXPECT_GT(child->localZOrder(), clip->localZOrder());
            EXPECT_EQ(child->position(), clip->position());
            halos.push_back(textureOf(child));
        }
    }
    EXPECT_EQ(halos.size(), 1u);

    runFrames(30);
    tapAt(centreOf(root->getChildByName("btnClose")));
    runFrames(30);
    // The card is still held here, so its missing parent proves that it left the scene and was not
    // merely hidden; the scene's popup list must be empty as well.
    EXPECT_FALSE(card->parent());
    EXPECT_TRUE(scene_->nodeArray.empty());
}

}  // namespace
