// The room lists' animations frame by frame: the fishing backdrop's two schools, the lamp backdrops of the
// bull and hold'em lists, and the two card sweeps.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/nodes/Sprite.h"
#include "support/CaseNames.h"

namespace {

using anim::testing::alpha;
using anim::testing::AnimTest;
using anim::testing::at;
using anim::testing::onScreen;
using anim::testing::picture;

// Both ends are included: range(7, 12) is 7, 8, 9, 10, 11, 12. A first beyond last gives an empty
// list. Comparing a list of observed frames with a range proves both its ends and that it has no
// gap.
std::vector<int> range(int first, int last) {
    std::vector<int> frames;
    for (int f = first; f <= last; ++f)
        frames.push_back(f);
    return frames;
}

// Over a whole pass of the fishing backdrop, placed at the screen centre as the room list places it: the
// frames on which some fish of a school is on screen.
std::vector<int> framesWithFishOnScreen(const layout::Created& made, const std::string& school) {
    std::vector<int> shown;
    const engine::NodePtr group = made.root->getChildByName(school);
    // 451 poses, as 450 is itself a frame. Each is set directly by a seek, so no engine ticks are
    // needed and the result does not depend on speed.
    for (int frame = 0; frame <= 450; ++frame) {
        made.animation->gotoFrameAndPause(frame);
        for (const engine::NodePtr& fish : group->children()) {
            if (onScreen(*fish)) {
                shown.push_back(frame);
                // One visible fish is enough. Without the break a frame would be listed once per
                // visible fish, and the comparison with range() would fail on the duplicates.
                break;
            }
        }
    }
    return shown;
}

TEST_F(AnimTest, FishingBackdropSchoolsCrossTheScreenInTurn) {
    // Placed, not merely created: onScreen depends on where the root stands.
    layout::Created made = place("ClAnim/buyu_dt");
    ASSERT_EQ(made.root->getChildByName("yu1")->childrenCount(), 6u);
    ASSERT_EQ(made.root->getChildByName("yu2")->childrenCount(), 11u);
    // The small fish are drawn on screen by the layout, yet wait beyond the left edge until frame 200.
    int smallOnScreenAsMade = 0;
    // Counted before the first seek, because a seek moves the fish to their waiting place and the
    // positions the layout gave them are lost.
    for (const engine::NodePtr& fish : made.root->getChildByName("yu2")->children())
        smallOnScreenAsMade += onScreen(*fish);
    EXPECT_GT(smallOnScreenAsMade, 0);

    // Large fish only while they swim (0..250), small ones only while they swim (200..450); so at the seam
    // from 450 to 0 neither school is in sight.
    const std::vector<int> large = framesWithFishOnScreen(made, "yu1");
    const std::vector<int> small = framesWithFishOnScreen(made, "yu2");
    // front() and back() below are undefined on an empty list, so the test has to stop here if a
    // school never shows.
    ASSERT_FALSE(large.empty());
    ASSERT_FALSE(small.empty());
    EXPECT_GT(large.front(), 0);
    EXPECT_LT(large.back(), 250);
    EXPECT_GT(small.front(), 200);
    EXPECT_LT(small.back(), 450);
    // The list is compared with the full range between its own ends. Frames 3, 4, 6 would be
    // checked against 3, 4, 5, 6 and fail, so a school that leaves and returns is caught.
    EXPECT_EQ(large, range(large.front(), large.back())) << "the large school crosses in one go";
    EXPECT_EQ(small, range(small.front(), small.back())) << "the small school crosses in one go";
    // With the bounds above, the small school appears after frame 200 and before the large one is
    // gone, which happens before 250.
    EXPECT_LT(small.front(), large.back()) << "the schools pass each other";
}

TEST_F(AnimTest, FishingBackdropFishKeepTheirLookAndHeading) {
    layout::Created made = layout::create("ClAnim/buyu_dt");
    for (const engine::NodePtr& fish : made.root->getChildByName("yu2")->children()) {
        EXPECT_NEAR(fish->scaleX(), 0.5f, 1e-4) << fish->name();
        EXPECT_EQ(int(fish->opacity()), 127) << fish->name();
        EXPECT_TRUE(fish->isFlippedX()) << fish->name();
    }
    std::vector<float> scales;
    for (const engine::NodePtr& fish : made.root->getChildByName("yu1")->children()) {
        scales.push_back(fish->scaleX());
        EXPECT_FALSE(fish->isFlippedX()) << fish->name();
    }
    // In child order: three fish at full size, then three at 0.8.
    EXPECT_EQ(scales, (std::vector<float>{1, 1, 1, 0.8f, 0.8f, 0.8f}));
    // Each school swims one way along straight lines.
    made.animation->gotoFrameAndPause(0);
    // The large school is sampled at frames 0 and 125, and its x must fall: it swims to the left.
    const float largeStart = made.root->findByPath("yu1/buyu_dt_yu3_5_0")->positionX();
    made.animation->gotoFrameAndPause(125);
    EXPECT_LT(made.root->findByPath("yu1/buyu_dt_yu3_5_0")->positionX(), largeStart);
    const std::string firstSmall = "yu2/buyu_dt_yu3_5_0_1";
    made.animation->gotoFrameAndPause(200);
    // The small school's x at 200 must equal its x at 0, as it waits until then, and must have
    // grown by 300. It swims to the right, against the large school, which fits its flipped
    // pictures.
    const float smallStart = made.root->findByPath(firstSmall)->positionX();
    made.animation->gotoFrameAndPause(0);
    EXPECT_EQ(made.root->findByPath(firstSmall)->positionX(), smallStart);
    made.animation->gotoFrameAndPause(300);
    EXPECT_GT(made.root->findByPath(firstSmall)->positionX(), smallStart);
}

// The bull and hold'em backdrops are one picture; only their nodes' tags tell them apart.
TEST_F(AnimTest, BullAndHoldemBackdropsShowTheSamePictureEveryFrame) {
    layout::Created bull = layout::create("ClAnim/dn_dt");
    layout::Created holdem = layout::create("ClAnim/dzpk_dt");
    // Both trees are flattened in walk order, so index i names the same place in each. The
    // pointers are borrowed; bull and holdem must outlive the loops.
    std::vector<engine::Node*> a, b;
    bull.root->walk([&](engine::Node& n) { a.push_back(&n); });
    holdem.root->walk([&](engine::Node& n) { b.push_back(&n); });
    ASSERT_EQ(a.size(), b.size());
    // The root, its two children roomBg and dengguang, and eight lights.
    ASSERT_EQ(a.size(), 1u + 2u + 8u);
    int differentTags = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differentTags += a[i]->tag() != b[i]->tag();
    EXPECT_GT(differentTags, 0);

    for (int frame = 0; frame <= 125; ++frame) {
        bull.animation->gotoFrameAndPause(frame);
        holdem.animation->gotoFrameAndPause(frame);
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Names the node and the frame, as in "roomBg @40", since one line here is checked
            // over a thousand times.
            SCOPED_TRACE(a[i]->name() + " @" + std::to_string(frame));
            ASSERT_EQ(a[i]->name(), b[i]->name());
            EXPECT_EQ(a[i]->position(), b[i]->position());
            EXPECT_EQ(a[i]->scaleX(), b[i]->scaleX());
            EXPECT_EQ(a[i]->scaleY(), b[i]->scaleY());
            EXPECT_EQ(a[i]->opacity(), b[i]->opacity());
            EXPECT_EQ(a[i]->isVisible(), b[i]->isVisible());
            EXPECT_EQ(a[i]->contentSize(), b[i]->contentSize());
            auto* sa = dynamic_cast<engine::Sprite*>(a[i]);
            auto* sb = dynamic_cast<engine::Sprite*>(b[i]);
            // Both are sprites or neither is; otherwise sb could be null where sa is not, and the
            // block below would dereference it.
            ASSERT_EQ(sa == nullptr, sb == nullptr);
            if (sa) {
                // Keys are compared, so the test asks for the same picture and not for one shared
                // texture object.
                EXPECT_EQ(sa->texture()->key(), sb->texture()->key());
                EXPECT_EQ(sa->blendFunc(), sb->blendFunc());
            }
        }
    }
}

// One light's flash, in frames. It is dark at riseFrom and at darkFrom and lit strictly between
// them; the full 127 holds from peakFrom to peakTo, both included. For 0, 20, 28, 40 that is lit
// on 1 to 39 and at its peak on 20 to 28.
struct LampCase {
    const char* light;
    int riseFrom, peakFrom, peakTo, darkFrom;
};

void PrintTo(const LampCase& c, std::ostream* os) {
    *os << c.light;
}

class LampBackdrop : public AnimTest, public ::testing::WithParamInterface<LampCase> {};

// Each light fades up to 127, holds and fades out once a pass; all are dark at the loop's seam.
TEST_P(LampBackdrop, LightFlashesOnceAPass) {
    const LampCase& c = GetParam();
    // One module is enough: the test above holds the two backdrops equal on every frame.
    layout::Created made = layout::create("ClAnim/dn_dt");
    const std::string path = std::string("dengguang/") + c.light;
    std::vector<int> lit, peak;
    for (int frame = 0; frame <= 125; ++frame) {
        made.animation->gotoFrameAndPause(frame);
        const int shown = alpha(made, path);
        if (shown > 0) lit.push_back(frame);
        if (shown == 127) peak.push_back(frame);
        EXPECT_LE(shown, 127);
    }
    // Equality with an unbroken range also rules out a second flash or a flicker within the pass.
    EXPECT_EQ(lit, range(c.riseFrom + 1, c.darkFrom - 1));
    EXPECT_EQ(peak, range(c.peakFrom, c.peakTo));
}

// The lights overlap in a running wave: the second starts to rise at 20, when the first peaks, and
// peaks at 40, when the first goes dark. The fifth and sixth share their times, as do the last
// two, which go dark at 125, the last frame.
INSTANTIATE_TEST_SUITE_P(Lights, LampBackdrop,
                         ::testing::Values(LampCase{"cl_dl_gx1_13", 0, 20, 28, 40},
                                           LampCase{"cl_dl_gx1_13_0", 20, 40, 48, 60},
                                           LampCase{"cl_dl_gx1_13_0_0", 40, 60, 68, 77},
                                           LampCase{"cl_dl_gx1_13_0_0_0", 40, 60, 70, 85},
                                           LampCase{"cl_dl_gx1_13_0_0_0_0", 60, 80, 90, 105},
                                           LampCase{"cl_dl_gx1_13_0_0_0_0_0", 60, 80, 90, 105},
                                           LampCase{"cl_dl_gx1_13_0_0_0_0_0_0", 80, 100, 110, 125},
                                           LampCase{"cl_dl_gx1_13_0_0_0_0_0_0_0", 80, 100, 110, 125}),
                         casenames::ByPrint());

TEST_F(AnimTest, FishingCardSweepLightsTheBandThenTwoSparkles) {
    layout::Created made = layout::create("ClAnim/buyu_dt_fangjian");
    const std::string band = "buyu_dtfj_lg0002_1";
    // The layout itself shows picture 3; the timeline puts picture 2 there at frame 0, so this has
    // to be read before the first seek.
    EXPECT_EQ(picture(made, band), "xin_cuilan/buyu_dtfj_lg0003.png");
    EXPECT_EQ(at(made, band).contentSize(), engine::Size(221, 78));
    for (int frame = 0; frame <= 16; ++frame) {
        made.animation->gotoFrameAndPause(frame);
        // One picture per frame from 2 to 9, then held: frame 0 gives 2, frame 5 gives 7, and
        // frames 7 to 16 give 9. The number stays a single digit, so the fixed "000" prefix fits.
        const int shown = std::min(frame, 7) + 2;
        EXPECT_EQ(picture(made, band), "xin_cuilan/buyu_dtfj_lg000" + std::to_string(shown) + ".png")
            << frame;
        EXPECT_EQ(alpha(made, band), 127);
    }
    std::vector<int> first, second;
    for (int frame = 0; frame <= 16; ++frame) {
        made.animation->gotoFrameAndPause(frame);
        if (alpha(made, "cl_dtan_sc_gx02_1") > 0) first.push_back(frame);
        if (alpha(made, "cl_dtan_sc_gx02_1_0") > 0) second.push_back(frame);
    }
    // The sparkles overlap on frames 10 to 12, and both are dark at 16, where a single play stops.
    EXPECT_EQ(first, range(7, 12));
    EXPECT_EQ(second, range(10, 15));
    made.animation->gotoFrameAndPause(11);
    EXPECT_NEAR(at(made, "cl_dtan_sc_gx02_1").scaleX(), 1, 1e-4);
    // Frame 13 is the first one after the first sparkle's lit range: it has turned by 20 degrees
    // and shrunk to a fifth by the time it is dark.
    made.animation->gotoFrameAndPause(13);
    EXPECT_NEAR(at(made, "cl_dtan_sc_gx02_1").rotationSkewX(), 20, 1e-4);
    EXPECT_NEAR(at(made, "cl_dtan_sc_gx02_1").scaleX(), 0.2f, 1e-4);
}

TEST_F(AnimTest, HoldemCardSweepGlowsThenGlintsAndEndsDark) {
    layout::Created made = layout::create("ClAnim/dzpk_dt_fangjian");
    const std::string glow = "dzpk_dtfj_gx01_4", glint = "dzpk_dtgj_gxb0002_7";
    EXPECT_EQ(picture(made, glint), "xin_cuilan/dzpk_dtgj_gxb0009.png");
    // Expected alphas at one frame. A null picture leaves the glint's picture unchecked, which is
    // done where the glint is dark.
    struct Step {
        int frame, glow, glint;
        const char* picture;
    };
    // The glow's figures fit straight ramps: up to 76 over frames 0 to 12, so 38 at frame 6; held
    // to 16; then down over eight frames, so 38 at 20 and 9.5, rounded to 10, at 23. The glint
    // takes over at 24 with no fade, and its picture number is the frame less 22.
    for (const Step& s :
         {Step{0, 0, 0, nullptr}, Step{6, 38, 0, nullptr}, Step{12, 76, 0, nullptr}, Step{16, 76, 0, nullptr},
          Step{20, 38, 0, nullptr}, Step{23, 10, 0, nullptr}, Step{24, 0, 76, "0002"},
          Step{28, 0, 76, "0006"}, Step{31, 0, 76, "0009"}, Step{32, 0, 0, nullptr}}) {
        made.animation->gotoFrameAndPause(s.frame);
        EXPECT_EQ(alpha(made, glow), s.glow) << s.frame;
        EXPECT_EQ(alpha(made, glint), s.glint) << s.frame;
        if (s.picture) {
            EXPECT_EQ(picture(made, glint), std::string("xin_cuilan/dzpk_dtgj_gxb") + s.picture + ".png");
        }
    }
}

// Played once as the card-sweep timer plays them, each sweep stops on its last frame with its sparkles and
// glows dark; the fishing band keeps its last picture.
TEST_F(AnimTest, CardSweepsPlayedOnceStopDarkOnTheirLastFrame) {
    for (auto [module, last] :
         {std::pair{"ClAnim/buyu_dt_fangjian", 16}, std::pair{"ClAnim/dzpk_dt_fangjian", 32}}) {
        SCOPED_TRACE(module);
        layout::Created made = place(module, {137.5f, 87});
        made.animation->gotoFrameAndPlay(0, last, false);
        // At speed 0.2 a frame takes five ticks, so this runs four frames longer than needed: 100
        // ticks where the fishing sweep takes 80, and 180 where the hold'em sweep takes 160.
        frames(5 * (last + 4));
        EXPECT_FALSE(made.animation->isPlaying());
        EXPECT_EQ(made.animation->currentFrame(), last);
        for (const engine::NodePtr& child : made.root->children()) {
            if (child->name() == "buyu_dtfj_lg0002_1") continue;  // the band keeps its last picture lit
            EXPECT_EQ(int(child->opacity()), 0) << child->name();
        }
    }
}

}  // namespace
