// The hold'em seat widget: its parts, the dealer and bet spots it offers, taking and leaving the seat, its
// touch area, the opacity and colour it passes on, and its winner glow, which keeps its loop while hidden.
#include <gtest/gtest.h>

#include <any>
#include <ostream>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/core/HCStateMachine.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/widgets/MPlayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"
#include "layout/Timeline.h"
#include "services_fixture.h"

namespace {

// The same corner the room's layout gives DZ_chair0. The tap test adds its local points to it to
// get places in the scene.
constexpr engine::Vec2 kCorner{508, 86.67f};

// The order matters as well as the names, because the first test compares it with the seat's
// children from back to front.
const std::vector<std::string> kParts{"ImgBG",   "ImgSide",  "allIn",     "userIn",  "unuseCard",
                                      "txtName", "txtScore", "txtStatus", "vectory", "handCard"};
// This too is the drawing order, which is why addScore42 stands before addScore41. shownOf keeps
// the order it is given, so sorting this list would break the comparisons.
const std::vector<std::string> kSpots{"addScore1",  "addScore2",  "addScore31",
                                      "addScore32", "addScore42", "addScore41"};

// Holds one seat that is built but not yet in the running scene. A test calls enter() when it
// needs what entering does, so the state before and after can be checked apart.
class DZSeat : public ::testing::Test {
protected:
    void SetUp() override {
        clienttest::resetEngineAndServices();
        saved_ = engine::FileUtils::instance().searchPaths();
        const std::string res = std::string(HC_SOURCE_DIR) + "/res";
        engine::FileUtils::instance().setSearchPaths({res, res + "/Games"});
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        layout::Loader::instance().clearCache();
        // The scene is already running when a test adds the seat, so addChild makes the seat enter
        // at once, without a frame having to pass.
        scene_ = engine::Scene::create();
        engine::Director::get().runWithScene(scene_);
        // The seat is made after the search paths and the cache are set up, so that its own
        // resources are looked for under them.
        seat_ = MPlayer::CreateCustomNode();
        seat_->setPosition(kCorner);
    }
    void TearDown() override {
        clienttest::resetEngineAndServices();
        engine::FileUtils::instance().setSearchPaths(saved_);
        engine::FileUtils::instance().setMirror("", "");
        layout::Loader::instance().clearCache();
    }
    // Entering changes the seat: it grows from 100 x 100 to 110 x 150, takes addScore1 as its spot
    // and hides all six spots while it is empty.
    void enter() { scene_->addChild(seat_); }
    engine::NodePtr part(const std::string& name) const {
        auto found = seat_->getChildByName(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // A missing part counts as not shown, but part() has then already recorded a failure, so a
    // wrong name cannot pass as a hidden node.
    bool shown(const std::string& name) const {
        auto found = part(name);
        return found && found->isVisible();
    }
    std::vector<std::string> shownOf(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const auto& name : names)
            if (shown(name)) out.push_back(name);
        return out;
    }
    // The nodes are numbered from 1 while isDuser counts from 0, so index 8 belongs to userD_9.
    std::vector<std::string> dealerSpotsShown() const {
        std::vector<std::string> names;
        for (int i = 1; i <= 9; ++i)
            names.push_back("userD_" + std::to_string(i));
        return shownOf(names);
    }
    // Advances the engine by n steps of a sixtieth of a second without waiting for real time,
    // which makes the frame numbers in the glow test exact.
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::get().step(1.0 / 60);
    }

    std::vector<std::string> saved_;
    engine::ScenePtr scene_;
    MPlayerPtr seat_;
};

TEST_F(DZSeat, IsBuiltEmptyWithEveryPartShownAndItsGlowStopped) {
    EXPECT_TRUE(seat_->isEmpty);
    EXPECT_FLOAT_EQ(seat_->contentSize().width, 100);
    EXPECT_FLOAT_EQ(seat_->contentSize().height, 100);
    // No bet spot is chosen until the seat enters a scene, so code that uses addScore earlier
    // meets a null pointer.
    EXPECT_EQ(seat_->addScore, nullptr);
    for (const auto& name : kParts)
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(dealerSpotsShown().size(), 9u);
    EXPECT_EQ(shownOf(kSpots), kSpots);
    EXPECT_EQ(seat_->imgState, part("allIn"));
    EXPECT_EQ(seat_->vectory, part("vectory"));
    ASSERT_TRUE(seat_->vectoryAnimation);
    // The animation kept in the seat has to be the one attached to the node. With a second copy,
    // playing the field would leave the picture still.
    EXPECT_EQ(layout::animationOf(*seat_->vectory), seat_->vectoryAnimation);
    EXPECT_FALSE(seat_->vectoryAnimation->isPlaying());
    EXPECT_FLOAT_EQ(seat_->vectoryAnimation->timeSpeed(), 1);
    EXPECT_EQ(seat_->vectoryAnimation->duration(), 22);
    // The parts lie back to front as listed, the spots last.
    std::vector<std::string> order;
    for (const auto& child : seat_->sortedChildren())
        order.push_back(child->name());
    // Ten parts, nine dealer spots and six bet spots make 25 children. The assertion also guards
    // the iterator steps below, which would leave the vector if it were shorter.
    ASSERT_EQ(order.size(), kParts.size() + 9 + kSpots.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 10), kParts);
    EXPECT_EQ(std::vector<std::string>(order.end() - 6, order.end()), kSpots);
}

TEST_F(DZSeat, EnteringTheSceneSizesItAndChoosesTheSpotAboveHiddenWhileEmpty) {
    enter();
    EXPECT_FLOAT_EQ(seat_->contentSize().width, 110);
    EXPECT_FLOAT_EQ(seat_->contentSize().height, 150);
    EXPECT_EQ(seat_->addScore, part("addScore1"));
    EXPECT_TRUE(shownOf(kSpots).empty());
}

TEST_F(DZSeat, ShowsOnlyTheDealerSpotLastAskedFor) {
    seat_->isDuser(true, 8);
    EXPECT_EQ(dealerSpotsShown(), std::vector<std::string>{"userD_9"});
    seat_->isDuser(true, 3);
    EXPECT_EQ(dealerSpotsShown(), std::vector<std::string>{"userD_4"});
    // Index 9 would mean userD_10, which does not exist. The spot shown before is hidden all the
    // same, so a bad index leaves no dealer mark behind.
    seat_->isDuser(true, 9);
    EXPECT_TRUE(dealerSpotsShown().empty()) << "an index past the ninth spot";
    seat_->isDuser(true, 0);
    seat_->isDuser(false);
    EXPECT_TRUE(dealerSpotsShown().empty());
}

// One call to left or right with its index, and the spot it should choose. The side makes a
// difference for 2 and 3 only.
struct SpotCase {
    const char* name;
    bool toTheLeft;
    int index;
    const char* spot;
};
void PrintTo(const SpotCase& c, std::ostream* out) {
    *out << c.name;
}

class DZSeatSpots : public DZSeat, public ::testing::WithParamInterface<SpotCase> {};

// On a taken seat the chosen spot alone shows, and its chip node forgets what it showed; the other spots
// keep theirs.
TEST_P(DZSeatSpots, ChoosesTheSpotAndClearsItsChips) {
    const SpotCase& c = GetParam();
    enter();
    // The seat has to be taken before a spot is chosen, because an empty seat records the choice
    // without showing it.
    seat_->userIn();
    // Both entries are planted on all six spots, so the test can tell clearing the chosen one from
    // clearing them all.
    for (const auto& name : kSpots) {
        auto chips = part(name)->getChildByName("addScore");
        chips->userData()[MPlayer::kChipValue] = std::int64_t{150};
        chips->userData()[MPlayer::kNumList] = std::vector<std::int64_t>{0, 1, 1, 0, 0, 0};
    }
    c.toTheLeft ? seat_->left(c.index) : seat_->right(c.index);
    EXPECT_EQ(seat_->addScore, part(c.spot));
    EXPECT_EQ(shownOf(kSpots), std::vector<std::string>{c.spot});
    for (const auto& name : kSpots) {
        const auto& data = part(name)->getChildByName("addScore")->userData();
        // The chosen spot should have lost both entries, a count of 0, and the other five should
        // still have theirs, a count of 1.
        const bool cleared = name == c.spot;
        EXPECT_EQ(data.count(MPlayer::kChipValue), cleared ? 0u : 1u) << name;
        EXPECT_EQ(data.count(MPlayer::kNumList), cleared ? 0u : 1u) << name;
    }
}

// Index 2 gives addScore31 on the left and addScore41 on the right. The cases with index 0 choose
// the spot that entering had already set, and still have to show it and clear its chips.
INSTANTIATE_TEST_SUITE_P(
    Sides, DZSeatSpots,
    ::testing::Values(SpotCase{"left0", true, 0, "addScore1"}, SpotCase{"left1", true, 1, "addScore2"},
                      SpotCase{"left2", true, 2, "addScore31"}, SpotCase{"left3", true, 3, "addScore32"},
                      SpotCase{"right0", false, 0, "addScore1"}, SpotCase{"right1", false, 1, "addScore2"},
                      SpotCase{"right2", false, 2, "addScore41"}, SpotCase{"right3", false, 3, "addScore42"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DZSeat, ASpotChosenOnAnEmptySeatWaitsForTheNextChoiceAfterUserIn) {
    enter();
    seat_->right(2);
    EXPECT_EQ(seat_->addScore, part("addScore41"));
    EXPECT_TRUE(shownOf(kSpots).empty());
    seat_->userIn();
    EXPECT_TRUE(shownOf(kSpots).empty()) << "taking the seat shows no spot";
    // Index 7 names no spot, so addScore stays as right(2) left it. The call shows that spot
    // nevertheless, because the seat is now taken.
    seat_->left(7);
    EXPECT_EQ(seat_->addScore, part("addScore41")) << "another index keeps the spot in use";
    EXPECT_EQ(shownOf(kSpots), std::vector<std::string>{"addScore41"});
}

TEST_F(DZSeat, LeavingAndTakingTheSeatAgainLeavesTheRimHidden) {
    enter();
    seat_->isDuser(true, 2);
    seat_->setStatus("x");
    seat_->userOut();
    EXPECT_TRUE(seat_->isEmpty);
    // userOut hides these six and touches nothing else. The four in the next loop keep the state
    // they had, including the dealer spot shown above for index 2.
    for (const char* name : {"ImgSide", "ImgBG", "userIn", "unuseCard", "txtName", "txtScore"})
        EXPECT_FALSE(shown(name)) << name;
    for (const char* name : {"allIn", "txtStatus", "vectory", "userD_3"})
        EXPECT_TRUE(shown(name)) << name << " is the table view's to hide";
    seat_->userIn();
    EXPECT_FALSE(seat_->isEmpty);
    for (const char* name : {"ImgBG", "userIn", "unuseCard", "txtName", "txtScore"})
        EXPECT_TRUE(shown(name)) << name;
    // userIn brings back five of the six parts that userOut hid. ImgSide is the exception, so
    // whoever wants the rim on a seat taken again has to show it separately.
    EXPECT_FALSE(shown("ImgSide"));
}

TEST_F(DZSeat, WritesAndEmptiesItsStatusLine) {
    auto line = std::dynamic_pointer_cast<engine::ui::Text>(part("txtStatus"));
    ASSERT_TRUE(line);
    seat_->setStatus("等待");
    EXPECT_EQ(line->string(), "等待");
    // Called without an argument, setStatus empties the line, which is how a caller removes an old
    // status.
    seat_->setStatus();
    EXPECT_EQ(line->string(), "");
}

// Stands in for the table as the receiver of clicks and keeps the senders' names in order, so both
// the number of taps and the node they reached can be checked.
struct Recorder : HCClickContext {
    std::vector<std::string> ups;
    void touchUp(const engine::NodePtr& sender) override { ups.push_back(sender->name()); }
};

// An empty seat after the table's set-up shows nothing, yet takes a tap anywhere on its 110 x 150.
TEST_F(DZSeat, AnEmptySeatTakesATapAnywhereInItsArea) {
    // SetUp has reset the services, so the two that a click needs are installed here, before
    // addClick asks for one of them.
    services().installed.HCStateMachine = std::make_shared<HCStateMachine>();
    services().installed.HCUtilsMouse = std::make_shared<HCUtilsMouse>();
    seat_->setName("DZ_chair0");
    enter();
    // These calls together hide the glow, the dealer spots and the all-in picture, none of which
    // userOut hides. The bet spots are already hidden from entering.
    seat_->isVectory(false);
    seat_->isDuser(false);
    seat_->imgState->setVisible(false);
    seat_->userOut();
    auto context = std::make_shared<Recorder>();
    services().HCUtilsMouse().addClick(seat_, context);
    std::int64_t now = 1000;
    auto tap = [&](engine::Vec2 local) {
        // The state machine's time moves on by 1000 before each tap, so the first runs at 2000 and
        // no two taps share a time.
        services().HCStateMachine().run(now += 1000);
        const engine::Vec2 at{kCorner.x + local.x, kCorner.y + local.y};
        engine::Director::get().dispatchTouch(engine::TouchPhase::Began, at);
        engine::Director::get().dispatchTouch(engine::TouchPhase::Ended, at);
    };
    // Four points one unit inside the corners of the 110 x 150 area, and its centre. The point 1,
    // 1 becomes 509, 87.67 in the scene.
    for (engine::Vec2 local : {engine::Vec2{1, 1}, engine::Vec2{109, 1}, engine::Vec2{1, 149},
                               engine::Vec2{109, 149}, engine::Vec2{55, 75}})
        tap(local);
    EXPECT_EQ(context->ups, std::vector<std::string>(5, "DZ_chair0"));
    // Two units past the right edge at 110, and then two past the top at 150. Neither may add a
    // name to the five recorded.
    tap({112, 75});
    tap({55, 152});
    EXPECT_EQ(context->ups.size(), 5u) << "outside the seat";
}

TEST_F(DZSeat, PassesItsOpacityAndColourToEveryPart) {
    enter();
    seat_->userIn();
    seat_->setOpacity(128);
    seat_->setColor({255, 0, 0});
    std::vector<engine::Node*> nodes;
    seat_->walk([&](engine::Node& n) { nodes.push_back(&n); });
    // Makes sure the walk really went through the parts. With an empty list the loop below would
    // pass without checking anything.
    ASSERT_GT(nodes.size(), 40u);
    for (engine::Node* n : nodes) {
        if (n == seat_.get()) continue;
        // Each part shows at its own opacity scaled by the seat's half.
        int expected = n->opacity();
        // Climbs from the parent up to and including the seat, multiplying by each opacity. A part
        // at 255 directly under the seat gives 255 * 128 / 255 = 128, and each level in between
        // scales it further.
        for (engine::Node* up = n->parent().get(); up; up = up->parent().get()) {
            expected = expected * up->opacity() / 255;
            if (up == seat_.get()) break;
        }
        // The division drops the remainder at every level, so a difference of one step is allowed
        // for nested nodes.
        EXPECT_NEAR(n->displayedOpacity(), expected, 1) << n->name();
        // Colours multiply in the same way, so the seat's green of 0 takes the green out of every
        // part whatever its own colour.
        EXPECT_EQ(n->displayedColor().g, 0) << n->name();
    }
    EXPECT_EQ(part("ImgBG")->displayedOpacity(), 128);
    EXPECT_EQ(part("addScore1")->getChildByName("txtAddScore")->displayedOpacity(), 128);
}

// The table view plays the glow looped at speed 0.2; hiding it leaves the loop running, and shown again it
// stands where the loop has come to.
TEST_F(DZSeat, TheGlowKeepsItsLoopWhileHidden) {
    enter();
    ASSERT_TRUE(seat_->vectoryAnimation);
    seat_->isVectory(true);
    seat_->vectoryAnimation->gotoFrameAndPlay(0, 22, true);
    seat_->vectoryAnimation->setTimeSpeed(0.2f);
    // At speed 0.2 five steps move the glow by one frame, so these 25 steps bring it to frame 5.
    frames(5 * 5);
    EXPECT_EQ(seat_->vectoryAnimation->currentFrame(), 5);
    seat_->isVectory(false);
    EXPECT_FALSE(part("vectory")->isVisible());
    // Fifty steps pass while the glow is hidden, worth ten frames. It is therefore at 15 when
    // shown again, neither held at 5 nor back at the start.
    frames(5 * 10);
    seat_->isVectory(true);
    EXPECT_TRUE(part("vectory")->isVisible());
    EXPECT_EQ(seat_->vectoryAnimation->currentFrame(), 15);
    EXPECT_TRUE(seat_->vectoryAnimation->isPlaying());
    frames(5 * 10);
    // Ten more frames from 15 would be 25. The loop has 23 frames, counting both 0 and 22, and 25
    // - 23 leaves frame 2.
    EXPECT_EQ(seat_->vectoryAnimation->currentFrame(), 2) << "frames 0 to 22 looped";
}

}  // namespace
