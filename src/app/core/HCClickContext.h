#pragma once
// Whoever a click binding acts for.
#include <memory>

namespace engine {
class Node;
using NodePtr = std::shared_ptr<Node>;
}  // namespace engine

// Whoever a binding acts for (a view, usually): the handlers of the roles a binding leaves out.
class HCClickContext {
public:
    virtual ~HCClickContext() = default;
    // Nothing by default.
    virtual void touchUp(const engine::NodePtr& sender);
    virtual void touchDown(const engine::NodePtr& sender);
    virtual void touchMove(const engine::NodePtr& sender);
};
