/*
 * Implements two text widgets that delegate glyph layout and drawing to a label and pass its
 * measured size to adaptSize after each change of text or font. TextBMFont owns its label from
 * construction, while TextAtlas has none until setProperty or setString builds it.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/text/Utf8.h"

namespace engine::ui {

TextBMFontPtr TextBMFont::create(const std::string& text, const std::string& fontFile) {
    auto widget = std::make_shared<TextBMFont>();
    widget->setFntFile(fontFile);
    widget->setString(text);
    return widget;
}

TextBMFont::TextBMFont() : label_(BitmapLabel::create("", "")) {
    setAnchorPoint({0.5f, 0.5f});
}

void TextBMFont::setFntFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    label_->setFont(fontFile);
    adaptSize(label_->contentSize());
}

void TextBMFont::setString(const std::string& text) {
    label_->setString(text);
    adaptSize(label_->contentSize());
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    label_->draw(renderer, world, context);
}

TextAtlasPtr TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, const std::string& startChar) {
    auto widget = std::make_shared<TextAtlas>();
    widget->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    return widget;
}

TextAtlas::TextAtlas() {
    setAnchorPoint({0.5f, 0.5f});
}

// Builds a new label on each call, so a pointer to the earlier one no longer belongs to this
// widget. The values are also kept as members for setString.
void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startChar) {
    charMap_ = charMapFile;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    const auto cps = utf8::decode(startChar);
    // Only the first code point counts: "AB" gives 'A', and an empty string falls back to '0'.
    startChar_ = cps.empty() ? U'0' : cps.front();
    label_ = AtlasLabel::create(text, charMapFile, itemWidth, itemHeight, startChar_);
    text_ = text;
    adaptSize(label_->contentSize());
}

void TextAtlas::setString(const std::string& text) {
    text_ = text;
    // Without an earlier setProperty this uses the members' initial values: no image name, 0 x 0
    // items and '0'.
    if (!label_) label_ = AtlasLabel::create(text, charMap_, itemWidth_, itemHeight_, startChar_);
    label_->setString(text);
    adaptSize(label_->contentSize());
}

void TextAtlas::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    // A widget that has been given neither properties nor text has no label and draws nothing.
    if (label_) label_->draw(renderer, world, context);
}

}  // namespace engine::ui
