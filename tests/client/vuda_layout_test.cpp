// The fishing screen as its layout builds it and as the table's logic counts on it: what a fresh screen
// shows, the twenty names bound by the prefix, the cannon pivots, the mirrored sea, the surf's strip,
// the places of the cannon buttons and the seat tip, and which touches reach the firing area.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/games/vuda/VUDAView.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "support/CaseNames.h"
#include "vuda_fixture.h"

namespace {

using namespace vudatest;

// The prefix test looks up each of these through the view and then expects exactly 20 prefixed
// nodes in the tree, so a name added here needs that literal raised as well.
const char* const kNames[] = {
    "VUDA_Image_Background", "VUDA_Layer_Fish",        "VUDA_Layer_Surf",          "VUDA_Layer_Bullet",
    "VUDA_Layer_Net",        "VUDA_Layer_Effect",      "VUDA_Layer_Player",        "VUDA_Layer_Action",
    "VUDA_Node_Tip",         "VUDA_Player_LD",         "VUDA_Player_RD",           "VUDA_Player_RU",
    "VUDA_Player_LU",        "VUDA_Buttons_Cannon",    "VUDA_Button_Cannon_Add",   "VUDA_Button_Cannon_Sub",
    "VUDA_Button_Exit",      "VUDA_Node_Tip_Trooping", "VUDA_Node_Tip_Troop_Come", "VUDA_Node_Tip_Seat"};

// Plain nodes and layers have a bounding box but do not count as drawing. Subclasses of the four
// types match through the cast, while a widget outside them would pass unnoticed.
bool draws(const engine::Node& node) {
    return dynamic_cast<const engine::Sprite*>(&node) || dynamic_cast<const engine::ui::ImageView*>(&node) ||
           dynamic_cast<const engine::ui::Text*>(&node) || dynamic_cast<const engine::ui::Button*>(&node);
}

// The named nodes under which something visible is drawn on the screen.
void drawnOnScreen(const engine::NodePtr& node, const std::string& owner, std::set<std::string>& owners) {
    // A hidden node ends the walk for its whole subtree, so a visible child under a hidden parent
    // is not reported.
    if (!node->isVisible()) return;
    std::string name = owner;
    // A node without a name of its own is credited to the nearest named ancestor, handed down as
    // owner.
    if (node->name().rfind("VUDA_", 0) == 0 || node->name() == "Wait") name = node->name();
    // The four seats each hold a "Wait", so the parent's name keeps them apart: under
    // VUDA_Player_LD it becomes "VUDA_Player_LD/Wait". This has to follow the line above, which
    // would leave the bare name.
    if (node->name() == "Wait") name = node->parent()->name() + "/Wait";
    const engine::Rect box = node->worldBoundingBox();
    // The comparisons are strict, so a box that only touches an edge, such as one with maxY of 0,
    // counts as off the screen.
    if (draws(*node) && box.maxX() > 0 && box.minX() < 1136 && box.maxY() > 0 && box.minY() < 640)
        owners.insert(name);
    for (const auto& child : node->children())
        drawnOnScreen(child, name, owners);
}

// Taken from the world box, so the result does not depend on the node's anchor. The tests use it
// both as an expected place and as the point to tap.
engine::Vec2 centre(const engine::NodePtr& node) {
    const engine::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
}

TEST_F(VUDATable, AFreshScreenShowsTheSeaTheFourWaitingPlatesAndTheExitOnly) {
    auto view = open();
    ASSERT_TRUE(view);
    std::set<std::string> owners;
    // The walk starts with an empty owner, so anything drawn outside a named node would add "" to
    // the set and fail the comparison.
    drawnOnScreen(view->getResourceNode(), "", owners);
    EXPECT_EQ(owners,
              (std::set<std::string>{"VUDA_Image_Background", "VUDA_Player_LD/Wait", "VUDA_Player_RD/Wait",
                                     "VUDA_Player_RU/Wait", "VUDA_Player_LU/Wait", "VUDA_Button_Exit"}));
    EXPECT_LT(centre(view->getNodeByName("VUDA_Button_Cannon_Add")).y, 0)
        << "the cannon buttons wait below the screen";
    EXPECT_EQ(centre(view->getNodeByName("VUDA_Button_Exit")), (engine::Vec2{1095, 600}));
}

TEST_F(VUDATable, ThePrefixBindsTwentyNamesAndNothingInsideThePrefabs) {
    auto view = open();
    ASSERT_TRUE(view);
    for (const char* name : kNames)
        EXPECT_TRUE(view->getNodeByName(name)) << name;
    // Image_Surf, Cannon and Image_Bg do exist deeper in the tree, where the pivot test reaches
    // them with getChildByName. The view's own lookup must still find nothing for them.
    for (const char* name : {"Image_Surf", "Cannon", "Sprite", "Image_Bg", "Info"})
        EXPECT_FALSE(view->getNodeByName(name)) << name;
    // A std::function, because the lambda has to call itself by name.
    std::function<int(const engine::NodePtr&)> count = [&](const engine::NodePtr& node) {
        int n = node->name().rfind("VUDA_", 0) == 0 ? 1 : 0;
        for (const auto& child : node->children())
            n += count(child);
        return n;
    };
    // Together with the twenty successful lookups, a total of 20 rules out both a duplicate and a
    // prefixed node missing from kNames.
    EXPECT_EQ(count(view->getResourceNode()), 20) << "each name once in the whole tree";
}

TEST_F(VUDATable, CannonPivotsMirroredSeaAndTheSurfStrip) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // The upper pivots mirror the lower ones over the 640 height: 49 + 591 = 640. Left and right
    // lie 320 apart, the same shift the button places show between the two lower seats.
    const std::pair<VUDASeat, VUDAPoint> pivots[] = {{VUDASeat::LD, {400, 49}},
                                                     {VUDASeat::RD, {720, 49}},
                                                     {VUDASeat::RU, {720, 591}},
                                                     {VUDASeat::LU, {400, 591}}};
    for (const auto& [seat, at] : pivots) {
        ASSERT_TRUE(view->screen.player(seat));
        EXPECT_EQ(view->screen.player(seat)->getCannonWorldPos(), at) << VUDARules::seatName(seat);
        const auto cannon = view->getNodeByName(std::string("VUDA_Player_") + VUDARules::seatName(seat))
                                ->getChildByName("Cannon");
        EXPECT_EQ(cannon->rotation(), VUDARules::upForClient(seat) ? 180 : 0);
    }

    auto sea = view->getNodeByName("VUDA_Layer_Fish");
    auto fish = engine::Node::create();
    fish->setPosition(100, 100);
    sea->addChild(fish);
    EXPECT_EQ(fish->convertToWorldSpace({0, 0}), (engine::Vec2{100, 100}));
    // The flip turns about the middle height of 320, so the fish keeps its own position while its
    // world y goes from 100 to 640 - 100 = 540.
    sea->setScaleY(-1);
    EXPECT_EQ(fish->convertToWorldSpace({0, 0}), (engine::Vec2{100, 540}));

    auto surf = view->getNodeByName("VUDA_Layer_Surf");
    // Narrowing the layer to 568 must keep it against the right edge, giving a box from 1136 - 568
    // = 568 to 1136.
    surf->setContentSize({568, 640});
    auto foam = surf->getChildByName("Image_Surf");
    foam->setPosition(568, 0);
    const engine::Rect strip = foam->worldBoundingBox();
    EXPECT_EQ(strip.minX(), 568);
    EXPECT_EQ(strip.maxX(), 868);
    const engine::Rect shown = surf->worldBoundingBox();
    EXPECT_EQ(shown.minX(), 568) << "the layer clips to the right half";
    EXPECT_EQ(shown.maxX(), 1136);
    const engine::Rect incoming = surf->getChildByName("Image_Bg")->worldBoundingBox();
    EXPECT_EQ(incoming.minX(), 0);
    EXPECT_EQ(incoming.maxX(), 1136);
    // One mirror alone would put local x 10 at 1136 - 10 = 1126; getting 10 back shows that the
    // picture is mirrored once more inside the layer.
    EXPECT_EQ(surf->getChildByName("Image_Bg")->convertToWorldSpace({10, 0}).x, 10)
        << "the two mirrors cancel";
}

struct PlaceCase {
    const char* name;
    int chair;
    engine::Vec2 add, sub, tip;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlaceCase. Without it a failing case would print as raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}
class VUDAPlaces : public VUDATable, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(VUDAPlaces, TheCannonButtonsAndTheSeatTipGoToTheUsersCannon) {
    const PlaceCase& c = GetParam();
    auto view = open();
    ASSERT_TRUE(view);
    // The second argument must differ from the tested chair: chair 0 gets 1, the others get 0.
    seated(c.chair, c.chair == 0 ? 1 : 0);
    // The buttons stand 80 to either side of the cannon pivot: 400 + 80 = 480 and 400 - 80 = 320
    // on the left, 800 and 640 around 720 on the right.
    EXPECT_EQ(centre(view->getNodeByName("VUDA_Button_Cannon_Add")), c.add);
    EXPECT_EQ(centre(view->getNodeByName("VUDA_Button_Cannon_Sub")), c.sub);
    auto tip = view->getNodeByName("VUDA_Node_Tip_Seat");
    // The tip's offset is the pivot minus the screen's middle: 400 - 568 = -168 and 49 - 320 =
    // -271, or 720 - 568 = 152 on the right.
    EXPECT_EQ(tip->position(), c.tip);
    EXPECT_EQ(tip->getChildByName("Image_Mask")->convertToWorldSpace({568, 320}), (engine::Vec2{568, 320}))
        << "the mask stays on the screen";
}

// Chair 3 expects the same numbers as chair 0, so the places follow the seat where the user is
// drawn and not the chair number.
INSTANTIATE_TEST_SUITE_P(Seats, VUDAPlaces,
                         ::testing::Values(PlaceCase{"lowerLeft", 0, {480, 27}, {320, 27}, {-168, -271}},
                                           PlaceCase{"lowerRight", 1, {800, 27}, {640, 27}, {152, -271}},
                                           PlaceCase{
                                               "chairThreeLowerLeft", 3, {480, 27}, {320, 27}, {-168, -271}}),
                         casenames::ByName());

TEST_F(VUDATable, ButtonTouchesNeverReachTheFiringArea) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    by(201, "ByNotifyScene", {{"CurStatus", 1}, {"SurplusTime", 30}});
    // Remembers how much was sent during seating, so that only messages caused by the taps are
    // compared, and serves below as the index of the first of them.
    const std::size_t sent = host.sent().size();
    tapAt(centre(view->getNodeByName("VUDA_Button_Cannon_Add")));
    tapAt(centre(view->getNodeByName("VUDA_Button_Cannon_Sub")));
    runFrames(2);
    EXPECT_TRUE(view->screen.gameAction->touches.empty());
    // Must be an ASSERT, since the next line indexes the sent list and would run past its end if
    // no message had gone out.
    ASSERT_EQ(pairsSentAfter(sent), (std::vector<std::pair<int, int>>{{150, 105}, {150, 105}}));
    EXPECT_EQ(host.decodeSent(host.sent()[sent], "by.message.ByChangeCannon"), (Json{{"Cannon", true}}));

    // Over a seat, a notice and the seat tip the touch reaches it.
    for (const engine::Vec2 at :
         {centre(view->getNodeByName("VUDA_Player_RU")), engine::Vec2{568, 320}, engine::Vec2{400, 60}})
        tapAt(at);
    EXPECT_EQ(view->screen.gameAction->touches.size(), 3u);
    tapAt(centre(view->getNodeByName("VUDA_Button_Exit")));
    runFrames(2);
    // The count is still the three from the taps above: the exit's tap added none, and running
    // frames did not clear the list.
    EXPECT_EQ(view->screen.gameAction->touches.size(), 3u);
    EXPECT_EQ(alerts().size(), 1u) << "the exit asks first";
}

}  // namespace
