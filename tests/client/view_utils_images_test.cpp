// Images by name over the registered image folders, the setters built on that lookup, and frame
// animations from numbered images.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/utils/HCUtilsView.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "view_utils_fixture.h"

namespace {

namespace fs = std::filesystem;

// Cases build a throwaway tree of folders A, B and C, put it on the search paths of the shared
// FileUtils, and take it off again afterwards. Most then register folders with addHCSpriteFrames
// and ask for images by bare name, directly or through the texture, button, animation and avatar
// helpers that rest on the same lookup. The order of registration decides which folder answers, so
// the order of the add and remove calls in a case is part of what it checks.
class ImageLookup : public viewtest::ViewUtilsTest {
protected:
    void SetUp() override {
        ViewUtilsTest::SetUp();
        // The test's own name is part of the path, so two cases of this fixture do not share a
        // tree.
        root_ = fs::temp_directory_path() /
                ("hc-images-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* file : {"A/x.png", "B/x.png", "B/y.png", "B/f0.png", "B/f2.png", "C/bg.jpg",
                                 "C/touxiang1.png", "C/face3.png"}) {
            // An ofstream does not create folders, so the parent has to exist first; a folder that
            // is already there is no error.
            fs::create_directories((root_ / file).parent_path());
            // Plain text under a picture's name: what counts in these cases is that the file
            // exists, not what it holds.
            std::ofstream(root_ / file) << "not really a picture";
        }
        // FileUtils is one shared instance that outlives the case, so its paths are copied before
        // the tree is added to them.
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().addSearchPath(root_.string(), true);
    }
    void TearDown() override {
        // The paths go back before the tree is deleted, so FileUtils is not left searching a
        // folder that is gone.
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        fs::remove_all(root_);
        ViewUtilsTest::TearDown();
    }

private:
    fs::path root_;
    std::vector<std::string> savedPaths_;
};

TEST_F(ImageLookup, EarlierFolderWinsAndOneRemovalUncoversTheNext) {
    HCUtilsView::addHCSpriteFrames("A");
    HCUtilsView::addHCSpriteFrames("B");
    EXPECT_EQ(HCUtilsView::findTexturePath("x"), "A/x.png");
    // A has no y, so the search goes on to B.
    EXPECT_EQ(HCUtilsView::findTexturePath("y"), "B/y.png");

    HCUtilsView::removeHCSpriteFrames("A");
    EXPECT_EQ(HCUtilsView::findTexturePath("x"), "B/x.png");
}

TEST_F(ImageLookup, AFolderRegisteredTwiceStaysAfterOneRemoval) {
    HCUtilsView::addHCSpriteFrames("A");
    HCUtilsView::addHCSpriteFrames("B");
    // The list is now A, B, A. Removing A once leaves B, A, so B answers first; removing B then
    // leaves the later A.
    HCUtilsView::addHCSpriteFrames("A");
    HCUtilsView::removeHCSpriteFrames("A");
    EXPECT_EQ(HCUtilsView::findTexturePath("x"), "B/x.png");  // the older occurrence went
    HCUtilsView::removeHCSpriteFrames("B");
    EXPECT_EQ(HCUtilsView::findTexturePath("x"), "A/x.png");
    // Removing a name that is not in the list must leave the list unchanged.
    HCUtilsView::removeHCSpriteFrames("never registered");
    EXPECT_EQ(services().HCUtilsView().HCSpriteFrames, std::vector<std::string>{"A"});
}

TEST_F(ImageLookup, ExtensionAndTrailingSlashAreHonoured) {
    HCUtilsView::addHCSpriteFrames("B/");
    HCUtilsView::addHCSpriteFrames("C");
    // The slash of "B/" is not doubled in the path that comes back.
    EXPECT_EQ(HCUtilsView::findTexturePath("y"), "B/y.png");
    EXPECT_EQ(HCUtilsView::findTexturePath("bg", ".jpg"), "C/bg.jpg");
    // Without a second argument the extension is .png, so C/bg.jpg does not match.
    EXPECT_EQ(HCUtilsView::findTexturePath("bg"), std::nullopt);
}

TEST_F(ImageLookup, AMissLogsAndLeavesTheNodesAsTheyWere) {
    HCUtilsView::addHCSpriteFrames("B");
    auto sprite = engine::Sprite::create();
    // The sprite first gets a texture, so that the miss below has something it could wrongly
    // clear.
    ASSERT_TRUE(HCUtilsView::setHCTexture(*sprite, "y"));
    const engine::TexturePtr before = sprite->texture();

    engine::LogCapture log;
    EXPECT_FALSE(HCUtilsView::setHCTexture(*sprite, "nowhere"));
    EXPECT_EQ(sprite->texture(), before);
    EXPECT_TRUE(log.contains("**********TexturePath: nowhere.png not find.")) << log.text();

    auto button = engine::ui::Button::create("old.png", "old_pressed.png");
    // One found name, one empty and one missing: only the normal picture changes. The disabled one
    // was not given at creation and stays empty.
    HCUtilsView::loadHCTextures(*button, "y", "", "nowhere");
    EXPECT_EQ(button->normalTexture(), "B/y.png");
    EXPECT_EQ(button->pressedTexture(), "old_pressed.png");  // "" is not a name
    EXPECT_EQ(button->disabledTexture(), "");
}

TEST_F(ImageLookup, FrameAnimationTakesTheImagesFoundFromNumberStartMinusOne) {
    HCUtilsView::addHCSpriteFrames("B");
    struct Case {
        int count;
        int start;
        std::vector<std::string> frames;
    };
    // The numbers tried run from start - 1 to count - 1, so count is an upper bound and not a
    // length. Count 3 from 1 tries 0, 1, 2 and skips the missing f1; count 3 from 2 tries 1, 2;
    // count 2 from 3 would run from 2 to 1, so it takes nothing although f2 exists.
    for (const Case& c : {Case{3, 1, {"B/f0.png", "B/f2.png"}}, Case{3, 2, {"B/f2.png"}}, Case{2, 3, {}}}) {
        auto animate = HCUtilsView::createAnimation("f", c.count, 0.1, c.start);
        // Even with no image found the result is an action and not null; its duration is then 0.
        ASSERT_TRUE(animate);
        std::vector<std::string> names;
        for (const auto& frame : animate->animation()->frames())
            names.push_back(frame.frame->name);
        EXPECT_EQ(names, c.frames) << c.count << " from " << c.start;
        EXPECT_TRUE(animate->animation()->restoreOriginalFrame());
        EXPECT_DOUBLE_EQ(animate->duration(), 0.1 * static_cast<double>(c.frames.size()));
    }
}

TEST_F(ImageLookup, ChildPathsSkipEmptyPartsAndStopAtAMissingStep) {
    auto a = engine::Node::create();
    a->setName("a");
    auto b = engine::Node::create();
    b->setName("b");
    a->addChild(b);
    view->addChild(a);
    // Splitting "a//b/" gives a, an empty part, b and another empty part; the empty ones are
    // stepped over.
    EXPECT_EQ(HCUtilsView::getHCChildByName(view, "a//b/"), b);
    EXPECT_EQ(HCUtilsView::getHCChildByName(view, "a/missing/b"), nullptr);
    EXPECT_EQ(HCUtilsView::getHCChildByName(nullptr, "a"), nullptr);
}

TEST_F(ImageLookup, RoundAvatarClipsTheFaceThroughTheRoundStencilAndAnswersAPress) {
    HCUtilsView::addHCSpriteFrames("C");
    auto holder = engine::Node::create();  // no view: the avatar brings its own click context
    view->addChild(holder);
    int presses = 0;
    auto avatar =
        HCUtilsView::createClippingRound(holder, {300, 200}, "face3", 1.5f, 2, [&presses] { ++presses; });
    ASSERT_TRUE(avatar);
    auto clip = std::dynamic_pointer_cast<engine::ClippingNode>(avatar->parent());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->parent(), holder);
    EXPECT_EQ(clip->contentSize(), engine::Size(200, 200));
    EXPECT_EQ(clip->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(clip->position(), engine::Vec2(300, 200));
    EXPECT_FLOAT_EQ(clip->alphaThreshold(), 0.01f);
    EXPECT_FALSE(clip->isInverted());
    auto stencil = std::dynamic_pointer_cast<engine::Sprite>(clip->stencil());
    ASSERT_TRUE(stencil);
    EXPECT_FLOAT_EQ(stencil->scale(), 1.5f);
    // The middle of the clip's 200 by 200 area, in the clip's own coordinates.
    EXPECT_EQ(avatar->position(), engine::Vec2(100, 100));
    EXPECT_FLOAT_EQ(avatar->scale(), 2);

    advance(0.05);
    tap({300, 200});
    EXPECT_EQ(presses, 1);
    // The clip is centred on (300, 200) and covers x 200 to 400 and y 100 to 300 of its holder, so
    // this tap lies outside it.
    tap({20, 20});
    EXPECT_EQ(presses, 1);
}

}  // namespace
