// The landlord's card faces built into grids and drawn headless: every face, the back and every small face
// in one picture under the build folder (ddz-shots/faces.png) for a person to look at, and checked as a
// person would look: red ink on suits 0 and 2, black ink on 1 and 3, the two jokers unlike each other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/games/ddz/modules/base/DDZPoker.h"
#include "app/utils/HCUtilsView.h"
#include "app_fixture.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SdlRenderer.h"

namespace {

constexpr const char* kPokerImages = "Games/DDZ/Sources/Images/Poker";
constexpr float kFaceScale = 0.6f;

class DDZFaces : public apptest::AppTest {
protected:
    void SetUp() override {
        // The file utilities are shared by the whole process, so the old search paths are kept for
        // TearDown to put back. The real art must be reachable before the base set-up and the
        // loading of the frames.
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({std::string(HC_SOURCE_DIR) + "/res"});
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        AppTest::SetUp();
        HCUtilsView::addHCSpriteFrames(kPokerImages);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the frames go while the app still stands, and the paths and
        // mirror are reset last so later tests do not read this art.
        HCUtilsView::removeHCSpriteFrames(kPokerImages);
        AppTest::TearDown();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        engine::FileUtils::instance().setMirror("", "");
    }

    // A grid panel filling rows from the top left.
    static engine::NodePtr grid(engine::Vec2 origin, engine::Size size, engine::Size cell,
                                engine::Vec2 step) {
        auto panel = engine::Node::create();
        panel->setContentSize(size);
        panel->setPosition(origin);
        // Node coordinates grow upwards, so the vertical step is negated to make each new row lie
        // below the last.
        HCUtilsView::setHCGridConfig(*panel, {.startCorner = "left_top",
                                              .cellSize = cell,
                                              .positionSpacing = engine::Vec2{step.x, -step.y},
                                              .horizontalFirst = true});
        return panel;
    }

private:
    std::vector<std::string> savedPaths_;
};

// Window pixels, y down from the top.
struct Box {
    // x1 and y1 lie just outside the box, as the loops below stop before them.
    int x0, y0, x1, y1;
};

struct Ink {
    int red = 0, black = 0;
};

// Strongly red pixels and dark pixels inside the box.
Ink inkIn(const engine::Image& picture, Box box) {
    Ink ink;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const engine::Rgba c = picture.at(x, y);
            // White paper and blended edges count as neither ink. No pixel can count as both,
            // because red needs r above 150 and black needs it below 70.
            if (c.r > 150 && c.g < 90 && c.b < 90) ++ink.red;
            if (c.r < 70 && c.g < 70 && c.b < 70) ++ink.black;
        }
    }
    return ink;
}

// The share of the box's pixels that are mostly blue.
double blueShare(const engine::Image& picture, Box box) {
    int blue = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const engine::Rgba c = picture.at(x, y);
            // The green table {20, 90, 60} does not pass: 60 is not greater than 20 + 40, nor than
            // 90 + 20.
            if (c.b > c.r + 40 && c.b > c.g + 20) ++blue;
        }
    }
    // Divides by the box's area, so the box must not be empty.
    return double(blue) / ((box.x1 - box.x0) * (box.y1 - box.y0));
}

// The window box a node covers, from its world corners.
Box boxOf(const engine::NodePtr& node) {
    const engine::Size size = node->contentSize();
    const engine::Vec2 low = node->convertToWorldSpace({0, 0});
    const engine::Vec2 high = node->convertToWorldSpace({size.width, size.height});
    // The window is 640 high and world y grows upwards, so y is flipped and the upper edge becomes
    // y0: a node from 200 to 300 gives y0 = 340 and y1 = 440.
    return {static_cast<int>(low.x), static_cast<int>(640 - high.y), static_cast<int>(high.x),
            static_cast<int>(640 - low.y)};
}

// The card's top-left corner, where its rank and suit stand.
Box cornerOf(const engine::NodePtr& card) {
    const Box whole = boxOf(card);
    const int w = whole.x1 - whole.x0, h = whole.y1 - whole.y0;
    // The 2 pixels of inset keep the card's edge out of the count. Multiplying before dividing
    // matters with integers: 70 * 2 / 5 is 28, while 2 / 5 alone would be 0.
    return {whole.x0 + 2, whole.y0 + 2, whole.x0 + w * 2 / 5, whole.y0 + h * 2 / 5};
}

TEST_F(DDZFaces, EveryFaceTheBackAndEverySmallFaceShowTheirInk) {
    auto renderer = engine::SdlRenderer::createHeadless();
    ASSERT_TRUE(renderer);
    engine::Director::get().setRenderer(std::move(renderer));
    auto scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({20, 90, 60, 255}));

    std::vector<int> deck(54);
    std::iota(deck.begin(), deck.end(), 0);
    std::vector<int> faces = deck;
    faces.push_back(-1);  // the back
    // At a step of 76, fourteen cards span 13 * 76 + 69.6 = 1057.6 of the 1112 width, and four
    // rows span 3 * 104 + 94.8 = 406.8 of the 430 height, enough for all 55. The small grid ends
    // at 194, below this one's start at 200.
    auto big = grid({12, 200}, {1112, 430}, {116 * kFaceScale, 158 * kFaceScale}, {76, 104});
    DDZPoker::createPokers(faces, *big, kFaceScale);
    auto small = grid({12, 8}, {1112, 186}, {42, 57}, {46, 62});
    DDZPoker::createSmallPokers(deck, *small);
    scene->addChild(big);
    scene->addChild(small);
    engine::Director::get().runWithScene(scene);
    runFrames(1);
    // Pixels can be read back only after the scene has been drawn, so the order of these calls
    // matters.
    engine::Director::get().drawScene();
    const engine::Image picture = engine::Director::get().renderer().readPixels();
    const auto folder = std::filesystem::path(HC_BINARY_DIR) / "ddz-shots";
    std::filesystem::create_directories(folder);
    std::string error;
    // Saved before the ink is checked, so the picture is there to look at when a check fails.
    EXPECT_TRUE(picture.savePng((folder / "faces.png").string(), &error)) << error;

    // These stop the test on a wrong count, because the code below indexes the children directly.
    ASSERT_EQ(big->children().size(), 55u);
    ASSERT_EQ(small->children().size(), 54u);
    for (int n = 0; n < 52; ++n) {
        // The suit is n / 13, so card 30 has suit 2 and must be red, while card 13 has suit 1 and
        // must be black.
        const bool red = (n / 13) % 2 == 0;
        for (const auto& row : {big, small}) {
            const engine::NodePtr card = row->children()[static_cast<std::size_t>(n)];
            EXPECT_EQ(card->name(), std::to_string(n));
            const Ink ink = inkIn(picture, cornerOf(card));
            const int wanted = red ? ink.red : ink.black, other = red ? ink.black : ink.red;
            EXPECT_GT(wanted, 15) << "card " << n << (row == big ? "" : " small") << ": its rank in its ink";
            // The foreign ink must stay under a quarter of the card's own: with 40 pixels of the
            // right colour, at most 9 of the other pass.
            EXPECT_LT(other, wanted / 4) << "card " << n << (row == big ? "" : " small") << ": no other ink";
        }
    }
    // Jokers are judged on the whole card, not the corner. As the comparison is strict, a card
    // with no ink at all fails as well.
    const Ink smallJoker = inkIn(picture, boxOf(big->children()[52]));
    const Ink bigJoker = inkIn(picture, boxOf(big->children()[53]));
    EXPECT_GT(smallJoker.black, 4 * smallJoker.red) << "the small joker is black";
    EXPECT_GT(bigJoker.red, 4 * bigJoker.black) << "the big joker is red";
    EXPECT_EQ(big->children()[54]->name(), "-1");
    const Box back = boxOf(big->children()[54]);
    // Takes the top quarter of the back across its full width, where a rank would show. The limit
    // of 15 for both inks together is the amount a face's corner has to exceed.
    const Ink backCorner =
        inkIn(picture, {back.x0 + 2, back.y0 + 2, back.x1 - 2, back.y0 + (back.y1 - back.y0) / 4});
    EXPECT_LT(backCorner.red + backCorner.black, 15) << "the back shows no rank";
    EXPECT_GT(blueShare(picture, back), 0.5) << "the back is blue";
}

}  // namespace
