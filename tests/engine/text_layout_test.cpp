/*
 * Checks line breaking and text measuring with plain numbers, without a renderer or a font file.
 * The wrapping cases pass layoutText a measuring function with one fixed width and compare the
 * resulting lines. The last test checks the approximate metrics used when nothing can be
 * rasterised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/text/TextRasterizer.h"

namespace {

// Every code point is 10 px wide, so the cases read as character counts.
float tenPixels(char32_t) {
    return 10.0f;
}

// One text with the lines it should break into. A width of 0 means no area, so lines end at
// newlines alone.
struct WrapCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class TextWrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapping, BreaksWhereAReaderExpects) {
    auto result = engine::layoutText(GetParam().text, GetParam().width, tenPixels);
    std::vector<std::string> lines;
    for (const auto& l : result.lines)
        lines.push_back(l.text);
    EXPECT_EQ(lines, GetParam().lines);
}

// At 10 px per character, a width of 75 holds seven: "abc def" takes 70, and " ghi" would make it
// 110. In MixedKeepsWordsWhole the word "coins" would bring the first line to 70 of 60, so it
// moves down whole and fills the second line together with 已. A final newline yields one more,
// empty line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapping,
    ::testing::Values(WrapCase{"NoAreaKeepsLines", "ab cd\nef", 0, {"ab cd", "ef"}},
                      WrapCase{"WrapsAtSpaces", "abc def ghi", 75, {"abc def", "ghi"}},
                      WrapCase{
                          "ChineseWrapsPerCharacter", "欢迎来到游戏大厅", 30, {"欢迎来", "到游戏", "大厅"}},
                      WrapCase{"MixedKeepsWordsWhole", "金币coins已到账", 60, {"金币", "coins已", "到账"}},
                      WrapCase{"OverlongWordIsCut", "abcdefgh", 30, {"abc", "def", "gh"}},
                      WrapCase{"NewlinesAndEmptyLines", "a\n\nb\n", 100, {"a", "", "b", ""}},
                      WrapCase{"TrailingSpacesTakeNoRoom", "abc   def", 30, {"abc", "def"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TextMeasure, ApproximateMetricsAreTheDocumentedOnes) {
    engine::TextStyle style;
    style.size = 20;
    auto block = engine::TextRasterizer::measureApproximately("ab中文", style);
    // At size 20 a Latin letter counts 11 and a Chinese character 20, so the line is 62 wide.
    EXPECT_FLOAT_EQ(block.layout.widest, 2 * 11.0f + 2 * 20.0f);
    EXPECT_FLOAT_EQ(block.height, 25.0f);
    style.areaWidth = 540;
    style.areaHeight = 200;
    block = engine::TextRasterizer::measureApproximately("ab\ncd", style);
    EXPECT_FLOAT_EQ(block.width, 540);
    EXPECT_FLOAT_EQ(block.height, 200) << "with an area, the content size is the area";
    EXPECT_EQ(block.layout.lines.size(), 2u);
}

}  // namespace
