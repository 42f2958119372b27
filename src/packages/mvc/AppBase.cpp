/*
 * Finds view factories by dotted name, builds a view with its optional model and shows it as a
 * scene. run() goes through enterScene(), which calls createView() and hands the view to
 * showWithScene(). The views roots are tried in order and the first that yields a view wins. The
 * app must be owned by a shared_ptr, as create() arranges, because views are given
 * shared_from_this().
 */
#include "packages/mvc/AppBase.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "packages/mvc/ModelBase.h"
#include "packages/mvc/MvcHost.h"
#include "packages/mvc/MvcRegistry.h"

namespace {
// An array replaces the fallback even when nothing usable is in it: ["a", 5] gives one root, and
// [5] gives none, after which createView() finds no view. A value that is neither text nor array
// keeps the fallback.
std::vector<std::string> roots(const nlohmann::ordered_json& value, std::vector<std::string> fallback) {
    if (value.is_string()) return {value.get<std::string>()};
    if (!value.is_array()) return fallback;
    std::vector<std::string> list;
    for (const auto& root : value) {
        if (root.is_string()) list.push_back(root.get<std::string>());
    }
    return list;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement containing the searched word
    // is not replaced again. The searched word must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ",") + part;
    return text;
}
}  // namespace

AppBase::AppBase(const nlohmann::ordered_json& configs) {
    if (configs.is_object()) {
        if (configs.contains("viewsRoot"))
            configs_.viewsRoot = roots(configs["viewsRoot"], configs_.viewsRoot);
        if (configs.contains("modelsRoot"))
            configs_.modelsRoot = roots(configs["modelsRoot"], configs_.modelsRoot);
    }
    nlohmann::ordered_json shown{{"viewsRoot", configs_.viewsRoot}, {"modelsRoot", configs_.modelsRoot}};
    HC_LOG(Info) << "AppBase configs " << shown.dump();
}

AppBase::~AppBase() = default;

void AppBase::onCreate() {}

std::shared_ptr<ViewBase> AppBase::run(const std::string& viewName) {
    auto view = enterScene(viewName.empty() ? MvcHost::get().defaultSceneName() : viewName);
    // Reached only when the scene was entered; an exception from enterScene() leaves the host
    // untold.
    MvcHost::get().firstSceneEntered(view);
    return view;
}

std::shared_ptr<ViewBase> AppBase::enterScene(const std::string& viewName, SceneTransition transition,
                                              double time, bool physics) {
    MvcHost& host = MvcHost::get();
    const std::string previous = host.currentSceneName();
    // Set before the build, so code that runs while the view is made already sees the new name.
    host.setCurrentSceneName(viewName);
    std::shared_ptr<ViewBase> view;
    try {
        view = createView(viewName);
    } catch (...) {
        // So that the name can be shown again later.
        host.setCurrentSceneName(previous);
        throw;
    }
    return view->showWithScene(transition, time, physics);
}

std::shared_ptr<ViewBase> AppBase::createView(const std::string& viewName) {
    // Only names containing "View" get a model: "LoginView" under "app.modules" is paired with
    // "app.modules.LoginModel", while "Login" is built without a lookup. A model that is not
    // registered is no error; the view then receives null.
    const bool hasModel = viewName.find("View") != std::string::npos;
    for (const std::string& root : configs_.viewsRoot) {
        const MvcRegistry::ViewFactory* viewFactory = MvcRegistry::findView(root + "." + viewName);
        if (!viewFactory) continue;

        std::shared_ptr<ModelBase> model;
        if (hasModel) {
            const std::string modelPath = root + "." + replaceAll(viewName, "View", "Model");
            if (const MvcRegistry::ModelFactory* modelFactory = MvcRegistry::findModel(modelPath)) {
                // A model that cannot be made costs the view its model, not the view itself.
                try {
                    model = (*modelFactory)();
                    model->ctor(modelPath);
                } catch (const std::exception& error) {
                    HC_LOG(Error) << "load mod error: " << error.what();
                    // The factory may have succeeded and ctor() thrown, so the half-prepared model
                    // is dropped here.
                    model.reset();
                }
            }
        }
        std::shared_ptr<ViewBase> view;
        try {
            view = (*viewFactory)();
        } catch (const std::exception& error) {
            // As a view module that fails to load: absent under this root.
            HC_LOG(Error) << "load view error: " << error.what();
            continue;
        }
        // From here on an exception ends the search and reaches the caller, whereas a failing
        // factory only moves on to the next root.
        view->ctor(shared_from_this(), viewName, model);
        if (model) {
            // The link is made after the view's ctor and before either onCreate, so both hooks
            // find the pair connected.
            model->view_ = view;
            model->onCreate();
        }
        view->onCreate();
        return view;
    }
    // This is also reached when a factory was found but threw under every root that had one; the
    // log then holds the cause.
    throw std::runtime_error("AppBase:createView() - not found view \"" + viewName + "\" in search paths \"" +
                             joined(configs_.viewsRoot) + "\"");
}
