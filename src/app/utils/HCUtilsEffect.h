#pragma once
// Short visual effects: tweens timed in milliseconds, the pop-in of every popup, a toggled pop-up menu
// that closes on a touch outside it, the wait spinner that blocks all input, a rectangular mask, and the
// timer lists' pass-through.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/core/HCStateMachine.h"
#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

class ViewBase;

class HCUtilsEffect : public std::enable_shared_from_this<HCUtilsEffect> {
public:
    // The scene the wait spinner covers, handed in by the composition root (the UI manager's current one).
    using SceneSource = std::function<std::shared_ptr<ViewBase>()>;
    explicit HCUtilsEffect(SceneSource currentScene = {}) : currentScene_(std::move(currentScene)) {}

    static constexpr int kWaitBgZ = 200;
    static constexpr int kWaitSpinnerZ = 201;
    static constexpr const char* kWaitBgName = "bg";
    static constexpr const char* kWaitSpinnerName = "mcWaite";
    static constexpr const char* kWaitImage = "Modules/Login/Source/Image/status1.png";
    static constexpr int kWaitTurns = 30;
    static constexpr std::int64_t kWaitTurnMs = 1100;
    static constexpr const char* kMenuCatcherName = "clickBG";
    static constexpr const char* kMenuCallback = "callback";  // userdata: std::function<void()>
    static constexpr std::int64_t kMenuCloseMs = 200;
    static constexpr const char* kMaskName = "mask";

    using NodeDone = std::function<void(const engine::NodePtr& node)>;
    // Called with the node and a list holding the caller's argument.
    using ArgDone = std::function<void(const engine::NodePtr& node, const std::vector<std::any>& args)>;
    // An interval action from (seconds, value): ScaleTo, RotateBy ...
    using ActionClass = std::function<engine::ActionIntervalPtr(double seconds, float value)>;

    // --- tweens (milliseconds in)
    // Eased, with onDone(node) after it; without an easing plain, and onDone is not used.
    static void tweenMoveLine(const engine::NodePtr& node, engine::Vec2 pos, std::int64_t ms,
                              std::optional<engine::easing::Kind> ease = std::nullopt, NodeDone onDone = {});
    // Relative to the start: kind 1 a Catmull-Rom spline through points, else a cubic Bezier curve by
    // points (two control points and the end).
    static void tweenCurve(const engine::NodePtr& node, const std::vector<engine::Vec2>& points,
                           std::int64_t ms, int kind, ArgDone onDone = {}, std::any arg = {});
    static void tweenScale(const engine::NodePtr& node, std::int64_t ms, float scale, ArgDone onDone = {},
                           std::any arg = {});
    // By angle, times times in a row; 0 turns for ever and never calls onDone.
    static void tweenRotate(const engine::NodePtr& node, std::int64_t ms, float angle, unsigned times = 0,
                            ArgDone onDone = {}, std::any arg = {});
    static void tweenProperty(const ActionClass& actionClass, const engine::NodePtr& node, std::int64_t ms,
                              float value, unsigned times, ArgDone onDone = {}, std::any arg = {});
    static void tweenFadOut(const engine::NodePtr& node, std::int64_t ms);
    static void tweenFadIn(const engine::NodePtr& node, std::int64_t ms);
    // Keeps node scrolled so that target stays in view, bounded by the design screen.
    static void tweenFollow(const engine::NodePtr& node, const engine::NodePtr& target);

    // --- the pop-in: to 1 in 0.2 s, then 0.95 in 0.1 s; with onDone back to 1 in 0.1 s and onDone(node)
    static void effectScale(const engine::NodePtr& node, NodeDone onDone = {});

    // --- pop-up menu: true when it opened it, false when it closed it
    static bool showMenu(const engine::NodePtr& node, std::optional<engine::Vec2> pos = std::nullopt,
                         bool keepAnchor = false);

    // --- wait spinner on the current scene
    // Replaces any spinner; all input is off until waitClose (the default onTimeout, after 33 s).
    void waitLoad(std::function<void()> onTimeout = {}, bool showBg = true);
    void waitClose();

    // --- content clipped to node's rectangle, once
    static void addMask(const engine::NodePtr& node, const engine::NodePtr& content);

    // --- HCStateMachine's timer events
    void addTimeListener(TimerHandler func, std::int64_t period, std::int64_t over = 0, std::any param = {},
                         bool delay = false);
    void removeTimeListener(const HCCallbackKey& key);
    void removeTimeListener(const TimerHandler& func) { removeTimeListener(func.key()); }
    template <class T, class Method>
    void removeTimeListener(const T* target, Method method) {
        removeTimeListener(HCCallbackKey::member(target, method));
    }

private:
    std::shared_ptr<ViewBase> currentScene() const { return currentScene_ ? currentScene_() : nullptr; }

    SceneSource currentScene_;
};
