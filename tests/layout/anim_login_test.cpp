// The login backdrop frame by frame: ceiling lights, text glint, light sweep, stars and lamps.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "support/CaseNames.h"

namespace {

using anim::testing::alpha;
using anim::testing::AnimTest;
using anim::testing::at;
using anim::testing::onScreen;
using anim::testing::picture;

// Pins the login module's timeline, frames 0 to 50, against tables of opacity, picture and scale.
// Most tests create a copy and seek with gotoFrameAndPause, reading the nodes straight after; the
// final test puts the copy on the running scene and lets the director advance it. Some tests also
// read the nodes before any seek, because the opacity a node is built with can differ from what
// frame 0 shows. Those reads must come before the first goto call, which overwrites the built
// state.
constexpr const char* kModule = "ClAnim/cl_denglu";
constexpr const char* kGlint = "dzpk_dl_zigx0003_30";
constexpr const char* kSweep = "dzpk_dl_langx0021_1";

// Returns a copied list of node handles, not of their states, so opacities read through it follow
// later seeks. The order is that of the children, which lets callers match lights by index.
std::vector<engine::NodePtr> lights(const layout::Created& made) {
    return made.root->getChildByName("dingguang")->children();
}

std::vector<std::string> starPaths() {
    return {"xing/dzpk_dl_xing1_6", "xing/dzpk_dl_xing2_7", "xing/dzpk_dl_xing3_8", "xing/dzpk_dl_xing4_9"};
}

// The loop's seam: both ends of a pass show the same dark picture.
TEST_F(AnimTest, LoginPassEndsAsItBegins) {
    layout::Created made = layout::create(kModule);
    // Fatal, because with no lights the loops below would have nothing to check and would pass.
    ASSERT_EQ(lights(made).size(), 15u);
    for (int frame : {0, 50}) {
        // Adds the frame number to every failure in this block, so the two ends of the pass can be
        // told apart.
        SCOPED_TRACE(frame);
        made.animation->gotoFrameAndPause(frame);
        for (const engine::NodePtr& light : lights(made))
            EXPECT_EQ(int(light->opacity()), 0) << light->name();
        EXPECT_EQ(alpha(made, kGlint), 0);
        EXPECT_EQ(alpha(made, kSweep), 0);
        for (const std::string& star : starPaths())
            EXPECT_EQ(alpha(made, star), 0) << star;
        // The lamps are the exception to the dark seam: the second is lit at both ends and the
        // first is off, so the loop does not make them jump.
        EXPECT_EQ(alpha(made, "dzpk_dl_deng2_12"), 255);
        EXPECT_EQ(alpha(made, "dzpk_dl_deng1_13"), 0);
    }
}

// Each light flashes once a pass: dark, then lit over one unbroken run of frames, dark again; the layout's
// own opacity never shows through, not even before the first pass reaches the light.
TEST_F(AnimTest, LoginCeilingLightsFlashOnceAPass) {
    layout::Created made = layout::create(kModule);
    int lightsWithOwnOpacity = 0;
    // Counted before any seek. These four are the lights that could show their built opacity too
    // early, so the sweep below has something real to catch.
    for (const engine::NodePtr& light : lights(made))
        lightsWithOwnOpacity += light->opacity() > 0;
    EXPECT_EQ(lightsWithOwnOpacity, 4);

    // Sums up one light over the pass. A run begins where a lit frame follows a dark one, so
    // opacities 0, 77, 153, 0 give one run and a peak of 153, while a second flicker would raise
    // runs to 2.
    struct Flash {
        int first = -1, last = -1, runs = 0, peak = 0;
        bool wasLit = false;
    };
    std::vector<Flash> flashes(lights(made).size());
    for (int frame = 0; frame <= 50; ++frame) {
        made.animation->gotoFrameAndPause(frame);
        for (std::size_t i = 0; i < flashes.size(); ++i) {
            const int alpha = lights(made)[i]->opacity();
            Flash& f = flashes[i];
            const bool lit = alpha > 0;
            // Since wasLit starts false, a light already lit on frame 0 counts as a run starting
            // there.
            if (lit && !f.wasLit) ++f.runs, f.first = frame;
            if (lit) f.last = frame;
            f.wasLit = lit;
            f.peak = std::max(f.peak, alpha);
        }
    }
    const std::vector<engine::NodePtr> all = lights(made);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string& name = all[i]->name();
        // Two lights have peaks of their own, 127 and 204; the remaining ones all reach 153.
        const int peak = name == "dzpk_dl_gx1_14_0_0_3" ? 127 : name == "dzpk_dl_gx1_14_0_0_4" ? 204 : 153;
        EXPECT_EQ(flashes[i].runs, 1) << name;
        EXPECT_EQ(flashes[i].peak, peak) << name;
    }
    // Spot checks from the table: the late light rises at 40, peaks from 42 to 46 and is dark at 50.
    const std::string late = "dingguang/dzpk_dl_gx1_14_0_0_4_3_1";
    // Frame 40 is still 0, since the rise only starts there. Frames 41 and 48 are halfway up and
    // halfway down, and half of 153 is 76.5, shown as 77.
    for (auto [frame, expected] : std::vector<std::pair<int, int>>{
             {0, 0}, {39, 0}, {40, 0}, {41, 77}, {42, 153}, {46, 153}, {48, 77}, {50, 0}}) {
        made.animation->gotoFrameAndPause(frame);
        EXPECT_EQ(alpha(made, late), expected) << "frame " << frame;
    }
}

// The picture is left null for frames on which the node is dark.
struct PictureCase {
    int frame;
    const char* node;
    int alpha;
    const char* picture;  // null: not checked
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.node << " @" << c.frame;
}

class LoginGlintAndSweep : public AnimTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(LoginGlintAndSweep, ShowTheirPictureAtTheFrame) {
    const PictureCase& c = GetParam();
    layout::Created made = layout::create(kModule);
    made.animation->gotoFrameAndPause(c.frame);
    EXPECT_EQ(alpha(made, c.node), c.alpha);
    if (c.picture) {
        EXPECT_EQ(picture(made, c.node), std::string("xin_cuilan/") + c.picture);
    }
}

// The glint moves one picture a frame, its number being the frame less 4: frame 13 shows 0009. The
// sweep goes one a frame from 0021 to 0026 at frame 17, then two a frame, so frame 25 shows 26 + 8
// * 2 = 42. Frames 6, 21, 11 and 26 check that both switch on and off at once, without a fade.
INSTANTIATE_TEST_SUITE_P(
    Frames, LoginGlintAndSweep,
    ::testing::Values(PictureCase{0, kGlint, 0, nullptr}, PictureCase{6, kGlint, 0, nullptr},
                      PictureCase{7, kGlint, 127, "cl_dl_zigx0003.png"},
                      PictureCase{13, kGlint, 127, "cl_dl_zigx0009.png"},
                      PictureCase{20, kGlint, 127, "cl_dl_zigx0016.png"}, PictureCase{21, kGlint, 0, nullptr},
                      PictureCase{11, kSweep, 0, nullptr},
                      PictureCase{12, kSweep, 255, "cl_dl_langx0021.png"},
                      PictureCase{17, kSweep, 255, "cl_dl_langx0026.png"},
                      PictureCase{18, kSweep, 255, "cl_dl_langx0028.png"},
                      PictureCase{20, kSweep, 255, "cl_dl_langx0032.png"},
                      PictureCase{22, kSweep, 255, "cl_dl_langx0036.png"},
                      PictureCase{25, kSweep, 255, "cl_dl_langx0042.png"},
                      PictureCase{26, kSweep, 0, nullptr}, PictureCase{40, kSweep, 0, nullptr}),
    casenames::ByPrint());

// Both are made showing their last picture yet stay dark until their first picture key.
TEST_F(AnimTest, LoginGlintAndSweepAreMadeDarkOnTheirLastPicture) {
    // No seek happens in this test, so the checks see the nodes exactly as built.
    layout::Created made = layout::create(kModule);
    EXPECT_EQ(picture(made, kGlint), "xin_cuilan/cl_dl_zigx0016.png");
    EXPECT_EQ(picture(made, kSweep), "xin_cuilan/cl_dl_langx0042.png");
    EXPECT_EQ(alpha(made, kGlint), 0);
    EXPECT_EQ(alpha(made, kSweep), 0);
}

// One scale is enough, because the test expects it on both axes.
struct StarCase {
    const char* star;
    int frame;
    int alpha;
    float scale;
};

void PrintTo(const StarCase& c, std::ostream* os) {
    *os << c.star << " @" << c.frame;
}

class LoginStars : public AnimTest, public ::testing::WithParamInterface<StarCase> {};

// A star brightens to 153 in four frames, then fades over sixteen while growing from 1 to 1.3.
// Frame 12 is halfway through the first pair's fade: opacity 76.5, shown as 77, and scale 1.15.
// The second pair does the same thirty frames later, so its halfway point is frame 42.
TEST_P(LoginStars, TwinkleAtTheirFrames) {
    const StarCase& c = GetParam();
    layout::Created made = layout::create(kModule);
    const std::string path = std::string("xing/") + c.star;
    made.animation->gotoFrameAndPause(c.frame);
    EXPECT_EQ(alpha(made, path), c.alpha);
    EXPECT_NEAR(at(made, path).scaleX(), c.scale, 1e-4);
    EXPECT_NEAR(at(made, path).scaleY(), c.scale, 1e-4);
}

// The second pair stays dark until frame 30, although its layout opacity is 76.
INSTANTIATE_TEST_SUITE_P(
    Frames, LoginStars,
    ::testing::Values(StarCase{"dzpk_dl_xing1_6", 0, 0, 1}, StarCase{"dzpk_dl_xing1_6", 2, 77, 1},
                      StarCase{"dzpk_dl_xing1_6", 4, 153, 1}, StarCase{"dzpk_dl_xing3_8", 12, 77, 1.15f},
                      StarCase{"dzpk_dl_xing3_8", 20, 0, 1.3f}, StarCase{"dzpk_dl_xing1_6", 35, 0, 1.3f},
                      StarCase{"dzpk_dl_xing2_7", 0, 0, 1}, StarCase{"dzpk_dl_xing2_7", 20, 0, 1},
                      StarCase{"dzpk_dl_xing4_9", 30, 0, 1}, StarCase{"dzpk_dl_xing4_9", 34, 153, 1},
                      StarCase{"dzpk_dl_xing2_7", 42, 77, 1.15f}, StarCase{"dzpk_dl_xing2_7", 50, 0, 1.3f}),
    casenames::ByPrint());

TEST_F(AnimTest, LoginSecondStarPairIsMadeHalfLitButShowsDarkFromTheFirstFrame) {
    layout::Created made = layout::create(kModule);
    EXPECT_EQ(alpha(made, "xing/dzpk_dl_xing2_7"), 76);
    EXPECT_EQ(alpha(made, "xing/dzpk_dl_xing4_9"), 76);
    // No director frame runs before the checks below, so starting playback must itself put frame 0
    // on the nodes.
    made.animation->gotoFrameAndPlay(0, 50, true);
    EXPECT_EQ(alpha(made, "xing/dzpk_dl_xing2_7"), 0);
    EXPECT_EQ(alpha(made, "xing/dzpk_dl_xing4_9"), 0);
}

// The two lamps take turns every five frames; the third never changes.
TEST_F(AnimTest, LoginLampsTakeTurns) {
    layout::Created made = layout::create(kModule);
    // Taken before any seek, so the loop compares the third lamp with the opacity it was built
    // with.
    const std::uint8_t steady = alpha(made, "dzpk_dl_deng3_2");
    for (int frame = 0; frame <= 50; ++frame) {
        made.animation->gotoFrameAndPause(frame);
        // The first lamp is lit on frames 1 to 5 of every ten and the second on 6 to 9 and on the
        // next multiple of ten: 5 shows the first, 10 the second, 11 the first again.
        const bool firstLit = frame % 10 >= 1 && frame % 10 <= 5;
        EXPECT_EQ(alpha(made, "dzpk_dl_deng1_13"), firstLit ? 255 : 0) << "frame " << frame;
        EXPECT_EQ(alpha(made, "dzpk_dl_deng2_12"), firstLit ? 0 : 255) << "frame " << frame;
        EXPECT_EQ(alpha(made, "dzpk_dl_deng3_2"), steady);
    }
}

// Played as the login scene plays it: looped over 0..50 at twelve frames a second.
TEST_F(AnimTest, LoginBackdropLoopsAtTwelveFramesASecond) {
    layout::Created made = place(kModule);
    made.animation->gotoFrameAndPlay(0, 50, true);
    // 150 director frames at 60 a second are 2.5 seconds, which makes 30 timeline frames at twelve
    // a second.
    frames(5 * 30);
    EXPECT_EQ(made.animation->currentFrame(), 30);
    // 21 more steps make 51 in all. The range 0 to 50 holds 51 frames, so frame 50 gets its full
    // turn and playback is back at 0.
    frames(5 * 21);
    EXPECT_EQ(made.animation->currentFrame(), 0);
    EXPECT_TRUE(made.animation->isPlaying());
}

}  // namespace
