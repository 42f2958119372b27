// Fish troops on the fishing screen: the worked example of a troop's times (Normal fish escape at 20 s,
// the troop ends at 25 s, its node goes at 40 s), the Waltz spin, the Discrete scatter, troops that end at
// once and together, fish that leave a group of the mirrored sea without a jump, the scene troop with its
// surf and tip, and a troop set free where a fish was caught a moment before.
#include <cmath>

#include "app/games/vuda/modules/base/VUDAFishTroop.h"
#include "vuda_fixture.h"

namespace {

using namespace vudatest;

constexpr double kPi = 3.14159265358979323846;

Json fishAt(std::int64_t id, int kind, double x, double y, double angle = 0) {
    return {{"FishID", id}, {"FishType", kind}, {"FishAngle", angle}, {"FishX", x}, {"FishY", y}};
}
// The rest is a pause in seconds at the leg's last point. Starting from Json::array() makes a leg
// without points an empty list rather than null.
Json leg(std::initializer_list<std::pair<double, double>> points, double rest = 0) {
    Json path = Json::array();
    for (const auto& [x, y] : points)
        path.push_back({{"X", x}, {"Y", y}});
    return {{"Path", path}, {"Time", rest}};
}
Json group(int type, double speed, Json fishs, Json legs) {
    return {{"Type", type}, {"Speed", speed}, {"Fishs", std::move(fishs)}, {"Actions", std::move(legs)}};
}
// Degrees in (-180, 180].
double turn(double degrees) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one shift is enough: 270
    // becomes -90, and -180 becomes 180.
    double d = std::fmod(degrees, 360);
    if (d <= -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

// Adds to the table fixture a way to send troops and to measure fish on the screen. The dead fish
// id given to troop must not be 0, which would start the one-second sweep instead; an id no fish
// has, such as 999, leaves the paths in plain sea coordinates.
class VUDATroopScreen : public VUDATable {
protected:
    // A troop set free by a dead fish (not a scene change): placed at once.
    void troop(std::int64_t deadFish, Json groups) {
        by(203, "ByNotifyFishArray", {{"DeadFishID", deadFish}, {"FishArrays", std::move(groups)}});
    }
    // Throws once the fish has left the map, so tests that look at a fish after that keep a shared
    // pointer of their own.
    static VUDAFish2D& fishOf(const VUDAView& view, std::int64_t id) { return *view.screen.gameFishs.at(id); }
    // Where the fish shows and which way its head points, on the screen.
    static std::pair<engine::Vec2, double> onScreen(const VUDAFish2D& fish) {
        const auto parent = fish.node->parent();
        const engine::Vec2 at = parent->convertToWorldSpace(fish.node->position());
        // The heading comes from a second point one unit ahead of the fish, with rotation counted
        // clockwise from up. As both points go through the parent, a mirrored sea is accounted
        // for: rotation 0 gives 0 in the plain sea and 180 in the mirrored one.
        const double r = fish.node->rotation() * kPi / 180;
        const engine::Vec2 ahead = parent->convertToWorldSpace(
            fish.node->position() + engine::Vec2{static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))});
        return {at, std::atan2(ahead.x - at.x, ahead.y - at.y) * 180 / kPi};
    }
};

TEST_F(VUDATroopScreen, EndsEachGroupByItsTimeAndTheTroopAtTheLongestAndGoesFifteenSecondsLater) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // A Waltz group: 8 s, a 2 s rest, 5 s, then its 10 s; a Normal group of 20 s beside it.
    troop(999, {group(1, 100, {fishAt(70, 2, 600, 300), fishAt(71, 3, 100, 400)},
                      {leg({{100, 300}, {900, 300}}, 2), leg({{900, 300}, {600, 700}})}),
                group(0, 100, {fishAt(80, 4, 0, 0), fishAt(81, 4, -60, 0)}, {leg({{-500, 100}, {1500, 100}})})});
    ASSERT_EQ(view->screen.gameTroops.size(), 1u);
    const std::shared_ptr<VUDAFishTroop> made = view->screen.gameTroops[0];
    // The longest group decides. Waltz: 800 / 100 = 8 s, a rest of 2 s, then a leg of 300 across
    // and 400 up, so 500 / 100 = 5 s, and 10 s more make 25. Normal: 2000 / 100 = 20 s.
    EXPECT_DOUBLE_EQ(made->endSeconds(), 25);
    EXPECT_FALSE(view->getNodeByName("VUDA_Node_Tip_Troop_Come")->isVisible()) << "no tip at a dead fish";
    // The Waltz fish stand where the message puts them in the sea, made relative to the group's start.
    EXPECT_EQ(fishOf(*view, 70).node->position(), (engine::Vec2{500, 0}));
    EXPECT_EQ(made->nodeFishTroop->parent(), view->getNodeByName("VUDA_Layer_Fish"));
    EXPECT_NEAR(made->groupNodes[0]->position().x, 100, 2) << "at the group's start, a frame on";
    EXPECT_NEAR(made->groupNodes[0]->position().y, 300, 0.01);
    // The Normal fish keep their offsets and angles.
    EXPECT_EQ(fishOf(*view, 81).node->position(), (engine::Vec2{-60, 0}));

    // Held here because the map lets go of the fish after its escape, while its state is still
    // checked later.
    const auto waltzing = view->screen.gameFishs.at(70);
    host.advance(2500);
    // A quarter turn in 2.5 s means a full turn takes 10 s.
    EXPECT_NEAR(turn(made->groupNodes[0]->rotation()), -90, 1) << "a quarter turn counter-clockwise";
    host.advance(12700);  // 15.2 s: the Waltz group's legs are done
    // After its legs, at 8 + 2 + 5 = 15 s, the group hands its fish to the sea layer, where each
    // swims by its own move action for the last 10 s.
    EXPECT_EQ(fishOf(*view, 70).node->parent(), view->getNodeByName("VUDA_Layer_Fish"));
    EXPECT_TRUE(fishOf(*view, 70).node->getActionByTag(VUDAFish2D::ACTION_TROOP_MOVE_TAG));
    host.advance(4600);  // 19.8 s
    EXPECT_TRUE(fishOf(*view, 80).isActive());
    host.advance(400);
    EXPECT_TRUE(fishOf(*view, 80).isEscaped());
    EXPECT_TRUE(fishOf(*view, 70).isActive());
    // The remaining checks stand in pairs just before and just after a limit: 24.8 and 25.3 s for
    // the end, 39.9 and 40.3 s for the removal of the node.
    host.advance(4600);  // 24.8 s
    EXPECT_FALSE(made->ended());
    host.advance(500);
    EXPECT_TRUE(made->ended());
    EXPECT_TRUE(waltzing->isEscaped());
    EXPECT_TRUE(made->getFishs().empty());
    host.advance(14600);  // 39.9 s
    EXPECT_TRUE(made->nodeFishTroop->parent());
    host.advance(400);
    EXPECT_FALSE(made->nodeFishTroop->parent()) << "gone 15 s after the end";
    EXPECT_TRUE(view->screen.gameTroops.empty());
    EXPECT_FALSE(view->screen.gameFishs.contains(70)) << "escaped troop fish leave the map";
}

TEST_F(VUDATroopScreen, ADiscreteGroupOfFourScattersRightUpLeftAndDown) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // The path has a single point, so the group has nothing to travel and scatters straight away.
    // The Normal group beside it needs 1000 / 10 = 100 s, well past the last check, so the end of
    // the troop does not make the scattered fish escape.
    troop(999, {group(3, 50,
                      {fishAt(60, 1, 20, 0, 45), fishAt(61, 1, 0, 20), fishAt(62, 1, -20, 0), fishAt(63, 1, 0, -20)},
                      {leg({{568, 320}})}),
                // A slow Normal group keeps the troop going.
                group(0, 10, {fishAt(90, 5, 0, 0)}, {leg({{0, 600}, {1000, 600}})})});
    EXPECT_EQ(fishOf(*view, 60).node->rotation(), 0) << "Discrete fish start head up";
    runFrames(2);
    // These are the offsets from the message added to the group's point, for instance 568 + 20 =
    // 588 for the first fish.
    const std::array<engine::Vec2, 4> start{engine::Vec2{588, 320}, {568, 340}, {548, 320}, {568, 300}};
    for (int i = 0; i < 4; ++i) {
        const VUDAFish2D& fish = fishOf(*view, 60 + i);
        EXPECT_EQ(fish.node->parent(), view->getNodeByName("VUDA_Layer_Fish"));
        EXPECT_NEAR(fish.node->position().x, start[i].x, 0.5);
        EXPECT_NEAR(fish.node->position().y, start[i].y, 0.5);
    }
    host.advance(1050);
    // The first second is spent turning: 90, 0, -90 and -180 degrees for right, up, left and down.
    // turn() maps the last to 180.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(turn(fishOf(*view, 60 + i).node->rotation()), turn(90 - 90 * i), 0.5) << i;
    host.advance(30100);
    for (int i = 0; i < 4; ++i) {
        // With four fish the directions lie a quarter circle apart. Each swims 1500 at speed 50,
        // which takes 30 s; the second goes straight up, from y 340 to 1840.
        const double theta = i * kPi / 2;
        const VUDAFish2D& fish = fishOf(*view, 60 + i);
        EXPECT_TRUE(fish.isActive());
        EXPECT_NEAR(fish.node->position().x, start[i].x + 1500 * std::cos(theta), 1) << i;
        EXPECT_NEAR(fish.node->position().y, start[i].y + 1500 * std::sin(theta), 1) << i;
    }
}

TEST_F(VUDATroopScreen, OnePointTroopsEndAtOnceAndTwoEndingTogetherAreBothRemoved) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // One point means no distance and no time, so both troops are over within the first frames.
    troop(999, {group(0, 100, {fishAt(50, 1, 0, 0)}, {leg({{300, 300}})})});
    troop(998, {group(0, 100, {fishAt(51, 1, 0, 0)}, {leg({{400, 300}})})});
    ASSERT_EQ(view->screen.gameTroops.size(), 2u);
    // Both are held here because the screen drops them from its list. They run out in the same
    // stretch of time, where removing one while walking the list could skip the other.
    const auto first = view->screen.gameTroops[0], second = view->screen.gameTroops[1];
    runFrames(2);
    EXPECT_TRUE(first->ended());
    EXPECT_TRUE(second->ended());
    EXPECT_TRUE(fishOf(*view, 50).isEscaped());
    EXPECT_TRUE(fishOf(*view, 51).isEscaped());
    host.advance(14800);
    EXPECT_TRUE(first->nodeFishTroop->parent());
    EXPECT_TRUE(second->nodeFishTroop->parent());
    host.advance(400);
    EXPECT_FALSE(first->nodeFishTroop->parent());
    EXPECT_FALSE(second->nodeFishTroop->parent());
}

TEST_F(VUDATroopScreen, GroupsThatCannotBePlacedAreLeftOutAndTheRestCome) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // The three groups differ in what is missing: no speed to divide the distance by, no leg at
    // all, and an empty first leg. In the last the start is taken from the first leg that has a
    // point, (300, 300).
    troop(999, {group(1, 0, {fishAt(40, 1, 0, 0)}, {leg({{300, 300}, {600, 300}})}),
                group(1, 100, {fishAt(41, 1, 0, 0)}, Json::array()),
                group(0, 100, {fishAt(42, 1, 0, 0)}, {leg({}), leg({{300, 300}, {600, 300}})})});
    EXPECT_FALSE(view->screen.gameFishs.contains(40)) << "no speed";
    EXPECT_FALSE(view->screen.gameFishs.contains(41)) << "no point";
    ASSERT_TRUE(view->screen.gameFishs.contains(42)) << "an empty leg is no reason";
    ASSERT_EQ(view->screen.gameTroops.size(), 1u);
    EXPECT_NEAR(view->screen.gameTroops[0]->groupNodes[0]->position().x, 300, 2) << "its first point, a frame on";
    EXPECT_NEAR(view->screen.gameTroops[0]->groupNodes[0]->position().y, 300, 0.01);
}

TEST_F(VUDATroopScreen, InTheMirroredSeaFishLeaveSpinningAndScatteringGroupsWithoutAJump) {
    auto view = open();
    ASSERT_TRUE(view);
    seated(2, 0);
    by(201, "ByNotifyScene", {{"PauseTime", 5}});
    ASSERT_EQ(view->getNodeByName("VUDA_Layer_Fish")->scaleY(), -1);
    troop(999, {group(1, 60, {fishAt(70, 2, 500, 400), fishAt(71, 3, 300, 250, 30)},
                      {leg({{400, 300}, {700, 300}, {700, 500}, {400, 500}})}),
                group(3, 60, {fishAt(80, 2, 30, 0), fishAt(81, 2, 0, 30), fishAt(82, 2, -30, 0)},
                      {leg({{200, 200}, {900, 450}})})});
    // At speed 60 both groups have gone about 198 of their 800 and 743, so they are caught in mid
    // path, with the Waltz group turned.
    host.advance(3300);
    const auto made = view->screen.gameTroops.at(0);
    for (std::size_t g = 0; g < 2; ++g) {
        std::vector<std::pair<engine::Vec2, double>> before;
        for (const auto& fish : made->getFishs()[g])
            before.push_back(onScreen(*fish));
        // No time passes between the two measurements, so a difference in place or heading is a
        // jump made by moving the fish to the sea layer. Measuring on the screen matters, since
        // the mirror reverses the sense of rotation there.
        made->beGroupEscape(g);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const VUDAFish2D& fish = *made->getFishs()[g][i];
            const auto [at, heading] = onScreen(fish);
            EXPECT_EQ(fish.node->parent(), view->getNodeByName("VUDA_Layer_Fish"));
            EXPECT_NEAR(at.x, before[i].first.x, 0.01) << g << "/" << i;
            EXPECT_NEAR(at.y, before[i].first.y, 0.01) << g << "/" << i;
            EXPECT_NEAR(turn(heading - before[i].second), 0, 0.01) << g << "/" << i;
        }
    }
    // A second end of the group changes nothing: the fish swims out at the group's speed, not twice it.
    const engine::Vec2 moving = fishOf(*view, 70).node->position();
    made->beGroupEscape(0);
    EXPECT_EQ(fishOf(*view, 70).node->position(), moving);
    host.advance(1000);
    const engine::Vec2 later = fishOf(*view, 70).node->position();
    // One move covers 60 in the second; a second move added by the repeated call would make it
    // 120.
    EXPECT_NEAR(std::hypot(later.x - moving.x, later.y - moving.y), 60, 2);
}

TEST_F(VUDATroopScreen, ASceneTroopTipsStopsFiringForASecondPurgesTheFishThenComes) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    fishes({fish(5, 3), fish(6, 4)});
    const auto old = view->screen.gameFishs.at(5);
    by(203, "ByNotifyFishArray",
       {{"DeadFishID", 0}, {"FishArrays", {group(0, 100, {fishAt(70, 2, 0, 0)}, {leg({{0, 300}, {1200, 300}})})}}});
    EXPECT_TRUE(view->getNodeByName("VUDA_Node_Tip_Troop_Come")->isVisible());
    EXPECT_TRUE(view->getNodeByName("VUDA_Layer_Surf")->isVisible()) << "the surf sweeps";
    // Until the wait is over, the old fish swim on and the new troop is not yet made, though
    // firing is already off.
    host.advance(950);  // 19 ticks
    EXPECT_FALSE(view->screen.gameAction->fireSwitch());
    EXPECT_TRUE(old->isActive());
    EXPECT_TRUE(view->screen.gameTroops.empty());
    host.advance(100);  // the 21st tick
    EXPECT_TRUE(view->screen.gameAction->fireSwitch());
    EXPECT_FALSE(view->getNodeByName("VUDA_Node_Tip_Troop_Come")->isVisible());
    // Purged and captured are separate states: a purged fish goes without having been caught.
    EXPECT_TRUE(old->isPurged());
    EXPECT_FALSE(old->isCaptured()) << "gone without dying";
    ASSERT_EQ(view->screen.gameTroops.size(), 1u);
    EXPECT_TRUE(view->screen.gameFishs.at(70)->isActive());
    host.advance(200);
    EXPECT_FALSE(view->screen.gameFishs.contains(5));
}

TEST_F(VUDATroopScreen, ATroopAtAFishCaughtHalfASecondBeforeStartsWhereItWas) {
    auto view = open();
    ASSERT_TRUE(view);
    seated(2, 0);
    by(201, "ByNotifyScene", {{"PauseTime", 5}});
    fishes(Json::array({fish(5, 3)}));
    host.advance(1500);
    // The place is read before the catch, in the sea's own coordinates, so it can be compared with
    // a group node directly even though the sea is mirrored.
    const auto place = view->screen.getFishPos(5);
    ASSERT_TRUE(place);
    by(102, "ByNotifyCrash",
       {{"ChairID", 0}, {"FishScore", 100300}, {"BulletID", 1}, {"Fishs", {{{"FishID", 5}, {"FishScore", 300}}}}});
    host.advance(500);
    EXPECT_FALSE(view->screen.gameFishs.contains(5)) << "caught and off the map";
    // The path is relative to where the dead fish was, so the point (0, 0) puts the group exactly
    // there. The fish has left the map by now, so its place must come from a record kept after the
    // catch.
    troop(5, {group(3, 50, {fishAt(60, 1, 0, 0)}, {leg({{0, 0}})})});
    ASSERT_EQ(view->screen.gameTroops.size(), 1u);
    EXPECT_NEAR(view->screen.gameTroops[0]->groupNodes[0]->position().x, place->x, 0.5);
    EXPECT_NEAR(view->screen.gameTroops[0]->groupNodes[0]->position().y, place->y, 0.5);
    EXPECT_FALSE(view->getNodeByName("VUDA_Node_Tip_Troop_Come")->isVisible());
    // A second later neither map holds it: the troop starts at the sea's origin.
    host.advance(700);
    // By now 500 + 700 = 1200 ms have passed since the catch and the place is forgotten. The first
    // troop still counts in the list, as even an ended one stays there for 15 s.
    troop(5, {group(3, 50, {fishAt(61, 1, 0, 0)}, {leg({{0, 0}})})});
    ASSERT_EQ(view->screen.gameTroops.size(), 2u);
    EXPECT_EQ(view->screen.gameTroops[1]->groupNodes[0]->position(), (engine::Vec2{0, 0}));
}

}  // namespace
