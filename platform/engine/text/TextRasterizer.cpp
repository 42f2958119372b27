/*
 * Measures styled text into a block, places the block's lines and paints them into an image.
 * measure() and measureApproximately() differ only in their source of advances and line height;
 * both wrap with layoutText and size the block in finish(). rasterize() measures afresh, asks
 * placeLines() for positions and stamps shadow, outline and fill for each line. Label uses
 * placeLines() and the shadow offsets for its own glyph quads, so a change to the placing here
 * moves both ways of drawing.
 */
#include "engine/text/TextRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/text/FontCache.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// An area side is taken as it is; a natural side grows by the outline on both edges and by the
// shadow's reach, then rounds up. A widest line of 50.2 with outline 2 and shadowDx 3 gives 57.2,
// so 58.
TextBlock finish(TextLayoutResult layout, const TextStyle& style, float lineHeight) {
    TextBlock block;
    block.lineHeight = lineHeight;
    const float extraW =
        2.0f * static_cast<float>(style.outlineWidth) + (style.shadow ? std::abs(style.shadowDx) : 0);
    const float extraH =
        2.0f * static_cast<float>(style.outlineWidth) + (style.shadow ? std::abs(style.shadowDy) : 0);
    block.width = style.areaWidth > 0 ? style.areaWidth : std::ceil(layout.widest + extraW);
    block.height = style.areaHeight > 0
                       ? style.areaHeight
                       : std::ceil(static_cast<float>(layout.lines.size()) * lineHeight + extraH);
    // Moved last, because the sizes above still read the layout.
    block.layout = std::move(layout);
    return block;
}

float wrapWidth(const TextStyle& style) {
    // The outline takes its width on both sides, so an area of 100 with outline 2 wraps at 96. The
    // 0 returned without an area means no wrapping to layoutText.
    return style.areaWidth > 0 ? style.areaWidth - 2.0f * static_cast<float>(style.outlineWidth) : 0;
}

// Source-over of a white glyph picture tinted with `color`.
void stamp(Image& canvas, const Image& glyphs, int x, int y, Rgba color) {
    for (int gy = 0; gy < glyphs.height(); ++gy) {
        for (int gx = 0; gx < glyphs.width(); ++gx) {
            // Coverage scales the colour's own alpha: 128 under a colour alpha of 200 gives 100.
            const int a = glyphs.at(gx, gy).a * color.a / 255;
            if (a > 0)
                canvas.blend(x + gx, y + gy, {color.r, color.g, color.b, static_cast<std::uint8_t>(a)});
        }
    }
}

// One line in white, glyph by glyph from the atlas at the pens the layout measured (whole-pixel advances),
// so that labels drawn straight from the atlas put every glyph where this picture has it. Overlapping
// glyphs keep the stronger coverage, as SDL_ttf's own line rendering does.
Image renderLine(TTF_Font* font, const std::string& text) {
    if (text.empty()) return {};
    auto& atlas = GlyphAtlas::instance();
    // The first pass finds the line's extent, since the image must have its size before any glyph
    // is copied. Starting from 0 means leftmost only records ink left of the first pen.
    int pen = 0, leftmost = 0, right = 0, height = TTF_FontHeight(font);
    for (std::size_t i = 0; i < text.size();) {
        if (const AtlasGlyph* g = atlas.glyph(font, utf8::next(text, i))) {
            leftmost = std::min(leftmost, pen + g->left);
            right = std::max(right, pen + g->left + g->width);
            height = std::max(height, g->height);
            pen += g->advance;
        }
    }
    // Advances past the last ink count too, so a line holding only a space gets a blank picture as
    // wide as its advance.
    right = std::max(right, pen);
    if (right <= leftmost || height <= 0) return {};
    Image line(right - leftmost, height);
    pen = -leftmost;
    for (std::size_t i = 0; i < text.size();) {
        const AtlasGlyph* g = atlas.glyph(font, utf8::next(text, i));
        // A code point without metrics leaves the pen alone, matching the 0 advance measure()
        // gives it.
        if (!g) continue;
        if (g->page) {
            const Image& page = g->page->pixels();
            const int x0 = pen + g->left;
            for (int y = 0; y < g->height; ++y) {
                for (int x = 0; x < g->width; ++x) {
                    const Rgba c = page.at(g->x + x, g->y + y);
                    // Neighbouring glyph boxes can overlap, and plain copying would let the clear
                    // edge of one erase the ink of the other.
                    if (c.a > line.at(x0 + x, y).a) line.set(x0 + x, y, c);
                }
            }
        }
        pen += g->advance;
    }
    return line;
}

}  // namespace

TextBlock TextRasterizer::measureApproximately(std::string_view text, const TextStyle& style) {
    auto advance = [&](char32_t cp) { return approximateAdvance(cp, style.size); };
    return finish(layoutText(text, wrapWidth(style), advance), style, approximateLineHeight(style.size));
}

TextBlock TextRasterizer::measure(std::string_view text, const TextStyle& style) {
    // Fonts are opened at whole pixel sizes, so 20.5 measures as 21. Label::layOutGlyphs and
    // rasterize round the same way and must keep doing so, or the pens would not fit the measured
    // widths.
    TTF_Font* font = FontCache::instance().font(style.font, static_cast<int>(std::lround(style.size)));
    // Without a font the label still gets a usable size from the approximate metrics.
    if (!font) return measureApproximately(text, style);
    auto advance = [font](char32_t cp) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) != 0)
            return 0.0f;
        return static_cast<float>(adv);
    };
    return finish(layoutText(text, wrapWidth(style), advance), style,
                  static_cast<float>(TTF_FontLineSkip(font)));
}

// Whole-pixel offsets in picture space: a design offset of (1, -1) becomes 1 column right and 1
// row down.
int TextRasterizer::shadowDx(const TextStyle& style) {
    return style.shadow ? static_cast<int>(std::lround(style.shadowDx)) : 0;
}

int TextRasterizer::shadowDy(const TextStyle& style) {
    return style.shadow ? -static_cast<int>(std::lround(style.shadowDy)) : 0;  // rows grow downwards
}

// The block must have been measured with this same style, as its size already includes the outline
// and shadow taken off here.
void TextRasterizer::placeLines(const TextBlock& block, const TextStyle& style, std::vector<PlacedLine>& out) {
    out.clear();
    const int ow = style.outlineWidth;
    const int sdx = shadowDx(style), sdy = shadowDy(style);
    const float textHeight = static_cast<float>(block.layout.lines.size()) * block.lineHeight;
    // The space left beside the text, outline and shadow. In a height of 100, two lines of 25 with
    // outline 2 and no shadow leave 46, so centred text starts at row 23. It turns negative when
    // the text is taller than its area.
    const float room =
        block.height - textHeight - 2.0f * static_cast<float>(ow) - static_cast<float>(std::abs(sdy));
    float top = style.vAlign == TextVAlign::Top      ? 0
                : style.vAlign == TextVAlign::Center ? std::floor(room / 2)
                                                     : room;
    // A shadow reaching upwards needs its rows above the text, so the line moves down by that
    // much. With sdy -3 the example leaves 43, centring gives 21 and the text starts at 24, its
    // shadow at 21.
    if (sdy < 0) top -= static_cast<float>(sdy);
    for (std::size_t i = 0; i < block.layout.lines.size(); ++i) {
        // The half pixel forgives fractional heights: two lines of 25 still fit an area of 49.6.
        // Only the bottom edge is tested, and natural heights skip the test.
        const auto& line = block.layout.lines[i];
        // Lines past the area's height are not drawn.
        if (style.areaHeight > 0 && top + block.lineHeight > block.height + 0.5f) break;
        const float free =
            block.width - line.width - 2.0f * static_cast<float>(ow) - static_cast<float>(std::abs(sdx));
        float left = style.hAlign == TextHAlign::Left     ? 0
                     : style.hAlign == TextHAlign::Center ? std::floor(free / 2)
                                                          : free;
        if (sdx < 0) left -= static_cast<float>(sdx);
        out.push_back({i, static_cast<int>(left), static_cast<int>(top)});
        top += block.lineHeight;
    }
}

Image TextRasterizer::rasterize(std::string_view text, const TextStyle& style, TextBlock* blockOut) {
    const int pixelSize = static_cast<int>(std::lround(style.size));
    TextBlock block = measure(text, style);
    Image canvas(static_cast<int>(block.width), static_cast<int>(block.height));
    TTF_Font* font = FontCache::instance().font(style.font, pixelSize);
    TTF_Font* outlineFont = style.outlineWidth > 0
                                ? FontCache::instance().font(style.font, pixelSize, style.outlineWidth)
                                : nullptr;
    // With no font the canvas keeps its measured size and stays blank.
    if (font && !canvas.empty()) {
        const int ow = style.outlineWidth;
        const int sdx = shadowDx(style), sdy = shadowDy(style);
        std::vector<PlacedLine> placed;
        placeLines(block, style, placed);
        // Each line is finished before the next, shadow first and fill last, so later stamps cover
        // earlier ones. Label::layOutGlyphs queues its quads in this order too.
        for (const auto& p : placed) {
            const auto& line = block.layout.lines[p.line];
            const int x = p.x, y = p.y;
            Image glyphs = renderLine(font, line.text);
            if (style.shadow)
                stamp(canvas, outlineFont ? renderLine(outlineFont, line.text) : glyphs,
                      x + sdx + (outlineFont ? 0 : ow), y + sdy + (outlineFont ? 0 : ow), style.shadowColor);
            if (outlineFont) stamp(canvas, renderLine(outlineFont, line.text), x, y, style.outlineColor);
            stamp(canvas, glyphs, x + ow, y + ow, style.color);
        }
    }
    // The block is given away only here, since placing and stamping read it until the end.
    if (blockOut) *blockOut = std::move(block);
    return canvas;
}

}  // namespace engine
