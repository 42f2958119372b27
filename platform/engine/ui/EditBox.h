#pragma once
// A one-line edit box of a given size: text and placeholder with their colours and font size, a maximum
// length in code points, and input flags (password shows one mask character per code point; sensitive
// changes nothing here). A touch inside or openKeyboard() starts editing ("began"); every edit reports
// "changed"; Enter, Escape, a touch elsewhere or closeKeyboard() end it with "ended" then "return". One box
// edits at a time. setText reports nothing.
#include <string>

#include "engine/text/Label.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextBuffer.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class EditBox;
using EditBoxPtr = std::shared_ptr<EditBox>;

enum class EditBoxInputFlag {
    InitialCapsAllCharacters,
    Password,
    Sensitive,
    InitialCapsWord,
    InitialCapsSentence
};
enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };

class EditBox : public Widget, public TextInputTarget {
public:
    // "began", "changed", "ended", "return".
    using EventCallback = std::function<void(const std::string& event, const EditBoxPtr& sender)>;

    static EditBoxPtr create(Size size, const std::string& background = "");
    EditBox();

    void setText(const std::string& text);
    const std::string& text() const { return buffer_.text(); }
    void setPlaceHolder(const std::string& text);
    const std::string& placeHolder() const { return placeholder_; }
    void setFontName(const std::string& font);
    void setFontSize(float size);
    float fontSize() const { return label_->style().size; }
    void setFontColor(Color4B color);
    Color4B fontColor() const { return fontColor_; }
    void setPlaceholderFontColor(Color4B color);
    Color4B placeholderFontColor() const { return placeholderColor_; }
    void setPlaceholderFontSize(float size) {
        placeholderSize_ = size;
        refresh();
    }
    void setMaxLength(int length);
    int maxLength() const { return buffer_.maxLength(); }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag inputFlag() const { return flag_; }
    void setInputMode(EditBoxInputMode mode) { mode_ = mode; }
    EditBoxInputMode inputMode() const { return mode_; }
    void setBackground(const std::string& name);

    // What the box shows now: the placeholder, the text or its mask.
    const std::string& shownText() const { return label_->string(); }

    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const;
    void setEventCallback(EventCallback fn) { eventCallback_ = std::move(fn); }

    // TextInputTarget
    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    void submit() override;
    void focusLost() override;

    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

protected:
    void sizeChanged() override;
    bool touchBegan(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    void refresh();
    void report(const char* event);

    TextBuffer buffer_;
    std::string placeholder_;
    Color4B fontColor_{255, 255, 255, 255};
    Color4B placeholderColor_{166, 166, 166, 255};
    float fontSize_ = 20;
    float placeholderSize_ = 0;  // 0: the font size
    EditBoxInputFlag flag_ = EditBoxInputFlag::InitialCapsSentence;
    EditBoxInputMode mode_ = EditBoxInputMode::SingleLine;
    Picture background_;
    LabelPtr label_;
    EventCallback eventCallback_;
};

}  // namespace engine::ui
