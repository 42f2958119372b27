/*
 * Turns millisecond requests into engine actions and runs them on nodes, and builds the pop-up
 * menu, wait spinner and mask on top of those. The tween functions are static and keep no state
 * here; a menu's state is its own scale, with zero or less meaning closed. Completion callbacks
 * hold their node weakly, so they do nothing once it has gone. The spinner is found again by name
 * in the current scene, and waitLoad must be paired with waitClose because input stays disabled
 * between them.
 */
#include "app/utils/HCUtilsEffect.h"

#include <algorithm>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/core/HCStateMachine.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/SplineActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "packages/mvc/ViewBase.h"

namespace {

constexpr double kPopInSeconds = 0.2;
constexpr double kPopSettleSeconds = 0.1;
constexpr float kPopRestScale = 0.95f;
constexpr const char* kFollowKey = "HCUtilsEffect.follow";

double seconds(std::int64_t ms) {
    return static_cast<double>(ms) / 1000.0;
}

const engine::Vec2 kScreen{static_cast<float>(HCScenePixWidth), static_cast<float>(HCScenePixHeight)};

// The action followed by onDone(node, {arg}), which does nothing once the node has gone.
engine::FiniteTimeActionPtr thenCall(engine::FiniteTimeActionPtr action, const engine::NodePtr& node,
                                     HCUtilsEffect::ArgDone onDone, std::any arg) {
    // Without a callback the action goes back unwrapped.
    if (!onDone) return action;
    // The node runs the action that holds this closure, so a strong pointer here would let the
    // action keep its own node alive.
    std::weak_ptr<engine::Node> weak = node;
    auto done = engine::CallFunc::create([weak, onDone = std::move(onDone), arg = std::move(arg)] {
        if (auto alive = weak.lock()) onDone(alive, {arg});
    });
    return engine::Sequence::create(std::move(action), std::move(done));
}

// Picks the corner that sits on pos so that the menu opens right and up where there is room, else
// left or down. On a 1136 x 640 screen, a 200 x 300 menu at (1000, 100) has 136 to its right and
// 540 above, giving the anchor (1, 0). An exact fit counts as no room.
engine::Vec2 anchorFor(engine::Vec2 pos, engine::Size size) {
    const bool roomRight = kScreen.x - pos.x > size.width;
    const bool roomAbove = kScreen.y - pos.y > size.height;
    return {roomRight ? 0.f : 1.f, roomAbove ? 0.f : 1.f};
}

// The touch catcher of an open menu: covers the screen, claims nothing, closes the menu on a touch
// outside it.
void addMenuCatcher(const engine::NodePtr& menu) {
    auto catcher = engine::DrawNode::create();
    catcher->drawSolidRect({0, 0}, kScreen, engine::Color4F(0, 0, 0, 0));
    catcher->setContentSize({kScreen.x, kScreen.y});
    // The name lets showMenu find this child again and avoid adding a second one.
    menu->addChild(catcher, -1, std::string(HCUtilsEffect::kMenuCatcherName));

    auto listener = engine::TouchListener::create();
    listener->swallow = false;
    std::weak_ptr<engine::Node> weakMenu = menu;
    listener->onBegan = [weakMenu](const engine::Touch& touch) {
        auto node = weakMenu.lock();
        if (!node || node->scale() <= 0) return false;  // closed menus catch nothing
        const engine::NodePtr parent = node->parent();
        // The menu's position is in its parent's space, so the touch must be brought there before
        // the two are compared.
        const engine::Vec2 point = parent ? parent->convertToNodeSpace(touch.location) : touch.location;
        // Position minus anchor offset is the menu's lower left corner: position (1000, 100) with
        // offset (200, 0) gives (800, 100). The size is the unscaled one, which matches the menu
        // at its open scale of 1.
        const engine::Rect rect(node->position() - node->anchorPointInPoints(), node->contentSize());
        if (!rect.containsPoint(point)) {
            auto found = node->userData().find(HCUtilsEffect::kMenuCallback);
            if (found != node->userData().end()) {
                // The pointer form of any_cast gives null on a type mismatch, so the entry must
                // hold exactly a std::function<void()>; a bare lambda stored there is ignored. The
                // callback runs before the closing tween starts.
                if (auto callback = std::any_cast<std::function<void()>>(&found->second);
                    callback && *callback)
                    (*callback)();
            }
            HCUtilsEffect::tweenScale(node, HCUtilsEffect::kMenuCloseMs, 0);
        }
        // Refusing the touch in every case leaves it to the other listeners, including those of
        // the menu's own buttons.
        return false;
    };
    catcher->addTouchListener(listener);
}

}  // namespace

// --- tweens

void HCUtilsEffect::tweenMoveLine(const engine::NodePtr& node, engine::Vec2 pos, std::int64_t ms,
                                  std::optional<engine::easing::Kind> ease, NodeDone onDone) {
    if (!node) return;
    auto move = engine::MoveTo::create(seconds(ms), pos);
    // This path returns before onDone is looked at; a caller that needs the callback must pass an
    // easing.
    if (!ease) {
        node->runAction(move);
        return;
    }
    engine::FiniteTimeActionPtr eased = engine::EaseAction::create(move, *ease);
    if (onDone) {
        std::weak_ptr<engine::Node> weak = node;
        eased = engine::Sequence::create(eased, engine::CallFunc::create([weak, onDone = std::move(onDone)] {
                                             if (auto alive = weak.lock()) onDone(alive);
                                         }));
    }
    node->runAction(eased);
}

void HCUtilsEffect::tweenCurve(const engine::NodePtr& node, const std::vector<engine::Vec2>& points,
                               std::int64_t ms, int kind, ArgDone onDone, std::any arg) {
    if (!node) return;
    engine::FiniteTimeActionPtr curve;
    if (kind == 1) {
        curve = engine::CatmullRomBy::create(seconds(ms), points);
    } else {
        engine::BezierConfig config;
        // Fewer than three points leave the remaining members of config at their defaults, and
        // points after the third are ignored.
        if (points.size() > 0) config.controlPoint1 = points[0];
        if (points.size() > 1) config.controlPoint2 = points[1];
        if (points.size() > 2) config.endPosition = points[2];
        curve = engine::BezierBy::create(seconds(ms), config);
    }
    node->runAction(thenCall(std::move(curve), node, std::move(onDone), std::move(arg)));
}

void HCUtilsEffect::tweenScale(const engine::NodePtr& node, std::int64_t ms, float scale, ArgDone onDone,
                               std::any arg) {
    // A count of 1 takes the finite branch of tweenProperty, which is the one that attaches
    // onDone.
    tweenProperty([](double s, float value) { return engine::ScaleTo::create(s, value); }, node, ms, scale, 1,
                  std::move(onDone), std::move(arg));
}

void HCUtilsEffect::tweenRotate(const engine::NodePtr& node, std::int64_t ms, float angle, unsigned times,
                                ArgDone onDone, std::any arg) {
    // The angle is relative, so repeats add up: 90 with times 4 makes one full turn in four times
    // ms.
    tweenProperty([](double s, float value) { return engine::RotateBy::create(s, value); }, node, ms, angle,
                  times, std::move(onDone), std::move(arg));
}

void HCUtilsEffect::tweenProperty(const ActionClass& actionClass, const engine::NodePtr& node,
                                  std::int64_t ms, float value, unsigned times, ArgDone onDone,
                                  std::any arg) {
    if (!node || !actionClass) return;
    // The factory sees seconds, not milliseconds, and may return null to run nothing.
    engine::ActionIntervalPtr action = actionClass(seconds(ms), value);
    if (!action) return;
    // An endless action never finishes, so a callback placed after it could not be reached; onDone
    // and arg are dropped here.
    if (times == 0) {
        node->runAction(engine::RepeatForever::create(std::move(action)));
        return;
    }
    // The duration applies to each repeat, so the whole run lasts ms * times, and onDone comes
    // once after the last.
    node->runAction(
        thenCall(engine::Repeat::create(std::move(action), times), node, std::move(onDone), std::move(arg)));
}

void HCUtilsEffect::tweenFadOut(const engine::NodePtr& node, std::int64_t ms) {
    if (node) node->runAction(engine::FadeOut::create(seconds(ms)));
}

void HCUtilsEffect::tweenFadIn(const engine::NodePtr& node, std::int64_t ms) {
    if (node) node->runAction(engine::FadeIn::create(seconds(ms)));
}

void HCUtilsEffect::tweenFollow(const engine::NodePtr& node, const engine::NodePtr& target) {
    if (!node || !target) return;
    // The node's position keeps target at the screen's centre, clamped so that the bounding rectangle
    // (0, 0, 1136, 640) still covers the screen; with these bounds the range is a single point.
    const engine::Rect bounds(0, 0, kScreen.x, kScreen.y);
    // Both ends come out as 0 here, since the bounds are exactly as large as the screen.
    const float left = -(bounds.maxX() - kScreen.x), right = -bounds.minX();
    const float bottom = -(bounds.maxY() - kScreen.y), top = -bounds.minY();
    std::weak_ptr<engine::Node> weakNode = node, weakTarget = target;
    // The node holds this scheduled function, so both nodes are captured weakly; once either has
    // gone, a step does nothing.
    node->schedule(
        [weakNode, weakTarget, left, right, bottom, top](double) {
            auto follower = weakNode.lock();
            auto followed = weakTarget.lock();
            if (!follower || !followed) return;
            // On the 1136 x 640 screen, a target at (700, 320) asks for (-132, 0), which the clamp
            // below turns into (0, 0).
            const engine::Vec2 wanted = kScreen / 2 - followed->position();
            // std::clamp needs its lower bound not to exceed the upper one, and bounds smaller
            // than the screen would swap left with right, so the two are sorted first.
            follower->setPosition(std::clamp(wanted.x, std::min(left, right), std::max(left, right)),
                                  std::clamp(wanted.y, std::min(bottom, top), std::max(bottom, top)));
        },
        0, kFollowKey);
}

// --- pop-in

void HCUtilsEffect::effectScale(const engine::NodePtr& node, NodeDone onDone) {
    if (!node) return;
    std::vector<engine::FiniteTimeActionPtr> steps{engine::ScaleTo::create(kPopInSeconds, 1.0f),
                                                   engine::ScaleTo::create(kPopSettleSeconds, kPopRestScale)};
    // The callback also decides the resting scale: without one the node stays at 0.95, with one it
    // returns to 1 and the whole pop-in takes 0.4 s.
    if (onDone) {
        std::weak_ptr<engine::Node> weak = node;
        steps.push_back(engine::ScaleTo::create(kPopSettleSeconds, 1.0f));
        steps.push_back(engine::CallFunc::create([weak, onDone = std::move(onDone)] {
            if (auto alive = weak.lock()) onDone(alive);
        }));
    }
    node->runAction(engine::Sequence::create(std::move(steps)));
}

// --- pop-up menu

bool HCUtilsEffect::showMenu(const engine::NodePtr& node, std::optional<engine::Vec2> pos, bool keepAnchor) {
    if (!node) return false;
    // Scale is the only open flag. A call while the closing tween still runs sees a scale above 0,
    // so it closes again and returns false.
    if (node->scale() > 0) {
        tweenScale(node, kMenuCloseMs, 0);
        return false;
    }
    if (pos) {
        // The anchor is chosen only when a position is given; otherwise the menu keeps both its
        // old anchor and its old place.
        if (!keepAnchor) node->setAnchorPoint(anchorFor(*pos, node->contentSize()));
        node->setPosition(*pos);
    }
    // The pop-in scales to absolute values, so it has to start from 0 to be seen growing.
    node->setScale(0);
    effectScale(node, [](const engine::NodePtr& menu) {
        // This runs after the pop-in, so an opening menu gets its catcher only at full scale. The
        // catcher stays a child afterwards, and later openings only move it.
        if (!menu->getChildByName(kMenuCatcherName)) addMenuCatcher(menu);
        const engine::Vec2 offset = menu->anchorPointInPoints();
        // Cancels the menu's own offset so the catcher starts at the parent's origin. With
        // position (1000, 100) and anchor offset (200, 0) it goes to (-800, -100), while the
        // menu's corner is at (800, 100). This relies on the menu being at scale 1.
        menu->getChildByName(kMenuCatcherName)
            ->setPosition(-menu->positionX() + offset.x, -menu->positionY() + offset.y);
    });
    return true;
}

// --- wait spinner

void HCUtilsEffect::waitLoad(std::function<void()> onTimeout, bool showBg) {
    // Removes an earlier spinner together with its pending timeout, and turns input back on, so
    // the return below without a scene does not leave input disabled.
    waitClose();
    const std::shared_ptr<ViewBase> scene = currentScene();
    if (!scene) {
        HC_LOG(Warn) << "waitLoad: no current scene";
        return;
    }
    engine::TextureCache& textures = engine::TextureCache::instance();
    if (!textures.find(kWaitImage)) textures.addImage(kWaitImage);

    auto bg = engine::DrawNode::create();
    bg->drawPolygon({{0, 0}, {kScreen.x, 0}, kScreen, {0, kScreen.y}}, engine::Color4F(0, 0, 0, 0.7f), 1,
                    engine::Color4F(0, 0, 0, 0));
    bg->setContentSize({kScreen.x, kScreen.y});
    // The background is added even when hidden, so waitClose can treat both cases alike.
    bg->setVisible(showBg);
    scene->addChild(bg, kWaitBgZ, std::string(kWaitBgName));

    auto spinner = engine::ui::ImageView::create(kWaitImage);
    spinner->setPosition(kScreen / 2);
    scene->addChild(spinner, kWaitSpinnerZ, std::string(kWaitSpinnerName));

    // The spinner may outlive this object. The weak pointer is empty unless the object is owned by
    // a shared_ptr, and the default timeout then does nothing.
    std::weak_ptr<HCUtilsEffect> self = weak_from_this();
    auto timeout = engine::CallFunc::create([self, onTimeout = std::move(onTimeout)] {
        // A custom handler replaces the default closing, so it must call waitClose itself to
        // remove the spinner and restore input.
        if (onTimeout) {
            onTimeout();
        } else if (auto effect = self.lock()) {
            effect->waitClose();
        }
    });
    // The rotation doubles as the timer: 30 turns of 1.1 s pass before the timeout step is
    // reached.
    spinner->runAction(engine::Sequence::create(
        engine::Repeat::create(engine::RotateBy::create(seconds(kWaitTurnMs), 360), kWaitTurns), timeout));

    engine::Director::get().setInputEnabled(false);
}

void HCUtilsEffect::waitClose() {
    if (const std::shared_ptr<ViewBase> scene = currentScene()) {
        if (engine::NodePtr spinner = scene->getChildByName(kWaitSpinnerName)) {
            // Stopping the sequence first keeps its timeout from firing for a wait that has
            // already ended.
            spinner->stopAllActions();
            spinner->removeFromParent();
        }
        if (engine::NodePtr bg = scene->getChildByName(kWaitBgName)) bg->removeFromParent();
    }
    // Outside the scene test on purpose of order: input comes back even when no scene or spinner
    // is found.
    engine::Director::get().setInputEnabled(true);
}

// --- mask

void HCUtilsEffect::addMask(const engine::NodePtr& node, const engine::NodePtr& content) {
    // An existing child with the mask's name means the node is already masked, and the new content
    // is then not added.
    if (!node || !content || node->getChildByName(kMaskName)) return;
    const engine::Size size = node->contentSize();
    // For a node of 10 or less on either side nothing happens at all; content is not attached
    // unclipped.
    if (size.width <= 10 || size.height <= 10) return;
    auto stencil = engine::DrawNode::create();
    // The stencil takes the node's size at this moment; resizing the node later does not change
    // the clipped area.
    stencil->drawSolidRect({0, 0}, size.toVec2(), engine::Color4F(1, 1, 1, 1));
    auto clip = engine::ClippingNode::create(stencil);
    clip->setInverted(false);
    clip->setAlphaThreshold(0);
    clip->setName(kMaskName);
    // Lines up the content's lower left corner with that of the stencil, replacing any placement
    // the caller gave it.
    content->setAnchorPoint({0, 0});
    content->setPosition({0, 0});
    clip->addChild(content, 1);
    node->addChild(clip);
}

// --- timer pass-through

void HCUtilsEffect::addTimeListener(TimerHandler func, std::int64_t period, std::int64_t over, std::any param,
                                    bool delay) {
    services().HCStateMachine().addTimeEvent(std::move(func), period, over, std::move(param), delay);
}

void HCUtilsEffect::removeTimeListener(const HCCallbackKey& key) {
    services().HCStateMachine().removeTimeEvent(key);
}
