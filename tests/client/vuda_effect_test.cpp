// Catch effects: what each kind shows and sounds for the user and for the others, the fan of rays, the
// score plate, the prize roll-up and the freeze, on the fishing screen's effect layer.
#include "app/games/vuda/modules/component/VUDAEffect.h"
#include "app/games/vuda/modules/component/VUDAWave.h"
#include "engine/ui/TextBMFont.h"
#include "layout/Loader.h"
#include "vuda_fixture.h"

namespace {

using namespace vudatest;
using Sounds = std::vector<std::string>;

// The first cases call VUDAEffect's functions directly: which effects and sounds a kind brings,
// and which rays a bomb throws at its fish. The later ones open a table through the VUDATable
// fixture, send it catch messages with by(), and watch nodes appear on the effect layer and leave
// it. Time there moves only as host.advance is called, in milliseconds, so the checks before and
// after a step bracket the moment when an effect should end.
struct KindCase {
    const char* name;
    int kind;
    bool user;
    // Parts that a case does not name keep their defaults, so an empty pair of braces means that
    // nothing is shown.
    VUDAEffect::Shows shows;
    Sounds sounds;
};
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class CatchEffects : public ::testing::TestWithParam<KindCase> {};

TEST_P(CatchEffects, FollowTheFirstFishsKindAndWhoCaughtIt) {
    // Whether the user made the catch is passed as well, because the kind alone does not settle
    // the outcome.
    EXPECT_EQ(VUDAEffect::showsFor(GetParam().kind, GetParam().user), GetParam().shows);
    EXPECT_EQ(VUDAEffect::soundsFor(GetParam().kind, GetParam().user), GetParam().sounds);
}

// Kind 24 is listed twice with only the catcher changed: the user gets the prize and its sound,
// while another player's catch shows and sounds nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CatchEffects,
    ::testing::Values(
        KindCase{"Kind5Nothing", 5, true, {}, {}},
        KindCase{"Kind15PlateNoBurst", 15, false, {.neon = true}, {"fish", "zhuanpan"}},
        KindCase{"Kind17ByAnotherBurstNoPrize", 17, false, {.burst = "VUDA_Effect_Fish_2"}, {"fish"}},
        KindCase{"Kind20ByTheUserBurstAndPrize",
                 20,
                 true,
                 {.burst = "VUDA_Effect_Fish_3", .prize = true},
                 {"fish", "rewardboom"}},
        KindCase{"Kind24ByTheUserPrizeOnly", 24, true, {.prize = true}, {"rewardboom"}},
        KindCase{"Kind24ByAnotherNothing", 24, false, {}, {}},
        KindCase{"Kind26Silver", 26, true, {}, {"silver"}},
        KindCase{"Kind27Freeze", 27, false, {.burst = "VUDA_Effect_Freeze"}, {"lock"}},
        KindCase{"Kind28RaysOnly", 28, true, {.rays = true}, {"superarm"}},
        KindCase{"Kind33RaysAndPlate", 33, false, {.rays = true, .neon = true}, {"boom", "zhuanpan"}},
        KindCase{"Kind40Plate", 40, false, {.neon = true}, {"fish", "zhuanpan"}},
        KindCase{"Kind43RaysAndBurst3", 43, true, {.rays = true, .burst = "VUDA_Effect_Fish_3"}, {"boom"}},
        KindCase{"Kind46Nothing", 46, true, {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CatchRays, OneRayASectorToItsFarthestFishTheFirstListedAtEqualDistance) {
    const VUDAPoint bomb{500, 300};
    // The bomb is in its own list of fish, so even a catch of nothing else gives one ray.
    const auto alone = VUDAEffect::rays(bomb, {bomb});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0], (VUDAEffect::Ray{-90, 0, -5})) << "the bomb's own ray: length 0, straight up";

    // The directions fit sectors of 20 degrees, rounded down: up is -90 and gives -5, right is 0
    // and gives 0, left is -180 and gives -9. The rays come in the order in which their sectors
    // first appear in the list, so the sector opened by the bomb stays first even after the fish
    // above it has taken it over.
    const auto fan = VUDAEffect::rays(bomb, {bomb, {600, 300}, {800, 300}, {500, 500}, {300, 300}});
    ASSERT_EQ(fan.size(), 3u);
    EXPECT_EQ(fan[0].sector, -5);
    EXPECT_DOUBLE_EQ(fan[0].length, 200) << "the fish above replaces the bomb's own ray";
    EXPECT_EQ(fan[1].sector, 0);
    EXPECT_DOUBLE_EQ(fan[1].length, 300) << "the farther of the two to the right";
    EXPECT_EQ(fan[2].sector, -9);

    // Two fish 100 px away at 5 and 15 degrees below pointing right: the first listed keeps the sector.
    auto at = [&](double degrees) {
        const double r = degrees * 3.14159265358979323846 / 180;
        // y grows upwards while rotation grows clockwise, so a positive angle is subtracted from
        // y.
        return VUDAPoint{bomb.x + 100 * std::cos(r), bomb.y - 100 * std::sin(r)};
    };
    const auto tie = VUDAEffect::rays(bomb, {at(5), at(15)});
    // Both angles, 5 and 15, fall into the sector from 0 to 20.
    ASSERT_EQ(tie.size(), 1u);
    EXPECT_NEAR(tie[0].rotation, 5, 1e-9);
}

TEST_F(VUDATable, ARayToAFish300PixelsAwayIsStretchedOneAndAHalfTimes) {
    open();
    // The first point is the bomb itself and gives a ray of length 0; the second lies 300 pixels
    // to the right, so its ray is the second child.
    auto holder = VUDAEffect::flashCreate("Pink", {100, 100}, {{100, 100}, {400, 100}});
    ASSERT_EQ(holder->childrenCount(), 2u);
    // 300 pixels at 1.5 means that a ray at scale 1 covers 200 pixels.
    EXPECT_FLOAT_EQ(holder->children()[1]->scaleX(), 1.5f);
    EXPECT_NEAR(holder->children()[1]->rotation(), 0, 1e-4);
}

class EffectsOnScreen : public VUDATable {
protected:
    engine::NodePtr effects(const std::shared_ptr<VUDAClassicView>& view) {
        return view->getNodeByName("VUDA_Layer_Effect");
    }
    // A missing node or one of another type gives "(none)", so a text comparison fails with a
    // readable message instead of a null access.
    static std::string textOf(const engine::NodePtr& node) {
        auto text = std::dynamic_pointer_cast<engine::ui::TextBMFont>(node);
        return text ? text->string() : "(none)";
    }
};

TEST_F(EffectsOnScreen, EveryEffectPrefabBuildsWithItsSection) {
    open();
    for (const char* name :
         {"VUDA_Effect_Fish_1", "VUDA_Effect_Fish_2", "VUDA_Effect_Fish_3", "VUDA_Effect_Flash_Blue",
          "VUDA_Effect_Flash_Pink", "VUDA_Effect_Freeze", "VUDA_Effect_Neon", "VUDA_Effect_Prize"}) {
        const layout::Created made =
            layout::Loader::instance().create(std::string(VUDAEffect::kFolder) + name);
        EXPECT_TRUE(made.animation->section("effect")) << name;
    }
    const layout::Created wave = layout::Loader::instance().create(VUDAWave::kPrefab);
    EXPECT_TRUE(wave.animation->section("wave")) << "the wave nothing shows";
    const auto ray =
        layout::Loader::instance().create(std::string(VUDAEffect::kFolder) + "VUDA_Effect_Flash_Pink");
    // Stretching by x scale grows a picture away from its anchor, so with the anchor at the left
    // end the ray starts at the bomb and lengthens towards the fish.
    EXPECT_EQ(ray.root->getChildByName("Sprite")->anchorPoint(), (engine::Vec2{0, 0.5f}))
        << "a ray runs from its left end";
}

TEST_F(EffectsOnScreen, ABombCatchFansRaysToItsFishAndThePlateShowsTheSum) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // The first fish is of kind 31 and the others of kind 3; the effects follow the first one in
    // the message.
    fishes({fish(5, 31), fish(6, 3), fish(7, 3)});
    by(104, "ByNotifyCrashSpecial",
       {{"ChairID", 0},
        {"FishScore", 100100},
        {"BulletID", 1},
        {"Fishs",
         {{{"FishID", 5}, {"FishScore", 20}},
          {{"FishID", 6}, {"FishScore", 30}},
          {{"FishID", 7}, {"FishScore", 50}}}}});
    const auto& layer = effects(view)->children();
    ASSERT_GE(layer.size(), 2u);
    // Kept as shared pointers, so that parent() can still be asked after the nodes have left the
    // layer.
    const auto holder = layer[0];
    EXPECT_EQ(holder->position(), (engine::Vec2{static_cast<float>(view->screen.shown.effects[0].position.x),
                                                static_cast<float>(view->screen.shown.effects[0].position.y)}));
    EXPECT_GE(holder->childrenCount(), 1u);
    const auto plate = layer[1];
    // 20 + 30 + 50, the scores of the single fish; the message's own FishScore of 100100 is not
    // what the plate shows.
    EXPECT_EQ(textOf(plate->getChildByName("Text")), "100");
    EXPECT_FLOAT_EQ(plate->positionY(), 199) << "150 px above the user's cannon";
    EXPECT_NEAR(plate->scaleX(), 2, 0.05) << "twice its size at first";
    host.advance(1100);
    EXPECT_FALSE(holder->parent()) << "the rays go after a second";
    EXPECT_FLOAT_EQ(plate->scaleX(), 1);
    // 3700 ms in all, just past the plate's 3.5 seconds.
    host.advance(2600);
    EXPECT_FALSE(plate->parent()) << "the plate after 3.5 s";
    // For a cannon at an upper seat the plate goes below it: 591 - 150 = 441.
    EXPECT_EQ(VUDAEffect::neonPlace({720, 591}, VUDASeat::RU), (VUDAPoint{720, 441}));
}

TEST_F(EffectsOnScreen, APrizeRollsNineValuesThenItsAmountAndGoes) {
    auto view = open();
    ASSERT_TRUE(view);
    // With an amount of 1 the range for the rolled values shrinks to the single value 1.
    for (const std::int64_t amount : {7000, 1}) {
        auto prize = VUDAEffect::prizeCreate(amount);
        ASSERT_TRUE(prize);
        effects(view)->addChild(prize);
        auto text = prize->getChildByName("Bg")->getChildByName("Node_Money")->getChildByName("Text_Money");
        // The middle of the 1136 by 640 screen.
        EXPECT_EQ(prize->position(), (engine::Vec2{568, 320}));
        for (int step = 0; step < 9; ++step) {
            // The first step of 20 ms moves the readings off the moments of change: they fall at
            // 20, 120 and so on up to 820 ms.
            host.advance(step == 0 ? 20 : 100);
            // Rolled values are checked by their bounds only; a text that is no number would throw
            // here and fail the case.
            const std::int64_t shown = std::stoll(textOf(text));
            EXPECT_GE(shown, 1) << step;
            EXPECT_LE(shown, amount) << step;
        }
        // Now at 930 ms, after the nine rolled values, where the true amount has to stand.
        host.advance(110);
        EXPECT_EQ(textOf(text), std::to_string(amount));
        // 930 + 1400 = 2330 ms, still before the end; the next 150 lead to 2480, past it.
        host.advance(1400);
        EXPECT_TRUE(prize->parent());
        host.advance(150);
        EXPECT_FALSE(prize->parent()) << "gone at 2.4 s";
    }
}

TEST_F(EffectsOnScreen, TheFreezeTurnsItsShardsAndGoesAfterTwoSecondsWhileTheFishStayHalted) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    fishes({fish(5, 27), fish(6, 3)});
    // The fish that is not caught shows how long the halt lasts, apart from the effect's own life.
    auto other = view->screen.gameFishs.at(6);
    by(102, "ByNotifyCrash",
       {{"ChairID", 1},
        {"FishScore", 60000},
        {"BulletID", 100000001},
        {"Fishs", {{{"FishID", 5}, {"FishScore", 40}}}}});
    auto freeze = effects(view)->children().front();
    auto sword = freeze->getChildByName("Node_Sword");
    ASSERT_TRUE(sword);
    // Shard n is turned by 20 * (n + 1) degrees, so the eighteen shards from 0 to 17 close the
    // full circle at 360.
    EXPECT_EQ(sword->getChildByName("Sprite_0")->rotation(), 20);
    EXPECT_EQ(sword->getChildByName("Sprite_17")->rotation(), 360);
    host.advance(1500);
    EXPECT_NEAR(sword->getChildByName("Sprite_0")->positionY(), 200, 0.01) << "the shard has flown up";
    EXPECT_TRUE(other->node->isPaused());
    // 2100 ms in all: the picture is gone after two seconds, but the halt runs on until five.
    host.advance(600);
    EXPECT_FALSE(freeze->parent());
    EXPECT_TRUE(other->node->isPaused());
    host.advance(3000);
    EXPECT_FALSE(other->node->isPaused()) << "halted five seconds";
}

}  // namespace
