/*
 * Declares two widgets that differ in where their state lives. TextBMFont leaves the text to its
 * label and stores only the font name beside it; TextAtlas keeps the text and all label settings
 * itself, because its label is created late and replaced by setProperty.
 */
#pragma once
// Text from a bitmap font (TextBMFont) and from a character-map image (TextAtlas), sized by their glyphs.
#include <string>

#include "engine/text/BitmapLabel.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextBMFont;
using TextBMFontPtr = std::shared_ptr<TextBMFont>;

class TextBMFont : public Widget {
public:
    static TextBMFontPtr create(const std::string& text = "", const std::string& fontFile = "");
    TextBMFont();

    void setFntFile(const std::string& fontFile);
    const std::string& fntFile() const { return fontFile_; }
    void setString(const std::string& text);
    const std::string& string() const { return label_->string(); }
    const BitmapLabelPtr& label() const { return label_; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

private:
    std::string fontFile_;
    BitmapLabelPtr label_;
};

class TextAtlas;
using TextAtlasPtr = std::shared_ptr<TextAtlas>;

class TextAtlas : public Widget {
public:
    // startChar is a UTF-8 string of which only the first code point is used.
    static TextAtlasPtr create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, const std::string& startChar);
    TextAtlas();

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startChar);
    void setString(const std::string& text);
    // Served from the widget's own copy, so it works before a label exists.
    const std::string& string() const { return text_; }
    const std::string& charMapFile() const { return charMap_; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

private:
    std::string text_;
    std::string charMap_;
    int itemWidth_ = 0, itemHeight_ = 0;
    char32_t startChar_ = U'0';
    // Null until setProperty or setString is first called; check it before use.
    AtlasLabelPtr label_;
};

}  // namespace engine::ui
