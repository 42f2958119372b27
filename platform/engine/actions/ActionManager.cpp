/*
 * Steps the running actions of each node once per frame. A node's actions sit in one entry, owned
 * by targets_ and found by address through index_. Starting, stepping or stopping an action can
 * add or remove others midway, so nothing is erased under a running loop: finish() leaves a hole
 * in the action list, retire() marks an entry as dead, and update() and sweep() clear these away
 * later.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/base/Guard.h"
#include "engine/core/Node.h"

namespace engine {

// Counts nested work that may call into actions. Entries left without actions are retired only
// when the outermost scope ends, so the Target pointers held by outer loops stay valid.
class ActionManager::Busy {
public:
    explicit Busy(ActionManager& manager) : manager_(manager) { ++manager_.busy_; }
    ~Busy() {
        if (--manager_.busy_ == 0) manager_.retireEmptied();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    ActionManager& manager_;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Target* ActionManager::find(const Node* node) const {
    auto it = index_.find(node);
    // An entry whose node has died counts as absent, even if a new node now has the same address.
    if (it == index_.end() || it->second->node.expired()) return nullptr;
    return it->second;
}

ActionManager::Target& ActionManager::entryFor(const NodePtr& node) {
    auto it = index_.find(node.get());
    if (it != index_.end()) {
        Target* existing = it->second;
        if (existing->node.lock() == node) return *existing;
        // A dead node's entry at a reused address: it belongs to someone else now.
        retire(*existing);
    }
    auto target = std::make_unique<Target>();
    target->node = node;
    target->key = node.get();
    Target* raw = target.get();
    targets_.push_back(std::move(target));
    index_[node.get()] = raw;
    return *raw;
}

void ActionManager::addAction(const ActionPtr& action, const NodePtr& target, bool paused) {
    if (!action || !target) return;
    Target& entry = entryFor(target);
    entry.paused = paused;  // the node knows whether it is halted
    // The frame stamp makes update() pass over the action in the current frame: one added during
    // frame 7 is first stepped in frame 8.
    entry.actions.push_back({action, frame_});
    ++entry.live;
    // Set before the start call, because removeAction ignores an action without it and the action
    // may be stopped while starting.
    action->runningOn_ = target.get();
    target->usesActions_ = true;
    Busy busy(*this);
    guarded("action start", [&] { action->startWithTarget(target); });
}

void ActionManager::finish(Target& target, std::size_t index) {
    // Taking the pointer out keeps the action alive through stop() and empties the slot first, so
    // a nested removal cannot finish it twice. The slot itself stays, as loops further up rely on
    // the indexes.
    ActionPtr action = std::move(target.actions[index].action);
    if (!action) return;
    target.actions[index].action.reset();
    target.holes = true;
    --target.live;
    action->runningOn_ = nullptr;
    {
        Busy busy(*this);
        // Only queued here: stop() may start another action on the same node, and retireEmptied
        // checks the live count again.
        if (target.live == 0) emptied_.push_back(&target);
        guarded("action stop", [&] { action->stop(); });
    }
}

// Drops the entry from the index at once; its slot in targets_ goes at the next sweep.
void ActionManager::retire(Target& target) {
    if (target.retired) return;
    auto it = index_.find(target.key);
    if (it != index_.end() && it->second == &target) index_.erase(it);
    // Remaining actions are detached without a stop() call; clearing the key makes a later
    // removeAction on them do nothing.
    for (Running& r : target.actions) {
        if (r.action) r.action->runningOn_ = nullptr;
    }
    target.actions.clear();
    target.live = 0;
    target.node.reset();
    target.retired = true;
    ++retired_;
}

void ActionManager::retireEmptied() {
    if (!emptied_.empty()) {
        // An entry can be queued twice if it was emptied, refilled and emptied again; the second
        // retire returns at once.
        auto emptied = std::move(emptied_);
        emptied_.clear();
        for (Target* target : emptied) {
            if (target->live == 0) retire(*target);
        }
    }
    // Outside a frame, removals still release their entries once they outnumber the living ones.
    if (retired_ > 32 && retired_ * 2 > targets_.size()) sweep();
}

void ActionManager::sweep() {
    // Nothing is freed while any Busy scope is open.
    if (busy_ > 0 || retired_ == 0) return;
    std::erase_if(targets_, [](const std::unique_ptr<Target>& target) { return target->retired; });
    retired_ = 0;
}

void ActionManager::removeAction(const ActionPtr& action) {
    if (!action || !action->runningOn_) return;
    Target* target = find(static_cast<const Node*>(action->runningOn_));
    if (!target) return;
    for (std::size_t i = 0; i < target->actions.size(); ++i) {
        if (target->actions[i].action == action) {
            // finish() can end with the entry retired and freed, so `target` must not be used
            // after it.
            finish(*target, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* node) {
    Target* target = find(node);
    if (!target) return;
    Busy busy(*this);  // stop() may start or stop other actions; the entry stays where it is
    // The size is read anew each round, so actions that a stop() adds to this node are removed as
    // well.
    for (std::size_t i = 0; i < target->actions.size(); ++i) {
        if (target->actions[i].action) finish(*target, i);
    }
}

// Removes only the first match in the order the actions were added.
void ActionManager::removeActionByTag(int tag, const Node* node) {
    Target* target = find(node);
    if (!target) return;
    for (std::size_t i = 0; i < target->actions.size(); ++i) {
        if (target->actions[i].action && target->actions[i].action->tag() == tag) {
            finish(*target, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* node) {
    Target* target = find(node);
    if (!target) return;
    Busy busy(*this);
    for (std::size_t i = 0; i < target->actions.size(); ++i) {
        if (target->actions[i].action && target->actions[i].action->tag() == tag) finish(*target, i);
    }
}

ActionPtr ActionManager::getActionByTag(int tag, const Node* node) const {
    Target* target = find(node);
    if (!target) return nullptr;
    for (const Running& r : target->actions) {
        if (r.action && r.action->tag() == tag) return r.action;
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActions(const Node* node) const {
    Target* target = find(node);
    // Counts live actions, not slots, since the list may contain holes.
    return target ? target->live : 0;
}

std::size_t ActionManager::totalActions() const {
    std::size_t n = 0;
    for (const auto& target : targets_) {
        if (!target->retired && !target->node.expired()) n += target->live;
    }
    return n;
}

void ActionManager::pauseTarget(const Node* node) {
    // Without an entry there is nothing to mark; addAction receives the paused state for actions
    // added later.
    if (Target* target = find(node)) target->paused = true;
}

void ActionManager::resumeTarget(const Node* node) {
    if (Target* target = find(node)) target->paused = false;
}

bool ActionManager::isTargetPaused(const Node* node) const {
    Target* target = find(node);
    return target && target->paused;
}

void ActionManager::beginFrame() {
    ++frame_;
}

void ActionManager::update(double dt) {
    // If beginFrame already ran, the numbers differ and the frame is not advanced twice.
    if (frame_ == lastUpdatedFrame_) beginFrame();  // used without an explicit beginFrame
    lastUpdatedFrame_ = frame_;
    {
        Busy busy(*this);
        // Targets added from here on wait for the next frame anyway.
        const std::size_t targetCount = targets_.size();
        // Walks by index because a step may append to targets_ and move its storage; the entries
        // themselves do not move.
        for (std::size_t ti = 0; ti < targetCount; ++ti) {
            Target* target = targets_[ti].get();
            if (target->retired) continue;
            NodePtr node = target->node.lock();  // keeps the node alive while its actions run
            if (!node) {
                retire(*target);
                continue;
            }
            const std::size_t count = target->actions.size();
            // Pause and retirement are checked before each action, so one that pauses its node
            // holds back the rest in this same frame.
            for (std::size_t i = 0; i < count && !target->paused && !target->retired; ++i) {
                if (!target->actions[i].action || target->actions[i].frame >= frame_) continue;
                // A copy of the pointer, so the action survives its own removal during step().
                ActionPtr action = target->actions[i].action;
                guarded("action step", [&] { action->step(dt); });
                // The step may have stopped it (or everything) already.
                if (i < target->actions.size() && target->actions[i].action == action && action->isDone())
                    finish(*target, i);
            }
            // Holes are closed only after the loop, when no index into the list is still needed
            // here.
            if (target->holes && !target->retired) {
                std::erase_if(target->actions, [](const Running& r) { return !r.action; });
                target->holes = false;
            }
        }
    }
    // Placed after the Busy scope, since sweep() does nothing while one is open.
    sweep();
}

void ActionManager::clear() {
    for (auto& target : targets_) {
        // Actions held elsewhere must lose their key before the entries go; stop() is not called
        // on them.
        for (Running& r : target->actions) {
            if (r.action) r.action->runningOn_ = nullptr;
        }
    }
    targets_.clear();
    index_.clear();
    emptied_.clear();
    retired_ = 0;
}

}  // namespace engine
