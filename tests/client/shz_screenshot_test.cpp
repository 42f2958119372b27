// The slot's reel grid and win panel drawn headless, saved under the build folder (shz-shots/) for a
// person to look at and checked as a person would look: fifteen legible tiles with a pay line and its
// markers over them mid-win, the win panel with its two buttons and the amount over a full board, and the
// main screen with its windows showing through the artwork and the idle warning counting down.
#include <filesystem>

#include "app/HCApp.h"
#include "app/HCSession.h"
#include "app/games/shz/mainGame/SHZMainGameLayerView.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/games/shz/other/SHZBiBeiNodeView.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/shz/other/SHZLinesNodeView.h"
#include "app/games/shz/other/SHZWindowsNodeView.h"
#include "app/utils/HCUtilsView.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/TextBMFont.h"
#include "login_fixture.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

// An empty scene to hang single nodes on, so that the grid and the win panel can be drawn without
// the main screen's logic running.
class ShotHost : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<ShotHost, ViewBase>("ShotHost", {});
        return cls;
    }
};
HC_REGISTER_VIEW("app.games.shztest.ShotHostView", ShotHost);

// Stands in for the main screen as the panel's host. Kind 11 fits the symbols 1 to 3 that the
// panel's test lays out under it, and collect() does nothing so that the scene stays put for the
// picture.
class FullBoard : public SHZBiBeiHost {
public:
    std::optional<int> fullBoard() const override { return 11; }
    bool isStopGame() const override { return false; }
    void collect() override {}
};

// Window pixels, y down from the top.
int distance(engine::Rgba a, engine::Rgba b) {
    // Sums the differences of the three colour channels and leaves out alpha, so results run from
    // 0 for the same colour to 765 between black and white.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
// How many pixels of a box around a design point (y up) differ strongly from the colour given.
double busyShare(const engine::Image& picture, float x, float y, int half, engine::Rgba ground) {
    // Flips the design's upward y into picture rows on a screen 640 high: y 493.5 becomes row 146.
    // The box is not clipped, so a centre must lie at least half away from the edges.
    const int px = static_cast<int>(x), py = static_cast<int>(640 - y);
    int busy = 0;
    for (int row = py - half; row < py + half; ++row)
        for (int col = px - half; col < px + half; ++col)
            if (distance(picture.at(col, row), ground) > 120) ++busy;
    // The box is twice half on each side, so it holds 4 * half * half pixels. With half 30 that is
    // 3600, and a limit of 0.05 asks for more than 180 differing pixels.
    return double(busy) / (4.0 * half * half);
}

class SHZShots : public logintest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The client's own search paths hold res/Games, where the ingots' particle file is found.
        engine::FileUtils::instance().addSearchPath(std::string(HC_SOURCE_DIR) + "/res/Games");
        // The slot's record is shared by the whole program, so it is replaced by a fresh one here
        // and again in TearDown.
        SHZGameNumber::instance() = SHZGameNumber();
        auto renderer = engine::SdlRenderer::createHeadless();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to draw
        // without a renderer.
        ASSERT_TRUE(renderer);
        engine::Director::get().setRenderer(std::move(renderer));
        HCUtilsView::addHCSpriteFrames("Games/SHZ/MainGameScene/Sources/Image/LineAndWindows");
        HCUtilsView::addHCSpriteFrames("Games/SHZ/MainGameScene/Sources/Image/ButtonAndLights");
        for (int t = 1; t <= 10; ++t)
            HCUtilsView::addHCSpriteFrames("Games/SHZ/MainGameScene/Sources/Image/Result/result" + std::to_string(t));
        scene = enter("shztest.ShotHostView");
        ASSERT_TRUE(scene);
        // A plain sheet behind everything else. The grid test measures against this very colour as
        // its ground, so the two values must be changed together.
        scene->addChild(engine::LayerColor::create({40, 16, 8, 255}, 1136, 640), -1);
    }
    void TearDown() override {
        scene.reset();
        LoginTest::TearDown();
        SHZGameNumber::instance() = SHZGameNumber();
    }
    // Takes symbols in window order, row by row from the top left, and returns the windows in the
    // same order, so window n is at index n - 1.
    std::vector<std::shared_ptr<SHZWindowsNodeView>> grid(const std::array<int, 15>& symbols) {
        std::vector<std::shared_ptr<SHZWindowsNodeView>> windows;
        for (int i = 1; i <= 15; ++i) {
            auto w = SHZWindowsNodeView::create();
            w->setPosition(SHZWindowsNodeView::gridPosition(i));
            scene->addChild(w, 1);
            w->createBorder(scene, SHZWindowsNodeView::gridPosition(i));
            w->_mod->setType(symbols[static_cast<std::size_t>(i - 1)]);
            windows.push_back(w);
        }
        return windows;
    }
    engine::Image shoot(const std::string& name) {
        // Draws a frame just before reading it back, so the picture shows the nodes as they are
        // now and not as they were at the last tick.
        engine::Director::get().drawScene();
        const engine::Image picture = engine::Director::get().renderer().readPixels();
        const auto folder = std::filesystem::path(HC_BINARY_DIR) / "shz-shots";
        std::filesystem::create_directories(folder);
        std::string error;
        // A failed save is reported but does not stop the test; the picture in memory is still
        // returned and the pixel checks go on.
        EXPECT_TRUE(picture.savePng((folder / (name + ".png")).string(), &error)) << error;
        return picture;
    }
    std::shared_ptr<ViewBase> scene;
};

TEST_F(SHZShots, TheGridMidWinShowsItsTilesAndALineWithItsMarkers) {
    // Line 4 (top, middle, bottom, middle, top) wins with three 鲁智深 and a wild from the left.
    auto windows = grid({4, 2, 3, 1, 8, 6, 9, 5, 7, 10, 5, 6, 4, 2, 3});
    auto lines = std::dynamic_pointer_cast<SHZLinesNodeView>(services().HCApp().createView(SHZLinesNodeView::viewClass().viewName()));
    ASSERT_TRUE(lines);
    scene->addChild(lines, 10);
    // All windows are switched first and the three of the run are started afterwards, so the
    // general change does not come on top of the running win animations.
    for (auto& w : windows)
        w->changeBlackOrColor(false);
    for (int i : {1, 7, 13})
        windows[static_cast<std::size_t>(i - 1)]->runActionOne(windows[static_cast<std::size_t>(i - 1)]->_mod->_intType, 0, 2);
    lines->judgementWhichOneLineDisplay(4, false, 0.6);
    host.advance(250);
    const engine::Image picture = shoot("grid-mid-win");
    // The checks use design coordinates as pixel positions, which only holds while the picture is
    // as wide as the design, so a different width ends the test here.
    ASSERT_EQ(picture.width(), 1136);
    const engine::Rgba ground{40, 16, 8, 255};
    for (int i = 1; i <= 15; ++i) {
        const engine::Vec2 at = SHZWindowsNodeView::gridPosition(i);
        EXPECT_GT(busyShare(picture, at.x, at.y, 30, ground), 0.05) << "tile " << i;
    }
    // The markers sit at the far left and right edges, so the box is small: 24 by 24 is 576
    // pixels, of which at least 173 must stand out.
    EXPECT_GT(busyShare(picture, 35, 493.5f, 12, ground), 0.3) << "line 4's left marker";
    EXPECT_GT(busyShare(picture, 1100, 494.5f, 12, ground), 0.3) << "line 4's right marker";
}

TEST_F(SHZShots, TheWinPanelOverAFullBoardShowsItsButtonsAndAmount) {
    grid({1, 2, 3, 3, 2, 1, 1, 2, 3, 3, 2, 1, 1, 2, 3});
    auto panel = std::dynamic_pointer_cast<SHZBiBeiNodeView>(services().HCApp().createView("shz.other.SHZBiBeiNodeView"));
    ASSERT_TRUE(panel);
    // Held in a local variable so that the host lives through the whole test, whether or not the
    // panel keeps it alive.
    auto board = std::make_shared<FullBoard>();
    panel->openedBy(board);
    panel->createLayerColor(true);
    panel->setPosition(568, 320);
    scene->addChild(panel, 100);
    if (auto amount = std::dynamic_pointer_cast<engine::ui::TextBMFont>(panel->field("SHZ_First_winScore")))
        amount->setString("1350");
    host.advance(2500);
    const engine::Image picture = shoot("win-panel-full-board");
    // The panel lays a dark layer over the scene, so the original ground colour no longer fits. A
    // pixel near the bottom left corner gives the ground as it now looks; measured against the old
    // colour, the dimming itself could pass for content.
    const engine::Rgba dimmed = picture.at(5, 635);
    // The positions are offsets from the panel's centre, set to 568, 320 above, so they move with
    // the panel if that is changed.
    EXPECT_GT(busyShare(picture, 568 - 148, 320 + 73.5f, 40, dimmed), 0.3) << "collect";
    EXPECT_GT(busyShare(picture, 568 + 145, 320 + 74.5f, 40, dimmed), 0.3) << "double up";
    EXPECT_GT(busyShare(picture, 568 + 52, 320 - 102, 20, dimmed), 0.1) << "the amount";
    auto ingots = std::dynamic_pointer_cast<engine::ParticleSystem>(panel->getChildByName(SHZBiBeiNodeView::kParticles));
    ASSERT_TRUE(ingots);
    // The picture alone could not tell ingots from other artwork, so the particle system is asked
    // directly how many are in flight after the 2.5 seconds.
    EXPECT_GT(ingots->particleCount(), 20u) << "gold ingots falling";
}

// Uses the real main screen with the session and login request it needs on entry, then a player
// push naming the same UserID, so that the screen is in play before the idle time runs.
TEST_F(SHZShots, TheMainScreenShowsItsWindowsThroughTheArtworkAndWarnsOfTheIdleExit) {
    session().HCUserInfo = {{"UserID", 100001}, {"NickName", "我"}, {"Score", 100000}};
    session().HCCurrentGameName = "shz";
    CommonMsgDefine::LoginByUserIDRequest_151_0.proto =
        nlohmann::ordered_json{{"ClientIP", ""}, {"PassWord", "preset"}, {"UserID", 100001},
                               {"KindID", 4},    {"ServerID", 401},      {"MachineID", "device-1"}};
    SHZGameNumber::instance().setHouseScore(1, 1);
    auto main = std::dynamic_pointer_cast<SHZMainGameLayerView>(enter("shz.mainGame.SHZMainGameLayerView"));
    ASSERT_TRUE(main);
    host.inject(151, 2, "game.message.ServerMessageAllPlayersInfo",
                {{"SitdownType", 0},
                 {"PlayerInfos", nlohmann::ordered_json::array(
                                     {{{"UserID", 100001}, {"NickName", "我"}, {"Score", 100000}, {"FaceID", 2}}})}});
    // 125 seconds pass with no input, which must be enough for the warning to open. It is asserted
    // before the picture is taken, since the later checks expect the panel in the middle.
    host.advance(125000);
    ASSERT_TRUE(main->field("SHZ_exit_panel")->isVisible());
    const engine::Image picture = shoot("main-idle-warning");
    // Each window's symbol shows through its cell: its name stands out of the frame's wood.
    const engine::Rgba frame = picture.at(40, 450);
    for (int i = 1; i <= 15; ++i) {
        if (i >= 6 && i <= 10) continue;  // under the warning
        const engine::Vec2 at = SHZWindowsNodeView::gridPosition(i);
        EXPECT_GT(busyShare(picture, at.x, at.y, 30, frame), 0.05) << "window " << i;
    }
    // Measured against a pixel of the same row, away from the digits, because the warning has its
    // own background. Row 320 is the middle of the 640 high picture, so flipping y changes nothing
    // here.
    EXPECT_GT(busyShare(picture, 568 + 63, 320, 16, picture.at(300, 320)), 0.05) << "the seconds left";
    CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
}

}  // namespace
