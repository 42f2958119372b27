// Fish kinds, paths and fish: the kind table and its outlines without nodes; paths from their files; fish
// on the fishing screen, on the director's clock (swimming, facing, hits, catches, freezes, escapes).
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/games/vuda/define/VUDAFishConfigDefine.h"
#include "app/games/vuda/define/VUDAFishPathDefine.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SdlRenderer.h"
#include "nlohmann/json.hpp"
#include "vuda_fixture.h"

namespace {

using namespace vudatest;
namespace K = VUDAFishConfigDefine;

// ---- kinds ---------------------------------------------------------------------------------------

struct KindCase {
    // Used as the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    int kind;
    std::vector<int> children;  // as the message brings them
    // The kind whose picture is shown, which may differ from the kind sent: 34 is drawn as 29, and
    // 43 as 41.
    int drawn;
    std::vector<int> slots;  // the kind in each slot, 0 for none
    int body;                // whose outline it is hit through
    // Counted for body, not for the drawn kind: the red kind 41 has no outline of its own.
    std::size_t outlinePoints;
    // Read from the row of body as well.
    bool deadLoop;
    // Left empty it also states that the kind is no bomb at all, which the last check of the test
    // relies on.
    std::vector<int> takes;   // kinds it takes as a bomb
    std::vector<int> spares;  // kinds it does not
};
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class FishKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FishKinds, MapToTheDrawnKindItsSlotsItsOutlineAndWhatItTakes) {
    const KindCase& c = GetParam();
    EXPECT_EQ(K::drawnKind(c.kind), c.drawn);
    // Two steps: childKinds settles which children the fish really carries, then slotKinds spreads
    // them over the slots of the drawn kind.
    EXPECT_EQ(K::slotKinds(c.drawn, K::childKinds(c.kind, c.children)), c.slots);
    EXPECT_EQ(K::bodyKind(c.kind), c.body);
    EXPECT_EQ(K::get2DFishCollision(c.body).size(), c.outlinePoints);
    // Stops the test here if there is no row, because the next line reads through the pointer.
    ASSERT_TRUE(K::get2DFishConfig(c.body));
    EXPECT_EQ(K::get2DFishConfig(c.body)->deadLoop, c.deadLoop);
    for (const int kind : c.takes)
        EXPECT_TRUE(VUDAFish2D::checkBombAffect(c.kind, kind)) << kind;
    for (const int kind : c.spares)
        EXPECT_FALSE(VUDAFish2D::checkBombAffect(c.kind, kind)) << kind;
    EXPECT_EQ(VUDAFish2D::isBomb(c.kind), !c.takes.empty());
}

// Kind 34 ignores the children 1 and 2 from the message and carries a 6, and 43 carries a 3
// although none was sent. Kind 22 puts its first child in slot 1 and its second in slots 2 to 4,
// so {3, 7} gives 3, 7, 7, 7, while a single child leaves three slots at 0. Kind 40 instead
// repeats its first child in all four.
INSTANTIATE_TEST_SUITE_P(
    Table, FishKinds,
    ::testing::Values(
        KindCase{"Kind34IsA29WithASix", 34, {1, 2}, 29, {6}, 29, 6, false, {6}, {29, 34, 5}},
        KindCase{"Kind43IsARedThree", 43, {}, 41, {3}, 3, 4, true, {3}, {29, 41, 43}},
        KindCase{"Kind28TakesAllItselfIncluded", 28, {}, 28, {}, 28, 6, false, {1, 27, 28, 40, 45}, {}},
        KindCase{"Kind22WithTwoChildren", 22, {3, 7}, 22, {3, 7, 7, 7}, 22, 7, false, {}, {3, 7}},
        KindCase{"Kind22WithOneChild", 22, {3}, 22, {3, 0, 0, 0}, 22, 7, false, {}, {}},
        KindCase{"Kind22WithNoChild", 22, {}, 22, {0, 0, 0, 0}, 22, 7, false, {}, {}},
        KindCase{
            "Kind40FillsFourSlotsWithItsFirstChild", 40, {6, 9}, 40, {6, 6, 6, 6}, 40, 6, false, {}, {6}},
        KindCase{"Kind27FreezesAndIsNoBomb", 27, {}, 27, {}, 27, 4, false, {}, {1, 27}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FishKindTable, OutlinesAreCachedAndTheSizeChangesNothing) {
    const std::vector<VUDAPoint>& first = K::get2DFishCollision(4, VUDAPoint{62, 100});
    const std::vector<VUDAPoint>& again = K::get2DFishCollision(4, VUDAPoint{600, 1000});
    // Comparing addresses shows that the second call returned the stored list and did not build an
    // equal one.
    EXPECT_EQ(&first, &again) << "one list for the life of the process";
    EXPECT_EQ(first, (std::vector<VUDAPoint>{{-1, -27}, {-28, 38}, {31, 49}}));
    EXPECT_TRUE(K::get2DFishCollision(41).empty()) << "a red fish is hit through its child's outline";
    EXPECT_TRUE(VUDAFish2D::isFreeze(27));
    EXPECT_FALSE(VUDAFish2D::isFreeze(28));
    // Names come from checked kinds only.
    EXPECT_EQ(K::swimFrame(7, 3), "vuda_fish_7_03.png");
    EXPECT_EQ(K::deadFrame(12, 10), "vuda_fish_12_d_10.png");
    // The kinds run from 1 to 45, so 46 and 0 are the nearest values outside and give an empty
    // name.
    EXPECT_EQ(K::sheetOf(46), "");
    EXPECT_EQ(K::prefabOf(0), "");
}

// The pictures the build draws for the kinds are the kind table's: a frame for every swim and dead frame,
// at the row's size, drawn inside the kind's outline.
TEST(FishKindTable, TheArtTableDrawsEveryFrameOfEveryKindAtItsSizeInsideItsOutline) {
    std::ifstream file(std::string(HC_SOURCE_DIR) + "/tools/art/tables/vuda_fish.json");
    // A file that cannot be opened or read as JSON makes parse throw, so the test fails here and
    // does not pass on an empty table.
    const nlohmann::json table = nlohmann::json::parse(file);
    std::map<std::string, nlohmann::json> byName;
    for (const nlohmann::json& entry : table["images"])
        byName[entry["name"].get<std::string>()] = entry;
    for (const auto& [kind, row] : K::CONFIG2D()) {
        // Rows without this flag are passed over; no picture of their own is asked for.
        if (!row.normal) continue;
        // Adds the kind to the message of each failure inside this turn of the loop.
        SCOPED_TRACE(kind);
        const std::string prefix = "vuda_fish_" + std::to_string(kind);
        // The art table lists the polygon as one flat run of numbers, x before y: the outline of
        // kind 4 would read -1, -27, -28, 38, 31, 49.
        std::vector<double> outline;
        for (const VUDAPoint& p : K::get2DFishCollision(kind)) {
            outline.push_back(p.x);
            outline.push_back(p.y);
        }
        // Each part pairs the end of an image name with the number of frames the kind table gives
        // it. The %02d stays unfilled, because the art table names a whole series by its pattern,
        // such as vuda_fish_7_%02d.png.
        for (const auto& [part, frames] : {std::pair{std::string("_%02d.png"), row.swim},
                                           std::pair{std::string("_d_%02d.png"), row.dead}}) {
            const auto found = byName.find(prefix + part);
            // A part with no frames must have no entry either, so a picture left over in the art
            // table is reported too.
            if (frames == 0) {
                EXPECT_EQ(found, byName.end());
                continue;
            }
            // Stops the whole test, since the lines below read through the iterator.
            ASSERT_NE(found, byName.end()) << part;
            const nlohmann::json& entry = found->second;
            EXPECT_EQ(entry["frames"], (nlohmann::json{1, frames}));
            EXPECT_EQ(entry["size"], (nlohmann::json{row.width, row.height}));
            EXPECT_EQ(entry["sheet"], K::sheetOf(kind));
            EXPECT_EQ(entry["options"]["polygon"].get<std::vector<double>>(), outline);
        }
    }
}

// ---- paths ---------------------------------------------------------------------------------------

struct PathCase {
    const char* name;
    std::vector<VUDAPoint> points;
    double seconds;  // at 100 pixels a second
    // Where the fish is when its time is up, which need not be the last point of the path.
    VUDAPoint end;
};
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class FishPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(FishPaths, TakeTheirDistanceFromTheFirstPointOverTheSpeed) {
    const PathCase& c = GetParam();
    // The distance is the sum of how far each later point lies from the first one, not the length
    // along the path. For (0, 0), (300, 400), (600, 0) that is 500 + 600 = 1100, so 11 seconds at
    // 100, where the way along the points would give 1000.
    const double seconds = VUDAFish2D::getPathDistance(c.points) / 100;
    EXPECT_NEAR(seconds, c.seconds, 1e-9);
    // A path of one point has a time of 0, so this call also covers a total of zero seconds, which
    // must give the point itself.
    EXPECT_EQ(VUDAFish2D::pathPointAt(c.points, 0, seconds), c.points.front());
    const VUDAPoint end = VUDAFish2D::pathPointAt(c.points, seconds, seconds);
    EXPECT_NEAR(end.x, c.end.x, 1e-9);
    EXPECT_NEAR(end.y, c.end.y, 1e-9);
}

// With five points the distances 300 + 400 + 500 + 800 make 2000, so 20 seconds, yet the fish ends
// at the fourth point, (300, 400): the fifth only makes it slower.
INSTANTIATE_TEST_SUITE_P(
    Table, FishPaths,
    ::testing::Values(PathCase{"ALineAcross", {{-100, 300}, {1236, 300}}, 13.36, {1236, 300}},
                      PathCase{"ThreePointsEndAtTheThird", {{0, 0}, {300, 400}, {600, 0}}, 11, {600, 0}},
                      PathCase{"AFifthPointCountsInTheTimeOnly",
                               {{0, 0}, {300, 0}, {0, 400}, {300, 400}, {0, 800}},
                               (300 + 400 + 500 + 800) / 100.0,
                               {300, 400}},
                      PathCase{"OnePointStays", {{50, 60}}, 0, {50, 60}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FishPathFiles, NumbersOutOfRangeNameNoFile) {
    EXPECT_EQ(VUDAFishPathDefine::pathFile(17), "app/games/vuda/define/fish/path/17.json");
    EXPECT_EQ(VUDAFishPathDefine::pathFile(9999), "app/games/vuda/define/fish/path/9999.json");
    // An empty name stands for no file; the accepted numbers end at 9999.
    EXPECT_EQ(VUDAFishPathDefine::pathFile(-1), "");
    EXPECT_EQ(VUDAFishPathDefine::pathFile(10000), "");
}

// ---- fish on the screen --------------------------------------------------------------------------

class FishOnScreen : public VUDATable {
protected:
    std::shared_ptr<VUDAClassicView> table() {
        auto view = open();
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(view);
        seated();
        return view;
    }
    // A path file of our own, number n.
    void pathFile(int n, const std::string& text) {
        // Cases write their path file before they send the fish that names it.
        packagedFile("app/games/vuda/define/fish/path/" + std::to_string(n) + ".json", text);
    }
    // One fish as the message carries it; the path is a file number and the speed is in pixels a
    // second.
    static Json onPath(std::int64_t id, int kind, int path, double speed = 100) {
        return {{"FishID", id}, {"FishPath", path}, {"FishSpeed", speed}, {"FishType", kind}};
    }
    // The position in the parent's coordinates, which differs from the place on screen if the
    // parent is turned or mirrored.
    static engine::Vec2 at(const VUDAFish2D& fish) { return fish.node->position(); }
    // A catch by the player at chair 1. The ASSERT at its end leaves only this helper, so the
    // calling test carries on after a failure.
    void catchIt(const std::shared_ptr<VUDAClassicView>& view, std::int64_t id) {
        // Taken out of the map before the message is sent, so the check does not depend on the
        // fish still being listed afterwards.
        const auto fish = view->screen.gameFishs.at(id);
        by(102, "ByNotifyCrash",
           {{"ChairID", 1},
            {"FishScore", 60000},
            {"BulletID", 100000001},
            {"Fishs", {{{"FishID", id}, {"FishScore", 40}}}}});
        ASSERT_TRUE(fish->isCaptured());
    }
};

// D = 500 + 700 + 800 = 2000: 20 s at 100.
constexpr const char* kLongPath =
    R"([{"X": -300, "Y": 320}, {"X": 200, "Y": 320}, {"X": 400, "Y": 320}, {"X": 500, "Y": 320}])";

TEST_F(FishOnScreen, AFishSwimsItsPathTimeThenEscapesAndLeavesTheMapAtTheNextStep) {
    pathFile(9000, kLongPath);
    auto view = table();
    fishes(Json::array({onPath(5, 3, 9000)}));
    // This pointer keeps the fish alive, so its state can be read after the screen has dropped it.
    auto fish = view->screen.gameFishs.at(5);
    EXPECT_EQ(fish->node->parent(), view->getNodeByName("VUDA_Layer_Fish"));
    EXPECT_EQ(fish->node->name(), "Fish");
    EXPECT_EQ(fish->node->tag(), 5);
    host.advance(10000);
    EXPECT_GT(at(*fish).x, -300);
    EXPECT_NEAR(fish->currentDegrees(), 90, 1) << "heading right along the path";
    // 10000 + 9800 = 19800 ms, just short of the 20 seconds; the next 250 lead past them.
    host.advance(9800);
    EXPECT_TRUE(fish->isActive());
    host.advance(250);
    EXPECT_TRUE(fish->isEscaped());
    EXPECT_FALSE(fish->node->parent());
    // The node goes at the moment of escape, but the entry in gameFishs stays until the screen's
    // next step removes it.
    host.advance(400);
    EXPECT_FALSE(view->screen.gameFishs.contains(5));
}

TEST_F(FishOnScreen, AFishWithADelayWaitsHeadUpThenTurnsAlongItsWay) {
    pathFile(9000, kLongPath);
    auto view = table();
    // Type 1: one second apart, so the fourth waits 3 s.
    fishes({onPath(1, 2, 9000), onPath(2, 2, 9000), onPath(3, 2, 9000), onPath(4, 2, 9000)}, 1);
    auto fourth = view->screen.gameFishs.at(4);
    host.advance(2900);
    // A waiting fish already stands at the first point of its path.
    EXPECT_EQ(at(*fourth), (engine::Vec2{-300, 320}));
    EXPECT_EQ(fourth->node->rotation(), 0) << "head up while it waits";
    // 3300 ms in all, so the fourth fish has been swimming for about 0.3 seconds.
    host.advance(400);
    EXPECT_GT(at(*fourth).x, -300);
    EXPECT_NEAR(fourth->node->rotation(), 90, 1);
}

TEST_F(FishOnScreen, AGarbledOrOutOfRangePathLeavesOutOnlyThatFish) {
    pathFile(9001, "[{\"X\": 1, \"Y\": oops");
    pathFile(9002, "[{\"X\": 1}]");
    pathFile(9003, "{}");
    auto view = table();
    // One fault for each fish: 1 has broken JSON, 2 and 3 have path numbers that name no file, 4
    // has a point without Y, 5 has an object where a list belongs, 7 and 8 are of kinds outside
    // the table, and 9 has speed 0, by which a distance cannot be divided. Only fish 6 has none
    // and must still arrive.
    fishes({onPath(1, 3, 9001), onPath(2, 3, -1), onPath(3, 3, 10000), onPath(4, 3, 9002), onPath(5, 3, 9003),
            onPath(6, 3, 1), onPath(7, 0, 1), onPath(8, 46, 1), onPath(9, 3, 1, 0)});
    ASSERT_EQ(view->screen.gameFishs.size(), 1u);
    EXPECT_TRUE(view->screen.gameFishs.contains(6));
}

TEST_F(FishOnScreen, ACaughtFishPlaysItsDeadForASecondThenGoes) {
    auto view = table();
    // The ids equal the kinds, so a failure message that prints an id also names the kind.
    fishes({onPath(5, 5, 1), onPath(22, 22, 1), onPath(20, 20, 1)});
    auto five = view->screen.gameFishs.at(5), group = view->screen.gameFishs.at(22), big = view->screen.gameFishs.at(20);
    for (const std::int64_t id : {5, 22, 20})
        catchIt(view, id);
    host.advance(500);
    // Kind 5: its three dead frames (24-26), over and over.
    EXPECT_TRUE(five->animation->isLooping());
    EXPECT_GE(five->animation->currentFrame(), 24);
    EXPECT_LE(five->animation->currentFrame(), 26);
    // Kind 20 has no dead frames: its last swim frame, still.
    EXPECT_EQ(big->animation->currentFrame(), 15);
    // A second reading at 900 ms, to tell a picture that stands still from a loop that happened to
    // be on frame 15.
    host.advance(400);
    EXPECT_EQ(big->animation->currentFrame(), 15);
    // Kind 22 plays its prefab's "dead" once: its body fades from 255 towards 24 at the range's end.
    EXPECT_FALSE(group->animation->isLooping());
    EXPECT_LT(group->nodeFish->opacity(), 255);
    EXPECT_GT(group->nodeFish->opacity(), 24);
    for (const auto& fish : {five, group, big})
        EXPECT_TRUE(fish->node->parent()) << fish->id();
    // 1100 ms after the catch.
    host.advance(200);
    for (const auto& fish : {five, group, big})
        EXPECT_FALSE(fish->node->parent()) << "released a second after the catch: " << fish->id();
    // The last frame is applied by hand, so the end value of the fade is checked wherever the
    // clock had left the timeline.
    group->animation->applyFrame(group->animation->section("dead")->end);
    EXPECT_EQ(group->nodeFish->opacity(), 24);
}

TEST_F(FishOnScreen, ASecondFreezeDoesNotLengthenTheFirst) {
    pathFile(9000, kLongPath);
    auto view = table();
    fishes(Json::array({onPath(5, 3, 9000)}));
    auto fish = view->screen.gameFishs.at(5);
    host.advance(1000);
    // The freeze starts at 1 second and lasts 5, so it ends at 6.
    fish->beFreeze(5);
    const engine::Vec2 stopped = at(*fish);
    host.advance(2000);
    // This call comes at 3 seconds. Had it started the time again, the fish would stand until 8.
    fish->beFreeze(5);
    // Now at 5.9 seconds, the last moment of the first freeze; 300 ms more lead to 6.2, when the
    // fish has to be free.
    host.advance(2900);
    EXPECT_EQ(at(*fish), stopped);
    EXPECT_TRUE(fish->node->isPaused());
    host.advance(300);
    EXPECT_FALSE(fish->node->isPaused());
    host.advance(200);
    EXPECT_GT(at(*fish).x, stopped.x);
}

TEST_F(FishOnScreen, AFishCaughtInATurningGroupOfTheMirroredSeaStaysWhereItIsOnScreen) {
    auto view = open();
    ASSERT_TRUE(view);
    seated(2, 1);
    by(201, "ByNotifyScene", {{"CurStatus", 1}, {"SurplusTime", 30}});
    auto sea = view->getNodeByName("VUDA_Layer_Fish");
    ASSERT_EQ(sea->scaleY(), -1) << "the user at chair 2 sees the sea mirrored";
    auto group = engine::Node::create();
    group->setPosition(500, 300);
    // The group starts at an angle and goes on turning, so moving the fish out of it has to carry
    // over a turn as well as a place, through a mirrored parent.
    group->setRotation(37);
    sea->addChild(group);
    group->runAction(engine::RotateBy::create(10, 360));
    // A path of one point: the fish does not swim by itself, so its movement on screen comes from
    // the group alone.
    auto fish = VUDAFish2D::createByPath({.id = 77, .speed = 90, .type = 6, .degrees = 20}, {{40, 20}});
    ASSERT_TRUE(fish);
    fish->addToView(group);
    // Entered in the map by hand, since this fish did not come in by a message.
    view->screen.gameFishs[77] = fish;
    // The group turns 36 degrees a second, so by now it stands about 11 degrees further on than
    // its starting 37.
    host.advance(300);
    const VUDAPoint before = fish->getFishPos();
    // The direction the fish faces on screen, as the difference of two points in world
    // coordinates. Comparing rotation() would not do, because the parent changes and one of them
    // is mirrored.
    const engine::Vec2 ahead =
        fish->node->convertToWorldSpace({0, 10}) - fish->node->convertToWorldSpace({0, 0});
    fish->beCaptured(sea);
    EXPECT_EQ(fish->node->parent(), sea);
    // The group has turned further by now; a fish still bound to it would have moved along.
    host.advance(300);
    const VUDAPoint after = fish->getFishPos();
    EXPECT_NEAR(after.x, before.x, 0.01);
    EXPECT_NEAR(after.y, before.y, 0.01);
    const engine::Vec2 still =
        fish->node->convertToWorldSpace({0, 10}) - fish->node->convertToWorldSpace({0, 0});
    EXPECT_NEAR(still.x, ahead.x, 0.01) << "it keeps facing where it faced";
    EXPECT_NEAR(still.y, ahead.y, 0.01);
}

TEST_F(FishOnScreen, AnEscapedFishIgnoresEveryOperation) {
    pathFile(9004, R"([{"X": -300, "Y": 320}, {"X": -200, "Y": 320}])");
    auto view = table();
    fishes(Json::array({onPath(5, 3, 9004)}));
    auto fish = view->screen.gameFishs.at(5);
    // The path is 100 pixels long, which takes 1 second at a speed of 100.
    host.advance(1100);
    ASSERT_TRUE(fish->isEscaped());
    fish->beHit();
    fish->beCaptured(view->getNodeByName("VUDA_Layer_Fish"));
    fish->beFreeze(5);
    fish->bePurge();
    // Each call above would leave its own trace: a tagged action, a flag, or a paused node. None
    // of them may be there.
    EXPECT_FALSE(fish->nodeFish->getActionByTag(VUDAFish2D::ACTION_HIT_TAG));
    EXPECT_FALSE(fish->isCaptured());
    EXPECT_FALSE(fish->isPurged());
    EXPECT_FALSE(fish->node->isPaused());
    EXPECT_FALSE(fish->node->parent());
    EXPECT_EQ(fish->getFishPos(), (VUDAPoint{0, 0})) << "released: nothing on screen";
}

TEST_F(FishOnScreen, SpecialFishCarryTheirChildFishInTheirSlots) {
    auto view = table();
    fishes({{{"FishID", 22}, {"FishPath", 1}, {"FishSpeed", 80}, {"FishType", 22}, {"FishChild", {3, 7}}},
            onPath(43, 43, 1),
            onPath(33, 33, 1)});
    // The fish in a slot is the child that has a Sprite called Node_Fish; a backing image has none
    // and is passed over. The result is null for a slot without a fish.
    auto kindOf = [](const engine::NodePtr& slot) {
        const auto& children = slot->children();
        for (const auto& child : children) {
            if (!child) continue;
            if (auto picture = std::dynamic_pointer_cast<engine::Sprite>(child->getChildByName("Node_Fish")))
                return child;
        }
        return engine::NodePtr();
    };
    // Slot nodes are numbered from 1, while the list fishChildren counts from 0.
    auto slot = [&](std::int64_t id, int n) {
        return view->screen.gameFishs.at(id)->nodeFish->getChildByName("Node_" + std::to_string(n));
    };
    // Two children were sent and four are carried, as the kind table's test shows for 22.
    EXPECT_EQ(view->screen.gameFishs.at(22)->fishEntity().fishChildren.size(), 4u);
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(kindOf(slot(22, n))) << n;
    EXPECT_TRUE(slot(22, 1)->getChildByName("Sprite_1")) << "the backing image stays under the child";
    auto red = kindOf(slot(43, 1));
    ASSERT_TRUE(red);
    EXPECT_EQ(red->getChildByName("Node_Fish")->color(), (engine::Color3B{255, 0, 0}));
    // The fish is hit through the outline of the 3 it carries, with four points, since the red
    // kind has none of its own.
    EXPECT_EQ(view->screen.gameFishs.at(43)->fishEntity().bodyKind, 3);
    EXPECT_EQ(view->screen.gameFishs.at(43)->fishEntity().outline->size(), 4u);
    // No children came with the message for kind 33, so this one was added by the kind itself.
    EXPECT_EQ(view->screen.gameFishs.at(33)->fishEntity().fishChildren.size(), 1u);
    // The child fish swim on their own: their timelines loop "swim".
    EXPECT_TRUE(view->screen.gameFishs.at(33)->fishEntity().fishChildren[0].animation->isLooping());
}

// One fish of every kind on the fishing screen, each scaled into a cell of a grid, drawn headless for a
// person to look at (vuda-shots/fish-kinds.png).
TEST_F(FishOnScreen, OneFishOfEveryKind) {
    auto renderer = engine::SdlRenderer::createHeadless();
    ASSERT_TRUE(renderer);
    // The director takes over the renderer here; the picture is read back through it further down.
    engine::Director::get().setRenderer(std::move(renderer));
    auto view = table();
    auto sea = view->getNodeByName("VUDA_Layer_Fish");
    // 9 times 5 makes 45 cells, one for each kind.
    constexpr int kColumns = 9, kRows = 5;
    constexpr float kCellW = 1136.0f / kColumns, kCellH = 640.0f / kRows;
    // These kinds take their children from the message, so the test supplies some; the others get
    // an empty list.
    const std::map<int, std::vector<int>> children{{22, {3, 7}}, {23, {2, 5}}, {39, {6}}, {40, {8}}};
    for (int kind = 1; kind <= 45; ++kind) {
        const int column = (kind - 1) % kColumns, row = (kind - 1) / kColumns;
        // y grows upwards, so the rows are counted down from 640. Kind 1 is centred at about (63,
        // 576), in the top left cell.
        const VUDAPoint centre{kCellW * (column + 0.5), 640 - kCellH * (row + 0.5)};
        const auto found = children.find(kind);
        auto fish = VUDAFish2D::createByPath(
            {.id = kind,
             .type = kind,
             .children = found == children.end() ? std::vector<int>{} : found->second},
            {centre});
        ASSERT_TRUE(fish) << kind;
        // The row of the drawn kind is used, because that is the picture whose size has to fit the
        // cell.
        const VUDAFishKind* drawn = K::get2DFishConfig(K::drawnKind(kind));
        ASSERT_TRUE(drawn) << kind;
        // Shrinks to nine tenths of the cell on the tighter side and does not enlarge. A picture
        // of 400 by 64 would get 0.9 * min(126.2 / 400, 128 / 64), about 0.28.
        const float scale = std::min(1.0f, 0.9f * std::min(kCellW / drawn->width, kCellH / drawn->height));
        fish->node->setScale(scale);
        fish->addToView(sea);
        view->screen.gameFishs[kind] = fish;
    }
    host.advance(400);
    for (int kind = 1; kind <= 45; ++kind)
        EXPECT_EQ(view->screen.gameFishs.at(kind)->node->rotation(), 0)
            << "a fish standing still stays head up: " << kind;
    // A frame is drawn on purpose before the pixels are read, so that the picture shows the fish
    // as they stand now.
    engine::Director::get().drawScene();
    const engine::Image picture = engine::Director::get().renderer().readPixels();
    const auto folder = std::filesystem::path(HC_BINARY_DIR) / "vuda-shots";
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_TRUE(picture.savePng((folder / "fish-kinds.png").string(), &error)) << error;
}

}  // namespace
