#pragma once
// Keyboard focus for text fields and edit boxes: one target at a time. The window layer hands typed text
// (UTF-8, IME results included) to dispatchText; while a target has focus, Backspace deletes, Enter
// submits and Escape ends the editing, before any key listener sees those keys. A touch that a widget
// other than the focused one claims, or a touch outside the focused one, ends the editing too.
#include <functional>
#include <memory>
#include <string_view>

namespace engine::ui {

class TextInputTarget {
public:
    virtual ~TextInputTarget() = default;
    virtual void insertText(std::string_view utf8) = 0;
    virtual void deleteBackward() = 0;
    // Enter.
    virtual void submit() = 0;
    // Focus went elsewhere or the editing was ended (Escape, a touch elsewhere, closeKeyboard).
    virtual void focusLost() = 0;
};

class TextInput {
public:
    static TextInput& instance();

    // The window layer's entry for typed text.
    static void dispatchText(std::string_view utf8);

    // Takes focus from whoever had it (who is told first).
    void focus(const std::shared_ptr<TextInputTarget>& target);
    // Ends the editing if `target` has the focus.
    void blur(const TextInputTarget* target);
    void blurAll();
    std::shared_ptr<TextInputTarget> focused() const { return focused_.lock(); }
    bool hasFocus(const TextInputTarget* target) const;

    // A widget claimed a touch: editing ends unless it is the focused target itself.
    void touchClaimedBy(const void* widget);
    // The window layer's IME switch (SDL_StartTextInput / SDL_StopTextInput).
    void setImeHook(std::function<void(bool open)> hook) { imeHook_ = std::move(hook); }

private:
    TextInput() = default;
    void installKeyInterceptor();

    std::weak_ptr<TextInputTarget> focused_;
    const void* focusedWidget_ = nullptr;
    bool swallowEscapeRelease_ = false;
    std::function<void(bool)> imeHook_;
};

}  // namespace engine::ui
