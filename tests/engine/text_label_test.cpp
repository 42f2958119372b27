/*
 * Checks how text becomes pixels: when a label redraws its picture, when it changes over to
 * drawing single glyphs, how it aligns and wraps, and which font a name leads to. Tests that look
 * at pixels keep a headless SdlRenderer alive, because without one a label measures itself but
 * gives no texture. The redraw tests read rasterizeCount after asking for the texture or drawing a
 * frame, since setters alone do not show whether work was done. The font test changes process-wide
 * singletons and puts their state back at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/FontCache.h"
#include "engine/text/Label.h"

namespace {

using engine::Image;

// Counts the pixels that are more than half opaque, which leaves out the faint edges of smoothed
// glyphs.
int inkedPixels(const Image& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += image.at(x, y).a > 128;
    }
    return n;
}

// Labels rasterise only while a pixel renderer lives; this fixture keeps one.
class PixelText : public ::testing::Test {
protected:
    void SetUp() override { renderer_ = engine::SdlRenderer::createHeadless(64, 64); }
    std::unique_ptr<engine::SdlRenderer> renderer_;
};

TEST_F(PixelText, PictureIsRedrawnOnlyWhenWhatShowsChanges) {
    auto label = engine::Label::create("金币 1234", "font.ttf", 24);
    // Asking for the texture three times stands for three frames without a change: the first call
    // rasterises and the others reuse the picture.
    for (int frame = 0; frame < 3; ++frame)
        label->texture();
    EXPECT_EQ(label->rasterizeCount(), 1u);
    label->setString("金币 1234");
    label->setTextColor({255, 255, 255, 255});
    label->setFontSize(24);
    label->texture();
    EXPECT_EQ(label->rasterizeCount(), 1u) << "setting the same values is a cache hit";
    // A new text costs one redraw however often the texture is asked for afterwards, so the count
    // goes from 1 to 2. The outline below changes the look but not the text, and has to cost one
    // as well.
    label->setString("金币 5678");
    label->texture();
    label->texture();
    EXPECT_EQ(label->rasterizeCount(), 2u);
    label->enableOutline({0, 0, 0, 255}, 2);
    label->texture();
    EXPECT_EQ(label->rasterizeCount(), 3u);
}

// A server may send a text of any length; what a label lays out and draws stays bounded.
TEST_F(PixelText, AHugeTextShowsItsHeadAndAnEllipsisInABoundedPicture) {
    std::string huge;
    // Even turns add one byte and odd turns three: 100000 x 1 + 100000 x 3 = 400000 bytes.
    for (int i = 0; i < 200000; ++i)
        huge += i % 2 ? "字" : "a";  // 400 KB, never cut inside a character
    auto label = engine::Label::create(huge, "font.ttf", 20, {400, 0});
    EXPECT_EQ(label->string(), huge) << "the label keeps what it was given";
    const std::string& shown = label->shownString();
    // The characters used here take at most 3 bytes in UTF-8 and the ellipsis takes 3 more, so the
    // longest allowed text is 3 * kMaxShownCodePoints + 3 bytes.
    ASSERT_LT(shown.size(), 3 * engine::Label::kMaxShownCodePoints + 4);
    EXPECT_TRUE(shown.ends_with("\u2026"));
    // Without the 3 bytes of the ellipsis, the shown text must be an exact beginning of the given
    // one.
    EXPECT_EQ(shown.substr(0, shown.size() - 3), huge.substr(0, shown.size() - 3));
    const engine::TexturePtr& picture = label->texture();
    ASSERT_TRUE(picture);
    // The area is 400 wide with an open height, so the product allows a picture of up to 8000 rows
    // at that width.
    EXPECT_LE(static_cast<std::size_t>(picture->pixelsWide()) * picture->pixelsHigh(), 400u * 8000u);

    // The cut must not stick to the label: a short text given later is shown whole.
    label->setString("short");
    EXPECT_EQ(label->shownString(), "short");
}

// A score that changes every frame, in several looks; once it draws from the glyph atlas it must look as
// its rasterised picture would.
struct ChangingCase {
    const char* name;
    std::function<void(engine::Label&)> style;
};
void PrintTo(const ChangingCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangingText : public ::testing::TestWithParam<ChangingCase> {
protected:
    // One frame of `label` alone, at a fixed place.
    Image frame(engine::SdlRenderer& renderer, engine::Label& label) {
        // Both labels are drawn at the same spot on the same background, so their frames can be
        // compared pixel by pixel.
        label.setPosition(300.5f, 320);
        renderer.beginFrame({30, 30, 60, 255});
        label.visit(renderer, engine::AffineTransform::identity(), engine::DrawContext{});
        renderer.endFrame();
        return renderer.readPixels();
    }
};

TEST_P(ChangingText, DrawsFromTheGlyphAtlasAndLooksAsItsPictureWould) {
    auto renderer = engine::SdlRenderer::createHeadless(1136, 640);
    ASSERT_TRUE(renderer);
    auto score = engine::Label::create("", "font.ttf", 26);
    GetParam().style(*score);
    Image changing;
    // Eight different texts, from 98760 to 98760 + 7 * 37 = 99019, one per frame. The number keeps
    // five digits while its digits change.
    for (int i = 0; i < 8; ++i) {
        score->setString("金币 " + std::to_string(98760 + i * 37) + "j,");
        changing = frame(*renderer, *score);
    }
    EXPECT_TRUE(score->drawsGlyphs());
    // The first kChangingFrames - 1 texts are rasterised as pictures. From the next one on the
    // glyphs are drawn, so the count stands still for the rest of the loop.
    EXPECT_EQ(score->rasterizeCount(), static_cast<std::size_t>(engine::Label::kChangingFrames - 1))
        << "no picture is rasterised once the glyphs draw";

    // A fresh label with the last text is drawn just once, so it has no run of changes behind it
    // and still uses its rasterised picture. The assertion below makes sure of that; otherwise
    // glyphs would be compared with glyphs.
    auto still = engine::Label::create(score->string(), "font.ttf", 26);
    GetParam().style(*still);
    const Image reference = frame(*renderer, *still);
    ASSERT_FALSE(still->drawsGlyphs());
    int ink = 0, off = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const auto a = changing.at(x, y), b = reference.at(x, y);
            // Counts bright pixels, whose channels average more than 90. The background adds up to
            // 30 + 30 + 60 = 120, well under 270, and is not counted.
            ink += b.r + b.g + b.b > 3 * 90;
            // A pixel is off when any one channel differs by more than 64, so small differences in
            // edge smoothing pass.
            off += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 64;
        }
    }
    // Two blank frames would match perfectly, so enough ink is required before the comparison
    // means anything. One pixel may then differ per 100 inked: 1000 inked pixels allow 10.
    EXPECT_GT(ink, 200);
    // Outlines overlap where neighbouring glyphs meet: drawn glyph by glyph a few such pixels part.
    EXPECT_LE(off, ink / 100) << off << " pixels differ, of " << ink << " inked";
}

// The names end up in test names, hence underscores instead of spaces.
INSTANTIATE_TEST_SUITE_P(
    Looks, ChangingText,
    ::testing::Values(ChangingCase{"plain", [](engine::Label&) {}},
                      ChangingCase{"coloured_outline",
                                   [](engine::Label& l) {
                                       l.setTextColor({255, 220, 90, 255});
                                       l.enableOutline({120, 20, 0, 255}, 2);
                                   }},
                      ChangingCase{"shadow",
                                   [](engine::Label& l) { l.enableShadow({0, 0, 0, 255}, {2, -2}); }},
                      ChangingCase{"two_lines_centred_in_an_area",
                                   [](engine::Label& l) {
                                       l.setDimensions(120, 80);
                                       l.setAlignment(engine::TextHAlign::Center, engine::TextVAlign::Center);
                                   }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PixelText, ChineseCharactersDrawRealGlyphsNotBoxes) {
    auto zhong = engine::Label::create("中", "Arial", 32);
    auto guo = engine::Label::create("国", "Modules/Public/Source/font.ttf", 32);
    const Image& a = zhong->texture()->pixels();
    const Image& b = guo->texture()->pixels();
    ASSERT_GT(inkedPixels(a), 30);
    ASSERT_GT(inkedPixels(b), 30);
    // Pictures of different size already differ. The loops run when the sizes are equal, which
    // keeps b.at() inside its picture, and they stop at the first differing pixel.
    bool differ = a.width() != b.width() || a.height() != b.height();
    for (int y = 0; !differ && y < a.height(); ++y) {
        for (int x = 0; !differ && x < a.width(); ++x)
            differ = a.at(x, y).a != b.at(x, y).a;
    }
    EXPECT_TRUE(differ) << "two characters drawn alike are missing-glyph boxes";
}

TEST_F(PixelText, AreaAlignsAndWrapsInPixels) {
    struct Case {
        engine::TextHAlign h;
        engine::TextVAlign v;
        bool inkLeft, inkTop;
    };
    // Two opposite corners are enough to show that both alignments are followed, because each case
    // must put its ink on the other side of both middles.
    for (auto c : {Case{engine::TextHAlign::Left, engine::TextVAlign::Top, true, true},
                   Case{engine::TextHAlign::Right, engine::TextVAlign::Bottom, false, false}}) {
        auto label = engine::Label::create("一二", "font.ttf", 20, {200, 100}, c.h, c.v);
        const Image& p = label->texture()->pixels();
        ASSERT_EQ(p.width(), 200);
        ASSERT_EQ(p.height(), 100);
        // The inked pixels vote: one at x = 30 adds 1 to left and one at x = 150 takes 1 away, so
        // a positive sum means most ink lies in the left half. The top counter works the same way
        // with y and 50.
        int left = 0, top = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (p.at(x, y).a > 128) {
                    left += x < 100 ? 1 : -1;
                    top += y < 50 ? 1 : -1;
                }
            }
        }
        EXPECT_EQ(left > 0, c.inkLeft);
        EXPECT_EQ(top > 0, c.inkTop);
    }
    // Sixteen characters of about 20 px come to some 320 px, or about four lines in a width of
    // 100; asking for more than two leaves room for the font's real widths. The height of 0 leaves
    // the area open downwards, while the content width stays that of the area.
    auto wrapped = engine::Label::create("欢迎来到游戏大厅欢迎来到游戏大厅", "font.ttf", 20, {100, 0});
    EXPECT_GT(wrapped->block().layout.lines.size(), 2u);
    EXPECT_EQ(wrapped->contentSize().width, 100);
}

TEST(TextWithoutPixels, MeasuresWithTheDeterministicMetricsAndDrawsNothing) {
    auto label = engine::Label::create("ab中文", "font.ttf", 20);
    // No renderer lives here, so fixed metrics apply: two Latin letters at 11 and two Chinese
    // characters at 20 make 62, and a line is 1.25 times the font size, 25.
    EXPECT_FLOAT_EQ(label->contentSize().width, 62);
    EXPECT_FLOAT_EQ(label->contentSize().height, 25);
    EXPECT_EQ(label->texture(), nullptr);
    EXPECT_EQ(label->rasterizeCount(), 0u);
}

TEST(Fonts, AnyNameResolvesToARealFontAndABrokenFileFallsBack) {
    namespace fs = std::filesystem;
    const auto dir = fs::temp_directory_path() / ("hc_fonts_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(engine::FontCache::fallbackPath(), dir / "real.ttf", fs::copy_options::overwrite_existing);
    std::ofstream(dir / "broken.ttf") << "not a font";
    // The search paths belong to a process-wide object, so they are kept here and put back at the
    // end for the tests that follow.
    auto saved = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({dir.string()});
    auto& fonts = engine::FontCache::instance();
    // The font cache is shared as well. It is cleared before the test and again after it, so that
    // names resolved under one set of search paths do not answer under another.
    fonts.clear();
    ASSERT_FALSE(engine::FontCache::fallbackPath().empty()) << "the Chinese font package is not installed";
    EXPECT_EQ(fonts.resolve("Arial"), engine::FontCache::fallbackPath());
    EXPECT_EQ(fonts.resolve("font.ttf"), engine::FontCache::fallbackPath()) << "not in the search paths";
    EXPECT_EQ(fonts.resolve("real.ttf"), (dir / "real.ttf").string());
    {
        engine::LogCapture log;
        // Two sizes of the same broken file: each must still give a usable font, but the complaint
        // about the file may appear just once.
        EXPECT_NE(fonts.font("broken.ttf", 20), nullptr);
        EXPECT_NE(fonts.font("broken.ttf", 24), nullptr);
        EXPECT_TRUE(log.contains((dir / "broken.ttf").string())) << log.text();
        // The first and the last place of the name are the same when it occurs once. The check
        // before this one is needed, as both searches would also agree if the name were absent.
        EXPECT_EQ(log.text().find("broken.ttf"), log.text().rfind("broken.ttf")) << "logged once";
    }
    fonts.clear();
    engine::FileUtils::instance().setSearchPaths(saved);
    fs::remove_all(dir);
}

TEST(BitmapText, GeneratedNumberFontCarriesTheNumberGlyphs) {
    auto label = engine::BitmapLabel::create("1.5万+", "");
    // The list holds two different minus signs, U+2212 and the ASCII hyphen, since texts may use
    // either.
    for (char32_t cp : {U'0', U'9', U'万', U'亿', U'×', U'W', U'+', U'−', U'-', U'.', U',', U':', U'/'}) {
        EXPECT_NE(label->font()->glyph(cp), nullptr) << static_cast<int>(cp);
    }
    EXPECT_GT(label->contentSize().width, 0);
    const float width = label->contentSize().width;
    // The added "?" has no glyph, so it must take no room: the width stays equal to that of the
    // text without it.
    label->setString("1.5万+?");
    EXPECT_FLOAT_EQ(label->contentSize().width, width) << "a glyph the font lacks is skipped";
    // A font file that cannot be found must still leave the label with a font that has digits.
    auto missing = engine::BitmapLabel::create("12", "no/such/font.fnt");
    EXPECT_NE(missing->font()->glyph(U'1'), nullptr);
}

TEST(BitmapText, AtlasLabelsUseFixedCellsFromTheStartCharacter) {
    engine::LogCapture log;
    auto label = engine::AtlasLabel::create("0123", "missing_digits.png", 20, 30, U'0');
    // Cells have a fixed width, so four characters take 4 x 20 = 80 whatever they show. The
    // texture checked below is 16 cells wide, 320 px, and does not depend on the length of the
    // text.
    EXPECT_EQ(label->contentSize().width, 80);
    EXPECT_EQ(label->contentSize().height, 30);
    EXPECT_EQ(label->texture()->pixelsWide(), 20 * 16);
}

}  // namespace
