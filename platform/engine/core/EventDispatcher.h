#pragma once
// Touch and key input, delivered to listeners bound to nodes.
//
// Touches: at began the listeners are asked front-most first (the reverse of drawing order over the
// running scene); a listener whose node is not running, paused or invisible (itself or an ancestor) is
// skipped. A claim (onBegan returning true) with swallow stops the asking; without swallow it goes on.
// Only claimers get the touch's moved, ended and cancelled.
// Keys: every live listener gets every key, front-most first, with no swallowing.
// A listener's node may be removed from inside any callback; listeners of a removed node go with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Director;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    int id = 0;
    Vec2 location;          // design space
    Vec2 previousLocation;  // design space
    Vec2 startLocation;     // design space, at began
};

class TouchListener {
public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

    std::function<bool(const Touch&)> onBegan;  // true claims the touch
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallow = false;
    bool enabled = true;

    // The node it is bound to (null when unbound or gone).
    std::shared_ptr<Node> node() const { return node_.lock(); }

private:
    friend class EventDispatcher;
    std::weak_ptr<Node> node_;
    const Node* bucket_ = nullptr;  // the key it is filed under; never dereferenced
    bool registered_ = false;
};

enum class KeyCode {
    Unknown,
    Back,  // Escape, the Android back key, and Backspace when no text input takes it
    Menu,
    Enter,
    Backspace,  // only reaches a key interceptor (a focused text input); listeners see Back
    Tab,
    Space,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

class KeyListener {
public:
    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }

    std::function<void(KeyCode)> onPressed;
    std::function<void(KeyCode)> onReleased;
    bool enabled = true;

    std::shared_ptr<Node> node() const { return node_.lock(); }

private:
    friend class EventDispatcher;
    std::weak_ptr<Node> node_;
    const Node* bucket_ = nullptr;  // the key it is filed under; never dereferenced
    bool registered_ = false;
};

using TouchListenerPtr = std::shared_ptr<TouchListener>;
using KeyListenerPtr = std::shared_ptr<KeyListener>;

class EventDispatcher {
public:
    // The root whose tree decides touch order; null means nothing receives input.
    using RootProvider = std::function<std::shared_ptr<Node>()>;
    // Sees every key before the listeners, with Backspace distinct; returning true consumes it.
    using KeyInterceptor = std::function<bool(KeyCode, bool pressed)>;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addTouchListener(const TouchListenerPtr& listener, const std::shared_ptr<Node>& node);
    void addKeyListener(const KeyListenerPtr& listener, const std::shared_ptr<Node>& node);
    void removeTouchListener(const TouchListenerPtr& listener);
    void removeKeyListener(const KeyListenerPtr& listener);
    void removeListenersFor(const Node* node);
    std::size_t touchListenerCount() const;
    std::size_t keyListenerCount() const;

    // Design-space entry points.
    void dispatchTouch(TouchPhase phase, Vec2 designPoint, int touchId = 0);
    void dispatchKey(KeyCode code, bool pressed);
    // Tells every claimer of every touch in progress that it was cancelled (focus lost, input off).
    void cancelAllTouches();
    bool hasActiveTouch() const { return !active_.empty(); }

    void setRootProvider(RootProvider provider) { root_ = std::move(provider); }
    // Checked on every event; false drops it (a press in progress is cancelled by whoever switches).
    void setEnabledCheck(std::function<bool()> check) { enabledCheck_ = std::move(check); }
    void setKeyInterceptor(KeyInterceptor interceptor) { interceptor_ = std::move(interceptor); }
    void clear();

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<std::weak_ptr<TouchListener>> claimers;
    };
    bool enabled() const;
    std::vector<TouchListenerPtr> touchOrder(const std::shared_ptr<Node>& root);
    std::vector<KeyListenerPtr> keyOrder(const std::shared_ptr<Node>& root);
    void prune();

    std::unordered_map<const Node*, std::vector<TouchListenerPtr>> touchListeners_;
    std::unordered_map<const Node*, std::vector<KeyListenerPtr>> keyListeners_;
    std::unordered_map<int, ActiveTouch> active_;
    RootProvider root_;
    std::function<bool()> enabledCheck_;
    KeyInterceptor interceptor_;
};

}  // namespace engine
