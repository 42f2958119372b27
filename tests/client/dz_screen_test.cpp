// The hold'em table's layout: the root's children in drawing order, the nodes the table view takes as
// fields, the places the table's code and effects rely on, and what the layout hides at first (nothing).
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/conf/HCConfig.h"
#include "app/widgets/MPlayer.h"
#include "app/widgets/MSidePool.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"

namespace {

// Builds the whole room layout from the resource tree anew for each test, so a test may change
// nodes without touching the next one.
class DZScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        // The search paths belong to a shared FileUtils instance, so they are saved before being
        // replaced and TearDown can put them back for other tests.
        saved_ = engine::FileUtils::instance().searchPaths();
        const std::string res = std::string(HC_SOURCE_DIR) + "/res";
        engine::FileUtils::instance().setSearchPaths({res, res + "/Games"});
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        // The loader's cache outlives a test. Clearing it after the paths are set makes the layout
        // load through these paths and not come from an earlier load.
        layout::Loader::instance().clearCache();
        made_ = layout::create("Games.DZ.Room");
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
        // root without checking it again.
        ASSERT_TRUE(made_.root);
    }
    // This runs even when SetUp failed. The node tree itself is held by the fixture and goes
    // later, when the fixture is destroyed.
    void TearDown() override {
        engine::FileUtils::instance().setSearchPaths(saved_);
        engine::FileUtils::instance().setMirror("", "");
        layout::Loader::instance().clearCache();
        engine::Director::resetForTests();
    }
    // The path is taken from the root, with a slash between parent and child. A missing node is
    // recorded as a failure but still returned as null, so a caller has to check the pointer
    // before using it.
    engine::NodePtr node(const std::string& path) {
        engine::NodePtr found = made_.root->findByPath(path);
        EXPECT_TRUE(found) << path;
        return found;
    }

    std::vector<std::string> saved_;
    layout::Created made_;
};

TEST_F(DZScreen, DrawsTheRootsChildrenInTheTablesOrder) {
    EXPECT_EQ(made_.root->name(), "Scene");
    // A duration of 0 means the room's layout brings no timeline of its own to play.
    EXPECT_EQ(made_.animation->duration(), 0);
    std::vector<std::string> names;
    for (const auto& child : made_.root->sortedChildren())
        names.push_back(child->name());
    // The order decides which node covers which, so it is compared exactly and does not follow the
    // numbers in the names: DZ_chair0 is drawn after DZ_chair8, and txtSide6 comes before
    // txtSide5.
    const std::vector<std::string> expected{
        "spDeskRight",  "DZ_imgGirl",    "ImgTrunLight",      "DZ_shop",        "cardTypeBG",
        "cardType",     "DZ_chair1",     "DZ_chair2",         "DZ_chair3",      "DZ_chair4",
        "DZ_chair5",    "DZ_chair6",     "DZ_chair7",         "DZ_chair8",      "DZ_chair0",
        "DZ_txtPool1",  "DZ_txtPool",    "DZ_btnSupplyScore", "txtSide0",       "txtSide1",
        "DZ_WinShow",   "pubCard",       "DZ_btnStop",        "DZ_btnCardType", "panelAddScore",
        "panelTrunMe",  "panelNoTrunMe", "DZ_txtBlind",       "DZ_btnEnjoy",    "DZ_panelStop",
        "Image_5",      "Image_3",       "DZ_txtUserScore",   "imgCardType",    "DZ_txtRoomName",
        "DZ_txtStatus", "txtSide2",      "txtSide3",          "txtSide4",       "txtSide6",
        "txtSide5",     "txtSide7"};
    EXPECT_EQ(names, expected);
}

// The view takes every node whose name begins with its prefix as a field, a parent before its children.
TEST_F(DZScreen, HandsTheTableViewItsThirtyFields) {
    std::vector<std::string> fields;
    // The walk goes through the whole tree, not just the root's children, so it also finds nested
    // nodes such as DZ_btnOut inside DZ_panelStop.
    made_.root->walk([&](engine::Node& n) {
        if (n.name().starts_with("DZ_")) fields.push_back(n.name());
    });
    const std::set<std::string> expected{"DZ_imgGirl",
                                         "DZ_shop",
                                         "DZ_chair0",
                                         "DZ_chair1",
                                         "DZ_chair2",
                                         "DZ_chair3",
                                         "DZ_chair4",
                                         "DZ_chair5",
                                         "DZ_chair6",
                                         "DZ_chair7",
                                         "DZ_chair8",
                                         "DZ_txtPool1",
                                         "DZ_txtPool",
                                         "DZ_btnSupplyScore",
                                         "DZ_WinShow",
                                         "DZ_btnStop",
                                         "DZ_btnCardType",
                                         "DZ_btnGiveUp",
                                         "DZ_btnFollow",
                                         "DZ_btnAddScore",
                                         "DZ_btnAutoLookCardGiveUp",
                                         "DZ_btnAutoLookCardFllow",
                                         "DZ_btnAutoFollow",
                                         "DZ_txtBlind",
                                         "DZ_btnEnjoy",
                                         "DZ_panelStop",
                                         "DZ_btnOut",
                                         "DZ_txtUserScore",
                                         "DZ_txtRoomName",
                                         "DZ_txtStatus"};
    // The count is taken from the vector, because a set would swallow a repeated name. With one
    // name used twice the vector would hold 31 entries while the set still matched.
    EXPECT_EQ(fields.size(), 30u) << "a field name is used twice";
    EXPECT_EQ(std::set<std::string>(fields.begin(), fields.end()), expected);
    // Ties the test to the program: the path configured for DZ has to be the layout that SetUp
    // loads.
    EXPECT_EQ(HCConfig::viewPath().at("DZ"), "Games.DZ.Room");
}

// The position is where the node's anchor point lies in its parent. For panelAddScore, with an x
// anchor of 0.5, 1225.80 is the middle of a width of 176.55, so the panel spans about 1137.5 to
// 1314.1.
struct Placed {
    const char* path;
    float x, y;
    float anchorX, anchorY;
    float w = 0, h = 0;  // 0: not checked
};
void PrintTo(const Placed& p, std::ostream* out) {
    *out << p.path;
}

// The parameter comes through WithParamInterface because DZScreen already derives from
// testing::Test. TestWithParam would bring in that base a second time.
class DZScreenPlaces : public DZScreen, public ::testing::WithParamInterface<Placed> {};

TEST_P(DZScreenPlaces, PutsTheNodeWhereTheTableNeedsIt) {
    const Placed& p = GetParam();
    auto n = node(p.path);
    // node() reports a missing path but hands back null, so the test has to stop here before
    // reading through the pointer.
    ASSERT_TRUE(n);
    // The expected values have two decimals, and 0.005 is half of the last digit, which lets
    // through the rounding and nothing larger.
    EXPECT_NEAR(n->position().x, p.x, 0.005);
    EXPECT_NEAR(n->position().y, p.y, 0.005);
    EXPECT_NEAR(n->anchorPoint().x, p.anchorX, 1e-6);
    EXPECT_NEAR(n->anchorPoint().y, p.anchorY, 1e-6);
    // The width alone decides whether the size is checked, so a case that gives a width has to
    // give its height as well.
    if (p.w > 0) {
        EXPECT_NEAR(n->contentSize().width, p.w, 0.005);
        EXPECT_NEAR(n->contentSize().height, p.h, 0.005);
    }
    EXPECT_TRUE(n->isVisible()) << "the layout hides nothing";
}

// A node can be visible and still lie out of view. imgCardType starts at y -548.08 and is 544
// high, so its top edge is at -4.08, and panelNoTrunMe ends at -20.30, both below the root's zero
// line. Paths with a slash give places relative to the parent named before it.
INSTANTIATE_TEST_SUITE_P(
    Table, DZScreenPlaces,
    ::testing::Values(
        Placed{"DZ_chair0", 508.00f, 86.67f, 0, 0, 110, 150},
        Placed{"DZ_chair2", 22.66f, 172.23f, 0, 0, 110, 150},
        Placed{"DZ_chair5", 765.87f, 469.21f, 0, 0, 110, 150}, Placed{"DZ_chair8", 780.32f, 83.72f, 0, 0},
        Placed{"ImgTrunLight", 568.68f, 324.17f, 0.5f, 1, 68, 93},
        Placed{"panelAddScore", 1225.80f, 4.47f, 0.5f, 0, 176.55f, 549.16f},
        Placed{"panelAddScore/Image_1", 87.93f, 3.77f, 0.5f, 0, 180, 550},
        Placed{"panelAddScore/slider", 137.87f, 257.53f, 0.5f, 0.5f, 354, 22},
        Placed{"panelAddScore/btnAll", 59.76f, 380.31f, 0.5f, 0.5f, 95, 55},
        Placed{"panelAddScore/txtScore", 88.30f, 504.35f, 0.5f, 0.5f},
        Placed{"panelTrunMe", 576.37f, 1.74f, 0, 0, 200, 100},
        Placed{"panelTrunMe/DZ_btnAddScore", 462.42f, 32.38f, 0.5f, 0.5f, 184, 64},
        Placed{"panelNoTrunMe", 824.07f, -120.30f, 0, 0, 200, 100},
        Placed{"panelNoTrunMe/DZ_btnAutoFollow", 463.36f, 33.71f, 0.5f, 0.5f, 184, 64},
        Placed{"DZ_panelStop", -4.12f, 643.23f, 0, 0, 201.35f, 109.88f},
        Placed{"DZ_panelStop/DZ_btnOut", 99.10f, 53.75f, 0.5f, 0.5f, 132, 42},
        Placed{"imgCardType", 0.77f, -548.08f, 0, 0, 344, 544},
        Placed{"pubCard", 570.26f, 273.46f, 0.5f, 0, 500, 100},
        Placed{"DZ_WinShow", 578.26f, 363.55f, 0.5f, 0, 500, 100},
        Placed{"cardTypeBG", 669.45f, 107.43f, 0.5f, 0.5f, 100, 42},
        Placed{"DZ_txtStatus", 558.69f, 28.39f, 0.5f, 0}, Placed{"DZ_txtUserScore", 41.37f, 587.02f, 0, 0.5f},
        Placed{"DZ_txtRoomName", 257.82f, 676.07f, 0.5f, 0.5f},
        Placed{"DZ_btnStop", 1089.76f, 597.84f, 0.5f, 0.5f, 58, 57},
        Placed{"DZ_btnSupplyScore", 658.86f, 530.53f, 0.5f, 0.5f, 46, 46},
        Placed{"DZ_txtPool1", 506.71f, 429.11f, 0, 0},
        Placed{"DZ_txtPool1/addScore", -4.98f, 14.19f, 0.5f, 0.5f, 28, 28},
        Placed{"DZ_txtPool1/bg", 59.63f, 13.87f, 0.5f, 0.5f, 166.30f, 28.75f},
        Placed{"txtSide3", 744.85f, 384.99f, 0, 0}, Placed{"txtSide3/txtAddScore", 34.88f, 14.85f, 0, 0.5f},
        Placed{"txtSide3/bg", 59.63f, 13.87f, 0.5f, 0.5f, 114.53f, 28.75f},
        Placed{"txtSide7", 744.85f, 292.11f, 0, 0}),
    [](const auto& test) {
        // Googletest accepts only letters, digits and underscores in a case name, so
        // panelAddScore/slider becomes panelAddScore_slider. Two paths that differ just in that
        // character would clash.
        std::string name = test.param.path;
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    });

TEST_F(DZScreen, TheSeatsAreSeatWidgetsAndTheRaiseSliderStandsUpright) {
    for (int j = 0; j < 9; ++j) {
        // The cast gives null if the layout made a plain node in place of the seat widget, which a
        // search by name alone would not show.
        auto seat = std::dynamic_pointer_cast<MPlayer>(node("DZ_chair" + std::to_string(j)));
        ASSERT_TRUE(seat) << j;
        EXPECT_TRUE(seat->isEmpty);
    }
    auto slider = std::dynamic_pointer_cast<engine::ui::Slider>(node("panelAddScore/slider"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->percent(), 50);
    // A quarter turn counter-clockwise: 0 % at the bottom.
    const engine::Vec2 low = slider->convertToWorldSpace({0, 11}),
                       high = slider->convertToWorldSpace({354, 11});
    // The two points are the ends of the 354 long bar at half its height of 22. Unturned they
    // would share their y and lie 354 apart in x. After the quarter turn they share x, and the end
    // at 0 is the lower one, as y grows upward.
    EXPECT_NEAR(low.x, high.x, 0.01);
    EXPECT_LT(low.y, high.y);
}

TEST_F(DZScreen, ShowsItsPlaceholderTexts) {
    struct Expected {
        const char* path;
        const char* text;
    };
    // These are the texts the layout itself carries before any table data arrives. The six spaces
    // of cardType are part of the expected value and must not be trimmed.
    for (auto [path, text] :
         {Expected{"DZ_txtBlind", "盲注:10/10"}, Expected{"DZ_txtStatus", "等待牌局结束..."},
          Expected{"DZ_txtUserScore", "2222"}, Expected{"DZ_txtRoomName", "新手房"},
          Expected{"DZ_txtPool", ""}, Expected{"cardType", "      "},
          Expected{"panelAddScore/txtScore", ""}}) {
        // A node of another kind gives null here, and the assertion then ends the test, so the
        // remaining paths are not looked at.
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(node(path));
        ASSERT_TRUE(label) << path;
        EXPECT_EQ(label->string(), text) << path;
    }
}

// Ready for a screen that wants it: a chip and its amount on a strip that draws nothing.
TEST(DZSidePool, BuildsItsChipAndAmountWithoutABackground) {
    // This test has no fixture, so it resets the director itself and runs without the room's
    // search paths.
    engine::Director::resetForTests();
    auto pool = MSidePool::CreateCustomNode();
    EXPECT_FLOAT_EQ(pool->contentSize().width, 150);
    EXPECT_FLOAT_EQ(pool->contentSize().height, 30);
    EXPECT_FLOAT_EQ(pool->anchorPoint().x, 0);
    // Asserted, not just expected, because the next check reads straight through the same lookup.
    ASSERT_TRUE(pool->getChildByName("addScore"));
    // The chip is 33 wide here, against 28 for the one under DZ_txtPool1 in the room's layout, so
    // the two are not interchangeable in size.
    EXPECT_FLOAT_EQ(pool->getChildByName("addScore")->contentSize().width, 33);
    auto amount = std::dynamic_pointer_cast<engine::ui::Text>(pool->getChildByName("txtAddScore"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->string(), "");
    // The layout's own pools, such as DZ_txtPool1 and txtSide3, do have a child named bg. Code
    // that serves both kinds has to allow for its absence.
    EXPECT_FALSE(pool->getChildByName("bg"));
}

}  // namespace
