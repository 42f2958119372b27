// The slot's reel windows, pay-line overlay, win panel and mask layer on a started client: the strips
// cover the cell at every moment and resume where they stopped, the stop and its bounce, the staggered
// stops of the grid, the two win steps, the lines' timed shows and blinking, the panel's full-board
// dressing and buttons, and the mask's taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/HCApp.h"
#include "app/core/HCRandom.h"
#include "app/games/shz/other/SHZBiBeiNodeView.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/other/SHZLinesNodeView.h"
#include "app/games/shz/other/SHZWindowsNodeView.h"
#include "app/games/shz/other/SHZZheZhaoLayerColor.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsView.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "shz_fixture.h"
#include "packages/mvc/MvcRegistry.h"
#include "support/CaseNames.h"

namespace {

using shztest::Sounds;

constexpr const char* kLinesAndWindows = "Games/SHZ/MainGameScene/Sources/Image/LineAndWindows";

// The scene the windows and overlays are put on.
class WindowHost : public ViewBase {
public:
    // The descriptor is a function-local static, so it is built on the first call and the returned
    // reference stays valid afterwards.
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<WindowHost, ViewBase>("WindowHost", {});
        return cls;
    }
};
// The key is the name SetUp passes to enter() with "app.games." in front, so the two strings have
// to change together.
HC_REGISTER_VIEW("app.games.shztest.WindowHostView", WindowHost);


// Takes the last path part of the texture key and drops its last four characters, so a key ending
// in "/shz_border_02.png" gives "shz_border_02". It relies on a three-letter extension. A name of
// four characters or fewer comes back whole, and a missing sprite or texture gives "", which makes
// a comparison with a picture name fail instead of crashing.
std::string picture(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite || !sprite->texture()) return "";
    const std::string& key = sprite->texture()->key();
    const auto slash = key.find_last_of('/');
    const std::string file = slash == std::string::npos ? key : key.substr(slash + 1);
    return file.size() > 4 ? file.substr(0, file.size() - 4) : file;
}

// Base of the fixtures in this file. It puts a recorder in place of the sound player and a bare
// scene in place of the game screen, so the tests drive windows, lines and panel directly and read
// back positions, pictures and sound calls while the host clock is moved by hand.
class SHZWindows : public logintest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The game numbers are a process-wide singleton holding the sound slots. Assigning a new
        // value here and in TearDown keeps one test's slots from reaching the next.
        SHZGameNumber::instance() = SHZGameNumber();
        sounds = std::make_shared<Sounds>();
        // Replaced before the scene is entered, so sounds asked for by the tests land in the
        // recorder's files and stopped lists.
        services().installed.HCUtilsSound =
            std::make_shared<HCUtilsSound>(services().installed.settings, "windows", sounds);
        HCUtilsView::addHCSpriteFrames(kLinesAndWindows);
        HCUtilsView::addHCSpriteFrames("Games/SHZ/MainGameScene/Sources/Image/ButtonAndLights");
        for (int t = 1; t <= 10; ++t)
            HCUtilsView::addHCSpriteFrames("Games/SHZ/MainGameScene/Sources/Image/Result/result" + std::to_string(t));
        scene = enter("shztest.WindowHostView");
        ASSERT_TRUE(scene);
    }
    // The scene is let go before the base class takes the client down, and the singleton is reset
    // last, after views that might still use it have gone.
    void TearDown() override {
        scene.reset();
        LoginTest::TearDown();
        SHZGameNumber::instance() = SHZGameNumber();
    }
    // Makes one window as the grid would hold it. The border is created with the scene and the
    // window's own grid position, so the window is placed and attached first; the symbol is set
    // last. The defaults suit tests where neither the place nor the symbol matters.
    std::shared_ptr<SHZWindowsNodeView> window(int i = 1, int symbol = 4) {
        auto made = SHZWindowsNodeView::create();
        made->_intIdx = i;
        made->setPosition(SHZWindowsNodeView::gridPosition(i));
        scene->addChild(made, 1);
        made->createBorder(scene, SHZWindowsNodeView::gridPosition(i));
        made->_mod->setType(symbol);
        return made;
    }
    // The strips together cover the 130-pixel cell (panel coordinates, y up from its bottom).
    static bool covered(const SHZWindowsNodeView& w) {
        // The positions are the strips' lower edges, and a strip is 1224 pixels high. At offset
        // 250 they stand at -250 and 974, and the first alone spans -250 to 974, which contains 0
        // to 130.
        const float one = w._turnSp->position().y, two = w._turnSpTwo->position().y;
        // Within half a pixel: the two copies meet edge to edge.
        const auto covers = [](float y, float from, float to) { return y <= from + 0.5f && y + 1224 >= to - 0.5f; };
        if (covers(one, 0, 130) || covers(two, 0, 130)) return true;
        // Here the seam lies inside the cell. With edges at -1150 and 74 the lower strip reaches
        // up to 74 and must fill 0 to 74, while the upper one must fill 74 to 130. A gap wider
        // than the half-pixel allowance at the seam fails the first of the two checks.
        const float low = std::min(one, two), high = std::max(one, two);
        return covers(low, 0, high) && covers(high, high, 130);
    }
    // True only with both strips visible, so a window counts as stopped as soon as either one is
    // hidden.
    static bool stripsShown(const SHZWindowsNodeView& w) {
        return w._turnSp->isVisible() && w._turnSpTwo->isVisible();
    }

    std::shared_ptr<ViewBase> scene;
    std::shared_ptr<Sounds> sounds;
};

// A starting offset in pixels; the name becomes part of the test's name.
struct PhaseCase {
    const char* name;
    int offset;
};
void PrintTo(const PhaseCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZStrip : public SHZWindows, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(SHZStrip, CoversTheCellAtEverySampledTime) {
    auto w = window();
    // The test calls buildTurn itself to choose the offset, where runningTurn would draw one, and
    // so it shows the strips by hand.
    w->_turnSp->setVisible(true);
    w->_turnSpTwo->setVisible(true);
    w->buildTurn(GetParam().offset);
    EXPECT_FLOAT_EQ(w->_turnSp->position().y, -static_cast<float>(GetParam().offset));
    // The second strip starts on the first one's top edge: at offset 250 that is -250 + 1224 =
    // 974.
    EXPECT_FLOAT_EQ(w->_turnSpTwo->position().y, 1224.0f - static_cast<float>(GetParam().offset));
    // Three passes of 0.5 s, frame by frame.
    for (int frame = 0; frame < 90; ++frame) {
        // Checked before the clock moves, so frame 0 tests the starting position. ASSERT ends the
        // loop at the first gap, and the message gives both edges at that moment.
        ASSERT_TRUE(covered(*w)) << "frame " << frame << ": " << w->_turnSp->position().y << ", "
                                 << w->_turnSpTwo->position().y;
        host.advanceFrames(1);
    }
}

// 0 and 999 are the ends of the range a first spin may draw; the others lie next to an end or well
// inside.
INSTANTIATE_TEST_SUITE_P(Offsets, SHZStrip,
                         ::testing::Values(PhaseCase{"zero", 0}, PhaseCase{"one", 1}, PhaseCase{"quarter", 250},
                                           PhaseCase{"half", 500}, PhaseCase{"almostAll", 998},
                                           PhaseCase{"last", 999}),
                         casenames::ByName{});

TEST_F(SHZWindows, TheFirstSpinDrawsAPhaseAndLaterSpinsResumeWhereTheStripStopped) {
    // A fixed seed makes the run repeatable. The checks on the phase use its range, not its value.
    HCRandom::seed(11);
    auto w = window();
    w->runningTurn();
    EXPECT_TRUE(w->_mod->_isAction);
    const int phase = w->_mod->_addNum;
    EXPECT_GE(phase, 0);
    EXPECT_LE(phase, 999);
    EXPECT_FLOAT_EQ(w->_turnSp->position().y, -static_cast<float>(phase));
    EXPECT_TRUE(stripsShown(*w));
    host.advance(300);
    w->setPause(0);
    // The stop is looked at one frame after it was asked for, even with a delay of 0.
    host.advanceFrames(1);
    EXPECT_FALSE(stripsShown(*w));
    const float stopped = w->_turnSp->position().y;
    host.advance(500);
    EXPECT_FLOAT_EQ(w->_turnSp->position().y, stopped) << "a paused strip stays where it stopped";

    // With another seed a second draw would very probably give another number, so an equal phase
    // shows that none was drawn.
    HCRandom::seed(99);
    w->runningTurn();
    EXPECT_EQ(w->_mod->_addNum, phase) << "no new phase";
    EXPECT_TRUE(stripsShown(*w));
    host.advanceFrames(1);
    // The strip must move down from where it stopped, by less than 60 pixels in this one frame. A
    // restart at another place would normally miss that band. The seed and the times above also
    // decide where the strip stops; a change that makes it jump back to the top in this very frame
    // would break the check.
    EXPECT_LT(w->_turnSp->position().y, stopped);
    EXPECT_GT(w->_turnSp->position().y, stopped - 60);
}

TEST_F(SHZWindows, AStopWithoutDelayHidesTheStripsAtOnceAndTheBounceEndsWithinAFifthOfASecond) {
    auto w = window();
    w->runningTurn();
    host.advance(200);
    w->setPause(0);
    host.advanceFrames(1);
    EXPECT_FALSE(stripsShown(*w));
    host.advance(100);
    // Roughly 0.12 s after the stop the symbol is still more than 20 pixels below its place. At
    // about 0.24 s it must be back at exactly 0, so the whole bounce lies between the two
    // readings.
    EXPECT_LT(w->_sprite->position().y, -20) << "the symbol has gone down";
    host.advance(120);
    EXPECT_FLOAT_EQ(w->_sprite->position().y, 0);
}

TEST_F(SHZWindows, TheStaggeredStopsPutWindowFifteensStopOnePointFourSecondsAfterWindowOnes) {
    std::vector<std::shared_ptr<SHZWindowsNodeView>> grid;
    for (int i = 1; i <= 15; ++i) {
        grid.push_back(window(i));
        grid.back()->runningTurn();
    }
    // The stops are asked for in a second loop, after all fifteen windows are spinning. Window 1
    // waits 0 s, window 2 waits 0.1 s and window 15 waits 1.4 s.
    for (int i = 1; i <= 15; ++i)
        grid[static_cast<std::size_t>(i - 1)]->setPause(0.1 * (i - 1));
    // -1 means still spinning. The guard below stores the first frame with hidden strips and keeps
    // it. 120 frames are 2 s, enough for the longest delay of 1.4 s.
    std::vector<int> stoppedAt(15, -1);
    for (int frame = 0; frame < 120; ++frame) {
        host.advanceFrames(1);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            if (stoppedAt[i] < 0 && !stripsShown(*grid[i])) stoppedAt[i] = frame;
        }
    }
    ASSERT_GE(stoppedAt[0], 0);
    ASSERT_GE(stoppedAt[14], 0);
    EXPECT_NEAR(stoppedAt[14] - stoppedAt[0], 84, 1) << "1.4 s at 60 frames a second";
    // This also covers the windows between the two ends: one that never stopped would keep -1
    // after a first entry of at least 0, and the order would be broken. Equal frames are accepted.
    EXPECT_TRUE(std::is_sorted(stoppedAt.begin(), stoppedAt.end()));
}

TEST_F(SHZWindows, StepOneLightsTheBorderAndSweepsTheLightThenLeavesTheSymbolDark) {
    auto w = window(7, 6);
    // Symbol 6, a delay of 0.5 s, and 3 for the border picture, whose number is one lower: 3 gives
    // shz_border_02. The readings fall at 0.4 s, before the start, at 0.6 s, during the step, and
    // at 1.1 s, after it.
    w->runActionOne(6, 0.5, 3);
    host.advance(400);
    EXPECT_FALSE(w->_border->isVisible()) << "nothing before its delay";
    host.advance(200);
    EXPECT_TRUE(w->_border->isVisible());
    EXPECT_EQ(picture(w->_border), "shz_border_02");
    EXPECT_EQ(picture(w->_sprite), "shz_result_4_2_00");
    EXPECT_GT(w->_ligheSp->position().x, 0) << "the light is on its way";
    host.advance(500);
    EXPECT_FALSE(w->_border->isVisible());
    // The light is back at its starting place (0, 160), ready for another sweep, and the symbol
    // has changed to its dark picture.
    EXPECT_FLOAT_EQ(w->_ligheSp->position().x, 0);
    EXPECT_FLOAT_EQ(w->_ligheSp->position().y, 160);
    EXPECT_EQ(picture(w->_sprite), "shz_result_4_1");
}

TEST_F(SHZWindows, StepTwoWithTheFlashBorderRunsThreeSecondsOfBorderFramesAndEndsInColour) {
    auto w = window(3, 8);
    // The pay row supplies the animation to run, and its name is the key of the sound slot.
    SymbolPayRow* row = SHZGameNumber::instance().getWindowMeessage(8);
    ASSERT_TRUE(row);
    // The slot goes in by address and the playing sound's id is written there, which is why
    // sound.ID can be checked through the same reference below.
    SoundSlot& sound = SHZGameNumber::instance()._mainSound[row->name];
    w->runActionTwo(row->animation, 0, 1, true, &sound);
    host.advanceFrames(2);
    EXPECT_TRUE(w->_border->isVisible());
    ASSERT_EQ(sounds->files.size(), 1u);
    EXPECT_EQ(sounds->files[0], "Games/SHZ/Music/shz_laohuji_zhongyitang.m4a");
    EXPECT_TRUE(sound.ID);
    // A set, so frames that come round again count once. 28 steps of 100 ms sample 2.8 s, and a
    // hidden border is skipped because its picture would not be on screen.
    std::set<std::string> frames;
    for (int step = 0; step < 28; ++step) {
        host.advance(100);
        if (w->_border->isVisible()) frames.insert(picture(w->_border));
    }
    EXPECT_EQ(frames.size(), 5u) << "the five border frames";
    EXPECT_TRUE(w->_border->isVisible()) << "still flashing at 2.8 s";
    // This brings the time to about 3.2 s, past the three-second end.
    host.advance(400);
    EXPECT_FALSE(w->_border->isVisible());
    EXPECT_EQ(picture(w->_sprite), "shz_result_2");
}

TEST_F(SHZWindows, AWindowOnTwoLinesRunsStepOneAtEachLinesDelayAndStepTwoTwice) {
    auto w = window(8, 2);
    SymbolPayRow* row = SHZGameNumber::instance().getWindowMeessage(2);
    SoundSlot& sound = SHZGameNumber::instance()._mainSound[row->name];
    // The calls overlap on one window and are kept apart by their delays: step one at 0 s and at 1
    // s, then step two at 2 s, once for each line. The border shows which is running:
    // shz_border_00, then 01, then 03 for step two's argument of 4.
    w->runActionOne(2, 0, 1);
    w->runActionOne(2, 1, 2);
    w->runActionTwo(row->animation, 2, 4, false, &sound);
    w->runActionTwo(row->animation, 2, 4, false, &sound);
    host.advanceFrames(2);
    EXPECT_EQ(picture(w->_border), "shz_border_00");
    host.advance(1050);
    EXPECT_TRUE(w->_border->isVisible());
    EXPECT_EQ(picture(w->_border), "shz_border_01") << "the second line's step one";
    // At about 1.1 s both first steps have begun and no sound has played, so the sounds belong to
    // step two.
    EXPECT_TRUE(sounds->files.empty());
    host.advance(1000);
    EXPECT_EQ(sounds->files.size(), 2u) << "step two's sound twice";
    EXPECT_EQ(picture(w->_border), "shz_border_03");
    host.advance(3000);
    EXPECT_FALSE(w->_border->isVisible());
    EXPECT_EQ(picture(w->_sprite), "shz_result_8");
}

// Adds the pay-line overlay to the window fixture. Lines are numbered from 1 to 9 and that number
// is used directly as the index into _nodeArray.
class SHZLines : public SHZWindows {
protected:
    void SetUp() override {
        SHZWindows::SetUp();
        lines = std::dynamic_pointer_cast<SHZLinesNodeView>(services().HCApp().createView(SHZLinesNodeView::viewClass().viewName()));
        ASSERT_TRUE(lines);
        scene->addChild(lines, 10);
    }
    bool shown(int line) const {
        const auto& nodes = lines->_nodeArray[static_cast<std::size_t>(line)];
        return nodes.Line && nodes.Line->isVisible() && nodes.Llight->isVisible() && nodes.Rlight->isVisible();
    }
    // Not the opposite of shown(): a line with just some of its three parts visible is neither, so
    // a half-finished show or stop fails both checks.
    bool hidden(int line) const {
        const auto& nodes = lines->_nodeArray[static_cast<std::size_t>(line)];
        return !nodes.Line->isVisible() && !nodes.Llight->isVisible() && !nodes.Rlight->isVisible();
    }
    std::shared_ptr<SHZLinesNodeView> lines;
};

TEST_F(SHZLines, AllTwentySevenNodesStartHidden) {
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(hidden(n)) << n;
}

TEST_F(SHZLines, AShowWithoutDelayIsVisibleAtOnceAndHiddenAfterItsTime) {
    // The third argument is the time on screen, here 1 s. The line is still up at about 0.92 s and
    // gone at about 1.12 s. Without the fifth argument no ding is played.
    lines->judgementWhichOneLineDisplay(4, false, 1);
    host.advanceFrames(1);
    EXPECT_TRUE(shown(4));
    EXPECT_TRUE(sounds->files.empty()) << "no ding";
    host.advance(900);
    EXPECT_TRUE(shown(4));
    host.advance(200);
    EXPECT_TRUE(hidden(4));
}

TEST_F(SHZLines, ABlinkingLineBlinksUntilItIsStopped) {
    // With blinking on, a time of 0 means no end, so the line goes on until stopLineAction.
    lines->judgementWhichOneLineDisplay(2, true, 0);
    int changes = 0;
    bool was = shown(2);
    for (int step = 0; step < 120; ++step) {
        host.advance(100);
        // The old state is updated only when a change is counted. 120 steps of 100 ms make 12 s,
        // so 20 changes need one about every 0.6 s.
        if (shown(2) != was) ++changes, was = shown(2);
    }
    EXPECT_GE(changes, 20) << "twelve seconds of blinking";
    lines->stopLineAction(2);
    host.advanceFrames(1);
    EXPECT_TRUE(hidden(2));
    // Two more seconds show that nothing left over from the blinking brings the line back.
    host.advance(2000);
    EXPECT_TRUE(hidden(2));
}

TEST_F(SHZLines, StoppingOneLineCancelsTheOtherLinesPendingShows) {
    lines->judgementWhichOneLineDisplay(1, false, 0.6, 0, true);
    lines->judgementWhichOneLineDisplay(5, false, 0.6, 1, true);
    lines->judgementWhichOneLineDisplay(9, true, 0);
    host.advanceFrames(1);
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(sounds->files, std::vector<std::string>{"Games/SHZ/Music/shz_ding.m4a"});
    lines->stopLineAction(1);
    host.advance(2000);
    EXPECT_TRUE(hidden(1));
    EXPECT_TRUE(hidden(5)) << "line 5's show was cancelled";
    EXPECT_EQ(sounds->files.size(), 1u);
    // A blinking line may be off at any single reading, so 2 s are sampled and one sight of it is
    // enough.
    bool blinked = false;
    for (int step = 0; step < 20; ++step) {
        host.advance(100);
        blinked = blinked || shown(9);
    }
    EXPECT_TRUE(blinked) << "another line's blinking goes on";
}

// What the panel asks of its screen.
class PanelHost : public SHZBiBeiHost {
public:
    std::optional<int> fullBoard() const override { return board; }
    bool isStopGame() const override { return stopGame; }
    void collect() override { ++collects; }
    // Empty stands for an ordinary win; a value makes the win a full board.
    std::optional<int> board;
    bool stopGame = false;
    int collects = 0;
};

class SHZPanel : public SHZWindows {
protected:
    void SetUp() override {
        SHZWindows::SetUp();
        // Lets files be found by paths relative to res/Games as well.
        engine::FileUtils::instance().addSearchPath(std::string(HC_SOURCE_DIR) + "/res/Games");
    }
    // The panel gets its host before it joins the scene, and two frames then run, so a test has to
    // set board or stopGame before calling this. ASSERT cannot be used in a function that returns
    // a value; a failed creation is reported here, and the callers assert on the null they get.
    std::shared_ptr<SHZBiBeiNodeView> showPanel() {
        auto made = std::dynamic_pointer_cast<SHZBiBeiNodeView>(
            services().HCApp().createView("shz.other.SHZBiBeiNodeView"));
        EXPECT_TRUE(made);
        if (!made) return nullptr;
        made->openedBy(panelHost);
        made->createLayerColor(true);
        made->setPosition(568, 320);
        scene->addChild(made, 100);
        host.advanceFrames(2);
        return made;
    }
    static bool hasIngots(const engine::Node& panel) {
        return panel.getChildByName(SHZBiBeiNodeView::kParticles) != nullptr;
    }
    std::shared_ptr<PanelHost> panelHost = std::make_shared<PanelHost>();
};

TEST_F(SHZPanel, AnOrdinaryWinShowsNoIngotsAndPlaysNothing) {
    // A sound is started first so that there is one to stop. The recorder gives it id 1, and the
    // list of files staying at one entry shows that the panel added none.
    services().HCUtilsSound().playSound("Games/SHZ/Music/shz_ding");
    auto panel = showPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(hasIngots(*panel));
    EXPECT_EQ(sounds->files.size(), 1u);
    EXPECT_EQ(sounds->stopped, std::vector<int>{1}) << "the sound playing before the panel stopped";
}

TEST_F(SHZPanel, AFullBoardStartsItsSoundAndIngotsAndCollectingStopsTheSound) {
    panelHost->board = 11;
    auto panel = showPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(hasIngots(*panel));
    ASSERT_EQ(sounds->files, std::vector<std::string>{"Games/SHZ/Music/shz_quanpanjiang.m4a"});
    EXPECT_TRUE(SHZGameNumber::instance()._mainSound["sycee"].ID);
    panel->touchUp(panel->field("SHZ_First_shoufenBtn"));
    EXPECT_EQ(panelHost->collects, 1);
    // PanelHost merely counts the collecting, so the test takes the panel off itself, as the
    // screen would. The sound's stop and the emptied slot are checked after that.
    panel->removeFromParent();
    host.advanceFrames(1);
    EXPECT_EQ(sounds->stopped, std::vector<int>{1});
    EXPECT_FALSE(SHZGameNumber::instance()._mainSound["sycee"].ID);
}

TEST_F(SHZPanel, DoubleUpDoesNothingWhileASpinIsInProgress) {
    panelHost->stopGame = true;
    auto panel = showPanel();
    ASSERT_TRUE(panel);
    // Double-up would lead to another scene, so an unchanged scene name is the sign that the tap
    // was ignored.
    const std::string before = ui().HCCurrentSceneName;
    panel->touchUp(panel->field("SHZ_First_bibeiBtn"));
    host.advanceFrames(2);
    EXPECT_EQ(ui().HCCurrentSceneName, before);
    EXPECT_EQ(panelHost->collects, 0);
}

TEST_F(SHZPanel, TheMaskReportsOneTapPerReleaseAndNothingBeneathGetsTheTouch) {
    int beneath = 0;
    auto button = engine::ui::Button::create();
    button->setContentSize({200, 200});
    button->setPosition(300, 300);
    button->setTouchEnabled(true);
    button->addClickEventListener([&beneath](const engine::NodePtr&) { ++beneath; });
    // Depth 50 puts the button under the mask at 101, with its position at the point touched
    // first. A touch that got through would raise beneath.
    scene->addChild(button, 50);
    auto mask = std::dynamic_pointer_cast<SHZZheZhaoLayerColor>(
        services().HCApp().createView("shz.other.SHZZheZhaoLayerColor"));
    ASSERT_TRUE(mask);
    mask->createLayerColor(false, {0, 0, 0, 0});
    int taps = 0;
    // The second argument is handed back to the callback inside the std::any. With 1 the sum is
    // also the number of taps. The cast must name the exact type, since any_cast<int> throws on
    // anything else.
    mask->layerTouchCall([&taps](const std::any& argument) { taps += std::any_cast<int>(argument); }, 1);
    mask->setPosition(568, 320);
    scene->addChild(mask, 101);
    host.advanceFrames(1);
    // Press and release are sent separately to show that the release is what reports. The two full
    // taps that follow bring the sum from 1 to 3, the last of them at a point well away from the
    // button.
    engine::Director::get().dispatchTouch(engine::TouchPhase::Began, {300, 300});
    EXPECT_EQ(taps, 0) << "the press does nothing";
    engine::Director::get().dispatchTouch(engine::TouchPhase::Ended, {300, 300});
    EXPECT_EQ(taps, 1);
    tapAt({300, 300});
    tapAt({1000, 600});
    EXPECT_EQ(taps, 3) << "releases are not held back";
    EXPECT_EQ(beneath, 0);
}

}  // namespace
