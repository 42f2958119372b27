#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/base/Guard.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Target* ActionManager::find(const Node* node) const {
    auto it = index_.find(node);
    if (it == index_.end() || it->second->node.expired()) return nullptr;
    return it->second;
}

ActionManager::Target& ActionManager::entryFor(const NodePtr& node) {
    auto it = index_.find(node.get());
    if (it != index_.end()) {
        Target* existing = it->second;
        if (existing->node.lock() == node) return *existing;
        // A dead node's entry at a reused address: it belongs to someone else now.
        for (auto& r : existing->actions)
            r.action.reset();
        existing->node.reset();
        index_.erase(it);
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
    entry.actions.push_back({action, frame_});
    guarded("action start", [&] { action->startWithTarget(target); });
}

void ActionManager::finish(Target& target, std::size_t index, bool stopAction) {
    ActionPtr action = std::move(target.actions[index].action);
    target.actions[index].action.reset();
    if (stopAction && action) guarded("action stop", [&] { action->stop(); });
    if (!updating_) compact();
}

void ActionManager::removeAction(const ActionPtr& action) {
    if (!action) return;
    for (auto& target : targets_) {
        for (std::size_t i = 0; i < target->actions.size(); ++i) {
            if (target->actions[i].action == action) {
                finish(*target, i, true);
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* node) {
    Target* target = find(node);
    if (!target) return;
    bool wasUpdating = updating_;
    updating_ = true;  // stop() may start or stop other actions; keep the indices still
    for (std::size_t i = 0; i < target->actions.size(); ++i) {
        if (target->actions[i].action) finish(*target, i, true);
    }
    updating_ = wasUpdating;
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* node) {
    Target* target = find(node);
    if (!target) return;
    for (std::size_t i = 0; i < target->actions.size(); ++i) {
        if (target->actions[i].action && target->actions[i].action->tag() == tag) {
            finish(*target, i, true);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* node) {
    Target* target = find(node);
    if (!target) return;
    bool wasUpdating = updating_;
    updating_ = true;
    for (std::size_t i = 0; i < target->actions.size(); ++i) {
        if (target->actions[i].action && target->actions[i].action->tag() == tag) finish(*target, i, true);
    }
    updating_ = wasUpdating;
    if (!updating_) compact();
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
    if (!target) return 0;
    return static_cast<std::size_t>(std::count_if(target->actions.begin(), target->actions.end(),
                                                  [](const Running& r) { return r.action != nullptr; }));
}

std::size_t ActionManager::totalActions() const {
    std::size_t n = 0;
    for (const auto& target : targets_) {
        if (target->node.expired()) continue;
        for (const Running& r : target->actions)
            n += r.action ? 1 : 0;
    }
    return n;
}

void ActionManager::pauseTarget(const Node* node) {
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
    if (frame_ == lastUpdatedFrame_) beginFrame();  // used without an explicit beginFrame
    lastUpdatedFrame_ = frame_;
    bool wasUpdating = updating_;
    updating_ = true;
    const std::size_t targetCount = targets_.size();
    for (std::size_t ti = 0; ti < targetCount; ++ti) {
        Target* target = targets_[ti].get();
        NodePtr node = target->node.lock();  // keeps the node alive while its actions run
        if (!node) {
            for (auto& r : target->actions)
                r.action.reset();
            continue;
        }
        const std::size_t count = target->actions.size();
        for (std::size_t i = 0; i < count && !target->paused; ++i) {
            if (!target->actions[i].action || target->actions[i].frame >= frame_) continue;
            ActionPtr action = target->actions[i].action;
            guarded("action step", [&] { action->step(dt); });
            // The step may have stopped it (or everything) already.
            if (i < target->actions.size() && target->actions[i].action == action && action->isDone())
                finish(*target, i, true);
        }
    }
    updating_ = wasUpdating;
    if (!updating_) compact();
}

void ActionManager::compact() {
    for (auto& target : targets_) {
        std::erase_if(target->actions, [](const Running& r) { return !r.action; });
    }
    std::erase_if(targets_, [this](const std::unique_ptr<Target>& target) {
        if (!target->actions.empty() && !target->node.expired()) return false;
        auto it = index_.find(target->key);
        if (it != index_.end() && it->second == target.get()) index_.erase(it);
        return true;
    });
}

void ActionManager::clear() {
    targets_.clear();
    index_.clear();
}

}  // namespace engine
