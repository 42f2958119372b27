#pragma once
// Views and models by their full module path ("app.modules.login.HCLoginView"), registered at static
// initialisation so that AppBase finds them by name as it would find a module:
//   HC_REGISTER_VIEW("app.modules.login.HCLoginView", HCLoginView);
//   HC_REGISTER_MODEL("app.modules.login.HCLoginModel", HCLoginModel);
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "packages/mvc/ModelBase.h"
#include "packages/mvc/ViewBase.h"

class MvcRegistry {
public:
    using ViewFactory = std::function<std::shared_ptr<ViewBase>()>;
    using ModelFactory = std::function<std::shared_ptr<ModelBase>()>;

    // A later registration of the same path replaces the earlier one.
    static void addView(const std::string& path, ViewFactory factory);
    static void addModel(const std::string& path, ModelFactory factory);
    static void removeView(const std::string& path);
    static void removeModel(const std::string& path);
    // Null when nothing is registered under the path.
    static const ViewFactory* findView(std::string_view path);
    static const ModelFactory* findModel(std::string_view path);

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
    ViewRegistration(const char* path, MvcRegistry::ViewFactory factory) {
        MvcRegistry::addView(path, std::move(factory));
    }
};
struct ModelRegistration {
    ModelRegistration(const char* path, MvcRegistry::ModelFactory factory) {
        MvcRegistry::addModel(path, std::move(factory));
    }
};
}  // namespace mvc_detail

#define HC_MVC_CONCAT_(a, b) a##b
#define HC_MVC_CONCAT(a, b) HC_MVC_CONCAT_(a, b)
#define HC_REGISTER_VIEW(path, Class)                                                         \
    static const ::mvc_detail::ViewRegistration HC_MVC_CONCAT(hcViewRegistration_, __LINE__)( \
        path, [] { return ::MvcRegistry::makeView<Class>(); })
#define HC_REGISTER_MODEL(path, Class)                                                          \
    static const ::mvc_detail::ModelRegistration HC_MVC_CONCAT(hcModelRegistration_, __LINE__)( \
        path, [] { return ::MvcRegistry::makeModel<Class>(); })
