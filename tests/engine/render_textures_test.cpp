/*
 * Drives the texture cache, the sheet frame cache and the placeholder maker with real files in a
 * temporary directory, and checks what a name turns into when its image is present, missing or
 * corrupt. The caches and the search paths belong to the whole process, so the fixture empties the
 * caches around each of its tests and puts the old paths back. Textures carry their size from
 * loading on, while pixels are made when something asks for them, so several tests call pixels()
 * by hand. One test goes as far as the screen and reads the drawn frame back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace fs = std::filesystem;
using engine::Image;
using engine::Rgba;

namespace {

// The search resumes one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t count(const std::string& haystack, const std::string& needle) {
    std::size_t n = 0;
    for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

TEST(Placeholder, StableColourFromTheNameAndTheAskedSize) {
    const Image a = engine::makePlaceholder("Hall/btn_shop.png", 120, 60);
    const Image b = engine::makePlaceholder("Hall/btn_shop.png", 120, 60);
    ASSERT_EQ(a.width(), 120);
    ASSERT_EQ(a.height(), 60);
    // Compares the whole buffers byte for byte, which the same name and size must reproduce.
    EXPECT_TRUE(std::equal(a.data(), a.data() + a.pitch() * a.height(), b.data()));
    const Rgba fill = engine::placeholderColor("Hall/btn_shop.png");
    EXPECT_EQ(a.at(60, 45), fill);
    EXPECT_NE(a.at(0, 0), fill) << "a border frames it";
    EXPECT_NE(engine::placeholderColor("Hall/btn_bank.png"), fill);
    EXPECT_EQ(engine::placeholderLabel("Modules/Hall/Source/btn_shop.png"), "btn_shop");
    bool labelled = false;
    // Looks for one opaque pixel that differs from the fill, starting inside the border so that
    // the border itself cannot pass for a label.
    for (int y = 2; y < 16 && !labelled; ++y)
        for (int x = 4; x < 60 && !labelled; ++x)
            labelled = a.at(x, y) != fill && a.at(x, y).a == 255;
    EXPECT_TRUE(labelled) << "the label is drawn in the top-left corner";
    for (int x = 4; x < 116; ++x)
        EXPECT_EQ(a.at(x, 30), fill) << "the middle stays free for texts, x=" << x;
}

// Gives a test its own directory as the only search path, so a name resolves to a file the test
// wrote or to nothing. The process id in the directory name keeps test processes running side by
// side apart.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hc_textures_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Must be read before the next line replaces the paths, or TearDown would restore the
        // temporary directory.
        saved_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({dir_.string()});
        engine::TextureCache::instance().removeAll();
        engine::SpriteFrameCache::instance().removeAll();
    }
    void TearDown() override {
        engine::FileUtils::instance().setSearchPaths(saved_);
        engine::TextureCache::instance().removeAll();
        engine::SpriteFrameCache::instance().removeAll();
        fs::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded right after.
    void write(const char* name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

    fs::path dir_;
    std::vector<std::string> saved_;
};

TEST_F(Files, OnlyPlaceholdersWhosePixelsWereMadeAreReportedAsDrawn) {
    auto& cache = engine::TextureCache::instance();
    auto small = cache.addImage("gone.png", {20, 10});
    auto large = cache.addImage("other/gone.png", {40, 40});
    cache.addImage("never-shown.png", {30, 30});
    EXPECT_TRUE(cache.placeholdersDrawn().empty()) << "nothing is drawn until a renderer needs the pixels";
    small->pixels();
    large->pixels();
    // A second texture under a name already drawn, in another size: the report goes by name, so
    // "gone.png" must still appear once.
    cache.placeholder("gone.png", 80, 80)->pixels();
    EXPECT_EQ(cache.placeholdersDrawn(), (std::vector<std::string>{"gone.png", "other/gone.png"}))
        << "each name once, in the order first drawn; never-shown.png was not drawn";
    cache.removeAll();
    EXPECT_TRUE(cache.placeholdersDrawn().empty());
}

TEST_F(Files, MissingImageIsAPlaceholderOfTheAskedSizeLoggedOnce) {
    engine::LogCapture log;
    auto& cache = engine::TextureCache::instance();
    auto first = cache.addImage("gone.png", {80, 40});
    auto again = cache.addImage("gone.png", {80, 40});
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->pixelsWide(), 80);
    EXPECT_EQ(cache.addImage("gone.png")->pixelsWide(), 64) << "64 x 64 when no size is asked";
    // Three requests in two sizes have been made by now, and together they may log the name once.
    // The sprite below comes after the count and is not part of it.
    EXPECT_EQ(count(log.text(), "gone.png"), 1u) << log.text();
    auto sprite = engine::Sprite::create("gone.png");
    sprite->setContentSize({200, 100});
    EXPECT_EQ(sprite->texture()->pixelsWide(), 200) << "the stand-in follows the sprite's size";
}

TEST_F(Files, ImageSizeComesFromTheHeaderWithoutDecoding) {
    // Width and height differ, so swapped header fields would show.
    ASSERT_TRUE(Image(37, 21, {1, 2, 3, 255}).savePng(path("real.png")));
    auto texture = engine::TextureCache::instance().addImage("real.png");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->pixelsWide(), 37);
    EXPECT_EQ(texture->pixelsHigh(), 21);
    EXPECT_FALSE(texture->hasPixels()) << "nothing is decoded without a pixel renderer";
    // Asking for the pixels is what decodes the file, and the colour proves it was this one.
    EXPECT_EQ(texture->pixels().at(3, 3), (Rgba{1, 2, 3, 255}));
}

TEST_F(Files, CorruptImageIsNamedAtLoadAndShownAsAPlaceholder) {
    // Kept alive while the images load, though nothing is drawn with it; the test above, which
    // expects no decoding, has no renderer.
    auto renderer = engine::SdlRenderer::createHeadless(32, 32);
    // The eight bytes are the true PNG signature and the JPEG below starts with its real marker,
    // so a look at the first bytes is not enough to reject either file.
    write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage that is no picture");
    write("broken.jpg", "\xFF\xD8 nonsense");
    engine::LogCapture log;
    for (const char* name : {"broken.png", "broken.jpg"}) {
        auto texture = engine::TextureCache::instance().addImage(name, {50, 20});
        EXPECT_TRUE(texture->isPlaceholder()) << name;
        EXPECT_EQ(texture->pixels().width(), 50);
        EXPECT_TRUE(log.contains(path(name))) << log.text();
    }
}

// A 20 x 10 frame, left half red and right half blue, stored turned clockwise as 10 x 20 at (32, 0) of a
// sheet whose first 32 x 32 are green.
void writeSheet(const std::string& imagePath) {
    // Turning the frame clockwise brings its left half to the top: red fills rows 0 to 9 and blue
    // rows 10 to 19, both in columns 32 to 41.
    Image sheet(42, 32, {0, 255, 0, 255});
    sheet.fillRect(32, 0, 10, 10, {255, 0, 0, 255});
    sheet.fillRect(32, 10, 10, 10, {0, 0, 255, 255});
    ASSERT_TRUE(sheet.savePng(imagePath));
}

// Follows one sheet from loading through drawing to removal.
TEST_F(Files, SheetFramesLoadByNameDrawRightSideUpAndGoWithTheirSheet) {
    writeSheet(path("ui.png"));
    // Sizes are those of the upright frame: flag.png says 20 x 10 although it takes up 10 x 20 in
    // the sheet. green.png is 32 x 32 cut from a 40 x 40 original, and bad.png has a word where a
    // number belongs, which must not stop the other frames from loading.
    write("ui.plist", R"({"image": "ui.png", "frames": {
        "green.png": {"x": 0, "y": 0, "w": 32, "h": 32, "sourceW": 40, "sourceH": 40},
        "flag.png": {"x": 32, "y": 0, "w": 20, "h": 10, "rotated": true},
        "bad.png": {"x": "left", "w": 3, "h": 3}}})");
    engine::LogCapture log;
    auto& frames = engine::SpriteFrameCache::instance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui.plist"));
    EXPECT_TRUE(log.contains("bad.png")) << "a frame with bad numbers is named";
    ASSERT_NE(frames.findSpriteFrame("flag.png"), nullptr);
    auto green = engine::Sprite::create("green.png");
    EXPECT_EQ(green->contentSize(), (engine::Size{40, 40})) << "a trimmed frame keeps its original size";
    auto flag = engine::Sprite::create("flag.png");
    EXPECT_EQ(flag->contentSize(), (engine::Size{20, 10}));

    auto renderer = engine::SdlRenderer::createHeadless();
    flag->setPosition(100, 100);
    renderer->beginFrame({0, 0, 0, 255});
    flag->visit(*renderer, engine::AffineTransform::identity(), engine::DrawContext{});
    renderer->endFrame();
    const Image frame = renderer->readPixels();
    // Row 539 is 640 - 1 - 100, the sprite's height on a screen counted from the top. The flag
    // spans x 90 to 110 around its centre, so 93 lies in the left half and 107 in the right. A
    // frame turned the wrong way would swap the two colours.
    EXPECT_EQ(frame.at(93, 539), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame.at(107, 539), (Rgba{0, 0, 255, 255}));

    frames.removeSpriteFramesFromFile("ui.plist");
    EXPECT_EQ(frames.findSpriteFrame("flag.png"), nullptr);
    EXPECT_FALSE(frames.isSheetLoaded("ui.plist"));
}

TEST_F(Files, BrokenSheetsAreNamedAndLoadNothing) {
    // One file is not JSON at all, the other is valid JSON without a frame list. Both must be
    // refused, and the log must give the full path rather than the bare name.
    write("notjson.plist", "<plist>old format</plist>");
    write("noframes.plist", R"({"image": "x.png"})");
    engine::LogCapture log;
    for (const char* name : {"notjson.plist", "noframes.plist"}) {
        EXPECT_FALSE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(name));
        EXPECT_TRUE(log.contains(path(name))) << log.text();
    }
    // Here the description is sound and only the image is missing, so the sheet counts as loaded
    // and its frame gets a placeholder texture.
    write("lost.plist", R"({"image": "lost.png", "frames": {"a.png": {"x": 0, "y": 0, "w": 8, "h": 8}}})");
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("lost.plist"));
    auto frame = engine::SpriteFrameCache::instance().getSpriteFrame("a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->texture->isPlaceholder()) << "frames of a sheet without its image still draw";
}

}  // namespace
