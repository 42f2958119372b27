#pragma once
// Reading and typing the text of whatever text-bearing node a scenario names.
#include <optional>
#include <string>

#include "engine/core/Node.h"

std::optional<std::string> readNodeText(const engine::Node& node);
bool typeIntoNode(const engine::NodePtr& node, const std::string& text);
// Typed text from the window, for the focused text input.
void deliverTextInput(const char* utf8);
// The window's text input opens while a field has the focus.
void installImeHook();
