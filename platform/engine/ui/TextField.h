#pragma once
// A text field: the text (or its placeholder in the placeholder colour while empty), a maximum length in
// code points with its switch, a password mode that shows one mask character per code point. A release
// inside focuses it; typing reaches it through TextInput. Events: attach (focused), detach, insert, delete.
#include <string>

#include "engine/text/Label.h"
#include "engine/ui/TextBuffer.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextField;
using TextFieldPtr = std::shared_ptr<TextField>;

enum class TextFieldEvent { Attach, Detach, Insert, Delete };

class TextField : public Widget, public TextInputTarget {
public:
    using EventCallback = std::function<void(const TextFieldPtr& sender, TextFieldEvent event)>;

    static TextFieldPtr create(const std::string& placeholder = "", const std::string& font = "",
                               float size = 20);
    TextField();

    void setString(const std::string& text);
    const std::string& string() const { return buffer_.text(); }
    void setPlaceHolder(const std::string& text);
    const std::string& placeHolder() const { return placeholder_; }
    void setPlaceHolderColor(Color4B color);
    Color4B placeHolderColor() const { return placeholderColor_; }
    void setTextColor(Color4B color);
    Color4B textColor() const { return textColor_; }
    void setFontName(const std::string& font);
    const std::string& fontName() const { return label_->style().font; }
    void setFontSize(float size);
    float fontSize() const { return label_->style().size; }
    void setTextAreaSize(Size area);
    void setTextHorizontalAlignment(TextHAlign align) { label_->setHorizontalAlignment(align); }
    void setTextVerticalAlignment(TextVAlign align) { label_->setVerticalAlignment(align); }

    void setMaxLengthEnabled(bool on);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }
    void setPasswordEnabled(bool on);
    bool isPasswordEnabled() const { return buffer_.isMasked(); }
    void setPasswordStyleText(const std::string& mask);

    // What the field shows now: the placeholder, the text or its mask.
    const std::string& shownText() const { return label_->string(); }
    const LabelPtr& label() const { return label_; }

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const;
    void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

    // TextInputTarget
    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    void submit() override;
    void focusLost() override;

    void setContentSize(Size size) override;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

protected:
    bool touchBegan(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    void refresh();
    void report(TextFieldEvent event);
    void applyLimit();

    TextBuffer buffer_;
    std::string placeholder_;
    Color4B placeholderColor_{166, 166, 166, 255};
    Color4B textColor_{255, 255, 255, 255};
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    LabelPtr label_;
    EventCallback eventCallback_;
};

}  // namespace engine::ui
