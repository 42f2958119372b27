// The hold'em table's banners and winner glows frame by frame: the banner's pop and its one "last" event,
// the six banners' pictures under both module spellings, the glow's light, rings and blinking lamps.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "anim_fixture.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using anim::testing::alpha;
using anim::testing::AnimTest;
using anim::testing::at;
using anim::testing::picture;

// Builds layout modules from the Games/DZ tree and compares what their nodes show with fixed
// pictures, opacities, scales and positions. Tests that inspect a build call layout::create and
// read the nodes at once or after applyFrame. Tests that need playback put the copy on the running
// scene with place, start its timeline and step the director five frames for each timeline frame.
// The scene, search paths and loader cache come from AnimTest, which resets them around every
// test.
constexpr const char* kPictures = "Games/DZ/Source/Effect/xin_cuilan/";

// The banners are named "DZ.Source.Effect.dzpk_<key>", found through the search root res/Games.
class DZAnim : public AnimTest {
protected:
    // The base call must come first, because it replaces the whole search list and would drop a
    // path added earlier. The base TearDown restores the saved list, which also removes this
    // addition.
    void SetUp() override {
        AnimTest::SetUp();
        engine::FileUtils::instance().addSearchPath(std::string(HC_SOURCE_DIR) + "/res/Games");
    }
    // One timeline frame at speed 0.2 is five director frames.
    static void timelineFrames(int n) { frames(5 * n); }
};

struct BannerCase {
    const char* key;
    const char* picture;
    float w, h;
};
// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BannerCase.
void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.key;
}

class DZBanners : public DZAnim, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(DZBanners, ShowTheirHandTypeUnderBothModuleNames) {
    const BannerCase& c = GetParam();
    const std::string full = std::string("Games.DZ.Source.Effect.dzpk_") + c.key;
    const std::string shown = std::string("DZ.Source.Effect.dzpk_") + c.key;
    // Checked first and fatally: if neither spelling were found, both lookups could give the same
    // empty string and the comparison below would pass without proving anything.
    ASSERT_NE(layout::Loader::pathFor(full), "");
    EXPECT_EQ(layout::Loader::pathFor(shown), layout::Loader::pathFor(full));
    layout::Created made = layout::create(shown);
    EXPECT_EQ(made.root->name(), "Node");
    EXPECT_EQ(picture(made, "picture"), std::string(kPictures) + c.picture);
    EXPECT_FLOAT_EQ(at(made, "picture").contentSize().width, c.w);
    EXPECT_FLOAT_EQ(at(made, "picture").contentSize().height, c.h);
    EXPECT_EQ(made.animation->duration(), 14);
    EXPECT_FLOAT_EQ(made.animation->timeSpeed(), 0.2f);
    // Built as frame 0 shows it: the picture small and clear, the sparkles out.
    EXPECT_EQ(alpha(made, "picture"), 0);
    EXPECT_FLOAT_EQ(at(made, "picture").scaleX(), 0.2f);
    for (const char* sparkle : {"sparkle1", "sparkle2", "sparkle3"}) {
        EXPECT_EQ(alpha(made, sparkle), 0) << sparkle;
        EXPECT_EQ(picture(made, sparkle), std::string(kPictures) + "cl_dtan_sc_gx02.png");
        EXPECT_NE(at(made, sparkle).rotation(), 0) << sparkle << " is turned at a slant";
    }
}

// The key doubles as the test name suffix, so each must be unique and hold only characters that
// googletest allows in a name.
INSTANTIATE_TEST_SUITE_P(HandTypes, DZBanners,
                         ::testing::Values(BannerCase{"shunzi", "paixingdonghua5_1.png", 280, 104},
                                           BannerCase{"tonghua", "paixingdonghua6_1.png", 251, 103},
                                           BannerCase{"hulu", "paixingdonghua7_1.png", 510, 191},
                                           BannerCase{"sitiao", "paixingdonghua8_1.png", 344, 237},
                                           BannerCase{"tonghuashun", "paixingdonghua9_1.png", 525, 228},
                                           BannerCase{"hjths", "paixingdonghua10_1.png", 608, 263}),
                         [](const auto& test) { return std::string(test.param.key); });

// Played as the showdown plays it, frames 0 to 20 once: it pops to full size by frame 6, the sparkles
// flash in turn, and "last" comes once, at frame 14.
TEST_F(DZAnim, ABannerPopsToFullSizeAndSaysLastOnceAtFrameFourteen) {
    layout::Created made = place("DZ.Source.Effect.dzpk_shunzi", {578.26f, 463.55f});
    std::vector<std::pair<int, std::string>> events;
    // Set before play starts, so that no event of the pass can be missed.
    made.animation->setFrameEventCallback(
        [&](int frame, const std::string& name) { events.emplace_back(frame, name); });
    // The range runs to 20 although the timeline's duration is 14, so the frames after 14 check
    // that the banner holds its final look.
    made.animation->gotoFrameAndPlay(0, 20, false);
    std::vector<float> scales;
    std::vector<int> opacity, sparkle2;
    // Each pass samples first and steps afterwards, so index f holds what frame f shows. The step
    // after sample 20 carries playback past the end, which the isPlaying check at the bottom
    // relies on.
    for (int f = 0; f <= 20; ++f) {
        EXPECT_EQ(made.animation->currentFrame(), f);
        scales.push_back(at(made, "picture").scaleX());
        opacity.push_back(alpha(made, "picture"));
        sparkle2.push_back(alpha(made, "sparkle2"));
        timelineFrames(1);
    }
    EXPECT_NEAR(scales[0], 0.2f, 1e-4);
    EXPECT_NEAR(scales[2], 0.7f, 1e-4);
    EXPECT_NEAR(scales[4], 1.2f, 1e-4);
    EXPECT_NEAR(scales[5], 1.1f, 1e-4);
    for (int f = 6; f <= 20; ++f)
        EXPECT_NEAR(scales[f], 1.0f, 1e-4) << "frame " << f;
    EXPECT_EQ(opacity[1], 128);
    for (int f = 2; f <= 20; ++f)
        EXPECT_EQ(opacity[f], 255) << "frame " << f;
    // The values fit straight ramps from 0 at frame 6 to 255 at frame 10 and back to 0 at frame
    // 12: a quarter of 255 is 63.75, shown as 64, and half is 127.5, shown as 128.
    EXPECT_EQ(sparkle2,
              (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 64, 128, 191, 255, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(events, (std::vector<std::pair<int, std::string>>{{14, "last"}}));
    EXPECT_FALSE(made.animation->isPlaying());
}

// Looped at speed 0.2, as on a winner's seat: the lamps switch pictures every two frames from frame 6,
// the light flares and goes, and the first ring swells eased out.
TEST_F(DZAnim, TheSeatGlowBlinksItsLampsEveryTwoFrames) {
    layout::Created made = place("Games.DZ.Source.Effect.dzpk_tx_yingpai2");
    made.animation->setTimeSpeed(1);
    made.animation->gotoFrameAndPlay(0, 22, true);
    // The loop below counts on this last speed, at which five director frames make one timeline
    // frame.
    made.animation->setTimeSpeed(0.2f);
    const std::string lit1 = std::string(kPictures) + "dzpk_txdh_deng1.png";
    const std::string lit2 = std::string(kPictures) + "dzpk_txdh_deng2.png";
    std::vector<std::string> lamps;
    std::vector<int> light;
    for (int f = 0; f <= 22; ++f) {
        lamps.push_back(picture(made, "lamps"));
        light.push_back(alpha(made, "light"));
        // 0.875 is 1 - 0.5 cubed, the value of a cubic ease-out at its halfway point. The expected
        // scales are therefore 1.13125 across and 1.0875 up, where an even ramp would give 1.075
        // and 1.05.
        if (f == 2) {
            EXPECT_NEAR(at(made, "ring1").scaleX(), 1 + 0.15f * 0.875f, 1e-4);
            EXPECT_NEAR(at(made, "ring1").scaleY(), 1 + 0.1f * 0.875f, 1e-4);
        }
        timelineFrames(1);
    }
    // Integer division pairs the frames: 6 and 7 give 3, which is odd, so the second picture
    // shows; 8 and 9 give 4, so the first does.
    for (int f = 6; f <= 22; ++f)
        EXPECT_EQ(lamps[f], (f / 2) % 2 == 1 ? lit2 : lit1) << "frame " << f;
    EXPECT_EQ(light[0], 0);
    EXPECT_EQ(light[3], 76);
    EXPECT_EQ(light[5], 76);
    EXPECT_EQ(light[10], 0);
    // The range 0 to 22 holds 23 frames and the loop above stepped 23 times, so playback has just
    // wrapped to frame 0.
    EXPECT_EQ(alpha(made, "frame"), 0) << "a new pass fades the frame in again";
    EXPECT_EQ(made.animation->currentFrame(), 0);
    auto* sparks = dynamic_cast<engine::ParticleSystem*>(&at(made, "sparks"));
    // Fatal, because the next check dereferences the pointer, which is null if the node is not a
    // particle system.
    ASSERT_NE(sparks, nullptr);
    EXPECT_GT(sparks->particleCount(), 0) << "the sparks run while the glow is on screen";
}

TEST_F(DZAnim, TheUnplayedGlowAndCardFlipBuild) {
    layout::Created glow = layout::create("Games.DZ.Source.Effect.dzpk_tx_yingpai1");
    EXPECT_EQ(glow.animation->duration(), 18);
    EXPECT_FLOAT_EQ(at(glow, "word").positionY(), 69);
    // applyFrame poses the nodes directly, so this test needs neither a scene nor director steps.
    glow.animation->applyFrame(8);
    EXPECT_FLOAT_EQ(at(glow, "word").positionY(), 55);
    layout::Created flip = layout::create("Games.DZ.Source.Effect.dzpk_fanpai");
    EXPECT_EQ(flip.animation->duration(), 5);
    EXPECT_FLOAT_EQ(flip.animation->timeSpeed(), 0.4f);
    EXPECT_EQ(picture(flip, "card"), std::string(kPictures) + "fanbaidonghua1_6.png");
    flip.animation->applyFrame(2);
    EXPECT_EQ(picture(flip, "card"), std::string(kPictures) + "fanbaidonghua1_3.png");
}

}  // namespace
