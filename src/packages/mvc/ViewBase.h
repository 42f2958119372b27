#pragma once
// The base of every screen and popup: a node built from its layout (when its own class names one), with
// every layout node whose name begins with the class's prefix as a field, its clicks bound, its image
// folders registered; onShow once it is on screen, onClose when it leaves; the back key for the scene
// view being entered; and the popups it hosts as the current scene view.
//
// Built in two steps: a factory makes the object (MvcRegistry::makeView), then ctor() builds it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "packages/mvc/MvcHost.h"
#include "packages/mvc/ViewClass.h"

class AppBase;
class ModelBase;

// One element of a scene view's popup stack.
struct PopupStackEntry {
    std::string key;  // "node_mask_" and the popup's name
    bool masked = true;
    std::weak_ptr<engine::Node> popup;  // the one popup pushed with this entry, a child of the scene view
};

// Image folders and sprite sheets of a view's class chain, own class first.
struct SpriteFrameGroups {
    std::vector<std::string> hongchuan;  // image folders for the lookup by name
    std::vector<std::string> engine;     // sprite sheets for the engine's frame cache
};

class ViewBase : public engine::Node, public HCClickContext {
public:
    // ViewBase's own descriptor: declares nothing; every walk stops here.
    static const ViewClass& viewClass();

    ViewBase();
    ~ViewBase() override;

    // Builds the view: layout, fields, bindings and image folders when the own class names a layout;
    // then the key listener when this is the scene being entered.
    void ctor(const std::shared_ptr<AppBase>& app, const std::string& name,
              const std::shared_ptr<ModelBase>& model = nullptr);

    // Binds the close button; an override calls it to keep that binding.
    virtual void onCreate();
    // Closes the popup that bears this view's name.
    void btnCloseHandler();

    std::shared_ptr<AppBase> getApp() const { return app_.lock(); }
    std::shared_ptr<ModelBase> getMod() const { return mod_; }
    const std::string& getName() const { return name_; }
    engine::NodePtr getResourceNode() const { return resourceNode_; }
    const ViewClass& viewClassOfInstance() const { return *class_; }

    void createResoueceNode(const std::string& key);
    void createResoueceMap(const std::string& prefix);
    void createResoueceBinding(const std::vector<ResourceBinding>& binding);

    // The field of that name when the name begins with the own class's prefix; otherwise null.
    engine::NodePtr getNodeByName(std::string_view name) const;
    // The field of that name, whatever its prefix (null when there is none or its node has gone).
    engine::NodePtr field(std::string_view name) const;
    void setField(const std::string& name, const engine::NodePtr& node);

    // Shows this view as a new scene (replacing the running one, through a fade of `time` seconds when
    // asked); tells the host which engine scene shows it.
    std::shared_ptr<ViewBase> showWithScene(SceneTransition transition = SceneTransition::None,
                                            double time = 0, bool physics = false);
    // Pushes a popup onto this view as the current scene view.
    engine::NodePtr showWithNode(const std::string& viewName, PopupMask mask = PopupMask::Masked);
    engine::NodePtr showWithNode(const engine::NodePtr& node, PopupMask mask = PopupMask::Masked);
    // Closes that popup of the current scene view, whichever view this is called on.
    void removeWithNode(const std::string& popupName);

    // Once the view is on the running scene and any transition has finished.
    virtual void onShow();
    void close();
    // When the view leaves the running scene: unregisters its images, its model stops listening. An
    // override calls it.
    virtual void onClose();
    virtual void destory();

    const SpriteFrameGroups& getSpriteFrames();
    void updateSpriteFrames(bool add);

    // The back key while this view is the top popup: true when the view has acted on it itself; false
    // (the default) lets the key close the popup.
    virtual bool takeBackKey() { return false; }

    // The back key's target: set on the instance at run time, else the class chain's.
    std::optional<std::string> backView() const;
    void setBackView(std::optional<std::string> viewName) { BACK_VIEW_ = std::move(viewName); }

    // The popup stack and the shared mask of a view that hosts popups.
    std::vector<PopupStackEntry> nodeArray;
    engine::NodePtr mask;

    // Node events: the enter-transition-finished and exit-transition-started events become onShow and
    // onClose.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

private:
    friend class MvcRegistry;

    std::shared_ptr<ViewBase> self();
    void addBackKeyListener();
    void onBackKey();

    const ViewClass* class_ = &ViewBase::viewClass();
    std::weak_ptr<AppBase> app_;
    std::string name_;
    std::shared_ptr<ModelBase> mod_;
    engine::NodePtr resourceNode_;
    std::map<std::string, std::weak_ptr<engine::Node>, std::less<>> fields_;
    std::optional<SpriteFrameGroups> spriteFrames_;
    bool spriteFramesRegistered_ = false;
    std::optional<std::string> BACK_VIEW_;
};
