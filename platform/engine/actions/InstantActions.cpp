/*
 * Performs one-shot changes to a node, or one callback, in a single update() call whose step value
 * t is ignored. The classes share a pattern: create() builds the action, clone() builds a fresh
 * one from the same arguments and passes it through withCommonFields, and update() fetches the
 * target and does nothing when there is none. CallFunc alone does not look at a target.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/Guard.h"
#include "engine/core/Node.h"

namespace engine {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    // The constructor is private, out of reach of std::make_shared, hence the plain new.
    return std::shared_ptr<CallFunc>(new CallFunc(std::move(fn)));
}
ActionPtr CallFunc::clone() const {
    return withCommonFields(create(fn_), *this);
}

void CallFunc::update(double t) {
    (void)t;
    // Calling an empty std::function would throw std::bad_function_call.
    if (!fn_) return;
    auto fn = fn_;  // the call may stop this action and release it
    guarded("CallFunc", fn);
}

std::shared_ptr<Show> Show::create() {
    return std::make_shared<Show>();
}
ActionPtr Show::clone() const {
    return withCommonFields(create(), *this);
}
void Show::update(double t) {
    (void)t;
    if (NodePtr node = target()) node->setVisible(true);
}

std::shared_ptr<Hide> Hide::create() {
    return std::make_shared<Hide>();
}
ActionPtr Hide::clone() const {
    return withCommonFields(create(), *this);
}
void Hide::update(double t) {
    (void)t;
    if (NodePtr node = target()) node->setVisible(false);
}

std::shared_ptr<ToggleVisibility> ToggleVisibility::create() {
    return std::make_shared<ToggleVisibility>();
}
ActionPtr ToggleVisibility::clone() const {
    return withCommonFields(create(), *this);
}
void ToggleVisibility::update(double t) {
    (void)t;
    // Flips whatever state it finds, so two runs cancel out, while Show and Hide can be repeated
    // without further effect.
    if (NodePtr node = target()) node->setVisible(!node->isVisible());
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return std::shared_ptr<RemoveSelf>(new RemoveSelf(cleanup));
}
ActionPtr RemoveSelf::clone() const {
    return withCommonFields(create(cleanup_), *this);
}
void RemoveSelf::update(double t) {
    (void)t;
    if (NodePtr node = target()) node->removeFromParent(cleanup_);
}

std::shared_ptr<Place> Place::create(Vec2 position) {
    return std::shared_ptr<Place>(new Place(position));
}
ActionPtr Place::clone() const {
    return withCommonFields(create(position_), *this);
}
void Place::update(double t) {
    (void)t;
    if (NodePtr node = target()) node->setPosition(position_);
}

}  // namespace engine
