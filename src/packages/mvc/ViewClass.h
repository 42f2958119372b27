#pragma once
// What a view class declares about itself, as one static descriptor per class. Some fields count only
// when the instance's own class declares them (the layout key, the prefix, the bindings); the others are
// inherited, found by walking from the class up through its bases. A class that declares no descriptor of
// its own gets an empty one whose base is its nearest declaring ancestor.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {
class Node;
using NodePtr = std::shared_ptr<Node>;
}  // namespace engine

class ViewBase;

// A method of the view called with the node it was bound to.
using ViewClickMethod = std::function<void(ViewBase& view, const engine::NodePtr& sender)>;
// A method of the view called with the view alone (keyHandler, onSceneDone).
using ViewMethod = std::function<void(ViewBase& view)>;

namespace mvc_detail {
// The view as its own class; a view of another class is a declaration error.
template <class V>
V& as(ViewBase& view) {
    return dynamic_cast<V&>(view);
}
}  // namespace mvc_detail

template <class V>
ViewMethod viewMethod(void (V::*method)()) {
    return [method](ViewBase& view) { (mvc_detail::as<V>(view).*method)(); };
}

// One entry of RESOURCE_BINDING: a bare node name (its release goes to the view's touchUp) or a node
// name with the method that takes its release.
struct ResourceBinding {
    std::string node;
    ViewClickMethod release;  // empty: the view's touchUp

    ResourceBinding(const char* nodeName) : node(nodeName) {}
    ResourceBinding(std::string nodeName) : node(std::move(nodeName)) {}
    template <class V>
    ResourceBinding(std::string nodeName, void (V::*method)())
        : node(std::move(nodeName)),
          release([method](ViewBase& view, const engine::NodePtr&) { (mvc_detail::as<V>(view).*method)(); }) {
    }
    template <class V>
    ResourceBinding(std::string nodeName, void (V::*method)(const engine::NodePtr&))
        : node(std::move(nodeName)), release([method](ViewBase& view, const engine::NodePtr& sender) {
              (mvc_detail::as<V>(view).*method)(sender);
          }) {}
};

// RESOURCE_SPRITE_FRAME's two lists: image folders for the lookup by name, and sprite sheets.
struct SpriteFrameLists {
    std::vector<std::string> imageFolders;
    std::vector<std::string> spriteSheets;
};

struct ViewClassFields {
    std::optional<std::string> RESOURCE_FILENAME;  // layout key (own class only)
    std::optional<std::string> RESOURCE_PREFIX;    // node-name prefix of the fields (own class only)
    std::optional<std::vector<ResourceBinding>> RESOURCE_BINDING;  // own class only
    std::function<SpriteFrameLists()> RESOURCE_SPRITE_FRAME;       // every declaring class, own first
    std::optional<std::string> BACK_VIEW;                          // inherited
    ViewMethod keyHandler;                                         // inherited
    ViewMethod onSceneDone;                                        // inherited
};

class ViewClass {
public:
    ViewClass(std::string name, std::type_index type, const ViewClass* base, ViewClassFields own,
              std::string viewName = {})
        : name_(std::move(name)),
          type_(type),
          base_(base),
          own_(std::move(own)),
          viewName_(std::move(viewName)) {}

    // The descriptor of Self, derived from Base (ViewBase or another view class); a class opened by name
    // gives its view name ("login.HCLoginView"), which HC_VIEW registers it under.
    template <class Self, class Base>
    static ViewClass declare(std::string name, ViewClassFields fields, std::string viewName = {}) {
        return ViewClass(std::move(name), typeid(Self), &Base::viewClass(), std::move(fields),
                         std::move(viewName));
    }

    const std::string& name() const { return name_; }
    // The name the class is opened by; empty for a base class that never is.
    const std::string& viewName() const { return viewName_; }
    std::type_index type() const { return type_; }
    // Null only for ViewBase's own descriptor.
    const ViewClass* base() const { return base_; }
    const ViewClassFields& own() const { return own_; }

    // Inherited fields: the nearest declaring class wins; null when no class declares one.
    const std::string* backView() const;
    const ViewMethod* keyHandler() const;
    const ViewMethod* onSceneDone() const;

private:
    std::string name_;
    std::type_index type_;
    const ViewClass* base_;
    ViewClassFields own_;
    std::string viewName_;
};

// The descriptor an instance of V carries: V's own, or an empty one under V's nearest declaring ancestor.
template <class V>
const ViewClass& viewClassOf() {
    const ViewClass& declared = V::viewClass();
    if (declared.type() == std::type_index(typeid(V))) return declared;
    static const ViewClass undeclared(typeid(V).name(), typeid(V), &declared, {});
    return undeclared;
}
