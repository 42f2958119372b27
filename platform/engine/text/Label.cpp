#include "engine/text/Label.h"

#include "engine/render/RenderMode.h"
#include "engine/render/Renderer.h"
#include "engine/text/Utf8.h"

namespace engine {

LabelPtr Label::create(const std::string& text, const std::string& font, float size, Size area,
                       TextHAlign hAlign, TextVAlign vAlign) {
    auto label = std::make_shared<Label>();
    TextStyle style;
    style.font = font;
    style.size = size;
    style.areaWidth = area.width;
    style.areaHeight = area.height;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    label->style_ = style;
    label->text_ = text;
    label->changed();
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

void Label::changed() {
    const std::size_t cut = utf8::prefixLength(text_, kMaxShownCodePoints);
    shown_ = cut < text_.size() ? text_.substr(0, cut) + "\u2026" : text_;
    block_ = RenderMode::drawsPixels() ? TextRasterizer::measure(shown_, style_)
                                       : TextRasterizer::measureApproximately(shown_, style_);
    Node::setContentSize({block_.width, block_.height});
    pictureDirty_ = true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    changed();
}

void Label::setStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    changed();
}

void Label::setFontName(const std::string& font) {
    TextStyle s = style_;
    s.font = font;
    setStyle(s);
}

void Label::setFontSize(float size) {
    TextStyle s = style_;
    s.size = size;
    setStyle(s);
}

void Label::setTextColor(Color4B color) {
    TextStyle s = style_;
    s.color = {color.r, color.g, color.b, color.a};
    setStyle(s);
}

void Label::enableOutline(Color4B color, int width) {
    TextStyle s = style_;
    s.outlineColor = {color.r, color.g, color.b, color.a};
    s.outlineWidth = std::max(0, width);
    setStyle(s);
}

void Label::disableOutline() {
    TextStyle s = style_;
    s.outlineWidth = 0;
    setStyle(s);
}

void Label::enableShadow(Color4B color, Vec2 offset) {
    TextStyle s = style_;
    s.shadow = true;
    s.shadowColor = {color.r, color.g, color.b, color.a};
    s.shadowDx = offset.x;
    s.shadowDy = offset.y;
    setStyle(s);
}

void Label::disableShadow() {
    TextStyle s = style_;
    s.shadow = false;
    setStyle(s);
}

void Label::setDimensions(float width, float height) {
    TextStyle s = style_;
    s.areaWidth = std::max(0.0f, width);
    s.areaHeight = std::max(0.0f, height);
    setStyle(s);
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    TextStyle s = style_;
    s.hAlign = h;
    s.vAlign = v;
    setStyle(s);
}

const TexturePtr& Label::texture() {
    if (!RenderMode::drawsPixels()) return texture_;
    if (pictureDirty_ || !texture_) {
        Image picture = TextRasterizer::rasterize(shown_, style_, &block_);
        ++rasterizeCount_;
        pictureDirty_ = false;
        if (!texture_) {
            texture_ = std::make_shared<Texture>("label:" + shown_.substr(0, utf8::prefixLength(shown_, 8)),
                                                 std::move(picture));
        } else {
            texture_->setPixels(std::move(picture));
        }
    }
    return texture_;
}

void Label::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    if (text_.empty() || context.opacity == 0) return;
    const TexturePtr& picture = texture();
    if (!picture || picture->pixelsWide() == 0 || picture->pixelsHigh() == 0) return;
    const Size s = contentSize();
    TexturedQuad quad;
    quad.corners = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                    world.apply({0, s.height})};
    quad.color = Color4B(context.color, context.opacity);
    quad.texture = picture.get();
    quad.blend = blend_;
    renderer.drawQuad(quad);
}

}  // namespace engine
