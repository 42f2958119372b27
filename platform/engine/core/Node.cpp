/*
 * Implements the scene tree's node: its children, cached transforms, drawing, and its passage into
 * and out of the running tree. Children stand in children_ in the order they were added and,
 * sorted by z, in drawOrder_; a removal leaves an empty entry in either list, closed later, so
 * loops over them have to expect nulls. Matrices are computed when asked for and kept until
 * something marks them dirty. Entering and leaving go through the whole subtree, children before
 * their parent's callback, over snapshots because callbacks may change the tree. Timers, actions
 * and listeners live in the Director's services, and the node pauses or removes them as its state
 * changes.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Guard.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Breaks ties between children of equal z: the later number is drawn in front. The counter is
// shared by all nodes, so numbers stay comparable whichever parent a node is under.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// 255 leaves the other factor unchanged and the division rounds down: 128 under 128 gives 16384 /
// 255 = 64.
std::uint8_t cascade(std::uint8_t own, std::uint8_t inherited) {
    return static_cast<std::uint8_t>(unsigned(own) * inherited / 255);
}

Color3B cascade(Color3B own, Color3B inherited) {
    return {cascade(own.r, inherited.r), cascade(own.g, inherited.g), cascade(own.b, inherited.b)};
}

// Runs `fn` for each child in the snapshot that is still a child of `parent` when its turn comes.
template <class F>
void forEachStillChild(const Node* parent, const std::vector<NodePtr>& snapshot, F fn) {
    for (const NodePtr& child : snapshot) {
        // Null entries are gaps. The parent check skips children that an earlier callback removed
        // or moved elsewhere; the snapshot still keeps them alive.
        if (child && child->parent().get() == parent) fn(*child);
    }
}

}  // namespace

NodePtr Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    if (physicsBody_) {
        // The world has to let go of the body here, since others may hold the body and it can
        // outlive the node.
        if (physicsBody_->world_) physicsBody_->world_->remove(*physicsBody_);
        physicsBody_->node_.reset();
    }
    // Children that live on lose their parent's part of the world transform.
    for (const NodePtr& child : children_) {
        if (child) child->invalidateWorld();
    }
}

// --- tree

void Node::addChild(const NodePtr& child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(const NodePtr& child, int localZOrder) {
    if (!child) {
        HC_LOG(Warn) << "addChild: null child refused (parent '" << name_ << "')";
        return;
    }
    // A child is never moved implicitly: it has to be removed from its old parent first.
    if (child.get() == this || child->hasParent()) {
        HC_LOG(Warn) << "addChild: node '" << child->name() << "' already has a parent; refused";
        return;
    }
    // Refuses a cycle, such as adding a root to its own grandchild; such a tree would hold itself
    // alive and every climb to the root would run forever.
    for (NodePtr p = parent(); p; p = p->parent()) {
        if (p == child) {
            HC_LOG(Warn) << "addChild: node '" << child->name() << "' is an ancestor of '" << name_
                         << "'; refused";
            return;
        }
    }
    insertChild(child, localZOrder);
}

void Node::addChild(const NodePtr& child, int localZOrder, int tag) {
    // Set before the add so that onEnter already sees the tag. It stays set even when the add is
    // refused.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(const NodePtr& child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(const NodePtr& child, int z) {
    child->parent_ = weak_from_this();
    // weak_from_this is empty when no shared_ptr owns this node, as in its constructor or on the
    // stack. The child then stays without a parent and is not listed.
    if (child->parent_.expired()) {
        HC_LOG(Error) << "addChild: parent '" << name_ << "' is not held by a shared_ptr; use Node::create";
        return;
    }
    child->localZOrder_ = z;
    child->arrival_ = nextArrival();
    child->cleanedUp_ = false;
    // Gaps are closed once they make up half the list: 5 of 10 entries closes them, 4 of 10 waits.
    // This keeps the cost per add low, and has to happen before the new slot is read from the
    // size.
    if (childHoles_ > 0 && childHoles_ * 2 >= children_.size()) closeChildHoles();
    child->slotInParent_ = children_.size();
    children_.push_back(child);
    // Having no draw slot is how sortDrawOrder recognizes a child it still has to insert.
    child->drawSlot_ = kNoSlot;
    drawOrderDirty_ = true;
    ++treeGeneration_;
    child->invalidateWorld();
    // Last, because the child's callbacks may use the tree and must find it fully linked.
    if (running_) child->enterTree(transitionFinished_);
}

// Moves the later children down in order and corrects their slots. [A, -, C, -, E] with the first
// gap at 1 puts C at 1 and E at 2, then cuts the size to 3. Entries before the first gap have not
// moved and are not touched.
void Node::closeChildHoles() const {
    if (childHoles_ == 0) return;
    std::size_t kept = firstChildHole_;
    for (std::size_t i = firstChildHole_; i < children_.size(); ++i) {
        if (!children_[i]) continue;
        children_[i]->slotInParent_ = kept;
        children_[kept++] = std::move(children_[i]);
    }
    children_.resize(kept);
    childHoles_ = 0;
}

// A removed or moved child leaves its entry empty; the next sort closes the gap.
void Node::unlistFromDrawOrder(Node& child) {
    const std::size_t slot = child.drawSlot_;
    child.drawSlot_ = kNoSlot;
    // The slot is checked against the child itself, since one that arrived after the last sort has
    // no entry yet.
    if (slot < drawOrder_.size() && drawOrder_[slot].node.get() == &child) {
        drawOrder_[slot].node.reset();  // holds a reference: a removed child must not live on in it
        ++drawHoles_;
    }
}

NodePtr Node::getChildByName(std::string_view name) const {
    for (const NodePtr& c : children_) {
        if (c && c->name_ == name) return c;
    }
    return nullptr;
}

NodePtr Node::getChildByTag(int tag) const {
    for (const NodePtr& c : children_) {
        if (c && c->tag_ == tag) return c;
    }
    return nullptr;
}

NodePtr Node::findByPath(std::string_view path) const {
    // Follows names separated by slashes, one level each: "panel/ok" looks for "panel" here and
    // "ok" in it. Empty parts are skipped, so "/panel//ok" finds the same node and an empty path
    // gives this node. A missing name ends the search with null, and among equal names the first
    // child added wins.
    NodePtr current = std::const_pointer_cast<Node>(shared_from_this());
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        current = current->getChildByName(part);
    }
    return current;
}

void Node::walk(const std::function<void(Node&)>& visitor) {
    NodePtr keep = shared_from_this();
    visitor(*this);
    // Taken after the visitor ran on this node, so children it added are visited as well.
    auto snapshot = children_;
    forEachStillChild(this, snapshot, [&](Node& c) { c.walk(visitor); });
}

// The entries already in order keep it; only the children that arrived or changed their z order since
// the last sort are sorted, then merged in.
void Node::sortDrawOrder() const {
    if (!drawOrderDirty_ && drawHoles_ == 0) return;
    const auto before = [](const DrawEntry& a, const DrawEntry& b) {
        return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
    };
    if (drawHoles_ > 0) {
        // Erasing keeps the remaining entries in order, so they form the sorted front part that
        // the new ones are merged into.
        std::erase_if(drawOrder_, [](const DrawEntry& e) { return !e.node; });
        drawHoles_ = 0;
    }
    const std::size_t sorted = drawOrder_.size();
    if (drawOrderDirty_) {
        for (const NodePtr& child : children_) {
            if (child && child->drawSlot_ == kNoSlot) drawOrder_.push_back({child->localZOrder_, child->arrival_, child});
        }
        const auto middle = drawOrder_.begin() + static_cast<std::ptrdiff_t>(sorted);
        std::sort(middle, drawOrder_.end(), before);
        // Merging is needed only if the smallest new entry belongs before the last old one. Old z
        // values 0 and 5 with a new 3 are merged to 0, 3, 5; a new 5 arrived later than the old
        // one, so it is already in place.
        if (middle != drawOrder_.begin() && middle != drawOrder_.end() && before(*middle, *(middle - 1)))
            std::inplace_merge(drawOrder_.begin(), middle, drawOrder_.end(), before);
        drawOrderDirty_ = false;
    }
    // Erasing and merging shift entries, and unlistFromDrawOrder finds a child by this slot.
    for (std::size_t i = 0; i < drawOrder_.size(); ++i)
        drawOrder_[i].node->drawSlot_ = i;
}

// Returns references of its own, so a caller may change the tree while going through them.
std::vector<NodePtr> Node::sortedChildren() const {
    sortDrawOrder();
    std::vector<NodePtr> ordered;
    ordered.reserve(drawOrder_.size());
    for (const DrawEntry& e : drawOrder_)
        ordered.push_back(e.node);
    return ordered;
}

void Node::removeFromParent(bool cleanup) {
    if (NodePtr p = parent()) p->removeChild(shared_from_this(), cleanup);
}

void Node::removeChild(const NodePtr& child, bool cleanup) {
    // While a child is being detached its callbacks may ask for its removal again; detaching_
    // turns that into a no-op instead of a second round of exits.
    if (!child || child->parent().get() != this || child->detaching_) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (NodePtr c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (NodePtr c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Children added by callbacks during the removal are not in the snapshot and stay.
    auto snapshot = children_;
    for (const NodePtr& c : snapshot) {
        if (c) removeChild(c, cleanup);
    }
}

// Exit and cleanup run while the child is still linked, so its callbacks can reach the parent;
// only then is it unlisted. Without cleanup its timers, actions and listeners stay registered, for
// a child that is to be added again.
void Node::detachChild(const NodePtr& child, bool cleanup) {
    NodePtr keep = child;  // the parent may hold the last reference
    child->detaching_ = true;
    if (child->running_) {
        child->exitTransitionStartedTree();
        child->exitTree();
    }
    if (cleanup) child->cleanupTree();
    // Callbacks may have closed the holes meanwhile; the slot is kept up to date when they do.
    const std::size_t slot = child->slotInParent_;
    if (slot < children_.size() && children_[slot] == child) {
        // Emptying the entry instead of erasing it keeps the slots of all other children valid.
        children_[slot].reset();
        firstChildHole_ = childHoles_ == 0 ? slot : std::min(firstChildHole_, slot);
        ++childHoles_;
        unlistFromDrawOrder(*child);
        ++treeGeneration_;
    }
    child->slotInParent_ = kNoSlot;
    child->parent_.reset();
    child->detaching_ = false;
    // Has to follow the parent reset: the next world transform is then computed without the former
    // parent.
    child->invalidateWorld();
}

// --- geometry

void Node::setPosition(Vec2 p) {
    position_ = p;
    // nodeToParentTransform returns its cached matrix until it is marked dirty, so a setter whose
    // value feeds the matrix has to end here, as the ones below do.
    transformChanged();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    transformChanged();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    transformChanged();
}

void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformChanged();
}

void Node::setScaleX(float sx) {
    setScale(sx, scaleY_);
}
void Node::setScaleY(float sy) {
    setScale(scaleX_, sy);
}

void Node::setRotation(float degrees) {
    // Equal angles give a plain rotation; setting them apart through the two setters below slants
    // the node.
    rotationX_ = rotationY_ = degrees;
    transformChanged();
}

void Node::setRotationSkewX(float degrees) {
    rotationX_ = degrees;
    transformChanged();
}

void Node::setRotationSkewY(float degrees) {
    rotationY_ = degrees;
    transformChanged();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    transformChanged();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    transformChanged();
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    // A new number even for an unchanged z: the call brings the node in front of its siblings of
    // equal z.
    arrival_ = nextArrival();
    if (NodePtr p = parent()) {
        // The draw entry holds a copy of the old z and arrival, so it is dropped and the next sort
        // files the child anew. treeGeneration_ stays, so a visit in progress goes on with the
        // other children.
        p->unlistFromDrawOrder(*this);
        p->drawOrderDirty_ = true;
    }
}

// --- look

std::uint8_t Node::displayedOpacity() const {
    NodePtr p = parent();
    // The climb ends at the first parent that does not cascade. This has to agree with what visit
    // passes down while drawing.
    if (!p || !p->cascadeOpacity_) return opacity_;
    return cascade(opacity_, p->displayedOpacity());
}

Color3B Node::displayedColor() const {
    NodePtr p = parent();
    if (!p || !p->cascadeColor_) return color_;
    return cascade(color_, p->displayedColor());
}

bool Node::isVisibleInTree() const {
    if (!visible_) return false;
    for (NodePtr p = parent(); p; p = p->parent()) {
        if (!p->visible_) return false;
    }
    return true;
}

// --- transforms

const AffineTransform& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. Positive angles turn clockwise
    // with y up: at scale 1 and 90 degrees a and d are 0, b is -1 and c is 1, so (1, 0) goes to
    // (0, -1).
    float a = scaleX_, b = 0, c = 0, d = scaleY_;
    if (rotationX_ != 0 || rotationY_ != 0) {
        const float rx = rotationX_ * kDegToRad, ry = rotationY_ * kDegToRad;
        a = scaleX_ * std::cos(ry);
        b = -scaleX_ * std::sin(ry);
        c = scaleY_ * std::sin(rx);
        d = scaleY_ * std::cos(rx);
    }
    if (skewX_ != 0 || skewY_ != 0) {
        // The skew acts first, in the node's own space.
        const float tx = std::tan(skewX_ * kDegToRad), ty = std::tan(skewY_ * kDegToRad);
        // All four are computed before any is assigned, since each needs the old values.
        const float a2 = a + c * ty, b2 = b + d * ty, c2 = a * tx + c, d2 = b * tx + d;
        a = a2, b = b2, c = c2, d = d2;
    }
    // The translation puts the anchor exactly on position_. With the anchor at (50, 20), scale 2
    // and position (200, 100) it is (200 - 100, 100 - 40) = (100, 60), and the anchor maps back to
    // (200, 100).
    const Vec2 anchor = anchorPointInPoints();
    transform_ = {
        a, b, c, d, position_.x - (a * anchor.x + c * anchor.y), position_.y - (b * anchor.x + d * anchor.y)};
    transformDirty_ = false;
    return transform_;
}

void Node::invalidateWorldTree() {
    worldDirty_ = true;
    worldBoxDirty_ = true;
    for (const NodePtr& child : children_) {
        // A dirty child can be passed over because its whole subtree is dirty too:
        // updateWorldTransform brings the parent up to date before the node, so no clean node sits
        // below a dirty one. Repeated changes to a parent therefore cost little.
        if (child && !child->worldDirty_) child->invalidateWorldTree();
    }
}

const AffineTransform& Node::updateWorldTransform() const {
    NodePtr p = parent();
    world_ = p ? p->worldTransform() * nodeToParentTransform() : nodeToParentTransform();
    worldDirty_ = false;
    // The box is derived from the matrix and has to be recomputed with it.
    worldBoxDirty_ = true;
    return world_;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 localPoint) const {
    return nodeToWorldTransform().apply(localPoint);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

const Rect& Node::updateWorldBoundingBox() const {
    worldBox_ = worldTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
    worldBoxDirty_ = false;
    return worldBox_;
}

bool Node::containsWorldPoint(Vec2 worldPoint) const {
    const AffineTransform& t = worldTransform();
    // A node scaled to zero has no inverse and contains no point. Otherwise the point is taken
    // into the node's own space, so a rotated node is tested by its real outline, not by its
    // bounding box.
    if (!t.isInvertible()) return false;
    Vec2 local = t.inverted().apply(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

// --- drawing

void Node::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    (void)renderer, (void)world, (void)context;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawContext& inherited) {
    if (!visible_) return;
    // Built from the matrix handed in, not from the cached world transform, so the caller decides
    // where the subtree is drawn.
    const AffineTransform world = parentWorld * nodeToParentTransform();
    const DrawContext mine{cascade(opacity_, inherited.opacity), cascade(color_, inherited.color)};
    if (children_.empty()) {
        draw(renderer, world, mine);
        return;
    }
    // 255 and white are neutral in cascade, so below a node that does not cascade the children
    // show their own values.
    const DrawContext passed{cascadeOpacity_ ? mine.opacity : std::uint8_t(255),
                             cascadeColor_ ? mine.color : Color3B::white()};
    sortDrawOrder();
    const std::uint32_t generation = treeGeneration_;
    std::size_t i = 0;
    // A change of the children while drawing stops this list; the next frame draws the new tree. A child
    // whose z order changes meanwhile leaves a gap and waits for the next frame too.
    for (; i < drawOrder_.size() && drawOrder_[i].z < 0; ++i) {
        if (!drawOrder_[i].node) continue;
        // A reference of its own, since the child's drawing may remove it and empty the entry.
        NodePtr child = drawOrder_[i].node;
        child->visit(renderer, world, passed);
        if (generation != treeGeneration_) return;
    }
    // Drawn between the children with negative z and the rest, the same order in which touches are
    // sorted out.
    draw(renderer, world, mine);
    if (generation != treeGeneration_) return;
    for (; i < drawOrder_.size(); ++i) {
        if (!drawOrder_[i].node) continue;
        NodePtr child = drawOrder_[i].node;
        child->visit(renderer, world, passed);
        if (generation != treeGeneration_) return;
    }
}

// --- lifecycle

void Node::onEnter() {
    if (onEnterCallback_) guarded("onEnter callback", onEnterCallback_);
}

void Node::onEnterTransitionDidFinish() {
    if (onEnterDoneCallback_) guarded("onEnterTransitionDidFinish callback", onEnterDoneCallback_);
}

void Node::onExitTransitionDidStart() {
    if (onExitStartCallback_) guarded("onExitTransitionDidStart callback", onExitStartCallback_);
}

void Node::onExit() {
    if (onExitCallback_) guarded("onExit callback", onExitCallback_);
}

void Node::onCleanup() {
    if (onCleanupCallback_) guarded("onCleanup callback", onCleanupCallback_);
}

// Marks the node running and resumes its timers before any callback, then enters the children and
// calls its own onEnter last, when the subtree below is in place. Children are told false, because
// the finished call goes through the whole subtree in one pass afterwards.
void Node::enterTree(bool transitionFinished) {
    NodePtr keep = shared_from_this();
    running_ = true;
    cleanedUp_ = false;
    haltChanged();
    if (physicsBody_) joinPhysicsWorld();
    auto snapshot = children_;
    forEachStillChild(this, snapshot, [](Node& c) {
        // A child added by a callback has already entered through insertChild.
        if (!c.running_) c.enterTree(false);
    });
    guarded("onEnter", [this] { onEnter(); });
    // onEnter may have removed this node, and then the finished call must not follow.
    if (transitionFinished && running_) enterTransitionFinishedTree();
}

void Node::enterTransitionFinishedTree() {
    NodePtr keep = shared_from_this();
    // Set first, so a child added during the callbacks gets its own finished call from
    // insertChild; the check below then keeps it from getting a second one.
    transitionFinished_ = true;
    auto snapshot = children_;
    forEachStillChild(this, snapshot, [](Node& c) {
        if (c.running_ && !c.transitionFinished_) c.enterTransitionFinishedTree();
    });
    guarded("onEnterTransitionDidFinish", [this] { onEnterTransitionDidFinish(); });
}

void Node::exitTransitionStartedTree() {
    NodePtr keep = shared_from_this();
    // Cleared first, so a child added from here on enters without a finished call.
    transitionFinished_ = false;
    auto snapshot = children_;
    forEachStillChild(this, snapshot, [](Node& c) {
        if (c.running_) c.exitTransitionStartedTree();
    });
    guarded("onExitTransitionDidStart", [this] { onExitTransitionDidStart(); });
}

void Node::exitTree() {
    NodePtr keep = shared_from_this();
    auto snapshot = children_;
    forEachStillChild(this, snapshot, [](Node& c) {
        if (c.running_) c.exitTree();
    });
    guarded("onExit", [this] { onExit(); });
    // Only after onExit, so that callback still finds the node running and its body still in the
    // physics world.
    running_ = false;
    transitionFinished_ = false;
    haltChanged();
    if (physicsBody_) leavePhysicsWorld();
}

// --- contact body

void Node::setPhysicsBody(const std::shared_ptr<PhysicsBody>& body) {
    if (body == physicsBody_) return;
    // A body belongs to one node at a time and has to be taken off the old one first.
    if (body && !body->node_.expired()) {
        HC_LOG(Warn) << "setPhysicsBody: the body already belongs to a node; refused for '" << name_ << "'";
        return;
    }
    if (physicsBody_) {
        leavePhysicsWorld();
        physicsBody_->node_.reset();
    }
    physicsBody_ = body;
    if (!body) return;
    body->node_ = weak_from_this();
    if (running_) joinPhysicsWorld();
}

void Node::joinPhysicsWorld() {
    // Only the topmost node can supply the world. A tree whose root is not a Scene, or a Scene
    // without a world, leaves the body unattached.
    const Node* root = this;
    while (const Node* up = root->parent_.lock().get())
        root = up;
    const auto* scene = dynamic_cast<const Scene*>(root);
    if (PhysicsWorld* world = scene ? scene->physicsWorld() : nullptr) world->add(*physicsBody_);
}

void Node::leavePhysicsWorld() {
    // Asks the body for its world instead of climbing the tree, so it works whatever the node's
    // parents are by now.
    if (physicsBody_->world_) physicsBody_->world_->remove(*physicsBody_);
}

void Node::cleanupTree() {
    NodePtr keep = shared_from_this();
    auto snapshot = children_;
    // Children are cleaned first, and each node's onCleanup runs after its own timers, actions and
    // listeners are gone. What that callback registers anew is not removed by this pass.
    forEachStillChild(this, snapshot, [](Node& c) { c.cleanupTree(); });
    if (usesActions_) stopAllActions();
    if (usesScheduler_) unscheduleAllCallbacks();
    removeAllListeners();
    cleanedUp_ = true;
    guarded("onCleanup", [this] { onCleanup(); });
}

// --- pause

void Node::pause() {
    paused_ = true;
    haltChanged();
}

void Node::resume() {
    paused_ = false;
    haltChanged();
}

void Node::haltChanged() {
    if (!usesScheduler_ && !usesActions_) return;
    Director& director = Director::get();
    // The state is read afresh, not taken from the caller: resume() on a node that is halted for
    // another reason keeps its timers and actions paused.
    if (isHalted()) {
        if (usesScheduler_) director.scheduler().pauseTarget(weak_from_this());
        if (usesActions_) director.actionManager().pauseTarget(this);
    } else {
        if (usesScheduler_) director.scheduler().resumeTarget(this);
        if (usesActions_) director.actionManager().resumeTarget(this);
    }
}

// --- timers

void Node::schedule(TimerCallback fn, double interval, const std::string& key) {
    schedule(std::move(fn), interval, TimerOptions::kForever, -1, key);
}

void Node::schedule(TimerCallback fn, double interval, unsigned times, double delay, const std::string& key) {
    TimerOptions options;
    options.interval = interval;
    options.times = times;
    options.delay = delay;
    Scheduler& scheduler = Director::get().scheduler();
    // haltChanged and cleanupTree skip the scheduler without this flag, so the timer would be
    // neither paused nor removed with the node.
    usesScheduler_ = true;
    scheduler.schedule(weak_from_this(), key, std::move(fn), options);
    // A timer set on a halted node, for example before it enters the tree, waits until haltChanged
    // resumes it.
    if (isHalted()) scheduler.pauseTarget(weak_from_this());
}

void Node::scheduleOnce(TimerCallback fn, double delay, const std::string& key) {
    // A negative delay is raised to 0, so it cannot be taken for the -1 that the repeating form
    // passes.
    schedule(std::move(fn), 0, 1, std::max(0.0, delay), key);
}

void Node::unschedule(const std::string& key) {
    Director::get().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::get().scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::get().scheduler().unscheduleAllFor(this);
}

void Node::scheduleUpdate() {
    std::weak_ptr<Node> self = weak_from_this();
    Scheduler& scheduler = Director::get().scheduler();
    usesScheduler_ = true;
    // Captures a weak reference, since a strong one in the scheduler would keep the node alive.
    // The lock holds it for the length of update, even if update removes it.
    scheduler.scheduleUpdate(self, [self](double dt) {
        if (NodePtr node = self.lock()) node->update(dt);
    });
    if (isHalted()) scheduler.pauseTarget(self);
}

void Node::unscheduleUpdate() {
    Director::get().scheduler().unscheduleUpdate(this);
}

// --- actions

ActionPtr Node::runAction(const ActionPtr& action) {
    if (!action) return nullptr;
    // On a halted node the action is added paused. shared_from_this throws if no shared_ptr owns
    // the node, so this cannot be called from a constructor; the same goes for adding listeners
    // below.
    Director::get().actionManager().addAction(action, shared_from_this(), isHalted());
    return action;
}

void Node::stopAllActions() {
    Director::get().actionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(const ActionPtr& action) {
    // Names no target, unlike the tag forms below, which are limited to this node.
    Director::get().actionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::get().actionManager().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    Director::get().actionManager().removeAllActionsByTag(tag, this);
}
ActionPtr Node::getActionByTag(int tag) const {
    return Director::get().actionManager().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return Director::get().actionManager().numberOfRunningActions(this);
}

// --- input

void Node::addTouchListener(const TouchListenerPtr& listener) {
    Director::get().eventDispatcher().addTouchListener(listener, shared_from_this());
}

void Node::addKeyListener(const KeyListenerPtr& listener) {
    Director::get().eventDispatcher().addKeyListener(listener, shared_from_this());
}

void Node::removeAllListeners() {
    Director::get().eventDispatcher().removeListenersFor(this);
}

}  // namespace engine
