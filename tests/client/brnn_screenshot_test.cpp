// The bull table drawn headless, saved under the build folder (brnn-shots/) for a person to look at and
// checked as a person would look: the empty table with its four areas, five chip buttons and the area
// strip, and a table of dealt hands whose cards carry their ranks.
#include <filesystem>

#include "brnn_fixture.h"
#include "engine/render/SdlRenderer.h"

namespace {

using namespace brnntest;

// Window pixels, y down from the top.
struct Box {
    int x0, y0, x1, y1;
};

int distance(engine::Rgba a, engine::Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// How many pixels of the box differ strongly from its top-left pixel: something is drawn there.
double busyShare(const engine::Image& picture, Box box) {
    const engine::Rgba ground = picture.at(box.x0, box.y0);
    int busy = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (distance(picture.at(x, y), ground) > 120) ++busy;
    return double(busy) / ((box.x1 - box.x0) * (box.y1 - box.y0));
}

// A design point (y up) as a window box around it.
Box around(float x, float y, int half) {
    const int px = static_cast<int>(x), py = static_cast<int>(640 - y);
    return {px - half, py - half, px + half, py + half};
}

class BRNNShots : public BRNNTable {
protected:
    engine::Image shoot(const std::string& name) {
        engine::Director::get().drawScene();
        const engine::Image picture = engine::Director::get().renderer().readPixels();
        const auto folder = std::filesystem::path(HC_BINARY_DIR) / "brnn-shots";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(picture.savePng((folder / (name + ".png")).string(), &error)) << error;
        return picture;
    }
    void SetUp() override {
        BRNNTable::SetUp();
        auto renderer = engine::SdlRenderer::createHeadless();
        ASSERT_TRUE(renderer);
        engine::Director::get().setRenderer(std::move(renderer));
    }
};

TEST_F(BRNNShots, TheEmptyTableShowsItsAreasChipsAndStrip) {
    auto view = open();
    loginReply(0, 2000000);
    Json body = snapshot(2000000);
    body["BetTimeRemaining"] = 12;
    body["TotalBetInfo"] = {0, 0, 0, 0};
    push(152, "ServerScenceMessageAddBet", body);
    host.advance(1500);
    const engine::Image picture = shoot("empty-table");
    ASSERT_EQ(picture.width(), 1136);
    // The four lit area names, the five chip buttons with their values, the tip line's countdown.
    for (float x : {286.7f, 473.7f, 660.7f, 847.7f})
        EXPECT_GT(busyShare(picture, around(x, 357.3f, 18)), 0.05) << x;
    for (float x : {462.0f, 587.9f, 716.8f, 845.8f, 975.7f})
        EXPECT_GT(busyShare(picture, around(x, 40.2f, 20)), 0.05) << x;
    EXPECT_GT(busyShare(picture, {440, 495, 700, 525}), 0.02) << "the countdown";
}

TEST_F(BRNNShots, DealtHandsShowEachCardsRank) {
    auto view = open();
    loginReply(0, 2000000);
    Json body = snapshot(2000000);
    body["TotalBetInfo"] = {1000, 0, 20000, 0};
    body["Cards"] = Json::array();
    // A readable deal: spade A-5 for tian, heart 6-10, club J-K and two more, diamonds; the banker K high.
    const int cards[5][5] = {{0x31, 0x32, 0x33, 0x34, 0x35},
                             {0x26, 0x27, 0x28, 0x29, 0x2A},
                             {0x1B, 0x1C, 0x1D, 0x11, 0x12},
                             {0x01, 0x05, 0x09, 0x0B, 0x0D},
                             {0x3D, 0x2D, 0x1A, 0x03, 0x06}};
    for (const auto& hand : cards) {
        body["Cards"].push_back({{"OxNum", 7},
                                 {"WinRate", hand[0] == 0x26 ? 2 : -2},
                                 {"Cards", {hand[0], hand[1], hand[2], hand[3], hand[4]}}});
    }
    push(153, "ServerScenceMessageSendCard", body);
    host.advanceFrames(2);
    const engine::Image picture = shoot("dealt-hands");
    // The corner of each card (rank and small suit) shows ink on the white face.
    for (int slot = 0; slot < 5; ++slot) {
        const HCPoint first = BRNNConfig::user_card_point[slot];
        for (int k = 0; k < 5; ++k) {
            const float x = first.x + 25.6f * k - 57.6f / 2 + 12;
            EXPECT_GT(busyShare(picture, around(x, first.y + 27, 6)), 0.05) << slot << "/" << k;
        }
    }
}

}  // namespace
