#pragma once
// Scenes and popups, and the navigation state: one scene view at a time (HCCurrentScene), and over it a stack
// of popups, each centred at (568, 320) and opened with a pop-in, over one shared 70 % black mask that lies
// just under the top masked popup, swallows every touch meant for what lies beneath and closes the top popup
// when tapped outside its frame. Popup n of the stack (from 1) lies at z 100 + 2n, the mask under it at 100 +
// 2n - 1.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "packages/mvc/ViewBase.h"

class HCUIManager {
public:
    static constexpr int kPopupBaseZ = 100;
    static constexpr double kDefaultSceneTime = 0.2;
    static constexpr std::int64_t kShrinkMs = 200;
    inline static const std::string kEntryPrefix = "node_mask_";

    HCUIManager();

    // Nothing happens for the current scene's name. Otherwise the old scene's popups are removed at once,
    // the new scene's view is built and entered (a fade lasts `time`, 0.2 s when not given) and input is
    // switched on again. A view that cannot be built: the error goes to the caller.
    void showScene(const std::string& viewName, SceneTransition transition = SceneTransition::None,
                   std::optional<double> time = std::nullopt, bool physics = false);

    // Pushes a popup onto sceneView: a view built by name, or any node (a nameless one is named "oneNode"
    // and the time in seconds). Returns the popup.
    engine::NodePtr showNode(const std::shared_ptr<ViewBase>& sceneView, const std::string& viewName,
                             PopupMask mask = PopupMask::Masked);
    engine::NodePtr showNode(const std::shared_ptr<ViewBase>& sceneView, const engine::NodePtr& node,
                             PopupMask mask = PopupMask::Masked);

    // Closes the topmost popup of that name on HCCurrentScene, with every popup above it at once; the
    // popup itself shrinks away in 0.2 s. A name the stack does not list changes nothing.
    void removeWithNode(const std::string& popupName);
    // The back key's first duty: closes the top popup; false when none is open.
    bool closeTopPopup();

    // --- navigation. The scene view and the top popup are held weakly: the director owns the scene,
    // the scene view its popups.
    std::string HCCurrentSceneName;                    // the scene being entered or shown
    std::shared_ptr<ViewBase> HCCurrentScene() const;  // the scene view hosting every popup; null: none
    engine::NodePtr HCCurrentNode() const;             // the top popup; null: none open
    void setCurrentScene(const std::shared_ptr<ViewBase>& sceneView);
    void setCurrentNode(const engine::NodePtr& popup);
    std::weak_ptr<engine::Node> HCMainScene;  // the engine scene last shown
    std::weak_ptr<ViewBase> HCLoadView;       // the first scene's view
    std::weak_ptr<ViewBase> HCLoginView;      // the most recently created login view

private:
    std::weak_ptr<ViewBase> currentScene_;
    std::weak_ptr<engine::Node> currentNode_;

    engine::NodePtr push(const std::shared_ptr<ViewBase>& sceneView, const engine::NodePtr& popup,
                         const std::string& name, PopupMask mask);
    static engine::NodePtr createMask();
    static bool onMaskTouch(engine::Vec2 location);
};
