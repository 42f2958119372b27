/*
 * Switches scenes and stacks popups over them. The stack is the scene view's nodeArray, bottom
 * first, and each scene view has one mask that is moved beneath a masked popup or scaled to 0.
 * Showing a popup pushes onto the stack, closing one also removes those above it, and changing the
 * scene empties it first. The current scene and popup are weak references that pushes and removals
 * keep up to date, because the back key and touches on the mask act on them.
 */
#include "app/manager/HCUIManager.h"

#include <chrono>
#include <stdexcept>

#include "app/HCApp.h"
#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/nodes/DrawNode.h"

namespace {
const engine::Vec2 kPopupCentre{HCScenePixWidth / 2.0f, HCScenePixHeight / 2.0f};

HCApp& app() {
    return services().HCApp();
}

// Positions count from 1, and steps of two leave a free level under each popup for the mask: the
// third popup gets base + 6 and its mask base + 5.
int popupZ(std::size_t position) {
    return HCUIManager::kPopupBaseZ + 2 * static_cast<int>(position);
}

std::string nowSeconds() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return std::to_string(seconds.count());
}

// The size of a popup's frame: its layout's for a view, its own otherwise; the scale is not applied.
engine::Size frameSize(const engine::Node& popup) {
    if (const auto* view = dynamic_cast<const ViewBase*>(&popup)) {
        if (auto root = view->getResourceNode()) return root->contentSize();
    }
    return popup.contentSize();
}

void removeAtOnce(const PopupStackEntry& entry) {
    // The stack does not own its popups, so one that is already gone is skipped.
    if (auto popup = entry.popup.lock()) popup->removeFromParent();
}
}  // namespace

HCUIManager::HCUIManager() {
    HC_LOG(Info) << "HCUIManager initialize ...";
    HC_LOG(Info) << "HCUIManager OK";
}

void HCUIManager::showScene(const std::string& viewName, SceneTransition transition,
                            std::optional<double> time, bool physics) {
    if (viewName == HCCurrentSceneName) return;
    if (auto scene = HCCurrentScene()) {
        // Their models stop listening before the new scene's view is built.
        auto entries = std::move(scene->nodeArray);
        // A moved-from container has no promised content, hence the clear. The removals below then
        // run against an empty stack, topmost popup first.
        scene->nodeArray.clear();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            removeAtOnce(*it);
        // Scale 0 hides the mask and also makes onMaskTouch refuse touches.
        if (scene->mask) scene->mask->setScale(0);
        setCurrentNode(nullptr);
    }
    setCurrentScene(app().enterScene(viewName, transition, time.value_or(kDefaultSceneTime), physics));
    // A wait spinner may have switched input off.
    engine::Director::get().setInputEnabled(true);
}

engine::NodePtr HCUIManager::showNode(const std::shared_ptr<ViewBase>& sceneView, const std::string& viewName,
                                      PopupMask mask) {
    std::shared_ptr<ViewBase> view = app().createView(viewName);
    return push(sceneView, view, viewName, mask);
}

engine::NodePtr HCUIManager::showNode(const std::shared_ptr<ViewBase>& sceneView, const engine::NodePtr& node,
                                      PopupMask mask) {
    if (!node) throw std::invalid_argument("HCUIManager:showNode() - no node to show");
    // Removal works by name, so an unnamed node needs one made up.
    std::string name = node->name().empty() ? "oneNode" + nowSeconds() : node->name();
    return push(sceneView, node, name, mask);
}

engine::NodePtr HCUIManager::push(const std::shared_ptr<ViewBase>& sceneView, const engine::NodePtr& popup,
                                  const std::string& name, PopupMask mask) {
    if (!sceneView) throw std::invalid_argument("HCUIManager:showNode() - no scene view to show on");
    const bool masked = mask == PopupMask::Masked;
    // The node's name must match the key stored below, because closeTopPopup and onMaskTouch close
    // a popup by its node's name.
    popup->setName(name);
    setCurrentNode(popup);

    sceneView->nodeArray.push_back(PopupStackEntry{kEntryPrefix + name, masked, popup});
    // Read after the push, so the first popup has position 1.
    const std::size_t n = sceneView->nodeArray.size();
    // removeWithNode searches the current scene only, so the view that received the popup has to
    // become it.
    setCurrentScene(sceneView);

    // Made once for each scene view and starting hidden, so an unmasked popup alone does not
    // darken the scene.
    if (!sceneView->mask) {
        sceneView->mask = createMask();
        sceneView->mask->setScale(0);
        sceneView->addChild(sceneView->mask, popupZ(n) - 1);
    }

    auto* view = dynamic_cast<ViewBase*>(popup.get());
    // A view with a layout is centred through its layout root, which carries the size, while the
    // popup itself is scaled and placed.
    engine::NodePtr centred = view && view->getResourceNode() ? view->getResourceNode() : popup;
    centred->setAnchorPoint({0.5f, 0.5f});
    popup->setScale(0);
    popup->setPosition(kPopupCentre);

    // An unmasked popup leaves the mask alone: opened second over a masked first one, it gets base
    // + 4 while the mask stays at base + 1.
    if (masked) {
        sceneView->mask->setScale(1);
        sceneView->mask->setLocalZOrder(popupZ(n) - 1);
    }
    sceneView->addChild(popup, popupZ(n));

    // Rests at 0.95, not 1.
    HCUtilsEffect::effectScale(popup);
    return popup;
}

// With A, B and C open, closing B removes C at once, shrinks B away and makes A current. An
// unknown name changes nothing.
void HCUIManager::removeWithNode(const std::string& popupName) {
    std::shared_ptr<ViewBase> scene = HCCurrentScene();
    if (!scene) return;
    auto& stack = scene->nodeArray;
    const std::string key = kEntryPrefix + popupName;
    std::size_t found = stack.size();
    // Searched from the top, so of two popups with the same name the later one closes.
    for (std::size_t i = stack.size(); i-- > 0;) {
        if (stack[i].key == key) {
            found = i;
            break;
        }
    }
    if (found == stack.size()) return;

    while (stack.size() > found + 1) {
        // Copied and popped before the node is removed, so code that runs on removal no longer
        // finds the entry on the stack.
        PopupStackEntry above = stack.back();
        stack.pop_back();
        removeAtOnce(above);
    }
    PopupStackEntry closing = stack.back();
    stack.pop_back();

    // Off the stack at once: a second close during the shrink finds nothing.
    if (auto popup = closing.popup.lock()) {
        HCUtilsEffect::tweenScale(
            popup, kShrinkMs, 0.0f,
            [](const engine::NodePtr& node, const std::vector<std::any>&) { node->removeFromParent(); });
    }

    // Set while the closed popup is still shrinking, so the back key already reaches the one
    // beneath.
    setCurrentNode(stack.empty() ? nullptr : stack.back().popup.lock());

    if (!closing.masked || !scene->mask) return;
    // The mask drops under the highest masked popup left; i + 1 turns an index into a position.
    // With index 0 masked and index 1 not, it goes to popupZ(1) - 1, below both.
    for (std::size_t i = stack.size(); i-- > 0;) {
        if (stack[i].masked) {
            scene->mask->setLocalZOrder(popupZ(i + 1) - 1);
            return;
        }
    }
    // No masked popup is left.
    scene->mask->setScale(0);
}

std::shared_ptr<ViewBase> HCUIManager::HCCurrentScene() const {
    return currentScene_.lock();
}

engine::NodePtr HCUIManager::HCCurrentNode() const {
    return currentNode_.lock();
}

void HCUIManager::setCurrentScene(const std::shared_ptr<ViewBase>& sceneView) {
    currentScene_ = sceneView;
}

void HCUIManager::setCurrentNode(const engine::NodePtr& popup) {
    currentNode_ = popup;
}

// Returns whether a popup was there to take the key, so true also covers one that handled it and
// stayed open.
bool HCUIManager::closeTopPopup() {
    engine::NodePtr top = HCCurrentNode();
    if (!top) return false;
    // A popup that answers the back key itself stays.
    if (auto popup = std::dynamic_pointer_cast<ViewBase>(top); popup && popup->takeBackKey()) return true;
    if (auto scene = HCCurrentScene()) scene->removeWithNode(top->name());
    return true;
}

engine::NodePtr HCUIManager::createMask() {
    auto mask = engine::DrawNode::create();
    mask->setName(HCUtilsEffect::kMaskName);
    const float w = HCScenePixWidth;
    const float h = HCScenePixHeight;
    mask->drawPolygon({{0, 0}, {w, 0}, {w, h}, {0, h}}, engine::Color4F{0, 0, 0, 0.7f}, 1,
                      engine::Color4F{0, 0, 0, 0});
    mask->setContentSize({w, h});

    auto listener = engine::TouchListener::create();
    listener->swallow = true;
    // Captures nothing and looks up the current scene and popup at each touch, so the listener
    // keeps neither alive.
    listener->onBegan = [](const engine::Touch& touch) { return onMaskTouch(touch.location); };
    mask->addTouchListener(listener);
    return mask;
}

bool HCUIManager::onMaskTouch(engine::Vec2 location) {
    const HCUIManager& ui = services().HCUIManager();
    std::shared_ptr<ViewBase> scene = ui.HCCurrentScene();
    engine::NodePtr top = ui.HCCurrentNode();
    // Comparing with 0 exactly works because the mask's scale is only set to 0 or 1 here.
    if (!top || !scene || !scene->mask || scene->mask->scale() == 0) return false;

    // The popup is a child of the scene view, so its position is in that view's space and the
    // touch must be brought there too.
    const engine::Vec2 point = scene->convertToNodeSpace(location);
    const engine::Size size = frameSize(*top);
    const engine::Vec2 centre = top->position();
    // Edges count as inside: a 400 by 300 frame centred at (640, 360) spans x 440 to 840 and y 210
    // to 510.
    const bool inside = point.x >= centre.x - size.width / 2 && point.x <= centre.x + size.width / 2 &&
                        point.y >= centre.y - size.height / 2 && point.y <= centre.y + size.height / 2;
    if (!inside) scene->removeWithNode(top->name());
    // Also true inside the frame, so the mask claims a touch on a bare part of the popup and the
    // scene beneath does not get it.
    return true;
}
