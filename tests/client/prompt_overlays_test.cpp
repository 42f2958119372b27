// The overlays: the toast's place, text, life and callback, the award's sound, band and life; both above
// every popup and the mask, and neither taking a touch.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsSound.h"
#include "prompt_fixture.h"
#include "support/CaseNames.h"

namespace {

using prompttest::PromptTest;

constexpr int kFramesPerSecond = 60;

// These tests measure life in frames run, not with the host's clock. Most of them check just
// before and just after an expected moment, so a change to a prompt's duration must be matched in
// the numbers here.
class Overlays : public PromptTest {
protected:
    // Adding 0.5 before the cast rounds to the nearest frame, where the cast alone would cut a
    // fraction off: 2.9 s is 174 frames and 0.2 s is 12.
    static void seconds(double s) { runFrames(static_cast<int>(s * kFramesPerSecond + 0.5)); }
};

// ---------------------------------------------------------------- toast

struct ToastCase {
    const char* name;
    // What the call asks for; nullopt leaves the field unset, and life then holds the expected
    // default of 3 s.
    std::optional<double> seconds;
    std::optional<PromptPoint> position;
    double life;
    // The expected middle of the content's lower edge, in world coordinates.
    engine::Vec2 bottomCentre;
};

void PrintTo(const ToastCase& c, std::ostream* os) {
    *os << c.name;
}

class ToastLife : public Overlays, public ::testing::WithParamInterface<ToastCase> {};

TEST_P(ToastLife, StandsWhereAskedForItsTimeThenCallsDoneAndGoes) {
    int done = 0;
    PromptInfo info;
    info.content = "金币不足";
    info.time = GetParam().seconds;
    info.position = GetParam().position;
    // Adds the parameter instead of counting calls, so done == 1 proves both a single call and
    // that the 1 arrived; any_cast throws if the value comes back as another type.
    info.doneFun = [&done](const std::any& param) { done += std::any_cast<int>(param); };
    info.doneFunParam = 1;
    prompts().showTipToast(info);
    auto toast = top<HCPromptTipToast>();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->localZOrder(), HCPromptCtrl::kOverlayZ);
    EXPECT_EQ(toast->textContent->string(), "金币不足");
    const engine::Size size = toast->nodeContent->contentSize();
    EXPECT_EQ(size, (engine::Size{602, 100}));
    // The asked position is the toast's bottom centre, not its middle: the local point (301, 0) of
    // the 602 wide content must land on (568, 520) in the nearTheTop case.
    EXPECT_EQ(toast->nodeContent->convertToWorldSpace({size.width / 2, 0}), GetParam().bottomCentre);

    // For a life of 3 s this looks at 2.9 s and then at 3.1 s.
    seconds(GetParam().life - 0.1);
    EXPECT_TRUE(toast->parent());
    EXPECT_EQ(done, 0);
    seconds(0.2);
    EXPECT_FALSE(toast->parent());
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Toasts, ToastLife,
    ::testing::Values(ToastCase{"defaults", std::nullopt, std::nullopt, 3, {568, 100}},
                      ToastCase{"fiveSeconds", 5, std::nullopt, 5, {568, 100}},
                      ToastCase{"nearTheTop", std::nullopt, PromptPoint{568, 520}, 3, {568, 520}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Overlays, ToastTextsComeFromTheCallOrTheDefault) {
    prompts().showTipToastWithInfo("短");
    prompts().showTipToast();
    // A second toast does not replace the first; both stay as children, in the order they were
    // shown.
    auto toasts = showing<HCPromptTipToast>();
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0]->textContent->string(), "短");
    EXPECT_EQ(toasts[1]->textContent->string(), "---");
}

TEST_F(Overlays, AToastShowsAboveAnOpenPopupAndTakesNoTouch) {
    prompts().showTipAlert();
    prompts().showTipToastWithInfo("在弹窗之上");
    auto toast = top<HCPromptTipToast>();
    auto alert = top<HCPromptTipAlert>();
    EXPECT_GT(toast->localZOrder(), alert->localZOrder());
    EXPECT_GT(toast->localZOrder(), scene->mask->localZOrder());
    EXPECT_EQ(scene->sortedChildren().back(), toast);

    // Without the alert's mask, a tap on the toast reaches the scene's button beneath it.
    backKey();
    // The half second lets the alert and its mask go, yet is well within the toast's 3 s, so the
    // toast still covers the tapped point.
    settle();
    // The centre of the host's button. The toast stands on (568, 100) and is 100 high, so it
    // covers y from 100 to 200 here.
    tapAt({568, 150});
    EXPECT_EQ(scene->taps, 1);
    EXPECT_TRUE(toast->parent());
}

TEST_F(Overlays, AToastWhoseSceneIsReplacedGoesWithItAndNeverCallsDone) {
    int done = 0;
    PromptInfo info;
    info.doneFun = [&done](const std::any&) { ++done; };
    prompts().showTipToast(info);
    auto toast = top<HCPromptTipToast>();
    services().HCUIManager().showScene("prompttest.OtherScene");
    // Longer than the default 3 s, so a timer that outlived the scene would have called done.
    seconds(4);
    EXPECT_EQ(done, 0);
    // The test still holds the toast, so the object is alive; what matters is that it no longer
    // runs.
    EXPECT_FALSE(toast->isRunning());
}

// ---------------------------------------------------------------- award

class Recorder : public HCAudioPlayer {
public:
    // Keeps the file names in playing order and returns their count, which gives each sound its
    // own id starting from 1.
    int play(const std::string& file, bool, float) override {
        files.push_back(file);
        return static_cast<int>(files.size());
    }
    void stop(int) override {}
    std::vector<std::string> files;
};

struct AwardCase {
    const char* name;
    std::optional<bool> showInfo;
    std::optional<nlohmann::ordered_json> score;
    std::optional<std::string> title;
    // Whether the title and score band is expected; when false, titleText and scoreText are not
    // compared.
    bool band;
    const char* titleText;
    const char* scoreText;
};

void PrintTo(const AwardCase& c, std::ostream* os) {
    *os << c.name;
}

class AwardLife : public Overlays, public ::testing::WithParamInterface<AwardCase> {
protected:
    // The sound service is swapped after the base set-up has entered the scene, so the recorder
    // hears only what plays from then on. GoogleTest builds a new fixture for each test, so the
    // list starts empty.
    void SetUp() override {
        Overlays::SetUp();
        services().installed.HCUtilsSound = std::make_shared<HCUtilsSound>(settings, "windows", recorder);
    }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_P(AwardLife, PlaysTheGoldSoundShowsTheBandForThreeSecondsAndGoesAfterFour) {
    PromptInfo info;
    info.showInfo = GetParam().showInfo;
    info.score = GetParam().score;
    info.title = GetParam().title;
    prompts().showTipAward(info);
    auto award = top<HCPromptTipAward>();
    ASSERT_TRUE(award);
    // Comparing the whole list also fails if a second sound plays.
    EXPECT_EQ(recorder->files, (std::vector<std::string>{"Hall/Source/Sound/gold.m4a"}));
    EXPECT_EQ(award->localZOrder(), HCPromptCtrl::kOverlayZ);
    EXPECT_EQ(award->nodeInfo->isVisible(), GetParam().band);
    if (GetParam().band) {
        EXPECT_EQ(award->textInfoTitle->string(), GetParam().titleText);
        EXPECT_EQ(award->textInfoScore->string(), GetParam().scoreText);
    }
    ASSERT_TRUE(award->nodeCoins->getChildByName("Particle_1"));

    // The steps add up to 2.9, 3.1, 3.9 and 4.1 s: the band goes between the first two, the award
    // itself between the last two.
    seconds(2.9);
    EXPECT_EQ(award->nodeInfo->isVisible(), GetParam().band);
    seconds(0.2);
    EXPECT_FALSE(award->nodeInfo->isVisible());
    seconds(0.8);
    EXPECT_TRUE(award->parent());
    seconds(0.2);
    EXPECT_FALSE(award->parent());
}

// An amount may be a number or a string, and both get the coin word after them; with no amount the
// band speaks of a heap of coins, and with no showInfo there is no band at all.
INSTANTIATE_TEST_SUITE_P(Awards, AwardLife,
                         ::testing::Values(AwardCase{"noRecord", std::nullopt, std::nullopt, std::nullopt,
                                                     false, "", ""},
                                           AwardCase{"amount", true, nlohmann::ordered_json(3000),
                                                     std::nullopt, true, "恭喜您获得奖励", "3000金币"},
                                           AwardCase{"noAmount", true, std::nullopt, std::nullopt, true,
                                                     "恭喜您获得奖励", "一堆金币"},
                                           AwardCase{"ownTitle", true, nlohmann::ordered_json("1000"),
                                                     "签到成功", true, "签到成功", "1000金币"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Overlays, TheAwardsAmountIsWrittenInPlainDecimals) {
    EXPECT_EQ(HCPromptTipAward::scoreText(5000), "5000");
    // Needs more than 32 bits, so a narrowing or a switch to exponent form would change the text.
    EXPECT_EQ(HCPromptTipAward::scoreText(int64_t{12345678901}), "12345678901");
    EXPECT_EQ(HCPromptTipAward::scoreText("一堆"), "一堆");
}

TEST_F(Overlays, TheAwardTakesNoTouch) {
    PromptInfo info;
    info.showInfo = true;
    prompts().showTipAward(info);
    // Tapped at once, while the band is showing, at the centre of the host's button.
    tapAt({568, 150});
    EXPECT_EQ(scene->taps, 1);
}

}  // namespace
