// Each prompt drawn headless over a scene, saved as a PNG under the build folder (prompt-shots/) for a
// person to look at: the texts readable, the alerts centred on (568, 320).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/nodes/LayerColor.h"
#include "engine/render/SdlRenderer.h"
#include "prompt_fixture.h"
#include "support/CaseNames.h"

namespace {

using prompttest::PromptTest;

struct Shot {
    const char* name;
    std::function<void(HCPromptCtrl&)> show;
};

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
    std::string error;
    EXPECT_TRUE(engine::Director::get().renderer().readPixels().savePng(file, &error)) << error;
}

PromptInfo withText(const char* content) {
    PromptInfo info;
    info.content = content;
    return info;
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, PromptShots,
    ::testing::Values(Shot{"tip_alert", [](HCPromptCtrl& p) { p.showTipAlert(); }},
                      Shot{"tip_alert_left",
                           [](HCPromptCtrl& p) {
                               p.showTipAlert(
                                   withText("为了您的账号安全，请绑定手机号码。\n绑定后可用手机号码登录，"
                                            "也可找回密码。\n第三行说明文字。"),
                                   PromptAlignment::Left);
                           }},
                      Shot{"confirm_alert",
                           [](HCPromptCtrl& p) {
                               PromptInfo asked = withText("确定要退出游戏吗？");
                               asked.confirmValue = "继续游戏";
                               asked.backValue = "退出";
                               p.showConfirmAlert(asked);
                           }},
                      Shot{"charity_alert", [](HCPromptCtrl& p) { p.showCharityAlert(); }},
                      Shot{"load_alert", [](HCPromptCtrl& p) { p.showLoadAlert(); }},
                      Shot{"tip_toast",
                           [](HCPromptCtrl& p) { p.showTipToastWithInfo("金币不足，请先充值"); }},
                      Shot{"tip_award",
                           [](HCPromptCtrl& p) {
                               PromptInfo asked;
                               asked.showInfo = true;
                               asked.score = 3000;
                               p.showTipAward(asked);
                           }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
