/*
 * Files listeners in one bucket per node and routes each touch or key to those whose node can
 * receive it at that moment. A touch's began and each key walk the tree under the root provider's
 * node, so tree changes need no notice here. Those who claim a touch are remembered in active_
 * under its id, and its later phases go straight to them without a new walk. Callbacks may change
 * listeners or tree at any point, so the loops run over copies and recheck each listener through
 * its registered_ flag.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Guard.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// Asked again just before each began or key callback, not while the order is built, since an
// earlier callback may have changed the answer.
bool listensNow(const Node& node) {
    return node.isRunning() && !node.isPaused() && node.isVisibleInTree();
}

// Nodes in drawing order, skipping invisible subtrees.
void collectDrawOrder(const NodePtr& node, std::vector<NodePtr>& out) {
    if (!node->isVisible()) return;
    std::vector<NodePtr> children = node->sortedChildren();
    std::size_t i = 0;
    // Children with negative z are drawn behind their parent, so they go in before it. With
    // children at z -1, 0 and 2 the list is -1, the node, 0, 2, and read backwards the child at 2
    // is asked first and the one at -1 last.
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        collectDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        collectDrawOrder(children[i], out);
}

template <class L>
std::vector<std::shared_ptr<L>> frontMostFirst(
    const NodePtr& root, const std::unordered_map<const Node*, std::vector<std::shared_ptr<L>>>& map) {
    std::vector<std::shared_ptr<L>> result;
    if (!root || map.empty()) return result;
    std::vector<NodePtr> nodes;
    collectDrawOrder(root, nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto found = map.find(it->get());
        if (found == map.end()) continue;
        for (const auto& listener : found->second) {
            // The map key is a bare address, which a new node can reuse, so the listener's own
            // weak reference has to name this node too. Listeners of one node keep the order they
            // were added in.
            if (listener->node() == *it) result.push_back(listener);
        }
    }
    return result;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addTouchListener(const TouchListenerPtr& listener, const NodePtr& node) {
    if (!listener || !node) return;
    // A listener is bound to one node at a time: adding it again moves it, and puts it last in the
    // bucket.
    if (listener->registered_) removeTouchListener(listener);
    auto& bucket = touchListeners_[node.get()];
    // The bucket may be left from a dead node that had the same address; its listeners must not
    // pass to the new node.
    std::erase_if(bucket, [](const TouchListenerPtr& l) { return l->node_.expired(); });
    listener->node_ = node;
    listener->bucket_ = node.get();
    listener->registered_ = true;
    bucket.push_back(listener);
}

void EventDispatcher::addKeyListener(const KeyListenerPtr& listener, const NodePtr& node) {
    if (!listener || !node) return;
    if (listener->registered_) removeKeyListener(listener);
    auto& bucket = keyListeners_[node.get()];
    std::erase_if(bucket, [](const KeyListenerPtr& l) { return l->node_.expired(); });
    listener->node_ = node;
    listener->bucket_ = node.get();
    listener->registered_ = true;
    bucket.push_back(listener);
}

void EventDispatcher::removeTouchListener(const TouchListenerPtr& listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    auto it = touchListeners_.find(listener->bucket_);
    if (it != touchListeners_.end() && std::erase(it->second, listener) > 0 && it->second.empty()) touchListeners_.erase(it);
}

void EventDispatcher::removeKeyListener(const KeyListenerPtr& listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    auto it = keyListeners_.find(listener->bucket_);
    if (it != keyListeners_.end() && std::erase(it->second, listener) > 0 && it->second.empty()) keyListeners_.erase(it);
}

void EventDispatcher::removeListenersFor(const Node* node) {
    if (auto it = touchListeners_.find(node); it != touchListeners_.end()) {
        for (auto& l : it->second)
            l->registered_ = false;
        touchListeners_.erase(it);
    }
    if (auto it = keyListeners_.find(node); it != keyListeners_.end()) {
        for (auto& l : it->second)
            l->registered_ = false;
        keyListeners_.erase(it);
    }
}

std::size_t EventDispatcher::touchListenerCount() const {
    // Listeners of dead nodes stay in their buckets until the next prune, so they are left out of
    // the count.
    std::size_t n = 0;
    for (const auto& [node, bucket] : touchListeners_) {
        for (const auto& l : bucket)
            n += l->node_.expired() ? 0 : 1;
    }
    return n;
}

std::size_t EventDispatcher::keyListenerCount() const {
    std::size_t n = 0;
    for (const auto& [node, bucket] : keyListeners_) {
        for (const auto& l : bucket)
            n += l->node_.expired() ? 0 : 1;
    }
    return n;
}

bool EventDispatcher::enabled() const {
    return !enabledCheck_ || enabledCheck_();
}

void EventDispatcher::prune() {
    for (auto it = touchListeners_.begin(); it != touchListeners_.end();) {
        std::erase_if(it->second, [](const TouchListenerPtr& l) { return l->node_.expired(); });
        it = it->second.empty() ? touchListeners_.erase(it) : std::next(it);
    }
    for (auto it = keyListeners_.begin(); it != keyListeners_.end();) {
        std::erase_if(it->second, [](const KeyListenerPtr& l) { return l->node_.expired(); });
        it = it->second.empty() ? keyListeners_.erase(it) : std::next(it);
    }
}

// The result holds its own references, so callbacks can add or remove listeners while the caller
// loops over it.
std::vector<TouchListenerPtr> EventDispatcher::touchOrder(const NodePtr& root) {
    prune();
    return frontMostFirst(root, touchListeners_);
}

std::vector<KeyListenerPtr> EventDispatcher::keyOrder(const NodePtr& root) {
    prune();
    return frontMostFirst(root, keyListeners_);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 designPoint, int touchId) {
    // While input is disabled even an end is dropped and the touch stays in active_. Whoever
    // switches input off therefore has to call cancelAllTouches, which does not ask enabled().
    if (!enabled()) return;
    if (phase == TouchPhase::Began) {
        // A second began with the same id means the first touch's end never arrived, so its
        // claimers are told it was cancelled before the id is reused.
        if (active_.count(touchId)) dispatchTouch(TouchPhase::Cancelled, designPoint, touchId);
        ActiveTouch active;
        active.touch = {touchId, designPoint, designPoint, designPoint};
        NodePtr root = root_ ? root_() : nullptr;
        for (const TouchListenerPtr& listener : touchOrder(root)) {
            // Earlier callbacks may have removed, hidden or paused this one's node.
            NodePtr node = listener->node();
            if (!listener->registered_ || !listener->enabled || !listener->onBegan || !node ||
                !listensNow(*node))
                continue;
            bool claimed = false;
            // A copy, because the callback may assign a new function to the listener while it is
            // running.
            auto began = listener->onBegan;
            guarded("touch began", [&] { claimed = began(active.touch); });
            if (!claimed) continue;
            active.claimers.push_back(listener);
            if (listener->swallow) break;
        }
        // An unclaimed touch is not stored, so its later phases stop at the lookup below.
        if (!active.claimers.empty()) active_[touchId] = std::move(active);
        return;
    }

    auto it = active_.find(touchId);
    if (it == active_.end()) return;
    // Began at (10, 10) and moved to (14, 10), the touch has previous (10, 10) and location (14,
    // 10); a further move to (15, 12) makes the previous one (14, 10). startLocation stays as it
    // was.
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = designPoint;
    // Touch and claimers are copied, and a finished touch is erased, before any callback runs: a
    // callback may begin or cancel touches and so change active_ under the iterator.
    const Touch touch = it->second.touch;
    const auto claimers = it->second.claimers;
    if (phase != TouchPhase::Moved) active_.erase(it);
    for (const auto& weak : claimers) {
        TouchListenerPtr listener = weak.lock();
        // Only registration counts here, not enabled or the node's state, so a claimer that was
        // disabled or hidden in mid-touch still gets the end of it.
        if (!listener || !listener->registered_) continue;
        std::function<void(const Touch&)> fn = phase == TouchPhase::Moved   ? listener->onMoved
                                               : phase == TouchPhase::Ended ? listener->onEnded
                                                                            : listener->onCancelled;
        if (fn) guarded("touch callback", [&] { fn(touch); });
    }
}

void EventDispatcher::cancelAllTouches() {
    // The map is emptied first, so a callback that calls this again finds nothing and no claimer
    // is told twice.
    auto touches = std::move(active_);
    active_.clear();
    for (auto& [id, active] : touches) {
        for (const auto& weak : active.claimers) {
            TouchListenerPtr listener = weak.lock();
            if (!listener || !listener->registered_ || !listener->onCancelled) continue;
            auto fn = listener->onCancelled;
            guarded("touch cancelled", [&] { fn(active.touch); });
        }
    }
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (!enabled()) return;
    if (interceptor_) {
        bool taken = false;
        auto interceptor = interceptor_;
        guarded("key interceptor", [&] { taken = interceptor(code, pressed); });
        if (taken) return;
    }
    // This has to come after the interceptor, which needs to tell Backspace from Back.
    if (code == KeyCode::Backspace) code = KeyCode::Back;
    NodePtr root = root_ ? root_() : nullptr;
    for (const KeyListenerPtr& listener : keyOrder(root)) {
        NodePtr node = listener->node();
        if (!listener->registered_ || !listener->enabled || !node || !listensNow(*node)) continue;
        auto fn = pressed ? listener->onPressed : listener->onReleased;
        if (fn) guarded("key callback", [&] { fn(code); });
    }
}

// Drops touches in progress without calling onCancelled. The flags are cleared before the buckets
// so that a dispatch under way skips its remaining listeners. The root provider and the enabled
// check stay.
void EventDispatcher::clear() {
    for (auto& [node, bucket] : touchListeners_) {
        for (auto& l : bucket)
            l->registered_ = false;
    }
    for (auto& [node, bucket] : keyListeners_) {
        for (auto& l : bucket)
            l->registered_ = false;
    }
    touchListeners_.clear();
    keyListeners_.clear();
    active_.clear();
    interceptor_ = nullptr;
}

}  // namespace engine
