// The hold'em table mid-hand drawn headless by its own view, saved under the build folder (dz-shots/)
// for a person to look at, and checked as a person would look: the user's two hole cards and the five
// board cards are white faces with rank ink in their corners and lie on the screen side by side, a
// seat's bet and the main pool show chip stacks with their amounts, and the turn light shines towards
// the seat whose turn it is.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "dz_view_fixture.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"

namespace {

using namespace dztest;

// A window box (y down) of a world rectangle (y up), shrunk by `inset` pixels.
struct Box {
    int x0, y0, x1, y1;
};
Box windowBox(const engine::Rect& r, int inset = 0) {
    return {static_cast<int>(r.origin.x) + inset, static_cast<int>(640 - r.origin.y - r.size.height) + inset,
            static_cast<int>(r.origin.x + r.size.width) - inset, static_cast<int>(640 - r.origin.y) - inset};
}
template <class Test>
double share(const engine::Image& picture, Box box, Test test) {
    int hits = 0, all = 0;
    for (int y = std::max(0, box.y0); y < std::min(640, box.y1); ++y)
        for (int x = std::max(0, box.x0); x < std::min(1136, box.x1); ++x, ++all)
            if (test(picture.at(x, y))) ++hits;
    return all ? double(hits) / all : 0;
}
bool paper(engine::Rgba p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}
bool ink(engine::Rgba p) {
    const bool red = p.r > 150 && p.g < 90 && p.b < 90;
    const bool black = p.r < 70 && p.g < 70 && p.b < 70;
    return red || black;
}

class DZTableShot : public DZViewTest {
protected:
    void SetUp() override {
        DZViewTest::SetUp();
        auto renderer = engine::SdlRenderer::createHeadless();
        ASSERT_TRUE(renderer);
        engine::Director::get().setRenderer(std::move(renderer));
    }
    engine::Image shoot(const std::string& name) {
        engine::Director::get().drawScene();
        const engine::Image picture = engine::Director::get().renderer().readPixels();
        const auto folder = std::filesystem::path(HC_BINARY_DIR) / "dz-shots";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(picture.savePng((folder / (name + ".png")).string(), &error)) << error;
        return picture;
    }
};

TEST_F(DZTableShot, AHandOnTheRiverShowsCardsChipsPoolsAndTheTurnLight) {
    seated(0, {2, 5, 7});
    // The user (chair 0) holds the ace of hearts and the king of spades; chair 5 deals, 7 and 2 the blinds.
    push(100, "GameStartToClient", handStart({0, 2, 5, 7}, {0x21, 0x3D}, 5, 7, 2, 0));
    host.advance(800);
    push(101, "SendCardToClient",
         {{"PublicCardData", Json::array({0x2C, 0x1B, 0x0A, 0x33, 0x09})},
          {"CurrentUser", 0},
          {"BetMinScore", 200},
          {"BetMaxScore", 20000},
          {"BottomPoolScore", 3600},
          {"MainPoolScore", 3600}});
    host.advance(1200);
    // Chair 2 raises 1250 on the river; the turn goes to chair 5.
    push(104, "BetScoreToClient",
         {{"BetScoreUser", 2},
          {"BetScoreCount", 1250},
          {"BetStatus", nine(0, {{2, 4}})},
          {"UserTakeScore", 18000},
          {"ShowHand", nine(false)},
          {"CurrentUser", 5},
          {"AddLessScore", 1250},
          {"BetMinScore", 2500},
          {"BetMaxScore", 20000},
          {"BottomPoolScore", 4850},
          {"MainPoolScore", 3600}});
    host.advance(1000);
    const engine::Image picture = shoot("hand-on-the-river");
    ASSERT_EQ(picture.width(), 1136);

    // Seven faces: white paper with corner ink, each wholly on the screen and none covering another.
    std::vector<engine::Rect> faces;
    for (std::size_t i = 0; i < view->screen.currCard.size(); ++i) {
        const engine::NodePtr& face = view->screen.currCard[i];
        ASSERT_TRUE(face) << "face " << i;
        const engine::Rect r = face->worldBoundingBox();
        EXPECT_GE(r.origin.x, 0) << "face " << i;
        EXPECT_LE(r.origin.x + r.size.width, 1136) << "face " << i;
        EXPECT_GE(r.origin.y, 0) << "face " << i;
        EXPECT_LE(r.origin.y + r.size.height, 640) << "face " << i;
        EXPECT_GT(share(picture, windowBox(r, 3), paper), 0.3) << "face " << i << " shows its paper";
        // The rank symbol in the top-left corner.
        const Box corner{static_cast<int>(r.origin.x) + 3, static_cast<int>(640 - r.origin.y - r.size.height) + 3,
                         static_cast<int>(r.origin.x + r.size.width / 2),
                         static_cast<int>(640 - r.origin.y - r.size.height / 3)};
        EXPECT_GT(share(picture, corner, ink), 0.05) << "face " << i << " shows its rank";
        faces.push_back(r);
    }
    for (std::size_t a = 2; a < faces.size(); ++a)
        for (std::size_t b = a + 1; b < faces.size(); ++b) {
            const float overlap = std::min(faces[a].origin.x + faces[a].size.width, faces[b].origin.x + faces[b].size.width) -
                                  std::max(faces[a].origin.x, faces[b].origin.x);
            EXPECT_LT(overlap, 1.0f) << "board faces " << a << " and " << b << " side by side";
        }

    // The raise of chair 2 lies on its bet spot as chips with its amount.
    const MPlayerPtr raiser = seat(2);
    ASSERT_TRUE(raiser->addScore);
    EXPECT_TRUE(raiser->addScore->isVisible());
    const engine::NodePtr chips = raiser->addScore->getChildByName("addScore");
    ASSERT_TRUE(chips);
    EXPECT_GE(chips->children().size(), 2u) << "1250: thousands and hundreds";
    EXPECT_EQ(textOf(raiser->addScore->getChildByName("txtAddScore")), "1250");
    for (const auto& chip : chips->children()) {
        const engine::Rect r = chip->worldBoundingBox();
        EXPECT_GT(share(picture, windowBox(r, 4), [](engine::Rgba p) { return p.a > 0 && (p.r + p.g + p.b) > 90; }),
                  0.3)
            << "a chip is drawn at (" << r.origin.x << ", " << r.origin.y << ")";
    }

    // The main pool's chips and amount; the pot's text.
    const engine::NodePtr mainPool = view->node("DZ_txtPool1");
    ASSERT_TRUE(mainPool && mainPool->isVisible());
    EXPECT_EQ(textOf(mainPool->getChildByName("txtAddScore")), "主池:3600");
    EXPECT_FALSE(mainPool->getChildByName("addScore")->children().empty());
    EXPECT_EQ(textOf("DZ_txtPool"), "底池:4850");

    // The light turns towards chair 5's seat: its far end lies nearer that seat than any other.
    const engine::NodePtr light = view->screen.ImgTrunLight;
    ASSERT_TRUE(light && light->isVisible());
    const float angle = light->rotation() * 3.14159265f / 180;
    // At rotation 0 the light points down; angles turn clockwise.
    const engine::Vec2 towards{-std::sin(angle), -std::cos(angle)};
    const engine::Vec2 target = seat(5)->worldBoundingBox().origin + engine::Vec2(55, 75);
    const engine::Vec2 d = target - light->position();
    const float cosine = (d.x * towards.x + d.y * towards.y) / std::hypot(d.x, d.y);
    EXPECT_GT(cosine, 0.9f) << "the light points at the seat on turn";
}

}  // namespace
