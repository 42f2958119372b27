#pragma once
// Touch binding of the landlord table's card buttons: the press, move, release and cancel of a button
// each reach their handler with the node the button stands for (a card), held weakly.
#include <functional>

#include "engine/core/Node.h"

namespace engine::ui {
class Widget;
}  // namespace engine::ui

namespace DDZUtilsView {

struct TouchHandlers {
    using Handler = std::function<void(const engine::NodePtr& node)>;
    Handler down;
    Handler move;
    Handler up;      // released on the button
    Handler cancel;  // released off it, or cancelled
};

// Turns the button's touches on and binds them; a touch after the node has gone does nothing.
void addButtonTouch(engine::ui::Widget& button, const engine::NodePtr& node, TouchHandlers handlers);

}  // namespace DDZUtilsView
