#pragma once
// What the framework asks of the application that uses it, and all it knows of it: the layout of a
// layout key, click binding, image folders, the models' message callbacks, and the popup host with the
// navigation state behind it. The application installs its host once; using the framework before then
// fails with one message.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "app/core/HCClickContext.h"
#include "app/core/NetMessage.h"

namespace engine {
class Node;
using NodePtr = std::shared_ptr<Node>;
}  // namespace engine

struct MessageEntry;
class ViewBase;

enum class SceneTransition { None, Fade };
// Popups lie over the shared mask unless pushed Unmasked (no screen does).
enum class PopupMask { Masked, Unmasked };

class MvcHost {
public:
    using ClickHandler = std::function<void(HCClickContext& context, const engine::NodePtr& sender)>;

    virtual ~MvcHost() = default;

    // --- layouts: the layout module of a layout key; null for a key the application lacks
    virtual const std::string* layoutModule(const std::string& key) const = 0;
    // The view run() enters when it is given no name.
    virtual std::string defaultSceneName() const = 0;

    // --- clicks: a release on node calls release, or the context's touchUp when it is empty
    virtual void addClick(const engine::NodePtr& node, const std::shared_ptr<HCClickContext>& context,
                          ClickHandler release) = 0;

    // --- image folders for the lookup by name, registered while a view is open
    virtual void addImageFolder(const std::string& folder) = 0;
    virtual void removeImageFolder(const std::string& folder) = 0;

    // --- message callbacks of the models
    virtual void addNetCallback(const MessageEntry& entry, NetHandler func, std::any params) = 0;
    virtual void removeNetCallback(const MessageEntry& entry, const NetHandler& func) = 0;

    // --- the popup host
    virtual engine::NodePtr showNode(const std::shared_ptr<ViewBase>& sceneView, const std::string& viewName,
                                     PopupMask mask) = 0;
    virtual engine::NodePtr showNode(const std::shared_ptr<ViewBase>& sceneView, const engine::NodePtr& node,
                                     PopupMask mask) = 0;
    virtual void removeWithNode(const std::string& popupName) = 0;
    // Closes the top popup of the current scene view; false when none is open.
    virtual bool closeTopPopup() = 0;
    virtual void showScene(const std::string& viewName) = 0;

    // --- navigation: the name of the scene being entered, the engine scene shown, the first view run
    virtual std::string currentSceneName() const = 0;
    virtual void setCurrentSceneName(const std::string& viewName) = 0;
    virtual void sceneShown(const std::shared_ptr<engine::Node>& scene) = 0;
    virtual void firstSceneEntered(const std::shared_ptr<ViewBase>& view) = 0;

    // The installed host; throws when the application has installed none.
    static MvcHost& get();
    // Null uninstalls. The host must outlive every use of the framework.
    static void install(MvcHost* host);
};
