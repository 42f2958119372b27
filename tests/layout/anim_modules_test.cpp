// Every login, hall and room-list animation module: its length, clock, drawing order and sections, no frame
// events, and particle emitters whose definition files load and emit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using anim::testing::AnimTest;
using anim::testing::at;
using anim::testing::onScreen;
using anim::testing::picture;

// The expected shape of one module. Both parameterised tests take the same row: one compares what
// was built with it, the other uses it to play the whole length.
struct ModuleCase {
    const char* module;
    // In timeline frames, and also the number of the last frame; 0 is a module that has frame 0
    // alone.
    int duration;
    // Timeline frames per engine tick: at 0.2 a frame lasts five ticks.
    float speed;
    std::vector<std::string> children;  // the root's children in drawing order
    std::vector<std::string> sections;
};

// Found by gtest through argument lookup, so a failure shows the module's name in place of the
// row's raw bytes.
void PrintTo(const ModuleCase& c, std::ostream* os) {
    *os << c.module;
}

// Each name must start with "ClAnim/" and be unique, since the suite below cuts that prefix off by
// length and uses the rest as the test's name.
const std::vector<ModuleCase> kModules = {
    {"ClAnim/cl_denglu",
     50,
     0.2f,
     {"login_bg", "Particle_2", "dingguang", "dzpk_dl_logo3_5", "dzpk_dl_logo2_4", "dzpk_dl_zigx0003_30",
      "dzpk_dl_langx0021_1", "dzpk_dl_logo1_3", "xing", "dzpk_dl_deng3_2", "dzpk_dl_deng1_13",
      "dzpk_dl_deng2_12", "dzpk_dl_ziti_10"},
     {"dingguang"}},
    {"ClAnim/cl_dating",
     65,
     0.2f,
     {"Sprite1", "cl_dt_gxc_3", "cl_dt_gxc_3_0", "cl_dt_gxa0010_1", "cl_dt_gxb0015_2", "cl_dt_bj2_34",
      "cl_dt_gxd_4_0_0", "cl_dt_gxd_4_0_0_0", "cl_dt_gxe_8", "Particle_3"},
     {}},
    {"ClAnim/cl_dtan",
     30,
     0.2f,
     {"cl_dtan_gx01_3", "cl_dtan_xlz0002_4", "cl_dtan_sc_gx02_5", "cl_dtan_sc_gx02_5_0", "dtantx_gx03_8"},
     {}},
    {"ClAnim/cl_dtan_by", 0, 1, {"Particle_1"}, {}},
    {"ClAnim/cl_dtan_dn", 0, 1, {"Particle_1"}, {}},
    {"ClAnim/cl_dtan_dzpk", 0, 1, {"Particle_1"}, {}},
    {"ClAnim/cl_dtan_shz", 0, 1, {"Particle_2"}, {}},
    {"ClAnim/cl_dttb_shangcheng",
     24,
     0.2f,
     {"cl_dtan_sc_gx01_2", "cl_dtan_sc_gx02_2", "cl_dtan_sc_gx02_2_0", "cl_dtan_sc_gx02_2_0_0"},
     {}},
    {"ClAnim/cl_dtmv_zhayan", 14, 0.2f, {"quanyan1_4"}, {}},
    {"ClAnim/cl_dtmv_zhayan2", 6, 0.2f, {"cl_dtmv_zhayanb1_2"}, {}},
    {"ClAnim/cl_dtmv_lianhong", 15, 0.2f, {"lianhong_98"}, {}},
    {"ClAnim/cl_dtmv_zuiba", 14, 0.2f, {"datingmeinv22_2"}, {}},
    {"ClAnim/buyu_dt", 450, 0.2f, {"byRoomBg", "yu2", "yu1", "Particle_1_0", "Particle_1"}, {"animation0"}},
    {"ClAnim/dn_dt", 125, 0.2f, {"roomBg", "dengguang"}, {}},
    {"ClAnim/dzpk_dt", 125, 0.2f, {"roomBg", "dengguang"}, {}},
    {"ClAnim/buyu_dt_fangjian",
     16,
     0.2f,
     {"buyu_dtfj_lg0002_1", "cl_dtan_sc_gx02_1", "cl_dtan_sc_gx02_1_0"},
     {}},
    {"ClAnim/dzpk_dt_fangjian", 32, 0.2f, {"dzpk_dtfj_gx01_4", "dzpk_dtgj_gxb0002_7"}, {}},
    {"ClAnim/dn_dt_fangjian", 0, 0.2f, {"Particle_1"}, {}},
    {"ClAnim/shz_dt", 0, 0.2f, {"roomBg", "Particle_1"}, {}},
    {"ClAnim/shz_dt_fangjian", 0, 0.2f, {"Particle_1", "Particle_3"}, {}},
};

class AnimModules : public AnimTest, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(AnimModules, HaveTheirLengthClockAndNodes) {
    const ModuleCase& c = GetParam();
    layout::Created made = layout::create(c.module);
    EXPECT_EQ(made.root->name(), "Node");
    EXPECT_EQ(made.root->position(), engine::Vec2());
    EXPECT_EQ(made.animation->duration(), c.duration);
    EXPECT_FLOAT_EQ(made.animation->timeSpeed(), c.speed);

    std::vector<std::string> children;
    // Sorted rather than insertion order, so a changed z order fails here even when the same nodes
    // exist.
    for (const engine::NodePtr& child : made.root->sortedChildren())
        children.push_back(child->name());
    EXPECT_EQ(children, c.children);

    std::vector<std::string> sections;
    for (const layout::Section& s : made.animation->sections())
        sections.push_back(s.name);
    EXPECT_EQ(sections, c.sections);
    // The first section starts at frame 0 and normally spans the module. The fishing backdrop is
    // the exception: its section ends at 10 of 450 frames. The name is wrapped in std::string
    // because comparing two char pointers would compare addresses.
    if (!c.sections.empty()) {
        const layout::Section* first = made.animation->section(c.sections.front());
        EXPECT_EQ(first->start, 0);
        EXPECT_EQ(first->end, c.module == std::string("ClAnim/buyu_dt") ? 10 : c.duration);
    }

    for (const layout::Track& track : made.animation->tracks()) {
        EXPECT_NE(track.kind, layout::TrackKind::Event) << "no module reports frames to its player";
        // Tracks hold their nodes weakly, so an expired one drives nothing; made.root keeps the
        // tree alive throughout the loop.
        EXPECT_FALSE(track.node.expired());
        for (const layout::Keyframe& key : track.keys)
            EXPECT_LE(key.frame, c.duration) << "a key beyond the module's length";
    }
}

TEST_P(AnimModules, EmittersLoadTheirDefinitionsAndRunOnTheScene) {
    const ModuleCase& c = GetParam();
    layout::Created made = place(c.module);
    std::vector<engine::ParticleSystem*> emitters;
    // The walk also reaches emitters nested below other nodes. A module without emitters leaves
    // the list empty and passes once it has played.
    made.root->walk([&](engine::Node& n) {
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(&n)) emitters.push_back(p);
    });
    made.animation->gotoFrameAndPlay(0, c.duration, true);
    // 90 ticks are 18 timeline frames at speed 0.2, which gives the emitters time to have live
    // particles when they are counted.
    frames(90);
    for (engine::ParticleSystem* p : emitters) {
        SCOPED_TRACE(p->name());
        EXPECT_TRUE(p->loaded());
        EXPECT_GT(p->particleCount(), 0u);
        const engine::BlendFunc blend = p->blendFunc();
        EXPECT_EQ(blend.src, 770u);  // additive by alpha
        EXPECT_EQ(blend.dst, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(ClAnim, AnimModules, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<ModuleCase>& param) {
                             // "ClAnim/cl_dating" becomes "cl_dating"; the slash has to go because
                             // gtest does not accept it in a parameter name.
                             return std::string(param.param.module).substr(std::string("ClAnim/").size());
                         });

// Button glows and card particles: a play of frame 0 alone, looped, never moves the timeline; only the
// emitter moves.
TEST_F(AnimTest, ParticleModulesPlayedOnFrameZeroStayThereWhileTheyEmit) {
    // Modules whose length in kModules is 0, so frame 0 is all they have.
    for (const char* module : {"ClAnim/cl_dtan_by", "ClAnim/cl_dtan_dn", "ClAnim/cl_dtan_dzpk",
                               "ClAnim/cl_dtan_shz", "ClAnim/dn_dt_fangjian", "ClAnim/shz_dt_fangjian"}) {
        SCOPED_TRACE(module);
        layout::Created made = place(module, {164.5f, 59.5f});
        // Start and end are the same frame, and the loop flag is what keeps isPlaying() true
        // instead of ending the play at once.
        made.animation->gotoFrameAndPlay(0, 0, true);
        // The highest count over all samples and emitters, so a sample that falls between two
        // bursts does not fail the test.
        std::size_t seen = 0;
        // Six samples over 120 ticks: a timeline that did advance would be 24 frames on at speed
        // 0.2, and 120 at speed 1.
        for (int i = 0; i < 6; ++i) {
            frames(20);
            EXPECT_EQ(made.animation->currentFrame(), 0);
            EXPECT_TRUE(made.animation->isPlaying());
            made.root->walk([&](engine::Node& n) {
                if (auto* p = dynamic_cast<engine::ParticleSystem*>(&n))
                    seen = std::max(seen, p->particleCount());
            });
        }
        EXPECT_GT(seen, 0u);
    }
}

}  // namespace
