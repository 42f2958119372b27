#pragma once
// A TrueType text widget. Its size is the text's natural size, or the text area once one is set (a size set
// on it is its text area). Takes no touches unless switched on.
#include <string>

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text;
using TextPtr = std::shared_ptr<Text>;

class Text : public Widget {
public:
    static TextPtr create(const std::string& text = "", const std::string& font = "", float size = 20);
    Text();

    void setString(const std::string& text);
    const std::string& string() const { return label_->string(); }
    void setFontName(const std::string& font);
    const std::string& fontName() const { return label_->style().font; }
    void setFontSize(float size);
    float fontSize() const { return label_->style().size; }
    void setTextColor(Color4B color);
    Color4B textColor() const;
    // 0 x 0: the natural size.
    void setTextAreaSize(Size area);
    Size textAreaSize() const { return label_->dimensions(); }
    void setTextHorizontalAlignment(TextHAlign align);
    void setTextVerticalAlignment(TextVAlign align);
    TextHAlign textHorizontalAlignment() const { return label_->style().hAlign; }
    TextVAlign textVerticalAlignment() const { return label_->style().vAlign; }
    void enableOutline(Color4B color, int width);
    void enableShadow(Color4B color, Vec2 offset);
    void disableEffects();
    const LabelPtr& label() const { return label_; }

    void setContentSize(Size size) override;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

private:
    void follow();

    LabelPtr label_;
};

}  // namespace engine::ui
