#pragma once
// Text drawn from a bitmap font (a glyph sheet, or the generated number font) and atlas labels: fixed-size
// cells of a character-map image, row-major from a start character. Glyphs the font lacks are skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/BitmapFont.h"

namespace engine {

class BitmapLabel;
using BitmapLabelPtr = std::shared_ptr<BitmapLabel>;

class BitmapLabel : public Node {
public:
    // `fontFile` names a glyph sheet; "" or a missing one gives the generated number font.
    static BitmapLabelPtr create(const std::string& text, const std::string& fontFile);
    BitmapLabel();

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    const std::shared_ptr<const BitmapFont>& font() const { return font_; }
    void setFont(const std::string& fontFile);
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

private:
    struct Placed {
        Rect local;  // node space
        BitmapGlyph glyph;
    };
    void layout();

    std::string text_;
    std::shared_ptr<const BitmapFont> font_;
    TexturePtr texture_;
    std::vector<Placed> placed_;
};

class AtlasLabel;
using AtlasLabelPtr = std::shared_ptr<AtlasLabel>;

class AtlasLabel : public Node {
public:
    // A missing image is replaced by a generated strip of the characters from `startChar` on.
    static AtlasLabelPtr create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, char32_t startChar);
    AtlasLabel();

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    const TexturePtr& texture() const { return texture_; }
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

private:
    std::string text_;
    std::vector<char32_t> codes_;
    TexturePtr texture_;
    int itemWidth_ = 0, itemHeight_ = 0;
    char32_t startChar_ = U'0';
};

}  // namespace engine
