#pragma once
// Views and models by their full module path ("app.modules.login.HCLoginView"), registered at static
// initialisation so that AppBase finds them by name as it would find a module. A view is declared once,
// in its source file: its class, base, root and view name, then its class fields; that defines its
// viewClass() and registers it. A model likewise: its class, base, root and model name, and its
// NET_CALLBACK if it has one; that defines its modelClass() and registers it:
//   HC_VIEW(HCLoginView, ViewBase, "app.modules", "login.HCLoginView",
//           .RESOURCE_FILENAME = "Login", .RESOURCE_PREFIX = "Login_",
//           .RESOURCE_BINDING = std::vector<ResourceBinding>{"Login_BtnFastLogin"});
//   HC_MODEL(HCLoginModel, ModelBase, "app.modules", "login.HCLoginModel", &HCLoginModel::NET_CALLBACK);
// HC_REGISTER_MODEL(path, Class) registers a model whose modelClass() is defined by hand.
// A base class that is never opened by name declares its fields with HC_VIEW_CLASS(Class, Base, ...).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "packages/mvc/ModelBase.h"
#include "packages/mvc/ViewBase.h"

class MvcRegistry {
public:
    using ViewFactory = std::function<std::shared_ptr<ViewBase>()>;
    using ModelFactory = std::function<std::shared_ptr<ModelBase>()>;

    // A view registered through HC_VIEW: its path and its class descriptor.
    struct RegisteredView {
        std::string path;
        const ViewClass* viewClass = nullptr;  // null for a view registered without a declaration
    };

    // A later registration of the same path replaces the earlier one.
    static void addView(const std::string& path, ViewFactory factory, const ViewClass* viewClass = nullptr);
    static void addModel(const std::string& path, ModelFactory factory);
    static void removeView(const std::string& path);
    static void removeModel(const std::string& path);
    // Null when nothing is registered under the path.
    static const ViewFactory* findView(std::string_view path);
    static const ModelFactory* findModel(std::string_view path);
    // Everything registered, by path.
    static std::vector<RegisteredView> views();
    static std::vector<std::string> models();

    // An instance of V carrying V's class descriptor, not yet built (ctor not run).
    template <class V>
    static std::shared_ptr<ViewBase> makeView() {
        auto view = std::make_shared<V>();
        view->class_ = &viewClassOf<V>();
        return view;
    }
    template <class M>
    static std::shared_ptr<ModelBase> makeModel() {
        auto model = std::make_shared<M>();
        model->class_ = &modelClassOf<M>();
        return model;
    }
};

namespace mvc_detail {
struct ViewRegistration {
    ViewRegistration(const std::string& path, MvcRegistry::ViewFactory factory,
                     const ViewClass* viewClass = nullptr) {
        MvcRegistry::addView(path, std::move(factory), viewClass);
    }
};
struct ModelRegistration {
    ModelRegistration(const std::string& path, MvcRegistry::ModelFactory factory) {
        MvcRegistry::addModel(path, std::move(factory));
    }
};
}  // namespace mvc_detail

#define HC_MVC_CONCAT_(a, b) a##b
#define HC_MVC_CONCAT(a, b) HC_MVC_CONCAT_(a, b)
#define HC_REGISTER_VIEW(path, Class)                                                         \
    static const ::mvc_detail::ViewRegistration HC_MVC_CONCAT(hcViewRegistration_, __LINE__)( \
        path, [] { return ::MvcRegistry::makeView<Class>(); })
#define HC_VIEW_CLASS(Class, Base, ...)                                                                     \
    const ViewClass& Class::viewClass() {                                                                   \
        static const ViewClass cls = ViewClass::declare<Class, Base>(#Class, ViewClassFields{__VA_ARGS__}); \
        return cls;                                                                                         \
    }
#define HC_VIEW(Class, Base, root, viewName, ...)                                             \
    const ViewClass& Class::viewClass() {                                                     \
        static const ViewClass cls =                                                          \
            ViewClass::declare<Class, Base>(#Class, ViewClassFields{__VA_ARGS__}, viewName);  \
        return cls;                                                                           \
    }                                                                                         \
    static const ::mvc_detail::ViewRegistration HC_MVC_CONCAT(hcViewRegistration_, __LINE__)( \
        std::string(root) + "." + viewName, [] { return ::MvcRegistry::makeView<Class>(); },  \
        &Class::viewClass())
#define HC_REGISTER_MODEL(path, Class)                                                          \
    static const ::mvc_detail::ModelRegistration HC_MVC_CONCAT(hcModelRegistration_, __LINE__)( \
        path, [] { return ::MvcRegistry::makeModel<Class>(); })
#define HC_MODEL(Class, Base, root, modelName, ...)                                                        \
    const ModelClass& Class::modelClass() {                                                                \
        static const ModelClass cls = ModelClass::declare<Class, Base>(#Class __VA_OPT__(, ) __VA_ARGS__); \
        return cls;                                                                                        \
    }                                                                                                      \
    static const ::mvc_detail::ModelRegistration HC_MVC_CONCAT(hcModelRegistration_, __LINE__)(            \
        std::string(root) + "." + modelName, [] { return ::MvcRegistry::makeModel<Class>(); })
