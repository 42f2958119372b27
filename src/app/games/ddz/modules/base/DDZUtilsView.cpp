/*
 * Wraps a button's raw touch and click events so that a handler receives a node, and a
 * std::exception it throws ends in the log instead of leaving the listener. Touches hand over the
 * node given at binding, clicks hand over the button itself.
 */
#include "app/games/ddz/modules/base/DDZUtilsView.h"

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"

namespace DDZUtilsView {

void addButtonTouch(engine::ui::Widget& button, const engine::NodePtr& node, TouchHandlers handlers) {
    button.setTouchEnabled(true);
    // The listener keeps only a weak reference, so a binding neither prolongs the node's life nor
    // forms an ownership cycle when the button belongs to that node.
    std::weak_ptr<engine::Node> weak = node;
    button.addTouchEventListener([weak, handlers = std::move(handlers)](const engine::ui::WidgetPtr&,
                                                                        engine::ui::TouchEventType type) {
        const engine::NodePtr target = weak.lock();
        if (!target) return;
        const TouchHandlers::Handler* handler = nullptr;
        switch (type) {
            case engine::ui::TouchEventType::Began:
                handler = &handlers.down;
                break;
            case engine::ui::TouchEventType::Moved:
                handler = &handlers.move;
                break;
            case engine::ui::TouchEventType::Ended:
                handler = &handlers.up;
                break;
            case engine::ui::TouchEventType::Canceled:
                handler = &handlers.cancel;
                break;
        }
        // An unset handler is skipped here, since calling an empty std::function would throw.
        if (!handler || !*handler) return;
        try {
            (*handler)(target);
        } catch (const std::exception& error) {
            HC_LOG(Error) << "card touch: " << error.what();
        }
    });
}

void addButtonClick(engine::ui::Widget& button, std::function<void(const engine::NodePtr& sender)> handler) {
    button.setTouchEnabled(true);
    button.addClickEventListener([handler = std::move(handler)](const engine::ui::WidgetPtr& sender) {
        if (!handler || !sender) return;
        try {
            handler(sender);
        } catch (const std::exception& error) {
            HC_LOG(Error) << "button " << sender->name() << ": " << error.what();
        }
    });
}

}  // namespace DDZUtilsView
