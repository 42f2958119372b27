// The hold'em table drawn headless, saved under the build folder (dz-shots/) for a person to look at and
// checked as a person would look: the empty table, all nine seats taken with a dealer spot and a bet each,
// and every frame of the card sheet with faces made from them, whose corners carry rank and suit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/widgets/MPlayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Text.h"
#include "layout/Loader.h"

namespace {

constexpr const char* kSheet = "DZ/Source/PList/card.plist";

// Window pixels, y down from the top.
struct Box {
    int x0, y0, x1, y1;
};

int distance(engine::Rgba a, engine::Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The share of the box's pixels that differ strongly from its top-left pixel: something is drawn there.
double busyShare(const engine::Image& picture, Box box) {
    const engine::Rgba ground = picture.at(box.x0, box.y0);
    int busy = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (distance(picture.at(x, y), ground) > 120) ++busy;
    return double(busy) / ((box.x1 - box.x0) * (box.y1 - box.y0));
}

// The share of the box's pixels in strong red (hearts and diamonds) or near black (spades and clubs).
double inkShare(const engine::Image& picture, Box box, bool red) {
    int ink = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const engine::Rgba p = picture.at(x, y);
            const bool isRed = p.r > 150 && p.g < 80 && p.b < 80;
            const bool isBlack = p.r < 70 && p.g < 70 && p.b < 70;
            if (red ? isRed : isBlack) ++ink;
        }
    }
    return double(ink) / ((box.x1 - box.x0) * (box.y1 - box.y0));
}

// A design point (y up) as a window box around it.
Box around(float x, float y, int half) {
    const int px = static_cast<int>(x), py = static_cast<int>(640 - y);
    return {px - half, py - half, px + half, py + half};
}

class DZShots : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetForTests();
        saved_ = engine::FileUtils::instance().searchPaths();
        const std::string res = std::string(HC_SOURCE_DIR) + "/res";
        engine::FileUtils::instance().setSearchPaths({res, res + "/Games"});
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        layout::Loader::instance().clearCache();
        auto renderer = engine::SdlRenderer::createHeadless();
        ASSERT_TRUE(renderer);
        engine::Director::get().setRenderer(std::move(renderer));
        scene_ = engine::Scene::create();
        engine::Director::get().runWithScene(scene_);
    }
    void TearDown() override {
        engine::Director::resetForTests();
        engine::SpriteFrameCache::instance().removeAll();
        engine::FileUtils::instance().setSearchPaths(saved_);
        engine::FileUtils::instance().setMirror("", "");
        layout::Loader::instance().clearCache();
    }

    engine::Image shoot(const std::string& name) {
        engine::Director::get().step(1.0 / 60);
        engine::Director::get().drawScene();
        const engine::Image picture = engine::Director::get().renderer().readPixels();
        const auto folder = std::filesystem::path(HC_BINARY_DIR) / "dz-shots";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(picture.savePng((folder / (name + ".png")).string(), &error)) << error;
        return picture;
    }

    // The table as its view sets it up before the first hand: seats empty, pools and panels hidden.
    engine::NodePtr table() {
        engine::NodePtr root = layout::create("Games.DZ.Room").root;
        scene_->addChild(root);
        for (int j = 0; j < 9; ++j) {
            auto seat = this->seat(root, j);
            seat->isVectory(false);
            seat->isDuser(false);
            seat->imgState->setVisible(false);
            seat->userOut();
        }
        for (int i = 0; i < 8; ++i)
            root->getChildByName("txtSide" + std::to_string(i))->setVisible(false);
        for (const char* name : {"panelTrunMe", "panelNoTrunMe", "DZ_txtStatus", "cardTypeBG", "DZ_txtPool",
                                 "DZ_txtPool1", "ImgTrunLight"})
            root->getChildByName(name)->setVisible(false);
        for (const char* name : {"panelAddScore", "imgCardType", "DZ_panelStop"})
            root->getChildByName(name)->setScale(0);
        text(root, "DZ_txtBlind", "盲注:100/200");
        text(root, "DZ_txtUserScore", "12.5万");
        return root;
    }
    static MPlayerPtr seat(const engine::NodePtr& root, int chair) {
        return std::dynamic_pointer_cast<MPlayer>(root->getChildByName("DZ_chair" + std::to_string(chair)));
    }
    static void text(const engine::NodePtr& parent, const std::string& name, const std::string& value) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(parent->getChildByName(name));
        ASSERT_TRUE(label) << name;
        label->setString(value);
    }

    // A card face made from the sheet's frames: the rank and the small suit in the top-left corner, on the
    // board the big suit or the court picture in the bottom-right one.
    static engine::SpritePtr face(int card, bool board) {
        const int rank = card & 15, suitBits = card & 0xF0;
        const int suit = suitBits == 0x30 ? 1 : suitBits == 0x20 ? 2 : suitBits == 0x10 ? 3 : 4;
        const std::string ink = suit % 2 == 0 ? "r" : "b";
        auto bg = engine::Sprite::create("bg.png");
        const engine::Size size = bg->contentSize();
        auto part = [&](const std::string& stem) {
            auto sprite = engine::Sprite::create(stem + ".png");
            bg->addChild(sprite);
            return sprite;
        };
        auto symbol = part(ink + std::to_string(rank));
        const engine::Size r = symbol->contentSize();
        symbol->setPosition(r.width / 2 + 5, size.height - r.height / 2 - 5);
        auto small = part("SC" + std::to_string(suit));
        small->setPosition(symbol->positionX(),
                           symbol->positionY() - r.height / 2 - small->contentSize().height / 2);
        if (board) {
            auto picture = part(rank > 10 ? "T" + std::to_string(rank) + std::to_string(suit)
                                          : "BC" + std::to_string(suit));
            const engine::Size p = picture->contentSize();
            picture->setPosition(size.width - p.width / 2 - 5, p.height / 2 + 5);
        }
        return bg;
    }

    std::vector<std::string> saved_;
    engine::ScenePtr scene_;
};

TEST_F(DZShots, TheEmptyTableShowsItsFurnitureAndButtons) {
    table();
    const engine::Image picture = shoot("empty-table");
    ASSERT_EQ(picture.width(), 1136);
    for (auto [x, y] :
         {std::pair{984.71f, 604.87f}, std::pair{1089.76f, 597.84f}, std::pair{492.73f, 587.56f},
          std::pair{658.86f, 530.53f}, std::pair{44.03f, 44.60f}, std::pair{568.68f, 560.0f}})
        EXPECT_GT(busyShare(picture, around(x, y, 18)), 0.05) << x << ", " << y;
    EXPECT_GT(busyShare(picture, around(563.34f, 258.08f, 30)), 0.03) << "the blinds";
    // An empty seat shows nothing over the felt.
    EXPECT_LT(busyShare(picture, around(508 + 55, 86.67f + 75, 30)), 0.02);
}

TEST_F(DZShots, NineTakenSeatsShowNamesChipsDealerSpotsAndBets) {
    engine::NodePtr root = table();
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    // Bet spots by place, left of a third of the screen chosen with right(), else left().
    const int spots[9] = {2, 0, 2, 3, 1, 1, 3, 2, 0};
    for (int place = 0; place < 9; ++place) {
        auto s = seat(root, place);
        s->userIn();
        text(s, "txtName", "玩家" + std::to_string(place + 1));
        text(s, "txtScore", std::to_string((place + 1) * 1000));
        s->isDuser(true, place);
        s->positionX() > 1136.0f / 3 ? s->left(spots[place]) : s->right(spots[place]);
        auto chips = s->addScore->getChildByName("addScore");
        auto chip = engine::Sprite::create("Games/DZ/Source/Image/Public/choumamang1_" +
                                           std::to_string(place % 6 + 1) + ".png");
        chip->setPosition(14, 16);
        chips->addChild(chip);
        text(s->addScore, "txtAddScore", std::to_string((place + 1) * 50));
    }
    auto board = root->getChildByName("pubCard");
    const int cards[5] = {0x31, 0x2D, 0x1C, 0x0A, 0x3B};
    for (int k = 0; k < 5; ++k) {
        auto card = face(cards[k], true);
        card->setAnchorPoint({0, 0});
        card->setPosition(250 - 2.5f * 76 + 76 * k, 0);
        board->addChild(card);
    }
    const engine::Image picture = shoot("nine-seats");
    for (int place = 0; place < 9; ++place) {
        auto s = seat(root, place);
        const engine::Vec2 corner = s->position();
        EXPECT_GT(busyShare(picture, around(corner.x + 55, corner.y + 75, 30)), 0.05) << "avatar " << place;
        const engine::Vec2 dealer = s->dealerSpot(place)->position();
        EXPECT_GT(busyShare(picture, around(corner.x + dealer.x, corner.y + dealer.y, 8)), 0.1)
            << "dealer spot " << place;
        const engine::Vec2 bet = s->addScore->position();
        EXPECT_GT(busyShare(picture, around(corner.x + bet.x - 10, corner.y + bet.y, 6)), 0.1)
            << "bet " << place;
    }
}

TEST_F(DZShots, TheCardSheetsFramesMakeFacesWhoseCornersReadRankAndSuit) {
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet));
    auto ground = engine::LayerColor::create({30, 90, 60, 255}, 1136, 640);
    scene_->addChild(ground);
    // Every frame of the sheet in rows.
    std::vector<std::string> frames{"bg"};
    for (const char* ink : {"r", "b"})
        for (int rank = 1; rank <= 13; ++rank)
            frames.push_back(ink + std::to_string(rank));
    for (const char* stem : {"SC", "BC"})
        for (int suit = 1; suit <= 4; ++suit)
            frames.push_back(stem + std::to_string(suit));
    for (int rank = 11; rank <= 13; ++rank)
        for (int suit = 1; suit <= 4; ++suit)
            frames.push_back("T" + std::to_string(rank) + std::to_string(suit));
    ASSERT_EQ(frames.size(), 47u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        auto sprite = engine::Sprite::create(frames[i] + ".png");
        ASSERT_TRUE(engine::SpriteFrameCache::instance().findSpriteFrame(frames[i] + ".png")) << frames[i];
        sprite->setPosition(40 + 64 * static_cast<float>(i % 17), 580 - 80 * static_cast<float>(i / 17));
        scene_->addChild(sprite);
    }
    // A row of board faces, one per suit and court, and the same cards as hole cards.
    const int cards[8] = {0x3D, 0x21, 0x0A, 0x1C, 0x2B, 0x31, 0x17, 0x0D};
    for (int k = 0; k < 8; ++k) {
        for (bool board : {true, false}) {
            auto card = face(cards[k], board);
            card->setAnchorPoint({0, 0});
            card->setPosition(30 + 90 * static_cast<float>(k), board ? 230 : 110);
            scene_->addChild(card);
        }
    }
    const engine::Image picture = shoot("card-sheet");
    // Each board face's corner holds its rank in the suit's ink; red for hearts and diamonds.
    for (int k = 0; k < 8; ++k) {
        const int suitBits = cards[k] & 0xF0;
        const bool red = suitBits == 0x20 || suitBits == 0x00;
        const float left = 30 + 90 * static_cast<float>(k);
        const Box corner{static_cast<int>(left) + 5, 640 - 230 - 98 + 5, static_cast<int>(left) + 29,
                         640 - 230 - 98 + 33};
        EXPECT_GT(inkShare(picture, corner, red), 0.08) << std::hex << cards[k];
        EXPECT_LT(inkShare(picture, corner, !red), 0.02) << std::hex << cards[k];
    }
}

}  // namespace
