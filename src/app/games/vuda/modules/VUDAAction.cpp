#include "app/games/vuda/modules/VUDAAction.h"

#include "engine/ui/Widget.h"

VUDAAction::VUDAAction(const engine::NodePtr& actionLayer, const engine::NodePtr& cannonButtons,
                       const engine::NodePtr& addButton, const engine::NodePtr& subButton,
                       const engine::NodePtr& exitButton, Calls calls)
    : layer_(actionLayer),
      buttons_(cannonButtons),
      add_(addButton),
      sub_(subButton),
      calls_(std::move(calls)) {
    if (auto exit = std::dynamic_pointer_cast<engine::ui::Widget>(exitButton)) {
        auto onExit = calls_.exit;
        exit->addClickEventListener([onExit](const engine::ui::WidgetPtr&) {
            if (onExit) onExit();
        });
    }
}

void VUDAAction::init(VUDAPoint userPivot) {
    if (bound_) return;
    bound_ = true;
    if (auto buttons = buttons_.lock())
        buttons->setPosition(static_cast<float>(userPivot.x), static_cast<float>(userPivot.y - 2));
    auto level = calls_.cannonLevel;
    for (auto [button, up] : {std::pair{add_.lock(), true}, std::pair{sub_.lock(), false}}) {
        if (auto widget = std::dynamic_pointer_cast<engine::ui::Widget>(button)) {
            widget->addClickEventListener([level, up = up](const engine::ui::WidgetPtr&) {
                if (level) level(up);
            });
        }
    }
    if (auto layer = std::dynamic_pointer_cast<engine::ui::Widget>(layer_.lock())) {
        layer->setTouchEnabled(true);
        std::weak_ptr<VUDAAction> weak = weak_from_this();
        layer->addTouchEventListener(
            [weak](const engine::ui::WidgetPtr& sender, engine::ui::TouchEventType type) {
                auto self = weak.lock();
                if (!self) return;
                switch (type) {
                    case engine::ui::TouchEventType::Began: {
                        const engine::Vec2 at = sender->touchBeganPosition();
                        self->fireStart({at.x, at.y});
                        break;
                    }
                    case engine::ui::TouchEventType::Moved: {
                        const engine::Vec2 at = sender->touchMovePosition();
                        self->fireMove({at.x, at.y});
                        break;
                    }
                    case engine::ui::TouchEventType::Ended:
                    case engine::ui::TouchEventType::Canceled:
                        self->fireEnd();
                        break;
                }
            });
    }
}

void VUDAAction::fireStart(VUDAPoint point) {
    touches.push_back(point);
    firing_ = true;
}

void VUDAAction::fireMove(VUDAPoint) {}

void VUDAAction::fireEnd() {
    firing_ = false;
}
