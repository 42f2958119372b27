// The bull table's layout: its nodes at their places with their kinds and first texts, and the card
// node drawn over the areas and the seats but under the banker-queue and shop buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"

namespace {

// Searches depth first and checks a node before its children, so with duplicate names the first
// one met wins. The root must not be null.
engine::NodePtr findNode(const engine::NodePtr& root, const std::string& name) {
    if (root->name() == name) return root;
    for (const auto& child : root->children()) {
        if (auto found = findNode(child, name)) return found;
    }
    return nullptr;
}

class BRNNLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The file utilities are one shared instance, so the search paths are kept here and put
        // back in TearDown for the tests that follow.
        saved_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({std::string(HC_SOURCE_DIR) + "/res"});
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        root_ = layout::create("Games.BRNN.BRNN").root;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // root. TearDown still runs.
        ASSERT_TRUE(root_);
    }
    void TearDown() override {
        engine::FileUtils::instance().setSearchPaths(saved_);
        engine::FileUtils::instance().setMirror("", "");
    }
    engine::NodePtr node(const std::string& name) {
        auto found = findNode(root_, name);
        // Not fatal, so a caller must check the result before using it, as the tests below do with
        // ASSERT_TRUE.
        EXPECT_TRUE(found) << name;
        return found;
    }

    std::vector<std::string> saved_;
    engine::NodePtr root_;
};

struct Placed {
    const char* name;
    float x, y, w, h;
};
// gtest finds this by argument-dependent lookup and prints the node's name in failures instead of
// the struct's raw bytes.
void PrintTo(const Placed& p, std::ostream* out) {
    *out << p.name;
}

// WithParamInterface adds only the parameter; the test base comes from BRNNLayout, so there is a
// single ::testing::Test underneath.
class BRNNLayoutPlaces : public BRNNLayout, public ::testing::WithParamInterface<Placed> {};

TEST_P(BRNNLayoutPlaces, PutsTheNodeWhereTheTableNeedsIt) {
    const Placed& p = GetParam();
    auto n = node(p.name);
    ASSERT_TRUE(n);
    // Places such as 323.7 have no exact float form, hence a tolerance instead of equality.
    EXPECT_NEAR(n->position().x, p.x, 0.01);
    EXPECT_NEAR(n->position().y, p.y, 0.01);
    EXPECT_NEAR(n->contentSize().width, p.w, 0.01);
    EXPECT_NEAR(n->contentSize().height, p.h, 0.01);
    EXPECT_TRUE(n->isVisible());
}

// The lambda turns each node name into the test's name. gtest wants these unique, so a node can be
// listed only once.
INSTANTIATE_TEST_SUITE_P(
    Sample, BRNNLayoutPlaces,
    ::testing::Values(
        Placed{"brnn_brnn_bg", 568, 320, 1136, 640}, Placed{"brnn_Image_my_head", 135, 43, 60, 60},
        Placed{"brnn_Image_zj_head", 323.7f, 596.3f, 88, 88}, Placed{"brnn_tdxh_y", 568, 357.3f, 657, 100},
        Placed{"brnn_tdxh_n", 568, 357.3f, 657, 100},
        Placed{"brnn_Image_my_huang_bg", 843.3f, 291.5f, 154, 24},
        Placed{"brnn_Button_one", 462, 40.2f, 135, 71}, Placed{"brnn_Button_five", 975.7f, 40.2f, 135, 71},
        Placed{"brnn_Image_tian", 286.7f, 362.6f, 46, 46}, Placed{"brnn_Image_huang", 847.7f, 362.6f, 46, 46},
        Placed{"brnn_btn_chongzhi", 361.2f, -66.8f, 57, 57}, Placed{"brnn_btn_zoushi", 40, 45, 62, 60},
        Placed{"brnn_btn_wuzuo", 1095, 45, 62, 60}, Placed{"brnn_badge_icon", 1, 55, 47, 24},
        Placed{"brnn_btn_back", 1092, 592.6f, 62, 60}, Placed{"brnn_Button_user_left2", 64, 318, 72, 90},
        Placed{"brnn_Button_user_right3", 1034, 187, 72, 90},
        Placed{"brnn_reward_btn", 438.4f, 493.1f, 258.9f, 30.4f},
        Placed{"brnn_btn_shangzhuang", 785.6f, 597.7f, 135, 71},
        Placed{"brnn_shop_btn", 997, 593.5f, 86, 76}),
    [](const auto& test) { return std::string(test.param.name); });

// Opacity 0 hides the picture but leaves the touch zone working. With the 46 by 46 content size
// checked above for tian and huang, the scales 2.8 and 2.05 give a zone of about 128.8 by 94.3.
TEST_F(BRNNLayout, AreasAreInvisibleTouchZonesOfTheirStatedSize) {
    for (const char* name : {"brnn_Image_tian", "brnn_Image_di", "brnn_Image_xuan", "brnn_Image_huang"}) {
        auto area = std::dynamic_pointer_cast<engine::ui::ImageView>(node(name));
        ASSERT_TRUE(area) << name;
        EXPECT_EQ(area->opacity(), 0) << name;
        EXPECT_TRUE(area->isTouchEnabled()) << name;
        EXPECT_NEAR(area->scaleX(), 2.8, 1e-4) << name;
        EXPECT_NEAR(area->scaleY(), 2.05, 1e-4) << name;
    }
}

TEST_F(BRNNLayout, ShowsThePlaceholdersUntilTheFirstSnapshot) {
    struct Expected {
        const char* name;
        const char* text;
    };
    // Every element spells out Expected because the loop deduces the list's type from its
    // elements; bare braces would not compile.
    for (auto [name, text] :
         {Expected{"brnn_Text_my_score", "0"}, Expected{"brnn_Text_zj_name", "萌萌哒庄家"},
          Expected{"brnn_Text_zj_score", "8888万"}, Expected{"brnn_badgeNumber", "123"},
          Expected{"brnn_Text_tishiyu", ""}, Expected{"brnn_Text_other_tian", ""},
          Expected{"brnn_Text_my_huang", ""}, Expected{"brnn_Text_jiangchi", "奖池"},
          Expected{"brnn_btn_shangzhuang_txt", "我要上庄"}}) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(node(name));
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->string(), text) << name;
    }
}

TEST_F(BRNNLayout, CardsLieOverTheAreasAndSeatsAndUnderTheBankerAndShopButtons) {
    // Unlike findNode, this looks only at the root's direct children: their index in the list
    // stands for the drawing order, which says nothing about nodes under different parents.
    const auto& children = root_->children();
    auto at = [&](const char* name) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i]->name() == name) return static_cast<int>(i);
        }
        // The failure has to be recorded here, because the -1 returned for a missing node would
        // pass every "lies under" check: -1 is less than any real index.
        ADD_FAILURE() << name;
        return -1;
    };
    // A higher index is drawn later and so lies on top: what belongs under the cards must have a
    // smaller index than this one, and the two buttons a larger one.
    const int cards = at("brnn_card_node");
    for (const char* below :
         {"brnn_Image_tian", "brnn_Text_other_huang", "brnn_Text_my_di", "brnn_Button_user_left1",
          "brnn_Button_user_right3", "brnn_tdxh_y", "brnn_reward_btn"})
        EXPECT_LT(at(below), cards) << below;
    EXPECT_GT(at("brnn_btn_shangzhuang"), cards);
    EXPECT_GT(at("brnn_shop_btn"), cards);
    EXPECT_LT(at("brnn_tdxh_y"), at("brnn_tdxh_n")) << "the dimmed strip lies on top until a phase picks one";
    EXPECT_LT(at("brnn_flash_btn_node"), at("brnn_Button_one")) << "the chip glow lies under the chips";
}

}  // namespace
