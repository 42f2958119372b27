/*
 * Holds the one text target that has the keyboard focus and routes text and editing keys to it.
 * The reference is weak, so a destroyed target just loses the focus. Every change of focus passes
 * through blurAll, which tells the old target before focus stores the new one.
 */
#include "engine/ui/TextInput.h"

#include "engine/base/Guard.h"
#include "engine/core/Director.h"

namespace engine::ui {

TextInput& TextInput::instance() {
    static TextInput input;
    return input;
}

void TextInput::dispatchText(std::string_view utf8) {
    if (auto target = instance().focused()) {
        guarded("text input", [&] { target->insertText(utf8); });
    }
}

bool TextInput::hasFocus(const TextInputTarget* target) const {
    auto current = focused_.lock();
    return current && current.get() == target;
}

void TextInput::focus(const std::shared_ptr<TextInputTarget>& target) {
    if (!target || hasFocus(target.get())) return;
    blurAll();
    focused_ = target;
    // The cast yields the address of the whole object, which can differ from that of its
    // TextInputTarget base; touchClaimedBy compares against it.
    focusedWidget_ = dynamic_cast<const void*>(target.get());
    installKeyInterceptor();
    if (imeHook_) imeHook_(true);
}

void TextInput::blur(const TextInputTarget* target) {
    if (hasFocus(target)) blurAll();
}

void TextInput::blurAll() {
    auto target = focused_.lock();
    // Cleared before the callback, so focusLost already sees hasFocus as false and a blur from
    // there does nothing.
    focused_.reset();
    focusedWidget_ = nullptr;
    if (!target) return;
    if (imeHook_) imeHook_(false);
    guarded("text input focus lost", [&] { target->focusLost(); });
}

void TextInput::touchClaimedBy(const void* widget) {
    if (focused_.expired() || widget == focusedWidget_) return;
    blurAll();
}

void TextInput::installKeyInterceptor() {
    // Re-installed on every focus: a director reset drops it.
    Director::get().eventDispatcher().setKeyInterceptor([this](KeyCode code, bool pressed) {
        // The press has already dropped the focus, so without this flag the matching release would
        // reach the rest of the program as a Back key.
        if (code == KeyCode::Back && !pressed && swallowEscapeRelease_) {
            swallowEscapeRelease_ = false;
            return true;
        }
        auto target = focused_.lock();
        if (!target) return false;
        switch (code) {
            case KeyCode::Backspace:
                if (pressed) guarded("text input delete", [&] { target->deleteBackward(); });
                return true;
            case KeyCode::Enter:
                if (pressed) guarded("text input submit", [&] { target->submit(); });
                return true;
            case KeyCode::Back:
                if (pressed) {
                    swallowEscapeRelease_ = true;
                    blurAll();
                }
                return true;
            default:
                return false;
        }
    });
}

}  // namespace engine::ui
