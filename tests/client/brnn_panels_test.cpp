// The bull table's result panels and table effects: each panel's named nodes and drawing order, nothing of
// it showing at frame 0, the lose panel's two end events and its removal, the win and zero panels leaving
// at their own end events, the continue button, the head strip with fewer than three winners; the effects
// removed at their event or at the end of their play; and the win and lose panels drawn headless in the
// middle of their play (brnn-shots/).
#include <filesystem>

#include "brnn_fixture.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Layout.h"
#include "layout/Loader.h"
#include "layout/Timeline.h"

namespace {

using namespace brnntest;

class BRNNPanels : public BRNNTable {
protected:
    void SetUp() override {
        BRNNTable::SetUp();
        // The pictures and the panels' sheet the build draws.
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
    }
    // The mirror is a setting of the shared FileUtils instance, which outlives the fixture. It is
    // reset here before the base teardown, so a suite that runs later in the same process does not
    // inherit it.
    void TearDown() override {
        engine::FileUtils::instance().setMirror("", "");
        BRNNTable::TearDown();
    }
    std::shared_ptr<BRNNView> table() {
        auto view = open();
        loginReply();
        push(151, "ServerScenceMessageFree", snapshot());
        host.advanceFrames(1);
        return view;
    }
    // Two winners for three slots, so the third slot has nobody. The first carries a full player
    // record, the second only a UserID, which lets a test see what a panel shows when the face is
    // missing. The scores lie on either side of ten thousand, where the strip changes how it
    // writes a number.
    static Json topTwo() {
        return Json::array({{{"WinLostScore", 100000}, {"PlayerInfo", someone(7, 1, 2)}},
                            {{"WinLostScore", 3000}, {"PlayerInfo", {{"UserID", 8}}}}});
    }
    // A missing node is reported as a non-fatal failure that names the path, and null is returned,
    // because a function with a return value cannot use the ASSERT macros. A null root takes the
    // same way, so calls can be nested and still report.
    static engine::NodePtr at(const engine::NodePtr& root, const std::string& path) {
        engine::NodePtr node = root ? root->findByPath(path) : nullptr;
        if (!node) ADD_FAILURE() << "no node " << path;
        return node;
    }
    // A null node or one of another type gives a marker text, so the comparison fails with a
    // readable message instead of following a null pointer.
    static std::string textOf(const engine::NodePtr& node) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(node);
        return label ? label->string() : "(not a text)";
    }
};

struct PanelCase {
    const char* module;
    const char* section;
    std::vector<std::string> events;  // at frame 72, in order
    std::vector<std::string> order;   // the root's children in drawing order; "motes", "glints", "digits"
    // Besides naming the picture, this tells the cases apart in ShowNothingAtFrameZero: 1 stands
    // for the win panel, while the lose and zero panels share 4 and are separated there by module
    // name.
    int face;                         // the first winner slot's placeholder face
};
void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.module;
}

// Replaces each group word by its names, in place, and passes any other name through. For example
// {"motes", "Button_1"} becomes the eleven mote names followed by "Button_1", twelve entries. The
// result is compared with the drawing order position by position, so the sequence inside each
// group matters as much as its members, even where the suffixes look unsorted.
std::vector<std::string> expand(const std::vector<std::string>& order) {
    const std::vector<std::string> motes = {
        "sbguangxiao04_39",         "sbguangxiao04_39_1",     "sbguangxiao04_39_1_0_0_1_0", "sbguangxiao04_39_1_0",
        "sbguangxiao04_39_0",       "sbguangxiao04_39_1_0_0_1", "sbguangxiao04_39_1_0_0",   "sbguangxiao04_39_1_0_0_0",
        "sbguangxiao04_39_0_0",     "sbguangxiao04_39_0_0_0", "sbguangxiao04_39_1_0_0_1_1"};
    const std::vector<std::string> glints = {"slzitiguangxiao_1", "slzitiguangxiao_1_0", "slzitiguangxiao_1_0_0",
                                             "slzitiguangxiao_1_0_0_0", "slzitiguangxiao_1_0_0_0_0"};
    const std::vector<std::string> digits = {"Sprite_11", "Sprite_7", "Sprite_8", "Sprite_9", "Sprite_10"};
    std::vector<std::string> out;
    for (const std::string& name : order) {
        // The last branch is a temporary, so the whole conditional yields a temporary copy;
        // binding it to a const reference keeps it alive for this turn of the loop. An empty group
        // means the name is no group word.
        const auto& group = name == "motes" ? motes : name == "glints" ? glints : name == "digits" ? digits
                                                                                                 : std::vector<std::string>{};
        if (group.empty()) out.push_back(name);
        out.insert(out.end(), group.begin(), group.end());
    }
    return out;
}

// Expanded, the lists hold 27 names for the win panel, 29 for the lose panel and 28 for the zero
// panel. The lose panel fires two events on the same frame, so their order here is part of the
// check: its removal hangs on the second one.
const std::vector<PanelCase> kPanels = {
    {"Games/BRNN/anim/brcshengli",
     "animation0",
     {"shengli"},
     {"slguangxiao01_12", "slguangxiao02_13", "slguangxiao03_14", "slmianban_2", "slchouzi_1", "slsheng_2",
      "slsheng2_1", "slli_3", "slli2_2", "slguangxian_4", "slguangquan_5", "slshuzi_3", "sltxbj_1", "sltouxiang_2",
      "glints", "Button_1", "digits", "Particle_2", "Particle_3"},
     1},
    {"Games/BRNN/anim/brcshibai",
     "shibai",
     {"shibai", "last"},
     {"slguangxiao01_12", "motes", "slmianban_2", "slshuzi_3", "slchouzi_1", "sltxbj_1", "sltouxiang_2", "Button_1",
      "digits", "shi_1", "bai01_2", "bai01_2_0", "bai03_5", "sbguangxiao06_37", "sbguangxiao05_38"},
     4},
    {"Games/BRNN/anim/brcjiangyoule",
     "animation0",
     {"jiangyoule"},
     {"slguangxiao01_12", "motes", "sltxbj_1", "sltouxiang_2", "slmianban_2", "slshuzi_3", "slchouzi_1", "Button_1",
      "digits", "sbguangxiao05_38", "sbguangxiao06_37", "le", "you", "jiang"},
     4},
};

class Panels : public BRNNPanels, public ::testing::WithParamInterface<PanelCase> {};

// Builds the layout directly, without the view's own show methods, so the texts and faces checked
// here are the ones the layout itself brings before any round's numbers are filled in.
TEST_P(Panels, BuildWithTheirNamedNodesAndEndWithTheirEvents) {
    const PanelCase& c = GetParam();
    auto view = table();
    layout::Created made = layout::create(c.module);
    const engine::NodePtr root = made.root;
    EXPECT_EQ(root->name(), "Node");
    std::vector<std::string> order;
    // The sorted children give the order in which siblings are drawn, so a node that slips behind
    // or in front of another fails here even if all the names are present.
    for (const auto& child : root->sortedChildren())
        order.push_back(child->name());
    EXPECT_EQ(order, expand(c.order));

    EXPECT_EQ(at(root, "slshuzi_3")->contentSize(), engine::Size(100, 100));
    auto button = std::dynamic_pointer_cast<engine::ui::Button>(at(root, "Button_1"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->contentSize(), engine::Size(197, 82));
    EXPECT_EQ(textOf(at(root, "Button_1/Text_1_0")), "继 续");
    auto strip = std::dynamic_pointer_cast<engine::ui::Layout>(at(root, "sltouxiang_2/brnn_Panel_1"));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->contentSize(), engine::Size(506, 107));
    EXPECT_TRUE(strip->isTouchEnabled() && strip->isSwallowTouches());
    for (const char* slot : {"brnn_headPos1", "brnn_headPos2", "brnn_headPos3"}) {
        SCOPED_TRACE(slot);
        at(strip, std::string(slot) + "/head_pic");
        EXPECT_EQ(textOf(at(strip, std::string(slot) + "/brnn_score_text")), "0");
    }
    EXPECT_EQ(textOf(at(strip, "brnn_my_pos/brnn_my_score")), "0");
    at(strip, "brnn_my_pos/Image_5");
    auto face = std::dynamic_pointer_cast<engine::ui::ImageView>(at(strip, "brnn_headPos1/head_pic"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->textureName(), "Modules/Public/Source/Image/Public_touxiangsucai1_" + std::to_string(c.face) + ".png");

    ASSERT_TRUE(made.animation->section(c.section));
    EXPECT_EQ(made.animation->section(c.section)->end, 72);
    // The speed is a factor on the frame rate: 72 frames in six seconds is 12 frames a second,
    // which is 0.2 of 60. The waiting times in the tests below rest on this, so a changed speed or
    // end frame means changing them too.
    EXPECT_FLOAT_EQ(made.animation->timeSpeed(), 0.2f);

    // Played on the table: the end events come in order at frame 72, six seconds in.
    view->addChild(root);
    root->runAction(made.animation);
    std::vector<std::pair<int, std::string>> fired;
    // The callback is set before the play starts so that no event can pass unrecorded. It writes
    // to the local list by reference, which holds because time moves only through the host calls
    // in this test.
    made.animation->setFrameEventCallback([&](int frame, const std::string& name) { fired.emplace_back(frame, name); });
    made.animation->gotoFrameAndPlay(0, 72, false);
    // 5950 ms is frame 71.4, just short of the events; the next 100 ms lead to 6050 ms, frame
    // 72.6, just past them. The two steps together pin the moment to a tenth of a second.
    host.advance(5950);
    EXPECT_TRUE(fired.empty());
    host.advance(100);
    std::vector<std::pair<int, std::string>> expected;
    for (const std::string& name : c.events)
        expected.emplace_back(72, name);
    EXPECT_EQ(fired, expected);
}

// Whether anything of the node can be seen: shown, not transparent (alpha 1 counts as transparent) and
// partly on the design screen.
bool seen(engine::Node& node) {
    if (!node.isVisibleInTree() || node.displayedOpacity() <= 1) return false;
    // A particle system is judged by where its origin stands, not by a box, since its particles
    // spread away from that point. The margin of 100 on each side of the 1136 by 640 screen allows
    // for that: 1136 + 100 = 1236 and 640 + 100 = 740.
    if (dynamic_cast<engine::ParticleSystem*>(&node)) {
        const engine::Vec2 p = node.convertToWorldSpace({0, 0});
        return p.x > -100 && p.x < 1236 && p.y > -100 && p.y < 740;
    }
    // A node without an area shows nothing of its own; its children are visited separately by the
    // walk. Below, the comparisons are strict, so a box that merely touches the edge of the
    // screen, say with its left side at 1136, counts as outside.
    if (node.contentSize().width <= 0 || node.contentSize().height <= 0) return false;
    const engine::Rect box = node.worldBoundingBox();
    return box.maxX() > 0 && box.minX() < 1136 && box.maxY() > 0 && box.minY() < 640;
}

TEST_P(Panels, ShowNothingAtFrameZero) {
    auto view = table();
    // The sign of the total picks the panel: 5000 brings the win panel and -5000 the lose panel.
    // The zero case also starts with the lose panel, which is taken off at once and replaced by
    // one for a total of 0, after a bet of the player's own has been set.
    auto root = view->showResultPanel(GetParam().face == 1 ? 5000 : -5000, topTwo(), 100);
    if (std::string(GetParam().module).ends_with("jiangyoule")) {
        root->removeFromParent();
        state().scoreArray = {100, 0, 0, 0};
        root = view->showResultPanel(0, topTwo(), 100);
    }
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "Node");
    std::vector<std::string> shown;
    // No time is advanced between showing the panel and this walk, so the nodes still stand as the
    // first frame leaves them. The walk starts with the root itself, which is left out by address.
    root->walk([&](engine::Node& node) {
        if (&node != root.get() && seen(node)) shown.push_back(node.name());
    });
    EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
    // At 12 frames a second this is frame 24 of 72. The second count guards the first: without it,
    // a panel that never showed anything would pass as well.
    host.advance(2000);
    std::size_t later = 0;
    root->walk([&](engine::Node& node) { later += seen(node) ? 1 : 0; });
    EXPECT_GT(later, 10u) << "two seconds in the panel is up";
}

// A test name may not contain slashes, so the folder is cut off and "Games/BRNN/anim/brcshengli"
// becomes "brcshengli".
INSTANTIATE_TEST_SUITE_P(Results, Panels, ::testing::ValuesIn(kPanels), [](const auto& test) {
    return std::string(test.param.module).substr(std::string("Games/BRNN/anim/").size());
});

TEST_F(BRNNPanels, TheLosePanelLeavesAtItsLastEventAndShowsTheMinusSign) {
    auto view = table();
    auto root = view->playLoseAnimation(-5000, topTwo(), -12000);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->localZOrder(), 101);
    EXPECT_EQ(root->position(), engine::Vec2(568, 320));
    // The amount is a text added as a child of the plate's node, and there must be exactly one.
    // The first argument goes to this plate and the third to the strip's last place, so two
    // different numbers are used to notice a swap.
    const auto number = root->getChildByName("slshuzi_3")->children();
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(textOf(number.front()), "-5000");
    EXPECT_EQ(textOf(at(root, "sltouxiang_2/brnn_Panel_1/brnn_my_pos/brnn_my_score")), "-12000");
    host.advance(5950);
    // The test's own pointer keeps the root alive after its removal, so a lost parent can be read
    // as the sign that the panel has left.
    EXPECT_EQ(root->parent(), view);
    host.advance(100);
    EXPECT_FALSE(root->parent()) << "removed on \"last\"";
}

// The win and zero panels leave at their own end events ("shengli", "jiangyoule"), six seconds in; the lose
// panel's two events are above.
struct LeaveCase {
    const char* name;
    std::int64_t myTotal;
    std::array<std::int64_t, 4> myBets;
};
void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}
class PanelLeaves : public BRNNPanels, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PanelLeaves, AtItsOwnEndEvent) {
    const LeaveCase& c = GetParam();
    auto view = table();
    // The bets go into the table's state before the panel is asked for, because showResultPanel
    // receives only the total and has to take the bets from there.
    state().scoreArray = c.myBets;
    auto root = view->showResultPanel(c.myTotal, topTwo(), 100);
    ASSERT_TRUE(root);
    host.advance(5950);
    EXPECT_EQ(root->parent(), view) << "up until its end event";
    host.advance(100);
    EXPECT_FALSE(root->parent()) << "removed at its end event";
}

INSTANTIATE_TEST_SUITE_P(Results, PanelLeaves,
                         ::testing::Values(LeaveCase{"Win", 5000, {1000, 0, 0, 0}},
                                           LeaveCase{"Zero", 0, {0, 0, 100, 0}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BRNNPanels, AContinueTouchRemovesThePanelBeforeItShows) {
    auto view = table();
    auto root = view->playWinAnimation(100000, topTwo(), -100000);
    ASSERT_TRUE(root);
    // The plate writes the full number with its sign, where the head strip shortens the same
    // amount to "10万".
    EXPECT_EQ(textOf(root->getChildByName("slshuzi_3")->children().front()), "+100000");
    host.advanceFrames(3);
    tapAt(centreOf(at(root, "Button_1")));
    EXPECT_FALSE(root->parent());
    // Seven seconds reach past frame 72 at six seconds, so an end event still running for the
    // removed panel would fall inside this wait.
    host.advance(7000);  // the end event of a removed panel does nothing
    EXPECT_FALSE(root->parent());
}

TEST_F(BRNNPanels, TwoWinnersHideTheThirdSlot) {
    auto view = table();
    // The three methods are called through member pointers in one list, which compiles only while
    // they keep the same signature.
    for (auto play : {&BRNNView::playWinAnimation, &BRNNView::playLoseAnimation, &BRNNView::playZeroAnimation}) {
        auto root = ((*view).*play)(1, topTwo(), 0);
        ASSERT_TRUE(root);
        const auto strip = at(root, "sltouxiang_2/brnn_Panel_1");
        EXPECT_TRUE(at(strip, "brnn_headPos1")->isVisible());
        EXPECT_TRUE(at(strip, "brnn_headPos2")->isVisible());
        EXPECT_FALSE(at(strip, "brnn_headPos3")->isVisible());
        // The score 100000 is ten times ten thousand and is written with the unit; 3000 is below
        // ten thousand and stays plain.
        EXPECT_EQ(textOf(at(strip, "brnn_headPos1/brnn_score_text")), "10万");
        EXPECT_EQ(textOf(at(strip, "brnn_headPos2/brnn_score_text")), "3000");
        auto second = std::dynamic_pointer_cast<engine::ui::ImageView>(at(strip, "brnn_headPos2/head_pic"));
        EXPECT_EQ(second->textureName(), "Modules/Public/Source/Image/Public_touxiangsucai1_1.png") << "no face: 1";
        auto banker = std::dynamic_pointer_cast<engine::ui::ImageView>(at(strip, "brnn_my_pos/head_pic"));
        EXPECT_EQ(banker->textureName(), "Modules/Public/Source/Image/Public_touxiangsucai1_0.png");
        root->removeFromParent();
    }
}

TEST_F(BRNNPanels, EffectsLeaveAtTheirEventOrAtTheEndOfTheirPlay) {
    auto view = table();
    auto pool = view->playTimelineAnimation({567, 492}, "Games/BRNN/anim/brcjiangchi", 20, false);
    auto smoke = view->playTimelineAnimation({100, 473}, "Games/BRNN/anim/brczuoxia", 5, false);
    auto looped = view->playTimelineAnimation({135, 43}, "Games/BRNN/anim/brctouxiangguangxiao", 16, true);
    ASSERT_TRUE(pool && smoke && looped);
    // At 12 frames a second the smoke's 5 frames end at about 417 ms, between 380 and 460. The
    // pool's event on frame 15 comes at 1250 ms, between the 1200 and 1300 ms reached below, while
    // its full 20 frames would take about 1667 ms.
    host.advance(380);
    EXPECT_EQ(smoke->parent(), view);
    host.advance(80);
    EXPECT_FALSE(smoke->parent()) << "at frame 5, the end of its play: it has no event";
    host.advance(740);  // 1.2 s
    EXPECT_EQ(pool->parent(), view);
    host.advance(100);
    EXPECT_FALSE(pool->parent()) << "at its event \"last\", frame 15, before its play reaches 20";
    host.advance(3000);
    EXPECT_EQ(looped->parent(), view) << "a looping play stays";
}

// ---- headless pictures ---------------------------------------------------------------------------

class BRNNPanelShots : public BRNNPanels {
protected:
    void SetUp() override {
        BRNNPanels::SetUp();
        auto renderer = engine::SdlRenderer::createHeadless();
        ASSERT_TRUE(renderer);
        engine::Director::get().setRenderer(std::move(renderer));
    }
    // Draws the scene as it stands, without advancing time, and returns the pixels read back. A
    // failed save is reported but does not stop the test, since the comparisons work on the
    // returned picture and not on the file.
    engine::Image shoot(const std::string& name) {
        engine::Director::get().drawScene();
        const engine::Image picture = engine::Director::get().renderer().readPixels();
        const auto folder = std::filesystem::path(HC_BINARY_DIR) / "brnn-shots";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(picture.savePng((folder / (name + ".png")).string(), &error)) << error;
        return picture;
    }
    // Pixels of the box (window pixels, y down) that differ from the same box of the other picture.
    static double changed(const engine::Image& a, const engine::Image& b, int x0, int y0, int x1, int y1) {
        // The result is a share from 0 to 1, not a count. A pixel counts when its three channel
        // differences add up to more than 60: 20, 20 and 20 do not, 21, 20 and 20 do. The right
        // and lower bounds are exclusive, and the box must not be empty, as its area is the
        // divisor.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = a.at(x, y), q = b.at(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
            }
        return double(n) / ((x1 - x0) * (y1 - y0));
    }
};

TEST_F(BRNNPanelShots, TheWinAndLosePanelsMidPlay) {
    auto view = table();
    const std::size_t standIns = engine::TextureCache::instance().placeholdersDrawn().size();
    const engine::Image bare = shoot("panel-none");
    for (auto [name, total] : {std::pair{"panel-win", 86000}, std::pair{"panel-lose", -5000}}) {
        auto root = view->showResultPanel(total, topTwo(), -81000);
        ASSERT_TRUE(root);
        host.advance(3000);  // the strip, the plate, the title and the countdown are in
        const engine::Image picture = shoot(name);
        // The plate with the number, the head strip and the button differ from the table under them.
        EXPECT_GT(changed(picture, bare, 400, 200, 736, 300), 0.3) << name << ": the plate";
        EXPECT_GT(changed(picture, bare, 330, 410, 806, 470), 0.3) << name << ": the head strip";
        EXPECT_GT(changed(picture, bare, 480, 520, 656, 570), 0.3) << name << ": the continue button";
        // The panel is taken off before the next turn, because both are compared with the one
        // picture of the bare table and a leftover win panel would count as a change in the lose
        // panel's boxes.
        root->removeFromParent();
    }
    const auto& drawn = engine::TextureCache::instance().placeholdersDrawn();
    EXPECT_EQ(drawn.size(), standIns) << "stand-ins drawn: "
                                      << ::testing::PrintToString(std::vector<std::string>(drawn.begin() + standIns, drawn.end()));
}

}  // namespace
