// Each prompt drawn headless over a scene, saved as a PNG under the build folder (prompt-shots/) for a
// person to look at, and checked as a person would look: the backdrop dimmed under a masked prompt only,
// the prompt centred across the screen, its texts drawn where they belong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/nodes/LayerColor.h"
#include "engine/render/SdlRenderer.h"
#include "prompt_fixture.h"
#include "support/CaseNames.h"

namespace {

using prompttest::PromptTest;

constexpr engine::Rgba kBackdrop{150, 170, 190, 255};

// Window pixels, y down from the top.
struct Box {
    int x0, y0, x1, y1;
};

struct Shot {
    const char* name;
    std::function<void(HCPromptCtrl&)> show;
    bool masked;
    int row;                 // a row across the prompt's frame
    int halfWidth;           // the frame spans at least this far either side of x = 568 on that row
    std::vector<Box> texts;  // where text stands out from its ground
    std::vector<Box> blank;  // where no text may be
};

int distance(engine::Rgba a, engine::Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The share of the box's pixels that stand well apart from its most common colour: text ink.
double inkShare(const engine::Image& picture, Box box) {
    std::map<std::uint32_t, int> counts;
    auto key = [](engine::Rgba c) { return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b; };
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            ++counts[key(picture.at(x, y))];
    std::uint32_t ground = 0;
    int most = 0;
    for (auto [colour, count] : counts)
        if (count > most) {
            most = count;
            ground = colour;
        }
    const engine::Rgba groundColour{std::uint8_t(ground >> 16), std::uint8_t(ground >> 8),
                                    std::uint8_t(ground), 255};
    int ink = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (distance(picture.at(x, y), groundColour) > 100) ++ink;
    return double(ink) / ((box.x1 - box.x0) * (box.y1 - box.y0));
}

void PrintTo(const Shot& c, std::ostream* os) {
    *os << c.name;
}

class PromptShots : public PromptTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(PromptShots, DrawsThePromptHeadlessToAPng) {
    auto renderer = engine::SdlRenderer::createHeadless();
    ASSERT_TRUE(renderer);
    engine::Director::get().setRenderer(std::move(renderer));
    // A light backdrop, so that the mask's dimming and the toast's band show.
    scene->addChild(engine::LayerColor::create(engine::Color4B{150, 170, 190, 255}), -1);

    GetParam().show(prompts());
    // Past the pop-in; the award's coins have fallen a while.
    runFrames(45);
    engine::Director::get().drawScene();

    const std::filesystem::path folder = std::filesystem::path(HC_BINARY_DIR) / "prompt-shots";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / (std::string(GetParam().name) + ".png")).string();
    const engine::Image picture = engine::Director::get().renderer().readPixels();
    std::string error;
    EXPECT_TRUE(picture.savePng(file, &error)) << error;
    ASSERT_EQ(picture.width(), 1136);
    ASSERT_EQ(picture.height(), 640);

    const Shot& shot = GetParam();
    const engine::Rgba edge = picture.at(4, 320);
    if (shot.masked) {
        EXPECT_LT(edge.r + edge.g + edge.b, kBackdrop.r + kBackdrop.g + kBackdrop.b - 60) << "not dimmed";
    } else {
        EXPECT_EQ(edge, kBackdrop) << "dimmed without a mask";
    }
    const engine::Rgba left = picture.at(568 - shot.halfWidth, shot.row);
    const engine::Rgba right = picture.at(568 + shot.halfWidth, shot.row);
    EXPECT_EQ(left, right) << "not centred";
    EXPECT_GT(distance(left, edge), 20) << "no frame across row " << shot.row;
    for (const Box& box : shot.texts)
        EXPECT_GT(inkShare(picture, box), 0.03) << "no text in " << box.x0 << "," << box.y0;
    for (const Box& box : shot.blank)
        EXPECT_EQ(inkShare(picture, box), 0.0) << "text in " << box.x0 << "," << box.y0;
}

PromptInfo withText(const char* content) {
    PromptInfo info;
    info.content = content;
    return info;
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, PromptShots,
    ::testing::Values(
        Shot{"tip_alert",
             [](HCPromptCtrl& p) { p.showTipAlert(); },
             true,
             320,
             260,
             {{500, 118, 640, 155}, {478, 282, 654, 307}, {535, 422, 600, 455}}},
        Shot{"tip_alert_left",
             [](HCPromptCtrl& p) {
                 p.showTipAlert(withText("为了您的账号安全，请绑定手机号码。\n绑定后可用手机号码登录，"
                                         "也可找回密码。\n第三行说明文字。"),
                                PromptAlignment::Left);
             },
             true,
             320,
             260,
             // The lines start at the panel's left; the third, short one leaves the middle.
             {{312, 258, 420, 282}, {312, 308, 420, 332}},
             {{500, 308, 650, 332}}},
        Shot{"confirm_alert",
             [](HCPromptCtrl& p) {
                 PromptInfo asked = withText("确定要退出游戏吗？");
                 asked.confirmValue = "继续游戏";
                 asked.backValue = "退出";
                 p.showConfirmAlert(asked);
             },
             true,
             320,
             260,
             {{468, 282, 664, 307}, {372, 422, 496, 455}, {668, 422, 732, 455}}},
        Shot{"charity_alert",
             [](HCPromptCtrl& p) { p.showCharityAlert(); },
             true,
             320,
             260,
             {{500, 360, 632, 383}}},
        Shot{
            "load_alert", [](HCPromptCtrl& p) { p.showLoadAlert(); }, true, 320, 235, {{512, 392, 624, 422}}},
        Shot{"tip_toast",
             [](HCPromptCtrl& p) { p.showTipToastWithInfo("金币不足，请先充值"); },
             false,
             460,
             290,
             {{453, 477, 682, 504}}},
        Shot{"tip_award",
             [](HCPromptCtrl& p) {
                 PromptInfo asked;
                 asked.showInfo = true;
                 asked.score = 3000;
                 p.showTipAward(asked);
             },
             true,
             300,
             240,
             {{468, 282, 668, 311}, {512, 358, 630, 387}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
