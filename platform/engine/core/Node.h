#pragma once
// The scene-graph node: a position of its anchor point in the parent's space, a local transform, children
// drawn in (localZOrder, arrival) order, cascading opacity and colour, enter/exit events and the node's
// own timers, actions and input listeners, which run only while the node is on the running scene.
//
// Tree changes cost what they change: a child knows its slot in its parent's lists, so a removal leaves a
// hole that the next read of the children closes; the drawing order is brought up to date once per
// frame, merging in only the children that arrived or changed their z order; the world transform and
// bounding box are kept until something above or in the node changes them.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Renderer;
class Node;
class PhysicsBody;
class TouchListener;
class KeyListener;
using NodePtr = std::shared_ptr<Node>;
using TouchListenerPtr = std::shared_ptr<TouchListener>;
using KeyListenerPtr = std::shared_ptr<KeyListener>;

// What a node is drawn with: its displayed opacity and colour after the cascade.
struct DrawContext {
    std::uint8_t opacity = 255;
    Color3B color;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static NodePtr create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity and user data
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    std::map<std::string, std::any>& userData() { return userData_; }
    const std::map<std::string, std::any>& userData() const { return userData_; }

    // --- tree
    // Refused (and logged) when the child already has a parent or is this node itself.
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int localZOrder);
    void addChild(const NodePtr& child, int localZOrder, int tag);
    void addChild(const NodePtr& child, int localZOrder, const std::string& name);
    // Null when detached or when the parent is gone.
    NodePtr parent() const { return parent_.lock(); }
    bool hasParent() const { return !parent_.expired(); }
    // Insertion order (drawing order is separate).
    const std::vector<NodePtr>& children() const {
        closeChildHoles();
        return children_;
    }
    std::size_t childrenCount() const { return children_.size() - childHoles_; }
    // First match in insertion order, or null.
    NodePtr getChildByName(std::string_view name) const;
    NodePtr getChildByTag(int tag) const;
    // "a/b/c" by child names, skipping empty parts; null when a step is missing.
    NodePtr findByPath(std::string_view path) const;
    // Pre-order: this node first, then each child's subtree in insertion order.
    void walk(const std::function<void(Node&)>& visitor);
    // Children in drawing order: (localZOrder, arrival).
    std::vector<NodePtr> sortedChildren() const;

    // Cleanup stops the subtree's actions, timers and listeners for good.
    void removeFromParent(bool cleanup = true);
    void removeChild(const NodePtr& child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    // --- geometry
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPointInPoints() const { return anchorPoint_.scaled(contentSize_.toVec2()); }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // scaleX; meaningful when both are equal.
    float scale() const { return scaleX_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    // Degrees clockwise. setRotation sets both rotation skews; rotation() reads the x one.
    float rotation() const { return rotationX_; }
    void setRotation(float degrees);
    float rotationSkewX() const { return rotationX_; }
    float rotationSkewY() const { return rotationY_; }
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    int localZOrder() const { return localZOrder_; }
    // Counts as a new arrival among equal z orders.
    void setLocalZOrder(int z);

    // --- look
    std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color) { color_ = color; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    // opacity x (parent cascades ? parent's displayed : 255) / 255, and the colour per channel likewise.
    std::uint8_t displayedOpacity() const;
    Color3B displayedColor() const;
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    // Visible together with every ancestor.
    bool isVisibleInTree() const;
    // Flags for subclasses that mirror their picture; they change neither the transform nor the children.
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    virtual void setFlippedX(bool flipped) { flippedX_ = flipped; }
    virtual void setFlippedY(bool flipped) { flippedY_ = flipped; }

    // --- transforms
    // p' = position + M (p - anchor x contentSize), M from scale, rotation skew and skew.
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    // Kept until this node or an ancestor changes its transform or the node moves in the tree.
    AffineTransform nodeToWorldTransform() const { return worldTransform(); }
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 localPoint) const;
    // The content rectangle's axis-aligned box in the parent's space, and in the world.
    Rect boundingBox() const;
    Rect worldBoundingBox() const { return worldDirty_ || worldBoxDirty_ ? updateWorldBoundingBox() : worldBox_; }
    // Inside the content rectangle under the full world transform; a singular transform never hits.
    bool containsWorldPoint(Vec2 worldPoint) const;

    // --- drawing
    // Draws this node's own picture; the default draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context);
    // Children with z < 0, this node, then the rest; an invisible node skips its whole subtree.
    // `inherited` is what the parent passes on (its displayed values if it cascades, else white/255).
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawContext& inherited);

    // --- lifecycle: the engine calls these; overrides call the base to keep the settable callbacks.
    // Children receive each event before their parent.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void onCleanup();
    void setOnEnterCallback(std::function<void()> fn) { onEnterCallback_ = std::move(fn); }
    void setOnEnterTransitionDidFinishCallback(std::function<void()> fn) {
        onEnterDoneCallback_ = std::move(fn);
    }
    void setOnExitTransitionDidStartCallback(std::function<void()> fn) {
        onExitStartCallback_ = std::move(fn);
    }
    void setOnExitCallback(std::function<void()> fn) { onExitCallback_ = std::move(fn); }
    void setOnCleanupCallback(std::function<void()> fn) { onCleanupCallback_ = std::move(fn); }
    // On the running scene.
    bool isRunning() const { return running_; }
    // Stopped for good: removed with cleanup.
    bool isCleanedUp() const { return cleanedUp_; }

    // --- pause: this node's own actions, timers and listeners (not its children's)
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Off the running scene or paused: timers, actions and listeners wait.
    bool isHalted() const { return !running_ || paused_; }

    // --- timers (keyed per node; a key scheduled again replaces its timer)
    void schedule(TimerCallback fn, double interval, const std::string& key);
    // `times` calls in all (TimerOptions::kForever for no end), the first after `delay`.
    void schedule(TimerCallback fn, double interval, unsigned times, double delay, const std::string& key);
    void scheduleOnce(TimerCallback fn, double delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(double dt) { (void)dt; }

    // --- actions
    // Returns the action; on a node that is not running it starts paused and waits for enter.
    ActionPtr runAction(const ActionPtr& action);
    void stopAllActions();
    void stopAction(const ActionPtr& action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    ActionPtr getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- contact body: on the world of the scene the node is on, from its enter to its exit; a body
    // that already belongs to another node is refused (and logged). Null takes the body off.
    void setPhysicsBody(const std::shared_ptr<PhysicsBody>& body);
    const std::shared_ptr<PhysicsBody>& physicsBody() const { return physicsBody_; }

    // --- input
    void addTouchListener(const TouchListenerPtr& listener);
    void addKeyListener(const KeyListenerPtr& listener);
    void removeAllListeners();

protected:
    void markTransformDirty() { transformChanged(); }

private:
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    // A child in drawing order, with the key it was sorted by.
    struct DrawEntry {
        int z = 0;
        std::uint64_t arrival = 0;
        NodePtr node;  // null once removed or moved, until the next sort
    };

    void insertChild(const NodePtr& child, int z);
    void detachChild(const NodePtr& child, bool cleanup);
    void closeChildHoles() const;
    void unlistFromDrawOrder(Node& child);
    void transformChanged() {
        transformDirty_ = true;
        invalidateWorld();
    }
    void invalidateWorld() {
        if (!worldDirty_) invalidateWorldTree();
    }
    void invalidateWorldTree();
    const AffineTransform& worldTransform() const { return worldDirty_ ? updateWorldTransform() : world_; }
    const AffineTransform& updateWorldTransform() const;
    const Rect& updateWorldBoundingBox() const;
    void enterTree(bool transitionFinished);
    void enterTransitionFinishedTree();
    void exitTransitionStartedTree();
    void exitTree();
    void cleanupTree();
    void haltChanged();
    void sortDrawOrder() const;
    void joinPhysicsWorld();
    void leavePhysicsWorld();

    friend class Director;
    friend class ActionManager;

    std::string name_;
    int tag_ = -1;
    std::map<std::string, std::any> userData_;

    std::weak_ptr<Node> parent_;
    mutable std::vector<NodePtr> children_;  // null holes where children were removed, until the next read
    mutable std::size_t childHoles_ = 0;
    mutable std::size_t firstChildHole_ = 0;
    std::size_t slotInParent_ = kNoSlot;  // index in the parent's children_
    mutable std::vector<DrawEntry> drawOrder_;  // sorted; children not in it yet wait in children_
    mutable std::size_t drawHoles_ = 0;
    mutable bool drawOrderDirty_ = false;  // some child arrived or changed its z order
    mutable std::size_t drawSlot_ = kNoSlot;  // index in the parent's drawOrder_, kNoSlot while unsorted
    std::uint32_t treeGeneration_ = 0;  // bumped on every change of children_, so walks notice
    bool detaching_ = false;
    int localZOrder_ = 0;
    std::uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotationX_ = 0, rotationY_ = 0;
    float skewX_ = 0, skewY_ = 0;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    // World transform and box; a dirty node has only dirty descendants, so marking stops at the first.
    mutable AffineTransform world_;
    mutable Rect worldBox_;
    mutable bool worldDirty_ = true;
    mutable bool worldBoxDirty_ = true;

    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool visible_ = true;
    bool flippedX_ = false;
    bool flippedY_ = false;

    // Whether the scheduler or action manager ever had anything of this node's, so that a plain node's
    // enter, exit and cleanup skip them.
    bool usesScheduler_ = false;
    bool usesActions_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = false;
    bool cleanedUp_ = false;
    std::function<void()> onEnterCallback_;
    std::function<void()> onEnterDoneCallback_;
    std::function<void()> onExitStartCallback_;
    std::function<void()> onExitCallback_;
    std::function<void()> onCleanupCallback_;
    std::shared_ptr<PhysicsBody> physicsBody_;
};

}  // namespace engine
