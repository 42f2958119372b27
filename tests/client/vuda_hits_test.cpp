// Bullets, contacts and nets at the fishing table: a bullet's flight and its bounces off the screen's
// edges, its node and body, the contacts the scene's physics world reports to the table, and the nets'
// pools.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/HCServices.h"
#include "app/games/vuda/VUDAView.h"
#include "app/games/vuda/modules/base/VUDABullet.h"
#include "app/games/vuda/modules/base/VUDAFish2D.h"
#include "app/games/vuda/modules/base/VUDANet.h"
#include "app/games/vuda/modules/entity/VUDAHitBody.h"
#include "app/games/vuda/modules/entity/VUDANetEntity.h"
#include "engine/nodes/Sprite.h"
#include "engine/physics/PhysicsBody.h"
#include "support/CaseNames.h"
#include "vuda_fixture.h"

namespace {

using namespace vudatest;

// ---- the edges -----------------------------------------------------------------------------------

struct EdgeCase {
    // casenames::ByName and PrintTo both work from this field, so it has to be unique in the list
    // and fit for a test name.
    const char* name;
    // Heading before the turn: 0 points up and angles grow clockwise, so a step moves along (sin,
    // cos) of the angle; 90 is right and -45 is up and to the left.
    double degrees;
    // The bullet's place at the last step and now. The turn is worked out on the line between
    // them, so `at` may already be past an edge.
    VUDAPoint from, at;
    // The new heading and the crossing point on the edge, or nullopt where the bullet keeps its
    // course.
    std::optional<VUDABullet::Turn> turn;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the raw bytes of the struct, so it must stay in the namespace of EdgeCase.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class BulletEdges : public ::testing::TestWithParam<EdgeCase> {};

// Checks the pure geometry of reflect, with no scene or node: heading and two points in, optional
// turn out.
TEST_P(BulletEdges, TurnTheBulletWhereItsLineCrossedTheFirstEdge) {
    const EdgeCase& c = GetParam();
    const auto turn = VUDABullet::reflect(c.degrees, c.from, c.at);
    ASSERT_EQ(turn.has_value(), c.turn.has_value());
    // Both sides are empty here, since the assertion above already required them to agree; without
    // this return the lines below would dereference an empty optional.
    if (!turn) return;
    EXPECT_DOUBLE_EQ(turn->degrees, c.turn->degrees);
    // The expected crossings are written to one decimal, hence the tolerance; the headings are
    // exact.
    EXPECT_NEAR(turn->point.x, c.turn->point.x, 0.05);
    EXPECT_NEAR(turn->point.y, c.turn->point.y, 0.05);
}

// The top and bottom edges turn d into 180 - d, the side edges into -d. TopEdge climbs 40 of its
// 61.5 pixels before y = 640, so it crosses at x = 500 + 40 * tan 30 = 523.1. In the corner case x
// reaches 0 at y = 10, before y reaches 0, so the side wins. At 90 degrees the top edge gives 180
// - 90 = 90, the same heading, hence no turn.
INSTANTIATE_TEST_SUITE_P(
    Flight, BulletEdges,
    ::testing::Values(
        EdgeCase{"TopEdge", 30, {500, 600}, {535.5, 661.5}, VUDABullet::Turn{150, {523.1, 640}}},
        EdgeCase{"LeftEdge", -45, {30, 300}, {-20, 350}, VUDABullet::Turn{45, {0, 330}}},
        EdgeCase{"RightEdge", 60, {1100, 300}, {1161.5, 335.5}, VUDABullet::Turn{-60, {1136, 320.8}}},
        EdgeCase{"BottomEdge", 135, {500, 20}, {550, -30}, VUDABullet::Turn{45, {520, 0}}},
        EdgeCase{"CornerTurnsOffTheSideFirst", -135, {20, 30}, {-30, -20}, VUDABullet::Turn{135, {0, 10}}},
        EdgeCase{"InsideTheScreen", 30, {500, 300}, {535.5, 361.5}, std::nullopt},
        EdgeCase{"OnTheEdgeIsInside", 30, {500, 600}, {523, 640}, std::nullopt},
        EdgeCase{"ATurnToTheSameDirectionIsNone", 90, {1100, 630}, {1130, 650}, std::nullopt}),
    casenames::ByName());

// ---- bullets on the table ------------------------------------------------------------------------

class VUDABullets : public VUDATable {
protected:
    // A bullet of the record on the bullet layer, outside the scene's map (so that only the test steps it).
    std::shared_ptr<VUDABullet> flying(const VUDAView& view, VUDABulletRecord record) {
        // Built directly instead of through receiveFire, so the record never enters gameBullets
        // and the scene's loop does not call update on it.
        auto bullet = std::make_shared<VUDABullet>(record);
        bullet->addToView(view.getNodeByName("VUDA_Layer_Bullet"));
        return bullet;
    }
    // A fish's body on the fish layer, where a fish of the map with that id would carry it.
    static engine::NodePtr fishBody(const VUDAView& view, std::int64_t id, VUDAPoint at, double half = 40) {
        auto node = engine::Node::create();
        node->setName("Fish");
        // The tag is the only thing that ties this bare node to a fish id, so it must equal the id
        // of the fish it stands for.
        node->setTag(static_cast<int>(id));
        node->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
        // The corners are relative to the node: with the default half of 40, a body placed at y =
        // 420 has its lower edge at 380.
        node->setPhysicsBody(VUDAHitBody::fish({{-half, half}, {half, half}, {half, -half}, {-half, -half}}));
        view.getNodeByName("VUDA_Layer_Fish")->addChild(node);
        return node;
    }
    // In the scene's map and not freed (an ended bullet leaves the map at the next loop step).
    static bool stillFlying(const VUDAView& view, std::int64_t id) {
        // Both conditions are needed: right after a hit the bullet can still be in the map
        // although it is no longer active.
        const auto found = view.screen.gameBullets.find(id);
        return found != view.screen.gameBullets.end() && found->second->isActive();
    }
    std::size_t netsOnScreen(const VUDAView& view) const {
        return view.getNodeByName("VUDA_Layer_Net")->childrenCount();
    }
};

// The node moves by itself as frames pass, while the edge check happens only in update. The test
// therefore advances six frames and then steps once by hand, which makes every overshoot
// predictable.
TEST_F(VUDABullets, ABulletFliesBouncesOffOneEdgeAStepAndStopsWhenFreed) {
    auto view = open();
    ASSERT_TRUE(view);
    auto top = flying(*view, {.id = 7, .chairid = 0, .level = 1, .degrees = 30, .position = {500, 600}});
    EXPECT_FLOAT_EQ(top->node()->rotation(), 30);
    host.advanceFrames(6);  // 0.1 s: 71 pixels along (sin 30, cos 30)
    EXPECT_NEAR(top->getBulletPos().x, 535.5, 0.1);
    EXPECT_NEAR(top->getBulletPos().y, 661.5, 0.1);
    // The bullet is 21.5 pixels above the screen by now; update puts it back on the crossing point
    // as well as turning it.
    top->update();
    EXPECT_DOUBLE_EQ(top->degrees(), 150);
    EXPECT_FLOAT_EQ(top->node()->rotation(), 150);
    EXPECT_NEAR(top->getBulletPos().x, 523.1, 0.1);
    EXPECT_NEAR(top->getBulletPos().y, 640, 0.01);
    host.advanceFrames(6);
    top->update();
    EXPECT_DOUBLE_EQ(top->degrees(), 150) << "back inside: no turn";
    EXPECT_NEAR(top->getBulletPos().y, 640 - 71 * std::cos(30 * 3.14159265358979 / 180), 0.1);

    // Out through the bottom-left corner: the left edge turns it first, the bottom edge a step later.
    auto corner = flying(*view, {.id = 8, .chairid = 0, .level = 1, .degrees = -135, .position = {20, 30}});
    // 71 pixels at -135 degrees take it to about (-30, -20), past two edges at once. One update
    // handles only the left edge, leaving it at (0, 10) heading 135; the next six frames carry it
    // below y = 0, where the second update turns it to 180 - 135 = 45.
    host.advanceFrames(6);
    corner->update();
    EXPECT_DOUBLE_EQ(corner->degrees(), 135);
    EXPECT_NEAR(corner->getBulletPos().x, 0, 0.01);
    EXPECT_LT(corner->getBulletPos().y, 30);
    host.advanceFrames(6);
    corner->update();
    EXPECT_DOUBLE_EQ(corner->degrees(), 45);
    EXPECT_NEAR(corner->getBulletPos().y, 0, 0.01);

    // Freed: its node is gone and nothing moves it any more.
    const VUDAPoint at = top->getBulletPos();
    // A reference of the test's own keeps the node alive, so that its parent and actions can still
    // be looked at after the bullet lets go of it.
    engine::NodePtr node = top->node();
    top->beFreed();
    EXPECT_FALSE(top->checkActivity());
    EXPECT_FALSE(node->hasParent());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    host.advanceFrames(6);
    top->update();
    // Freeing twice and stepping after the end must both be harmless: the position reported stays
    // the one from before the first beFreed.
    top->beFreed();
    EXPECT_EQ(top->getBulletPos(), at);
}

TEST_F(VUDABullets, ABulletsNodeShowsItsLevelAndCarriesABoxInTheBulletsGroup) {
    auto view = open();
    ASSERT_TRUE(view);
    // The level picks the number in the picture's name and energy adds the "_e" suffix.
    const struct {
        int level;
        bool energy;
        const char* picture;
    } cases[] = {{1, false, "vuda_bullet_1.png"}, {2, true, "vuda_bullet_2_e.png"}, {3, false, "vuda_bullet_3.png"}};
    for (const auto& c : cases) {
        auto bullet = flying(*view, {.id = 300000009, .chairid = 3, .level = c.level, .position = {300, 300},
                                     .energy = c.energy});
        const engine::NodePtr& root = bullet->node();
        EXPECT_EQ(root->name(), "Bullet");
        // The whole bullet id is kept in the node's int tag; 300000009 (chair 3, number 9) still
        // fits in 32 bits.
        EXPECT_EQ(root->tag(), 300000009);
        auto sprite = std::dynamic_pointer_cast<engine::Sprite>(root->getChildByName("Sprite"));
        ASSERT_TRUE(sprite && sprite->spriteFrame()) << c.picture;
        EXPECT_EQ(sprite->spriteFrame()->name, c.picture);
        const auto& body = root->physicsBody();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->group(), VUDAHitBody::kBulletGroup);
        // Category and contact mask share bit 1, so a meeting is reported, while the empty
        // collision mask keeps the physics world from pushing the bullet off its course.
        EXPECT_EQ(body->categoryBitmask(), 1u);
        EXPECT_EQ(body->contactTestBitmask(), 1u);
        EXPECT_EQ(body->collisionBitmask(), 0u);
        ASSERT_EQ(body->points().size(), 4u);
        const engine::Size size = sprite->contentSize();
        // Points 0 and 2 are the lower-left and upper-right corners, so their difference is the
        // size of the box, which must match the picture.
        EXPECT_FLOAT_EQ(body->points()[2].x - body->points()[0].x, size.width);
        EXPECT_FLOAT_EQ(body->points()[2].y - body->points()[0].y, size.height);
    }
}

// Runs the whole chain: receiveFire puts bullets in the scene's map, the physics world finds the
// contacts, and the table answers with a net and, for the user's own bullet on a swimming fish, a
// crash report (150, 102).
TEST_F(VUDABullets, TheWorldsContactsReachTheTableAsTheUsersHitsAndNets) {
    auto view = open();
    ASSERT_TRUE(view);
    // Seats the user at chair 0 and the bot at chair 1; the chair decides below whose bullets are
    // reported.
    seated();
    fishes({fish(5, 3), fish(6, 4), fish(7, 5), fish(8, 6)});
    fishBody(*view, 5, {400, 420});
    // Two fish the same bullet enters in one step.
    fishBody(*view, 6, {700, 420});
    // Same place as fish 6, so bullet 2 touches both bodies in one physics step and has to be
    // spent on the first alone.
    fishBody(*view, 7, {700, 420});
    // Taken after login and seating, so their messages don't count among those the bullets cause.
    const std::size_t sent = host.sent().size();

    view->screen.receiveFire({.id = 1, .chairid = 0, .level = 2, .degrees = 0, .position = {400, 300}});
    view->screen.receiveFire({.id = 2, .chairid = 0, .level = 1, .degrees = 0, .position = {700, 300}});
    host.advanceFrames(15);  // up to 177 pixels: into the fish at 80 pixels
    ASSERT_EQ(pairsSentAfter(sent), (std::vector<std::pair<int, int>>{{150, 102}, {150, 102}}));
    EXPECT_EQ(host.decodeSent(host.sent()[sent], "by.message.ByCrash"), (Json{{"FishID", {5}}, {"BulletID", 1}}));
    EXPECT_EQ(host.decodeSent(host.sent()[sent + 1], "by.message.ByCrash"),
              (Json{{"FishID", {6}}, {"BulletID", 2}}))
        << "one report for the bullet, the first fish it met";
    // The flash is looked up on the fish in the table's map, not on the hand-made body, which
    // shows that the contact was resolved through the id.
    EXPECT_TRUE(view->screen.gameFishs.at(5)->nodeFish->getActionByTag(VUDAFish2D::ACTION_HIT_TAG))
        << "the hit fish flashes";
    EXPECT_FALSE(view->screen.gameFishs.at(7)->nodeFish->getActionByTag(VUDAFish2D::ACTION_HIT_TAG));
    EXPECT_FALSE(stillFlying(*view, 1));
    EXPECT_EQ(netsOnScreen(*view), 2u);
    ASSERT_EQ(view->screen.shown.nets.size(), 2u);
    // The net takes over its bullet's level: bullet 1 was fired at level 2.
    EXPECT_EQ(view->screen.shown.nets[0].level, 2);
    // Where the bullet's box (36 high) met the fish's lower edge at 380, within one frame's flight.
    EXPECT_NEAR(view->screen.shown.nets[0].position.y, 380 - 18 + 6, 6);

    // Another chair's bullet opens its net and reports nothing; so does the user's on a fish no longer
    // swimming. A fish whose body is off lets a bullet pass.
    fishBody(*view, 8, {200, 420});
    // This body goes in before fish 9 is announced; both are in place before any bullet is fired.
    auto caught = fishBody(*view, 9, {900, 420});
    fishes(Json::array({fish(9, 2)}));
    // Only the fish's state changes; the hand-made body tagged 8 stays enabled. Bullet 3 therefore
    // still touches it and opens a net, but there is no swimming fish left to report.
    view->screen.gameFishs.at(8)->beCaptured(view->getNodeByName("VUDA_Layer_Fish"));
    caught->physicsBody()->setEnabled(false);
    const std::size_t before = host.sent().size();
    view->screen.receiveFire({.id = 100000004, .chairid = 1, .level = 3, .degrees = 0, .position = {400, 300}});
    view->screen.receiveFire({.id = 3, .chairid = 0, .level = 1, .degrees = 0, .position = {200, 300}});
    view->screen.receiveFire({.id = 4, .chairid = 0, .level = 1, .degrees = 0, .position = {900, 300}});
    host.advanceFrames(15);
    EXPECT_EQ(host.sent().size(), before);
    // The list still holds the two earlier nets; bullets 100000004 and 3 add one each, and bullet
    // 4 adds none because it met nothing.
    EXPECT_EQ(view->screen.shown.nets.size(), 4u);
    EXPECT_FALSE(stillFlying(*view, 100000004));
    EXPECT_FALSE(stillFlying(*view, 3));
    EXPECT_TRUE(stillFlying(*view, 4)) << "it flies on past the caught fish";
}

// ---- the fish's own bodies -----------------------------------------------------------------------

// Kind 16's outline is a diamond, so its bounding box has wide empty corners: (100, -40) from its
// position point lies in the box but outside the outline, (100, 40) inside both. Mirrored, the fish
// shows upside down, so on screen the two swap.
struct OutlineCase {
    // Becomes the test's name, so it must be unique among the cases.
    const char* name;
    bool mirrored;
    VUDAPoint offset;  // from the fish on screen, where the user's bullet starts
    // Whether the bullet, started at the offset, should count as a hit.
    bool meets;
};

void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes its table helpers from VUDABullets and its cases from WithParamInterface, so the same
// fixture serves both the TEST_P and the plain TEST_F below; the latter must not call GetParam.
class FishOutlines : public VUDABullets, public ::testing::WithParamInterface<OutlineCase> {
protected:
    // The table with the user at the bottom (chair 0) or at the top (chair 2: the sea mirrored), and a
    // still kind-16 fish in the fish layer.
    std::shared_ptr<VUDAView> tableWithFish(bool mirrored) {
        // The steps depend on each other: the scene must be open before the login is answered, and
        // the seat must be known before the scene message arrives.
        auto view = open();
        if (!view) return view;
        seated(mirrored ? 2 : 0, 1);
        by(201, "ByNotifyScene", {{"CurStatus", 1}, {"SurplusTime", 30}});
        // A path of a single point keeps the fish where it is, so the offsets of the cases hold
        // for as long as the test runs.
        auto fish = VUDAFish2D::createByPath({.id = 16, .speed = 90, .type = 16}, {{568, 400}});
        if (!fish) return nullptr;
        fish->addToView(view->getNodeByName("VUDA_Layer_Fish"));
        // Adding the node to the layer makes it touchable; the entry in the map is what lets a
        // contact find the fish under id 16.
        view->screen.gameFishs[16] = fish;
        return view;
    }
    // The user's bullet leaving the point straight away from the fish.
    static std::int64_t fireFrom(VUDAView& view, const VUDAFish2D& fish, VUDAPoint offset) {
        const int chair = view.table().userChairID;
        // Ids are numbered per chair in blocks of 100000000, so the user's first bullet is 1 at
        // chair 0 and 200000001 at chair 2.
        const std::int64_t id = chair * 100000000LL + 1;
        const VUDAPoint at = fish.getFishPos();
        // atan2 gets x before y because headings count clockwise from up: the offset (100, 40)
        // gives about 68 degrees. Flying outwards, a bullet that starts outside the outline can't
        // run into it later, so only the starting point decides.
        view.screen.receiveFire({.id = id,
                          .chairid = chair,
                          .level = 1,
                          .degrees = std::atan2(offset.x, offset.y) * 180 / 3.14159265358979,
                          .position = {at.x + offset.x, at.y + offset.y}});
        return id;
    }
};

TEST_P(FishOutlines, ABulletMeetsTheFishsOutlineNotItsBoundingBox) {
    const OutlineCase& c = GetParam();
    auto view = tableWithFish(c.mirrored);
    ASSERT_TRUE(view);
    // Guards the premise of the mirrored cases: without the flipped layer, the two offsets would
    // not swap their meaning.
    ASSERT_EQ(view->getNodeByName("VUDA_Layer_Fish")->scaleY(), c.mirrored ? -1 : 1);
    const std::size_t sent = host.sent().size();
    const std::int64_t bullet = fireFrom(*view, *view->screen.gameFishs.at(16), c.offset);
    // Three frames are about 35 pixels of flight, enough for the physics world to report a contact
    // while the bullet is still on screen.
    host.advanceFrames(3);
    if (c.meets) {
        ASSERT_EQ(pairsSentAfter(sent), (std::vector<std::pair<int, int>>{{150, 102}}));
        EXPECT_EQ(host.decodeSent(host.sent()[sent], "by.message.ByCrash"),
                  (Json{{"FishID", {16}}, {"BulletID", bullet}}));
        EXPECT_FALSE(stillFlying(*view, bullet));
    } else {
        EXPECT_TRUE(pairsSentAfter(sent).empty());
        EXPECT_TRUE(stillFlying(*view, bullet));
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, FishOutlines,
                         ::testing::Values(OutlineCase{"InsideTheOutline", false, {100, 40}, true},
                                           OutlineCase{"InTheBoxCornerOnly", false, {100, -40}, false},
                                           OutlineCase{"InsideTheMirroredOutline", true, {100, -40}, true},
                                           OutlineCase{"InTheMirroredBoxCornerOnly", true, {100, 40}, false}),
                         casenames::ByName());

// Uses the offset that hits in the InsideTheOutline case, so a miss here can only come from the
// catch.
TEST_F(FishOutlines, ACaughtFishIsMetNoMore) {
    auto view = tableWithFish(false);
    ASSERT_TRUE(view);
    auto fish = view->screen.gameFishs.at(16);
    // Makes sure there was a body to meet before the catch; otherwise the miss at the end would
    // prove nothing.
    ASSERT_TRUE(fish->node->physicsBody());
    by(102, "ByNotifyCrash",
       {{"ChairID", 1},
        {"FishScore", 60000},
        {"BulletID", 100000001},
        {"Fishs", {{{"FishID", 16}, {"FishScore", 40}}}}});
    ASSERT_TRUE(fish->isCaptured());
    // The node must still be in the layer, or the bullet would pass simply because nothing is
    // there.
    ASSERT_TRUE(fish->node->parent()) << "still on screen, playing its dead";
    const std::size_t sent = host.sent().size();
    const std::int64_t bullet = fireFrom(*view, *fish, {100, 40});
    host.advanceFrames(3);
    EXPECT_TRUE(pairsSentAfter(sent).empty());
    EXPECT_TRUE(stillFlying(*view, bullet)) << "it flies on through the caught fish";
}

// ---- nets ----------------------------------------------------------------------------------------

class VUDANets : public VUDABullets {
protected:
    // The pools are static and outlive a test, so leftovers would upset the counts and hand out
    // nets from another scene.
    void SetUp() override {
        VUDABullets::SetUp();
        VUDANetEntity::netPool().clear();
    }
    void TearDown() override {
        // Emptied before the base class tears down, so that no pooled node is held beyond the
        // client it belongs to.
        VUDANetEntity::netPool().clear();
        VUDABullets::TearDown();
    }
    // This overload hides the fixture's open() without arguments, which is why the tests below
    // call VUDABullets::open() to enter the table.
    std::shared_ptr<VUDANet> open(const VUDAView& view, int level, VUDAPoint at = {300, 300}) {
        auto net = std::make_shared<VUDANet>(at, level);
        net->addToView(view.getNodeByName("VUDA_Layer_Net"));
        return net;
    }
};

// Follows one net through its cycle: shown, played to the last picture, released between 1.0 and
// 1.3 seconds, then taken from the pool for the next net of its level.
TEST_F(VUDANets, AReusedNetCatchesAgainFromItsFirstPicture) {
    auto view = VUDABullets::open();
    ASSERT_TRUE(view);
    auto first = open(*view, 1, {200, 250});
    EXPECT_EQ(first->node->position(), (engine::Vec2{200, 250}));
    EXPECT_EQ(first->node->parent(), view->getNodeByName("VUDA_Layer_Net"));
    host.advance(1000);
    EXPECT_EQ(first->animation->currentFrame(), 7) << "the last picture stays until the release";
    EXPECT_TRUE(first->node->hasParent());
    host.advance(300);
    EXPECT_FALSE(first->node->hasParent());
    EXPECT_TRUE(first->netEntity->netFree);

    auto again = open(*view, 1);
    // The VUDANet objects differ, but they share the pooled entity, and with it the node and
    // timeline.
    EXPECT_EQ(again->netEntity, first->netEntity);
    EXPECT_EQ(again->animation, first->animation) << "the pooled net keeps its timeline";
    // The timeline was left at frame 7, so it has to be rewound and started again on reuse.
    EXPECT_EQ(again->animation->currentFrame(), 0);
    EXPECT_TRUE(again->animation->isPlaying());
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(again->node->getChildByName("Sprite"));
    ASSERT_TRUE(sprite && sprite->spriteFrame());
    EXPECT_EQ(sprite->spriteFrame()->name, "vuda_net_1_00.png");
}

TEST_F(VUDANets, EachLevelKeepsAtMostTwentyOneNetsAndMoreAreMadeForOneUse) {
    auto view = VUDABullets::open();
    ASSERT_TRUE(view);
    std::vector<std::shared_ptr<VUDANet>> nets;
    std::set<std::string> keys;
    // NetID is a static counter that goes up with each net made, so the next net gets this number
    // whatever earlier tests did.
    const int firstKey = VUDANet::NetID + 1;
    for (int i = 0; i < 22; ++i)
        nets.push_back(open(*view, 1));
    // NetID now stands at the last net's number, so the loop visits the 22 new ids; each must have
    // its own waiting coroutine, since a shared key could not release every net separately.
    for (int id = firstKey; id <= VUDANet::NetID; ++id) {
        const std::string key = VUDANet::kFinishKey + std::to_string(id);
        EXPECT_TRUE(services().HCUtilsCoroutine().isWaiting(key)) << key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 22u) << "every net of one tick finishes under a key of its own";
    EXPECT_EQ(VUDANetEntity::netPool()[1].size(), 21u);
    // Index 21 is the 22nd net: the pool was full at 21 with none free, so this one is marked as
    // outside it.
    EXPECT_TRUE(nets[21]->netEntity->netOutPool);
    EXPECT_FALSE(nets[20]->netEntity->netOutPool);
    EXPECT_TRUE(VUDANetEntity::netPool()[2].empty()) << "levels never share a pool";
    auto other = open(*view, 2);
    EXPECT_EQ(VUDANetEntity::netPool()[2].size(), 1u);

    // Held by the test so the node can be examined after its release.
    const engine::NodePtr oneUse = nets[21]->node;
    host.advance(1300);
    EXPECT_FALSE(oneUse->hasParent());
    EXPECT_TRUE(oneUse->isCleanedUp()) << "the 22nd is destroyed on release";
    EXPECT_FALSE(nets[20]->node->isCleanedUp()) << "the 21st waits in its pool";
    for (const auto& entity : VUDANetEntity::netPool()[1])
        EXPECT_TRUE(entity->netFree);
}

// Closing the table with nets still open must empty the pools, because an entity kept there would
// belong to a scene that is gone.
TEST_F(VUDANets, NetsStillOpenWhenTheTableClosesAreNeverHandedOutAgain) {
    auto view = VUDABullets::open();
    ASSERT_TRUE(view);
    auto done = open(*view, 3);
    host.advance(1300);
    // `done` has been released, so this net reuses its entity; the next finds that one busy and
    // needs a second.
    auto busy = open(*view, 3);
    EXPECT_EQ(busy->netEntity, done->netEntity);
    auto busyToo = open(*view, 3);
    ui().showScene(halltest::kRoomListView);
    // Lets the scene change take effect, and is far shorter than a net's life, so both nets are
    // still open when the table goes.
    runFrames(2);
    EXPECT_TRUE(VUDANetEntity::netPool()[3].empty());

    auto later = VUDANetEntity::createNet(3);
    EXPECT_NE(later, busy->netEntity);
    EXPECT_NE(later, busyToo->netEntity);
    // Still marked as in use: the emptied pool, not this flag, is why the old entity can't come
    // back.
    EXPECT_FALSE(busy->netEntity->netFree);
}

}  // namespace
