// The hold'em controls drawn headless, saved under the build folder (dz-shots/) for a person to look at:
// the raise panel open over the raise button on the user's turn, and the chip take-in dialog over the
// table; each checked where a person would look first.
#include <cmath>
#include <filesystem>

#include "app/games/dz/DZAddScoreView.h"
#include "app/widgets/MPlayer.h"
#include "dz_controls_fixture.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"

namespace {

using namespace dzcontrols;

// Pixels of a window box (y down) that differ strongly from its top-left pixel.
double busyShare(const engine::Image& picture, int x0, int y0, int x1, int y1) {
    const engine::Rgba ground = picture.at(x0, y0);
    int busy = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const engine::Rgba p = picture.at(x, y);
            busy += std::abs(p.r - ground.r) + std::abs(p.g - ground.g) + std::abs(p.b - ground.b) > 120;
        }
    }
    return double(busy) / ((x1 - x0) * (y1 - y0));
}

class DZControlShots : public DZControls {
protected:
    void SetUp() override {
        DZControls::SetUp();
        auto renderer = engine::SdlRenderer::createHeadless();
        ASSERT_TRUE(renderer);
        engine::Director::get().setRenderer(std::move(renderer));
        // The table as its view leaves it before a hand: seats empty, pools hidden.
        const engine::NodePtr root = table->getResourceNode();
        for (int chair = 0; chair < 9; ++chair) {
            auto seat = std::dynamic_pointer_cast<MPlayer>(root->getChildByName("DZ_chair" + std::to_string(chair)));
            ASSERT_TRUE(seat);
            seat->isVectory(false);
            seat->isDuser(false);
            seat->imgState->setVisible(false);
            seat->userOut();
        }
        for (int i = 0; i < 8; ++i)
            root->getChildByName("txtSide" + std::to_string(i))->setVisible(false);
        for (const char* name : {"DZ_txtStatus", "cardTypeBG", "DZ_txtPool", "DZ_txtPool1"})
            root->getChildByName(name)->setVisible(false);
    }
    engine::Image shoot(const std::string& name) {
        runFrames(2);
        engine::Director::get().drawScene();
        const engine::Image picture = engine::Director::get().renderer().readPixels();
        const auto folder = std::filesystem::path(HC_BINARY_DIR) / "dz-shots";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(picture.savePng((folder / (name + ".png")).string(), &error)) << error;
        return picture;
    }
};

TEST_F(DZControlShots, TheRaisePanelRisesFromTheRaiseButton) {
    turnCame(kMyChair, 0, 5000, 200);
    turnButton("DZ_btnFollow")->setTitleText("看牌");
    raise().realValueMin = 200;
    raise().realValueMax = 5000;
    raise().poolValue = 300;
    raise().hasPucliCard = true;
    raise().firstAdd = false;
    tap(turnButton("DZ_btnAddScore"));
    raiseSlider()->setPercent(40);
    raise().sliderEvent();
    const engine::Image picture = shoot("raise-panel");
    ASSERT_EQ(picture.width(), 1136);
    EXPECT_EQ(raiseText(), "2120");
    // The column stands on the raise button (centre (1038.8, 34.1)) and reaches up to y 583.
    const engine::Vec2 button = centreOf(turnButton("DZ_btnAddScore"));
    const int x = static_cast<int>(button.x);
    EXPECT_GT(busyShare(picture, x - 60, 640 - 560, x + 60, 640 - 60), 0.05) << "the column is drawn";
    EXPECT_GT(busyShare(picture, x - 80, 640 - 60, x + 80, 640 - 10), 0.05) << "the raise button is drawn";
}

TEST_F(DZControlShots, TheTakeInDialogOverTheTable) {
    table->limits = {40000, 20000, 125000};
    auto dialog = std::dynamic_pointer_cast<DZAddScoreView>(table->showWithNode("dz.DZAddScoreView"));
    ASSERT_TRUE(dialog);
    host.advance(600);
    dialog->slider->setPercent(75);
    dialog->sliderEvent();
    const engine::Image picture = shoot("take-in-dialog");
    ASSERT_EQ(picture.width(), 1136);
    EXPECT_EQ(dialog->buyValue, 10000);
    // The dialog, 628 x 360 at the centre, scaled 0.95 at rest.
    EXPECT_GT(busyShare(picture, 568 - 280, 320 - 150, 568 + 280, 320 + 150), 0.05);
}

}  // namespace
