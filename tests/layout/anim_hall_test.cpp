// The hall's animations frame by frame: the backdrop's beams, patches and flashes, the button shine, the
// shop glint and the guide's face, and how each one-shot ends.
#include <gtest/gtest.h>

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

// Checks the ClAnim modules mostly by seeking: a test creates a copy, calls gotoFrameAndPause and
// reads the pose at once, with no director frames in between. litFrames sweeps a whole timeline
// this way and returns the frames on which a node is visible, to be compared with range. The
// one-shot tests instead place the copy on the running scene and step the director, since they are
// about how playback ends. Each test builds its own copy, so a frame left by one cannot affect
// another.
constexpr const char* kBackdrop = "ClAnim/cl_dating";
constexpr const char* kShine = "ClAnim/cl_dtan";

// The frames of 0..last on which the node is not fully transparent.
std::vector<int> litFrames(const layout::Created& made, const std::string& path, int last) {
    // Seeks through every frame in order and leaves the animation paused on the last one, so a
    // caller that needs another frame must seek again. The path must name an existing node, as the
    // result is dereferenced directly. An opacity of 1 already counts as lit.
    std::vector<int> lit;
    for (int frame = 0; frame <= last; ++frame) {
        made.animation->gotoFrameAndPause(frame);
        if (made.root->findByPath(path)->opacity() > 0) lit.push_back(frame);
    }
    return lit;
}

// Both ends are included, so range(5, 31) has 27 entries; the result is empty when last is below
// first.
std::vector<int> range(int first, int last) {
    std::vector<int> frames;
    for (int f = first; f <= last; ++f)
        frames.push_back(f);
    return frames;
}

// One row of expected angles for both beams at a single frame of the backdrop.
struct BeamCase {
    int frame;
    float left, right;  // degrees clockwise
};

void PrintTo(const BeamCase& c, std::ostream* os) {
    *os << "frame " << c.frame;
}

class HallBeams : public AnimTest, public ::testing::WithParamInterface<BeamCase> {};

// The beams swing from their top points and meet the loop's seam on the angles they start from.
TEST_P(HallBeams, SwingToTheirAngles) {
    const BeamCase& c = GetParam();
    layout::Created made = layout::create(kBackdrop);
    made.animation->gotoFrameAndPause(c.frame);
    // Both beams are checked at the same frame, because each moves on its own schedule and one may
    // hold still while the other swings.
    for (auto [path, angle] :
         {std::pair{"cl_dt_gxd_4_0_0", c.left}, std::pair{"cl_dt_gxd_4_0_0_0", c.right}}) {
        const engine::Node& beam = at(made, path);
        // The two skew angles have to agree: equal values turn the beam, while different ones
        // would shear it.
        EXPECT_NEAR(beam.rotationSkewX(), angle, 1e-3) << path;
        EXPECT_NEAR(beam.rotationSkewY(), angle, 1e-3) << path;
        EXPECT_EQ(beam.anchorPoint(), engine::Vec2(0.5f, 1.f));
        EXPECT_EQ(beam.opacity(), 204);
    }
}

// The left beam moves 1.8 degrees a frame: 9 at frame 0 falls to -27 at frame 20, holds to 25 and
// is back at 9 by 45. The right beam holds 60 to frame 16, then drops 3.6 a frame, so frame 20
// gives 60 - 4 * 3.6 = 45.6. It rests at -12 from 36 to 41 and climbs 3 a frame back to 60 at 65.
INSTANTIATE_TEST_SUITE_P(Frames, HallBeams,
                         ::testing::Values(BeamCase{0, 9, 60}, BeamCase{10, -9, 60}, BeamCase{16, -19.8f, 60},
                                           BeamCase{20, -27, 45.6f}, BeamCase{25, -27, 27.6f},
                                           BeamCase{36, -7.2f, -12}, BeamCase{41, 1.8f, -12},
                                           BeamCase{45, 9, 0}, BeamCase{65, 9, 60}),
                         casenames::ByPrint());

TEST_F(AnimTest, HallBackdropLightsShowOnlyOnTheirFrames) {
    layout::Created made = layout::create(kBackdrop);
    // The two patches overlap on frames 30 and 31, so the second is already visible before the
    // first has gone.
    EXPECT_EQ(litFrames(made, "cl_dt_gxc_3", 65), range(5, 31));
    EXPECT_EQ(litFrames(made, "cl_dt_gxc_3_0", 65), range(30, 56));
    EXPECT_EQ(litFrames(made, "cl_dt_gxa0010_1", 65), range(1, 19));
    EXPECT_EQ(litFrames(made, "cl_dt_gxb0015_2", 65), range(37, 65));  // it ends at alpha 1
    // Frame 43 lies after the first patch's last lit frame and inside the second's run, so one
    // must read 0 while the other is still partly lit.
    made.animation->gotoFrameAndPause(43);
    EXPECT_EQ(alpha(made, "cl_dt_gxc_3_0"), 51);
    EXPECT_EQ(alpha(made, "cl_dt_gxc_3"), 0);
    EXPECT_EQ(alpha(made, "cl_dt_bj2_34"), 153);
}

TEST_F(AnimTest, HallBackdropFlashesStepThroughTheirPictures) {
    layout::Created made = layout::create(kBackdrop);
    // Picture numbers do not follow frames evenly. They rise by two up to frame 5, which shows
    // 0009, then by one, so frame 12 shows 0016 and frame 19 shows 0023. Frame 40 checks that the
    // last picture stays set even though the node is transparent by then.
    const std::vector<std::pair<int, std::string>> first = {
        {1, "0001"}, {2, "0003"}, {5, "0009"}, {6, "0010"}, {12, "0016"}, {19, "0023"}, {40, "0023"}};
    for (const auto& [frame, number] : first) {
        made.animation->gotoFrameAndPause(frame);
        EXPECT_EQ(picture(made, "cl_dt_gxa0010_1"), "xin_cuilan/cl_dt_gxa" + number + ".png") << frame;
    }
    // Here the numbers rise by one from frame 37, except that 0010 is left out and 0011 stays for
    // frames 46 and 47; after that frame 48 shows 0012.
    const std::vector<std::pair<int, std::string>> second = {{37, "0001"}, {45, "0009"}, {46, "0011"},
                                                             {47, "0011"}, {48, "0012"}, {59, "0023"}};
    for (const auto& [frame, number] : second) {
        made.animation->gotoFrameAndPause(frame);
        EXPECT_EQ(picture(made, "cl_dt_gxb0015_2"), "xin_cuilan/cl_dt_gxb" + number + ".png") << frame;
    }
    // Sweeps the whole pass, so the skipped picture cannot turn up on a frame that the table above
    // does not list.
    for (int frame = 0; frame <= 65; ++frame) {
        made.animation->gotoFrameAndPause(frame);
        EXPECT_NE(picture(made, "cl_dt_gxb0015_2"), "xin_cuilan/cl_dt_gxb0010.png") << frame;
    }
}

// The shine lasts 30 frames: the bar of light only inside 11..20, the sparkles inside 16..24 and 22..30,
// and everything transparent at the end.
TEST_F(AnimTest, ButtonShineShowsEachPartOnlyOnItsFrames) {
    layout::Created made = layout::create(kShine);
    // The part is already transparent on the end frames 11 and 20, so the visible run is one frame
    // shorter at each end. The sparkles below follow the same pattern: 16 to 24 gives 17 to 23.
    EXPECT_EQ(litFrames(made, "dtantx_gx03_8", 30), range(12, 19));
    EXPECT_EQ(litFrames(made, "cl_dtan_sc_gx02_5", 30), range(17, 23));
    EXPECT_EQ(litFrames(made, "cl_dtan_sc_gx02_5_0", 30), range(23, 29));
    EXPECT_EQ(litFrames(made, "cl_dtan_gx01_3", 30), range(1, 15));
    EXPECT_EQ(litFrames(made, "cl_dtan_xlz0002_4", 30), range(8, 17));

    made.animation->gotoFrameAndPause(30);
    for (const engine::NodePtr& child : made.root->children())
        EXPECT_EQ(int(child->opacity()), 0) << child->name();
}

TEST_F(AnimTest, ButtonShineBarSweepsRightToLeftWideningAndNarrowing) {
    layout::Created made = layout::create(kShine);
    // The reference stays good through the loop because made keeps the tree and seeking changes
    // the nodes in place.
    const engine::Node& bar = at(made, "dtantx_gx03_8");
    struct Step {
        int frame;
        float x, scaleX;
    };
    // From frame 11 to 20 the bar covers 242.8 units at an even pace, about 80.93 every three
    // frames: 117.6 - 80.93 = 36.67 at frame 14. The width grows by 1 in the first three frames
    // and shrinks by 0.5 in each of the next two threes. Frames 0 and 30 check that it rests
    // outside the sweep.
    for (const Step& s : {Step{0, 117.6f, 0.5f}, Step{11, 117.6f, 0.5f}, Step{14, 36.67f, 1.5f},
                          Step{17, -44.27f, 1.0f}, Step{20, -125.2f, 0.5f}, Step{30, -125.2f, 0.5f}}) {
        made.animation->gotoFrameAndPause(s.frame);
        EXPECT_NEAR(bar.positionX(), s.x, 0.01) << s.frame;
        EXPECT_NEAR(bar.positionY(), -40, 1e-4) << s.frame;
        EXPECT_NEAR(bar.scaleX(), s.scaleX, 1e-4) << s.frame;
        EXPECT_NEAR(bar.scaleY(), 1, 1e-4) << s.frame;
    }
    made.animation->gotoFrameAndPause(16);
    EXPECT_EQ(picture(made, "cl_dtan_xlz0002_4"), "xin_cuilan/cl_dtan_xlz0010.png");
    made.animation->gotoFrameAndPause(24);
    EXPECT_NEAR(at(made, "cl_dtan_sc_gx02_5").rotationSkewX(), 30, 1e-4);
    // The second sparkle starts growing at frame 22, so frame 24 is two sixths of the way from 0.2
    // to 1.2, about 0.533.
    EXPECT_NEAR(at(made, "cl_dtan_sc_gx02_5_0").scaleX(), 0.2f + 2 * (1.2f - 0.2f) / 6, 1e-4);
}

TEST_F(AnimTest, ShopGlintSparklesTurnAndBlinkInTurn) {
    layout::Created made = layout::create("ClAnim/cl_dttb_shangcheng");
    EXPECT_EQ(litFrames(made, "cl_dtan_sc_gx01_2", 24), range(1, 23));
    // The three sparkles are each lit for 11 frames, and each starts three frames after the one
    // before.
    EXPECT_EQ(litFrames(made, "cl_dtan_sc_gx02_2", 24), range(1, 11));
    EXPECT_EQ(litFrames(made, "cl_dtan_sc_gx02_2_0", 24), range(4, 14));
    EXPECT_EQ(litFrames(made, "cl_dtan_sc_gx02_2_0_0", 24), range(7, 17));
    struct Turn {
        const char* node;
        int frame;
        float degrees;
    };
    // The order matters at the end: the last entry leaves the animation on frame 24, and the scale
    // check after the loop reads that frame.
    for (const Turn& t : {Turn{"cl_dtan_sc_gx02_2", 0, 0}, Turn{"cl_dtan_sc_gx02_2", 12, 30},
                          Turn{"cl_dtan_sc_gx02_2_0", 0, -10}, Turn{"cl_dtan_sc_gx02_2_0", 9, 5},
                          Turn{"cl_dtan_sc_gx02_2_0_0", 6, -15}, Turn{"cl_dtan_sc_gx02_2_0_0", 24, 20}}) {
        made.animation->gotoFrameAndPause(t.frame);
        EXPECT_NEAR(at(made, t.node).rotationSkewX(), t.degrees, 1e-4) << t.node << " @" << t.frame;
    }
    EXPECT_NEAR(at(made, "cl_dtan_sc_gx02_2_0_0").scaleX(), 0.8f, 1e-4);
}

struct FaceCase {
    const char* module;
    const char* node;
    // Lists the first frame of each two-frame step; the test derives the second frame itself.
    std::vector<std::pair<int, std::string>> pictures;  // frame, picture shown
};

void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.module;
}

class GuideFace : public AnimTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(GuideFace, StepsThroughItsPicturesEveryTwoFrames) {
    const FaceCase& c = GetParam();
    layout::Created made = layout::create(c.module);
    for (const auto& [frame, name] : c.pictures) {
        made.animation->gotoFrameAndPause(frame);
        EXPECT_EQ(picture(made, c.node), "xin_cuilan/" + name) << "frame " << frame;
        // A picture listed at the timeline's last frame has no following frame to check, so the
        // second half of the step is skipped.
        if (frame + 1 > made.animation->duration()) continue;
        made.animation->gotoFrameAndPause(frame + 1);
        EXPECT_EQ(picture(made, c.node), "xin_cuilan/" + name) << "frame " << frame + 1;
    }
}

// The first module runs through its pictures twice, and its first picture stays from frame 6 to 9
// between the two runs. It ends on its first picture, while the mouth module ends on its fourth.
INSTANTIATE_TEST_SUITE_P(Modules, GuideFace,
                         ::testing::Values(FaceCase{"ClAnim/cl_dtmv_zhayan",
                                                    "quanyan1_4",
                                                    {{0, "cl_dtmv_zhayana1.png"},
                                                     {2, "cl_dtmv_zhayana2.png"},
                                                     {4, "cl_dtmv_zhayana3.png"},
                                                     {6, "cl_dtmv_zhayana1.png"},
                                                     {8, "cl_dtmv_zhayana1.png"},
                                                     {10, "cl_dtmv_zhayana2.png"},
                                                     {12, "cl_dtmv_zhayana3.png"},
                                                     {14, "cl_dtmv_zhayana1.png"}}},
                                           FaceCase{"ClAnim/cl_dtmv_zhayan2",
                                                    "cl_dtmv_zhayanb1_2",
                                                    {{0, "cl_dtmv_zhayanb1.png"},
                                                     {2, "cl_dtmv_zhayanb2.png"},
                                                     {4, "cl_dtmv_zhayanb3.png"},
                                                     {6, "cl_dtmv_zhayanb1.png"}}},
                                           FaceCase{"ClAnim/cl_dtmv_zuiba",
                                                    "datingmeinv22_2",
                                                    {{0, "cl_dtmv_zuiba1.png"},
                                                     {2, "cl_dtmv_zuiba2.png"},
                                                     {4, "cl_dtmv_zuiba3.png"},
                                                     {6, "cl_dtmv_zuiba4.png"},
                                                     {8, "cl_dtmv_zuiba1.png"},
                                                     {10, "cl_dtmv_zuiba2.png"},
                                                     {12, "cl_dtmv_zuiba3.png"},
                                                     {14, "cl_dtmv_zuiba4.png"}}}),
                         casenames::ByPrint());

// Modules that end in a fade give an alpha, those that end on a picture give its name. Opacity
// cannot be negative, so -1 cannot clash with a real expected value.
struct OneShotCase {
    const char* module;
    const char* node;
    int lastFrame;
    int endAlpha;            // -1: not checked
    const char* endPicture;  // null: not checked
};

void PrintTo(const OneShotCase& c, std::ostream* os) {
    *os << c.module;
}

class HallOneShot : public AnimTest, public ::testing::WithParamInterface<OneShotCase> {};

// Played once as the hall plays them, each stops on its last frame and keeps showing it.
TEST_P(HallOneShot, StopsOnItsLastFrameShowingIt) {
    const OneShotCase& c = GetParam();
    // The copy has to be on the running scene here, because director steps are what move its
    // playback forward.
    layout::Created made = place(c.module);
    made.animation->gotoFrameAndPlay(0, c.lastFrame, false);
    // Runs four timeline frames beyond the end, at five director frames each; for a last frame of
    // 30 that is 170. A timeline that looped or ran on would no longer report its last frame.
    frames(5 * (c.lastFrame + 4));
    EXPECT_FALSE(made.animation->isPlaying());
    EXPECT_EQ(made.animation->currentFrame(), c.lastFrame);
    if (c.endAlpha >= 0) {
        EXPECT_EQ(alpha(made, c.node), c.endAlpha);
    }
    if (c.endPicture) {
        EXPECT_EQ(picture(made, c.node), std::string("xin_cuilan/") + c.endPicture);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modules, HallOneShot,
    ::testing::Values(OneShotCase{kShine, "dtantx_gx03_8", 30, 0, nullptr},
                      OneShotCase{"ClAnim/cl_dtmv_lianhong", "lianhong_98", 15, 0, nullptr},
                      OneShotCase{"ClAnim/cl_dtmv_zhayan", "quanyan1_4", 14, -1, "cl_dtmv_zhayana1.png"},
                      OneShotCase{"ClAnim/cl_dtmv_zhayan2", "cl_dtmv_zhayanb1_2", 6, -1,
                                  "cl_dtmv_zhayanb1.png"},
                      OneShotCase{"ClAnim/cl_dtmv_zuiba", "datingmeinv22_2", 14, -1, "cl_dtmv_zuiba4.png"}),
    casenames::ByPrint());

TEST_F(AnimTest, GuideBlushFadesInHoldsAndFadesOut) {
    layout::Created made = layout::create("ClAnim/cl_dtmv_lianhong");
    EXPECT_EQ(litFrames(made, "lianhong_98", 15), range(1, 14));
    // The fade moves 51 a frame: 51 at frame 1, 255 at frame 5, a hold to frame 10, then 255 - 2 *
    // 51 = 153 at frame 12.
    for (auto [frame, expected] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 51}, {5, 255}, {10, 255}, {12, 153}}) {
        made.animation->gotoFrameAndPause(frame);
        EXPECT_EQ(alpha(made, "lianhong_98"), expected) << frame;
    }
}

}  // namespace
