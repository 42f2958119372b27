/*
 * Joins a TextBuffer, which holds the real text, to a Label, which holds what is shown. Setters
 * and edits change the buffer or a style and then call refresh to rebuild the label. Keyboard
 * input arrives from TextInput once attachWithIME has given the field the focus, and only those
 * edits report Insert or Delete; setString reports nothing.
 */
#include "engine/ui/TextField.h"

#include "engine/base/Guard.h"

namespace engine::ui {

TextFieldPtr TextField::create(const std::string& placeholder, const std::string& font, float size) {
    auto field = std::make_shared<TextField>();
    field->setFontName(font);
    field->setFontSize(size);
    field->setPlaceHolder(placeholder);
    return field;
}

TextField::TextField() : label_(Label::create("", "", 20)) {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    refresh();
}

// The choice rests on the real text, not the shown one, so a password field that is empty still
// shows its placeholder unmasked.
void TextField::refresh() {
    if (buffer_.text().empty()) {
        label_->setString(placeholder_);
        label_->setTextColor(placeholderColor_);
    } else {
        label_->setString(buffer_.shown());
        label_->setTextColor(textColor_);
    }
    adaptSize(label_->contentSize());
}

void TextField::setString(const std::string& text) {
    buffer_.setText(text);
    refresh();
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setPlaceHolderColor(Color4B color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setTextColor(Color4B color) {
    textColor_ = color;
    refresh();
}

void TextField::setFontName(const std::string& font) {
    label_->setFontName(font);
    refresh();
}

void TextField::setFontSize(float size) {
    label_->setFontSize(size);
    refresh();
}

void TextField::setTextAreaSize(Size area) {
    label_->setDimensions(area.width, area.height);
    if (area.width > 0 || area.height > 0) Widget::setContentSize(label_->contentSize());
    refresh();
}

void TextField::setContentSize(Size size) {
    setTextAreaSize(size);
}

void TextField::applyLimit() {
    // Switching the limit off passes 0, meaning none, but keeps maxLength_ for later. Characters
    // already cut do not return: "abcdefg" limited to 5 stays "abcde".
    buffer_.setMaxLength(maxLengthEnabled_ ? maxLength_ : 0);
    refresh();
}

void TextField::setMaxLengthEnabled(bool on) {
    maxLengthEnabled_ = on;
    applyLimit();
}

void TextField::setMaxLength(int length) {
    maxLength_ = length;
    applyLimit();
}

void TextField::setPasswordEnabled(bool on) {
    buffer_.setMasked(on);
    refresh();
}

void TextField::setPasswordStyleText(const std::string& mask) {
    // An empty mask would make the typed text invisible, so the previous mask stays.
    if (!mask.empty()) buffer_.setMask(mask);
    refresh();
}

bool TextField::isAttached() const {
    return TextInput::instance().hasFocus(this);
}

// The field must be owned by a shared_ptr, or shared_from_this throws. If another target had the
// focus, its focusLost runs inside focus, before Attach is reported here.
void TextField::attachWithIME() {
    if (isAttached()) return;
    auto self = std::static_pointer_cast<TextField>(shared_from_this());
    // Shares ownership with the field but points at its TextInputTarget base, so TextInput's weak
    // reference expires with the field.
    TextInput::instance().focus(std::shared_ptr<TextInputTarget>(self, static_cast<TextInputTarget*>(this)));
    report(TextFieldEvent::Attach);
}

// Reports nothing itself: blur leads to focusLost, which sends the single Detach, whichever way
// the focus ends.
void TextField::detachWithIME() {
    TextInput::instance().blur(this);
}

void TextField::insertText(std::string_view utf8) {
    // Full field or control characters only: nothing changed, so no event.
    if (buffer_.insert(utf8) == 0) return;
    refresh();
    report(TextFieldEvent::Insert);
}

void TextField::deleteBackward() {
    if (!buffer_.deleteBackward()) return;
    refresh();
    report(TextFieldEvent::Delete);
}

void TextField::submit() {
    detachWithIME();
}

void TextField::focusLost() {
    report(TextFieldEvent::Detach);
}

void TextField::report(TextFieldEvent event) {
    if (!eventCallback_) return;
    auto self = std::static_pointer_cast<TextField>(shared_from_this());
    // A copy, so the listener can replace itself while it runs.
    auto fn = eventCallback_;
    guarded("text field callback", [&] { fn(self, event); });
}

bool TextField::touchBegan(const Touch& touch) {
    const bool taken = Widget::touchBegan(touch);
    if (!taken && isAttached()) detachWithIME();  // a touch elsewhere ends the editing
    return taken;
}

void TextField::touchEnded(const Touch& touch) {
    // Worked out before the base class handles the release, so nothing done there can alter the
    // answer.
    const bool inside = hitTest(touch.location) && !isClippedAway(touch.location);
    Widget::touchEnded(touch);
    if (inside) attachWithIME();
}

void TextField::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    label_->draw(renderer, world, context);
}

}  // namespace engine::ui
