// A minute of the hall's animations played as the hall plays them: the looping backdrop, shop glint and
// button glows, a shine on the next game button every 2 s and a blink every fourth time. Once-played roots
// must leave again, so nothing piles up under a button or the layout root however long the hall stays.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "layout/Loader.h"
#include "view_utils_fixture.h"

namespace {

class HallAnimationRun : public viewtest::ViewUtilsTest {
protected:
    void SetUp() override {
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        const std::string res = std::string(HC_SOURCE_DIR) + "/res";
        engine::FileUtils::instance().setSearchPaths({res, res + "/ClAnim"});
        layout::Loader::instance().clearCache();
        ViewUtilsTest::SetUp();
    }
    void TearDown() override {
        ViewUtilsTest::TearDown();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        layout::Loader::instance().clearCache();
    }

    // Stand-ins for the hall layout's game buttons, in the order the shine visits them, with their glows.
    void addButtons() {
        const std::array<std::pair<const char*, const char*>, 4> buttons = {
            {{"Hall_BRNN", "ClAnim/cl_dtan_dn"},
             {"Hall_VUDA", "ClAnim/cl_dtan_by"},
             {"Hall_SHZ", "ClAnim/cl_dtan_shz"},
             {"Hall_DZPK", "ClAnim/cl_dtan_dzpk"}}};
        for (const auto& [name, glow] : buttons) {
            auto button = engine::Node::create();
            button->setName(name);
            button->setContentSize({329, 116});
            view->addChild(button);
            ASSERT_TRUE(utilsView().runAnimationFun(button, glow, kButtonCentre, 0, true, 2));
            this->buttons.push_back(button);
        }
    }

    static constexpr engine::Vec2 kButtonCentre{164.5f, 59.5f};
    std::vector<engine::NodePtr> buttons;

private:
    std::vector<std::string> savedPaths_;
};

TEST_F(HallAnimationRun, AMinuteOfShinesAndBlinksLeavesNothingBehind) {
    ASSERT_TRUE(utilsView().runAnimationFun(view, "ClAnim/cl_dating", {568, 320}, 65, true, -1));
    auto shop = engine::Node::create();
    view->addChild(shop);
    ASSERT_TRUE(utilsView().runAnimationFun(shop, "ClAnim/cl_dttb_shangcheng", {102, 44}, 24, true, 1));
    addButtons();
    const std::size_t rootChildrenAtRest = view->childrenCount();

    int firings = 0;
    view->schedule(
        [&](double) {
            engine::NodePtr button = buttons[static_cast<std::size_t>(firings % 4)];
            EXPECT_TRUE(utilsView().runAnimationFun(button, "ClAnim/cl_dtan", kButtonCentre, 30, false, 1));
            if (++firings % 4 == 0) {
                EXPECT_TRUE(
                    utilsView().runAnimationFun(view, "ClAnim/cl_dtmv_zhayan", {568, 320}, 14, false, 1));
            }
        },
        2.0, "hall_shine");

    std::map<std::string, std::size_t> mostUnderButton;
    std::size_t mostUnderRoot = 0;
    for (int second = 0; second < 60; ++second) {
        advance(1);
        for (const engine::NodePtr& button : buttons)
            mostUnderButton[button->name()] =
                std::max(mostUnderButton[button->name()], button->childrenCount());
        mostUnderRoot = std::max(mostUnderRoot, view->childrenCount());
    }
    EXPECT_EQ(firings, 30);
    // A button shows its glow and at most the one shine of its turn: a shine is gone (2.5 s, then 3 to 4 s
    // until its removal) before its button's next turn 8 s later.
    for (const auto& [name, most] : mostUnderButton)
        EXPECT_LE(most, 2u) << name;
    EXPECT_LE(mostUnderRoot, rootChildrenAtRest + 1) << "at most one blink at a time";
    for (const engine::NodePtr& button : buttons)
        EXPECT_GE(button->childrenCount(), 1u) << "the looping glow stays";
}

}  // namespace
