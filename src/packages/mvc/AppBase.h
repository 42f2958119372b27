#pragma once
// The application: the view factory that pairs every view with its model, and the scene entry.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "packages/mvc/ViewBase.h"

class AppBase : public std::enable_shared_from_this<AppBase> {
public:
    struct Configs {
        std::vector<std::string> viewsRoot{"app.modules", "app.games"};
        std::vector<std::string> modelsRoot{"app.modules", "app.games"};  // kept, not used
    };

    // The application with its configuration applied, after its onCreate.
    template <class App>
    static std::shared_ptr<App> create(const nlohmann::ordered_json& configs = nullptr) {
        auto app = std::make_shared<App>(configs);
        app->onCreate();
        return app;
    }

    // Given values replace the defaults key by key; a root given as one text becomes a one-element list.
    explicit AppBase(const nlohmann::ordered_json& configs = nullptr);
    virtual ~AppBase();
    AppBase(const AppBase&) = delete;
    AppBase& operator=(const AppBase&) = delete;

    // Enters viewName (the host's default scene when empty) without a transition; the host is told it
    // is the first scene's view.
    std::shared_ptr<ViewBase> run(const std::string& viewName = "");
    // Names the scene as the host's current one, builds its view and shows it as the new scene. When the view
    // cannot be built the previous name comes back and the error goes on to the caller.
    std::shared_ptr<ViewBase> enterScene(const std::string& viewName,
                                         SceneTransition transition = SceneTransition::None, double time = 0,
                                         bool physics = false);
    // Model first (when the view has one), then the view, the model's onCreate and the view's onCreate.
    // Throws when no root holds the view.
    std::shared_ptr<ViewBase> createView(const std::string& viewName);
    virtual void onCreate();

    const Configs& configs() const { return configs_; }

private:
    Configs configs_;
};
