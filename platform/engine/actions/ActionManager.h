#pragma once
// Steps every running action once a frame. Actions started during a frame are first stepped in the next.
// A paused target's actions wait; a target that is gone drops its actions.
//
// Costs follow what changes: a target's entry is found through an index, a stopped action leaves a hole
// that the next frame closes, and a target out of actions leaves the frame's list in the same pass, so
// removing one node's actions never walks everyone's and a frame steps only targets that have actions.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // `paused` is the target's state now (a node off the running scene is paused); it applies to all the
    // target's actions until pauseTarget / resumeTarget.
    void addAction(const ActionPtr& action, const NodePtr& target, bool paused);
    void removeAction(const ActionPtr& action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    ActionPtr getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActions(const Node* target) const;
    std::size_t totalActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void beginFrame();
    void update(double dt);
    void clear();

private:
    struct Running {
        ActionPtr action;
        std::uint64_t frame = 0;  // the frame it was added in
    };
    struct Target {
        std::weak_ptr<Node> node;
        const Node* key = nullptr;
        std::vector<Running> actions;  // null entries are removed ones, closed up by the next frame
        std::size_t live = 0;          // the non-null entries
        bool holes = false;
        bool paused = false;
        bool retired = false;  // out of the index; leaves targets_ at the next sweep
    };
    // Keeps entries where they are while callbacks run; the outermost one retires what ran empty.
    class Busy;

    Target* find(const Node* node) const;
    Target& entryFor(const NodePtr& node);
    void finish(Target& target, std::size_t index);
    void retire(Target& target);
    void retireEmptied();
    void sweep();

    std::vector<std::unique_ptr<Target>> targets_;  // in the order targets first ran an action
    std::unordered_map<const Node*, Target*> index_;
    std::vector<Target*> emptied_;  // ran out of actions while busy; retired once no callback runs
    std::size_t retired_ = 0;       // retired entries still in targets_
    int busy_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t lastUpdatedFrame_ = 0;
};

}  // namespace engine
