#pragma once
// A TrueType text label: size, colour, outline, shadow, an optional area with wrapping and alignment.
// Its picture is rasterised only when something that shows changed, and only when a renderer draws pixels;
// without one the label is measured with the deterministic metrics. A text longer than kMaxShownCodePoints
// shows only that many, followed by an ellipsis, so that no text, however long, stalls a frame. A label
// whose text changes from one drawn frame to the next (a score, a counter) stops rasterising and draws its
// glyphs from the shared glyph atlas instead, placed as the rasteriser places them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextRasterizer.h"

namespace engine {

class Label;
using LabelPtr = std::shared_ptr<Label>;

class Label : public Node {
public:
    // `area` 0 x 0 gives the natural size.
    static LabelPtr create(const std::string& text, const std::string& font, float size, Size area = {},
                           TextHAlign hAlign = TextHAlign::Left, TextVAlign vAlign = TextVAlign::Top);
    Label();

    static constexpr std::size_t kMaxShownCodePoints = 2048;

    const std::string& string() const { return text_; }
    // What is laid out and drawn: the text, or its first kMaxShownCodePoints and "…".
    const std::string& shownString() const { return shown_; }
    void setString(const std::string& text);
    const TextStyle& style() const { return style_; }
    void setFontName(const std::string& font);
    void setFontSize(float size);
    // The text's own colour, multiplied by the node's colour when drawn.
    void setTextColor(Color4B color);
    void enableOutline(Color4B color, int width);
    void disableOutline();
    // Offset in design pixels, y up: (1, -1) is right and down.
    void enableShadow(Color4B color, Vec2 offset);
    void disableShadow();
    void setDimensions(float width, float height);
    Size dimensions() const { return {style_.areaWidth, style_.areaHeight}; }
    void setAlignment(TextHAlign h, TextVAlign v);
    void setHorizontalAlignment(TextHAlign h) { setAlignment(h, style_.vAlign); }
    void setVerticalAlignment(TextVAlign v) { setAlignment(style_.hAlign, v); }
    // The lines as laid out, for tests and text fields.
    const TextBlock& block() const { return block_; }

    // How often this label's picture was drawn from its text; stays put while nothing changes.
    std::size_t rasterizeCount() const { return rasterizeCount_; }
    // Drawing glyph by glyph from the atlas.
    bool drawsGlyphs() const { return glyphMode_; }
    // Frames in a row whose text changed before the label draws from the atlas.
    static constexpr int kChangingFrames = 3;
    // The picture, rasterised now if out of date; null without a pixel renderer.
    const TexturePtr& texture();

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

private:
    struct GlyphQuad {
        Rect local;  // node space
        const AtlasGlyph* glyph;
        int layer;  // 0 shadow, 1 outline, 2 fill
        float cutX, cutY;  // what the label's edges cut off the glyph's left and top
    };
    void changed();
    void setStyle(const TextStyle& style);
    bool layOutGlyphs();
    void drawGlyphs(Renderer& renderer, const AffineTransform& world, const DrawContext& context);

    std::string text_;
    std::string shown_;
    TextStyle style_;
    TextBlock block_;
    TexturePtr texture_;
    bool pictureDirty_ = true;
    std::size_t rasterizeCount_ = 0;
    bool changedSinceDraw_ = false;
    int changeStreak_ = 0;
    bool glyphMode_ = false;
    bool glyphsDirty_ = true;
    std::uint64_t atlasGeneration_ = 0;
    std::vector<GlyphQuad> glyphs_;
    std::vector<PlacedLine> placedLines_;
    BlendFunc blend_;
};

}  // namespace engine
