/*
 * Binds press and release handlers, and move handlers for widgets, to nodes on behalf of a context
 * object. addClick puts the handlers in a shared ClickData kept in the node's user data, then
 * hooks either the widget's touch events or a touch listener of its own. Events from both routes
 * go through ClickData::call, which picks the given handler or the context's own method, and
 * releases pass admitRelease first. Each press also updates the mouse position shared through the
 * services.
 */
#include "app/utils/HCUtilsMouse.h"

#include <optional>
#include <string>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCProtectedCall.h"
#include "app/core/HCStateMachine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace {
const char* const kClickDataKey = "HCUtilsMouse.click";

std::int64_t runtime() {
    return services().HCStateMachine().runtime();
}

void recordPress(engine::Vec2 point) {
    services().HCUtilsMouse().HCMousePos = HCPoint{point.x, point.y};
}
}  // namespace

// The state of one binding, shared by the node's user data and, for widgets, the event callback.
// The context is held weakly, so a binding does not keep it alive.
struct HCUtilsMouse::ClickData {
    std::weak_ptr<HCClickContext> context;
    Handler up;
    Handler down;
    Handler move;
    std::optional<std::int64_t> lastRelease;  // runtime of the last release let through
    engine::TouchListenerPtr listener;        // the node binding's own listener

    enum class Role { Up, Down, Move };

    void call(Role role, const engine::NodePtr& node) const {
        // The locked pointer keeps the context alive while its handler runs; if it has already
        // gone, the event is dropped silently.
        auto target = context.lock();
        if (!target) return;
        const char* kind = role == Role::Up ? "release" : role == Role::Down ? "press" : "move";
        const std::string where =
            std::string("click binding: ") + kind + " handler of \"" + (node ? node->name() : "") + "\"";
        HCEngineCall(where, [&] {
            const Handler& handler = role == Role::Up ? up : role == Role::Down ? down : move;
            if (handler) {
                handler(*target, node);
            } else if (role == Role::Up) {
                target->touchUp(node);
            } else if (role == Role::Down) {
                target->touchDown(node);
            } else {
                target->touchMove(node);
            }
        });
    }

    // Lets the release through when enough time has passed since the last one let through.
    bool admitRelease(bool guarded) {
        const std::int64_t now = runtime();
        // A refused release leaves lastRelease alone, so quick tapping does not prolong the wait.
        // If clickDelay were 500, releases at 1000, 1500 and 1501 would pass, fail and pass.
        // Unguarded releases still record their time.
        if (guarded && lastRelease && now - *lastRelease <= clickDelay) return false;
        lastRelease = now;
        return true;
    }
};

HCUtilsMouse::HCUtilsMouse() = default;

void HCUtilsMouse::addClick(const engine::NodePtr& node, const std::shared_ptr<HCClickContext>& context,
                            Handler up, Handler down, Handler move) {
    if (!node) return;
    auto data = std::make_shared<ClickData>();
    data->context = context;
    data->up = std::move(up);
    data->down = std::move(down);
    data->move = std::move(move);

    // On a first binding this creates an empty entry, for which the cast below gives null.
    auto& stored = node->userData()[kClickDataKey];
    if (auto* previous = std::any_cast<std::shared_ptr<ClickData>>(&stored);
        previous && (*previous)->listener) {
        // The old listener must be taken off while its data is still reachable, since the
        // assignment below replaces that data. Widget bindings leave listener null and skip this.
        engine::Director::get().eventDispatcher().removeTouchListener((*previous)->listener);
    }
    stored = data;

    auto* own = dynamic_cast<HCOwnTouchListener*>(node.get());
    if (auto widget = std::dynamic_pointer_cast<engine::ui::Widget>(node)) {
        if (own) own->addEvented = true;
        bindWidget(widget, data);
    } else {
        if (own) own->addEvented = false;
        bindNode(node, data);
    }
}

void HCUtilsMouse::bindWidget(const engine::ui::WidgetPtr& widget, const std::shared_ptr<ClickData>& data) {
    using engine::ui::TouchEventType;
    widget->addTouchEventListener([data](const engine::ui::WidgetPtr& sender, TouchEventType type) {
        // The sender's own listener runs before the bound handlers and sees every event type,
        // including Canceled.
        if (auto* own = dynamic_cast<HCOwnTouchListener*>(sender.get())) {
            HCEngineCall("click binding: touch listener of \"" + sender->name() + "\"",
                         [&] { own->touchListener(sender, type); });
        }
        switch (type) {
            case TouchEventType::Began: {
                auto parent = sender->parent();
                // Records the widget's position in world space, whereas bindNode records the touch
                // point in the node's own space.
                recordPress(parent ? parent->convertToWorldSpace(sender->position()) : sender->position());
                data->call(ClickData::Role::Down, sender);
                break;
            }
            case TouchEventType::Moved:
                data->call(ClickData::Role::Move, sender);
                break;
            case TouchEventType::Ended:
                // Before the hall every release counts: the login screens have no debounce.
                if (data->admitRelease(session().HCSMWork)) data->call(ClickData::Role::Up, sender);
                break;
            // A cancelled touch calls no bound handler and does not count as a release for the
            // delay.
            case TouchEventType::Canceled:
                break;
        }
    });
}

void HCUtilsMouse::bindNode(const engine::NodePtr& node, const std::shared_ptr<ClickData>& data) {
    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    std::weak_ptr<engine::Node> weakNode = node;
    std::weak_ptr<ClickData> weakData = data;  // the node owns its data; the listener must not
    listener->onBegan = [weakNode, weakData](const engine::Touch& touch) {
        auto target = weakNode.lock();
        auto clicks = weakData.lock();
        if (!target || !clicks) return false;
        const engine::Vec2 local = target->convertToNodeSpace(touch.location);
        // Recorded before the bounds test, so a touch outside the node updates the position too.
        recordPress(local);
        const engine::Size size = target->contentSize();
        // The edges count as inside: for a 100 x 50 node, (100, 50) is accepted and (101, 20) is
        // not.
        if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
        clicks->call(ClickData::Role::Down, target);
        // Claiming the touch is what makes its release come to onEnded.
        return true;
    };
    listener->onEnded = [weakNode, weakData](const engine::Touch&) {
        auto target = weakNode.lock();
        auto clicks = weakData.lock();
        if (!target || !clicks) return;
        // The delay applies here whatever the session state, and the release point is not tested
        // against the node's bounds.
        if (clicks->admitRelease(true)) clicks->call(ClickData::Role::Up, target);
    };
    // Kept so that a later addClick on the same node can remove it.
    data->listener = listener;
    node->addTouchListener(listener);
}
