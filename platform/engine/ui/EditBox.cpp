/*
 * Turns touches and keyboard input into edits of a text buffer and mirrors that buffer in a label.
 * Setters for text and style store their value and then call refresh(), which alone decides
 * between placeholder and text. The shared TextInput holds the focus: openKeyboard takes it and
 * closeKeyboard gives it up. The closing events are sent from focusLost and nowhere else.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/Guard.h"

namespace engine::ui {

namespace {
constexpr float kPadding = 4;  // between the box's left edge and its text
}

EditBoxPtr EditBox::create(Size size, const std::string& background) {
    auto box = std::make_shared<EditBox>();
    box->setContentSize(size);
    if (!background.empty()) box->setBackground(background);
    return box;
}

// The label is made in the initialiser because refresh() and the setters use it without a null
// check.
EditBox::EditBox() : label_(Label::create("", "", 20)) {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    label_->setAlignment(TextHAlign::Left, TextVAlign::Center);
    refresh();
}

void EditBox::refresh() {
    const Size s = contentSize();
    // Padding is taken off both sides: a box 100 wide leaves 92 for text, and one narrower than 8
    // gets 0 instead of a negative width.
    label_->setDimensions(std::max(0.f, s.width - 2 * kPadding), s.height);
    if (buffer_.text().empty()) {
        label_->setFontSize(placeholderSize_ > 0 ? placeholderSize_ : fontSize_);
        label_->setString(placeholder_);
        label_->setTextColor(placeholderColor_);
    } else {
        // The size is set again here because the placeholder may have left its own size on the
        // label.
        label_->setFontSize(fontSize_);
        label_->setString(buffer_.shown());
        label_->setTextColor(fontColor_);
    }
}

void EditBox::sizeChanged() {
    background_.place(contentSize());
    refresh();
}

void EditBox::setText(const std::string& text) {
    buffer_.setText(text);
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void EditBox::setFontName(const std::string& font) {
    label_->setFontName(font);
    refresh();
}

void EditBox::setFontSize(float size) {
    fontSize_ = size;
    refresh();
}

void EditBox::setFontColor(Color4B color) {
    fontColor_ = color;
    refresh();
}

void EditBox::setPlaceholderFontColor(Color4B color) {
    placeholderColor_ = color;
    refresh();
}

void EditBox::setMaxLength(int length) {
    buffer_.setMaxLength(length);
    refresh();
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    flag_ = flag;
    buffer_.setMasked(flag == EditBoxInputFlag::Password);
    refresh();
}

void EditBox::setBackground(const std::string& name) {
    background_.load(name);
    background_.setScale9(true, {});
    background_.place(contentSize());
}

bool EditBox::isEditing() const {
    return TextInput::instance().hasFocus(this);
}

void EditBox::openKeyboard() {
    // A second call while editing stops here, so "began" is not reported twice.
    if (isEditing()) return;
    auto self = std::static_pointer_cast<EditBox>(shared_from_this());
    // This pointer shares ownership with self but points at the TextInputTarget part of the box,
    // the same part that hasFocus and blur receive from this.
    TextInput::instance().focus(std::shared_ptr<TextInputTarget>(self, static_cast<TextInputTarget*>(this)));
    report("began");
}

void EditBox::closeKeyboard() {
    TextInput::instance().blur(this);
}

void EditBox::insertText(std::string_view utf8) {
    // When nothing goes in, the label stays as it is and no "changed" is reported.
    if (buffer_.insert(utf8) == 0) return;
    refresh();
    report("changed");
}

void EditBox::deleteBackward() {
    if (!buffer_.deleteBackward()) return;
    refresh();
    report("changed");
}

void EditBox::submit() {
    // Reports nothing itself; giving up the focus leads to focusLost, which sends the closing
    // events.
    closeKeyboard();
}

void EditBox::focusLost() {
    report("ended");
    report("return");
}

void EditBox::report(const char* event) {
    if (!eventCallback_) return;
    auto self = std::static_pointer_cast<EditBox>(shared_from_this());
    // The callback is copied so that it may replace itself while running, and self keeps the box
    // alive until it returns.
    auto fn = eventCallback_;
    const std::string name = event;
    guarded("edit box callback", [&] { fn(name, self); });
}

bool EditBox::touchBegan(const Touch& touch) {
    const bool taken = Widget::touchBegan(touch);
    // A touch this box does not take ends the editing, yet the result stays false, so the touch is
    // not claimed.
    if (!taken && isEditing()) closeKeyboard();
    return taken;
}

void EditBox::touchEnded(const Touch& touch) {
    // Tested before the base handler, which could change the box's position or clipping.
    const bool inside = hitTest(touch.location) && !isClippedAway(touch.location);
    Widget::touchEnded(touch);
    if (inside) openKeyboard();
}

void EditBox::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    background_.draw(renderer, world, context);
    label_->draw(renderer, world * AffineTransform::translation(kPadding, 0), context);
}

}  // namespace engine::ui
