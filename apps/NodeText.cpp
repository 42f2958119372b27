#include "NodeText.h"

std::optional<std::string> readNodeText(const engine::Node&) {
    return std::nullopt;
}
bool typeIntoNode(const engine::NodePtr&, const std::string&) {
    return false;
}
void deliverTextInput(const char*) {}
