// The client as the host of the view/model framework: layout keys from HCConfig, clicks through
// HCUtilsMouse, image folders through HCUtilsView, message callbacks through HCSocketManager, popups and
// navigation through HCUIManager.
#include "app/HCServices.h"
#include "app/conf/HCConfig.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsView.h"
#include "packages/mvc/MvcHost.h"

namespace {

// Adapts the framework's host interface to the client's own managers. It holds no state: the
// services are fetched inside each call that needs them, so the object can be built at program
// start without touching them.
class HCMvcHost final : public MvcHost {
public:
    const std::string* layoutModule(const std::string& key) const override {
        return HCConfig::layoutModule(key);
    }
    std::string defaultSceneName() const override { return HCConfig::defaultSceneName; }

    // The handler arrives by value and is moved on, so the host keeps no copy of it.
    void addClick(const engine::NodePtr& node, const std::shared_ptr<HCClickContext>& context,
                  ClickHandler release) override {
        services().HCUtilsMouse().addClick(node, context, std::move(release));
    }

    void addImageFolder(const std::string& folder) override { HCUtilsView::addHCSpriteFrames(folder); }
    void removeImageFolder(const std::string& folder) override { HCUtilsView::removeHCSpriteFrames(folder); }

    void addNetCallback(const MessageEntry& entry, NetHandler func, std::any params) override {
        services().HCSocketManager().addNetCallback(entry, std::move(func), std::move(params));
    }
    void removeNetCallback(const MessageEntry& entry, const NetHandler& func) override {
        services().HCSocketManager().removeNetCallback(entry, func);
    }

    // The two overloads differ in what is shown, a view by its name or a node already built; the
    // scene view and mask go through unchanged.
    engine::NodePtr showNode(const std::shared_ptr<ViewBase>& sceneView, const std::string& viewName,
                             PopupMask mask) override {
        return services().HCUIManager().showNode(sceneView, viewName, mask);
    }
    engine::NodePtr showNode(const std::shared_ptr<ViewBase>& sceneView, const engine::NodePtr& node,
                             PopupMask mask) override {
        return services().HCUIManager().showNode(sceneView, node, mask);
    }
    void removeWithNode(const std::string& popupName) override {
        services().HCUIManager().removeWithNode(popupName);
    }
    bool closeTopPopup() override { return services().HCUIManager().closeTopPopup(); }
    void showScene(const std::string& viewName) override { services().HCUIManager().showScene(viewName); }

    // The name lives in HCUIManager, so the framework and code that reads the manager directly see
    // the same value.
    std::string currentSceneName() const override { return services().HCUIManager().HCCurrentSceneName; }
    void setCurrentSceneName(const std::string& viewName) override {
        services().HCUIManager().HCCurrentSceneName = viewName;
    }
    void sceneShown(const std::shared_ptr<engine::Node>& scene) override {
        services().HCUIManager().HCMainScene = scene;
    }
    // Stored apart from the scene node: sceneShown sets HCMainScene, this sets HCLoadView.
    void firstSceneEntered(const std::shared_ptr<ViewBase>& view) override {
        services().HCUIManager().HCLoadView = view;
    }
};

// Must stay above the installed flag: globals of one source file are initialised in order, so the
// host is complete before its address is handed to install.
HCMvcHost host;
// Installed with the client's code: every view the client registers needs it.
[[maybe_unused]] const bool installed = (MvcHost::install(&host), true);

}  // namespace
