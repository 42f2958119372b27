#pragma once
// Touch and click binding of the landlord table's buttons: the press, move, release and cancel of a card
// button each reach their handler with the node the button stands for (a card), held weakly; a click on a
// table button reaches its action with the button.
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

// A click on the button calls the handler with the button itself (its node name tells which it is).
void addButtonClick(engine::ui::Widget& button, std::function<void(const engine::NodePtr& sender)> handler);

}  // namespace DDZUtilsView
