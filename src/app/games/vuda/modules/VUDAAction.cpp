/*
 * Turns clicks and touches at the table into calls on the owner's callbacks. Once init has bound
 * the layer, a touch goes to fireStart, which tries a shot and starts a keyed repeat of _fire,
 * while a move only changes the aim that the next try reads. The switch and the bullet count are
 * tested in _fire itself, so a change during a touch counts from the next try on. Leaving is split
 * in two: gameExit asks, _gameExit acts.
 */
#include "app/games/vuda/modules/VUDAAction.h"

#include <cmath>
#include <numbers>

#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/game/HCGameModel.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsMouse.h"
#include "engine/ui/Widget.h"

namespace {

// kFireKey begins with this too, so stopping by the prefix also ends the firing repeat.
constexpr const char* kTablePrefix = "VUDA_";

}  // namespace

std::shared_ptr<VUDAAction> VUDAAction::create(const engine::NodePtr& actionLayer,
                                               const engine::NodePtr& cannonButtons,
                                               const engine::NodePtr& addButton, const engine::NodePtr& subButton,
                                               const engine::NodePtr& exitButton, Calls calls) {
    auto action = std::make_shared<VUDAAction>(actionLayer, cannonButtons, addButton, subButton, std::move(calls));
    if (exitButton) {
        services().HCUtilsMouse().addClick(exitButton, action, [](HCClickContext& context, const engine::NodePtr&) {
            auto& self = dynamic_cast<VUDAAction&>(context);
            if (self.calls_.exit) self.calls_.exit();
        });
    }
    return action;
}

VUDAAction::VUDAAction(const engine::NodePtr& actionLayer, const engine::NodePtr& cannonButtons,
                       const engine::NodePtr& addButton, const engine::NodePtr& subButton, Calls calls)
    : layer_(actionLayer), buttons_(cannonButtons), add_(addButton), sub_(subButton), calls_(std::move(calls)) {}

void VUDAAction::init(VUDASeat userSeat, VUDAPoint userPivot) {
    // A second call would add the listeners again, and each touch would then be handled twice.
    if (bound_) return;
    bound_ = true;
    pivot_ = userPivot;
    if (auto buttons = buttons_.lock()) {
        const VUDAPoint at = VUDARules::cannonActionPos(userSeat, userPivot);
        buttons->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    }
    for (auto [button, up] : {std::pair{add_.lock(), true}, std::pair{sub_.lock(), false}}) {
        if (!button) continue;
        // shared_from_this needs a shared pointer that already owns the action, so init cannot run
        // on a bare object. The capture copies up because the closure outlives the loop.
        services().HCUtilsMouse().addClick(button, shared_from_this(),
                                           [up = up](HCClickContext& context, const engine::NodePtr&) {
                                               auto& self = dynamic_cast<VUDAAction&>(context);
                                               if (self.calls_.cannonLevel) self.calls_.cannonLevel(up);
                                           });
    }
    if (auto layer = std::dynamic_pointer_cast<engine::ui::Widget>(layer_.lock())) {
        layer->setTouchEnabled(true);
        // The layer keeps this listener, so it holds the action weakly and does nothing once the
        // action is gone.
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
                    // A cancelled touch must end the fire as well, or the repeat would run on with
                    // no finger down.
                    case engine::ui::TouchEventType::Canceled:
                        self->fireEnd();
                        break;
                }
            });
    }
}

void VUDAAction::fireStart(VUDAPoint point) {
    touches.push_back(point);
    // The aim is stored before the firing_ test, so a further touch still moves it without
    // starting a second repeat.
    firePosition_ = point;
    if (firing_) return;
    firing_ = true;
    _fire();
    std::weak_ptr<VUDAAction> weak = weak_from_this();
    services().HCUtilsCoroutine().waitByKey(
        kFireKey, VUDARules::kFireInterval,
        [weak](const std::any&) {
            if (auto self = weak.lock()) self->_fire();
        },
        {}, -1);
}

void VUDAAction::fireMove(VUDAPoint point) {
    firePosition_ = point;
}

void VUDAAction::fireEnd() {
    firing_ = false;
    services().HCUtilsCoroutine().stopByKey(kFireKey);
}

void VUDAAction::_fire() {
    // With x as the first argument, 0 is straight up and positive angles lean right: a touch 100
    // right of and 100 above the pivot gives 45, one level with it on the right gives 90.
    const double angle =
        std::atan2(firePosition_.x - pivot_.x, firePosition_.y - pivot_.y) * 180 / std::numbers::pi;
    // A refused try is dropped, not queued. The count is not raised here; it changes only through
    // updateFireCount.
    if (!VUDARules::withinFiringAngle(angle) || !fireSwitch_ || fireCount_ >= VUDARules::kFireLimit) return;
    if (calls_.fire) calls_.fire(angle, firePosition_);
}

void VUDAAction::updateFireCount(bool up) {
    fireCount_ += up ? 1 : -1;
    // Without the floor, a surplus decrease would leave -1 and let one bullet too many through the
    // limit.
    if (fireCount_ < 0) fireCount_ = 0;
}

void VUDAAction::gameExit() {
    PromptInfo info;
    info.content = kExitContent;
    info.backValue = kExitLeave;
    info.confirmValue = kExitStay;
    std::weak_ptr<VUDAAction> weak = weak_from_this();
    info.backFun = [weak](const std::any&) {
        if (auto self = weak.lock()) self->_gameExit();
    };
    services().HCPromptCtrl().showConfirmAlert(info);
}

void VUDAAction::_gameExit() {
    // fireEnd also clears firing_, which stopping by prefix alone would leave set.
    fireEnd();
    services().HCUtilsCoroutine().stopByKeyPrefix(kTablePrefix);
    HCGameModel::sendLogoutMsg();
    if (calls_.leave) calls_.leave();
    services().HCUIManager().showScene(HCRoomListView::viewClass().viewName());
}
