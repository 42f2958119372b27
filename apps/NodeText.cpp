/*
 * Reads and types text on nodes known only by their base type, finding the concrete widget by
 * dynamic casts. Typing goes through the shared TextInput, the same path that window text takes.
 */
#include "NodeText.h"

#include <SDL.h>

#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextInput.h"

namespace ui = engine::ui;

// The first cast that fits decides, so a class derived from another one listed here has to be
// tried before its base. A node of none of these types gives nullopt, which differs from an empty
// text.
std::optional<std::string> readNodeText(const engine::Node& node) {
    if (auto* t = dynamic_cast<const ui::Text*>(&node)) return t->string();
    if (auto* t = dynamic_cast<const ui::TextField*>(&node)) return t->string();
    if (auto* t = dynamic_cast<const ui::EditBox*>(&node)) return t->text();
    if (auto* t = dynamic_cast<const ui::TextBMFont*>(&node)) return t->string();
    if (auto* t = dynamic_cast<const ui::TextAtlas*>(&node)) return t->string();
    if (auto* t = dynamic_cast<const ui::Button*>(&node)) return t->titleText();
    if (auto* t = dynamic_cast<const engine::Label*>(&node)) return t->string();
    if (auto* t = dynamic_cast<const engine::BitmapLabel*>(&node)) return t->string();
    if (auto* t = dynamic_cast<const engine::AtlasLabel*>(&node)) return t->string();
    return std::nullopt;
}

// As a player would: focus the field, clear it, type, and leave it.
bool typeIntoNode(const engine::NodePtr& node, const std::string& text) {
    std::shared_ptr<ui::TextInputTarget> target = std::dynamic_pointer_cast<ui::TextField>(node);
    if (!target) target = std::dynamic_pointer_cast<ui::EditBox>(node);
    if (!target) return false;
    auto& input = ui::TextInput::instance();
    input.focus(target);
    // Deletes one step at a time until the text is empty. The comparison after each deletion ends
    // the loop when the text no longer changes, which would otherwise run forever.
    while (auto current = readNodeText(*node)) {
        if (current->empty()) break;
        target->deleteBackward();
        if (readNodeText(*node) == current) break;  // nothing left to delete
    }
    // dispatchText is given no target, so the field must already have the focus and keep it until
    // the text is in.
    ui::TextInput::dispatchText(text);
    input.blur(target.get());
    return true;
}

void deliverTextInput(const char* utf8) {
    ui::TextInput::dispatchText(utf8);
}

void installImeHook() {
    ui::TextInput::instance().setImeHook([](bool open) {
        if (open) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });
}
