/*
 * Builds a view from its class descriptor and ties its images and its model's listening to its
 * time on screen. The factory must set class_ before ctor() runs, because the own class's fields
 * decide what is built. The order there matters: the layout supplies nodes, the map turns them
 * into fields, and the bindings look those fields up. Later the engine's transition events lead to
 * onShow() and onClose(), while clicks, popups and back navigation go through the installed host.
 */
#include "packages/mvc/ViewBase.h"

#include <stdexcept>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "layout/Loader.h"
#include "packages/mvc/AppBase.h"
#include "packages/mvc/ModelBase.h"

namespace {
const char* const kCloseButton = "btnClose";

MvcHost& host() {
    return MvcHost::get();
}
}  // namespace

const ViewClass& ViewBase::viewClass() {
    static const ViewClass root("ViewBase", typeid(ViewBase), nullptr, {});
    return root;
}

ViewBase::ViewBase() = default;
ViewBase::~ViewBase() = default;

// Needs a shared_ptr that already owns the view, so it works from ctor() on but not inside a
// constructor.
std::shared_ptr<ViewBase> ViewBase::self() {
    return std::static_pointer_cast<ViewBase>(shared_from_this());
}

void ViewBase::ctor(const std::shared_ptr<AppBase>& app, const std::string& name,
                    const std::shared_ptr<ModelBase>& model) {
    app_ = app;
    name_ = name;
    mod_ = model;

    // A subclass that names no layout gets none from its base, and the images of its class chain
    // are then not registered either.
    const ViewClassFields& own = class_->own();
    if (own.RESOURCE_FILENAME) {
        createResoueceNode(*own.RESOURCE_FILENAME);
        if (own.RESOURCE_PREFIX) createResoueceMap(*own.RESOURCE_PREFIX);
        if (own.RESOURCE_BINDING) createResoueceBinding(*own.RESOURCE_BINDING);
        updateSpriteFrames(true);
    }
    // Only the scene being entered listens for keys; popups and helper views do not.
    if (host().currentSceneName() == name_) addBackKeyListener();
}

void ViewBase::onCreate() {
    engine::NodePtr button = field(kCloseButton);
    // Under a prefix such as "Login_", "btnClose" is not mapped as a field, so the layout root is
    // asked for it by name.
    if (!button && resourceNode_) button = resourceNode_->getChildByName(kCloseButton);
    if (!button) return;
    // The handler takes the view from its context argument and captures nothing, so it adds no
    // reference to the view.
    host().addClick(button, self(), [](HCClickContext& context, const engine::NodePtr&) {
        dynamic_cast<ViewBase&>(context).btnCloseHandler();
    });
}

void ViewBase::btnCloseHandler() {
    removeWithNode(name_);
}

void ViewBase::createResoueceNode(const std::string& key) {
    // The old layout goes before the new one is loaded, so a failed load leaves the view without
    // any. Fields that pointed into the old one are weak and read as null once their nodes are
    // destroyed.
    if (resourceNode_) {
        resourceNode_->removeFromParent();
        resourceNode_.reset();
    }
    const std::string* module = host().layoutModule(key);
    if (!module) {
        throw std::runtime_error("ViewBase:createResoueceNode() - no layout key \"" + key +
                                 "\" in the application's layouts");
    }
    layout::Created created = layout::create(*module);
    // A view's layout does not play: its timeline is dropped.
    if (!created.root) {
        throw std::runtime_error("ViewBase:createResoueceNode() - load resouce node from file \"" + key +
                                 "\" failed");
    }
    resourceNode_ = created.root;
    addChild(resourceNode_);
}

void ViewBase::createResoueceMap(const std::string& prefix) {
    if (!resourceNode_) return;
    // Pre-order, so of several nodes with one name the last one visited is kept.
    resourceNode_->walk([this, &prefix](engine::Node& node) {
        // The key is the full name, prefix included: "Login_BtnFastLogin" stays so under "Login_".
        // The map holds weak pointers, leaving ownership to the node tree.
        if (node.name().starts_with(prefix)) fields_[node.name()] = node.shared_from_this();
    });
}

void ViewBase::createResoueceBinding(const std::vector<ResourceBinding>& binding) {
    for (const ResourceBinding& entry : binding) {
        engine::NodePtr node = field(entry.node);
        if (!node) {
            // Bindings earlier in the list have already been passed to the host when this throws.
            throw std::runtime_error("ViewBase:createResoueceBinding() - view \"" + name_ +
                                     "\" has no node \"" + entry.node + "\" to bind");
        }
        MvcHost::ClickHandler release;
        if (entry.release) {
            release = [method = entry.release](HCClickContext& context, const engine::NodePtr& sender) {
                method(dynamic_cast<ViewBase&>(context), sender);
            };
        }
        host().addClick(node, self(), std::move(release));
    }
}

engine::NodePtr ViewBase::getNodeByName(std::string_view name) const {
    const auto& prefix = class_->own().RESOURCE_PREFIX;
    // A class without a prefix gets null for every name. A node stored by setField() under a name
    // outside the prefix is found by field() but not here.
    if (!prefix || !name.starts_with(*prefix)) return nullptr;
    return field(name);
}

engine::NodePtr ViewBase::field(std::string_view name) const {
    auto found = fields_.find(name);
    return found == fields_.end() ? nullptr : found->second.lock();
}

void ViewBase::setField(const std::string& name, const engine::NodePtr& node) {
    // Stored weakly: something else, usually the node tree, must keep the node alive.
    fields_[name] = node;
}

std::shared_ptr<ViewBase> ViewBase::showWithScene(SceneTransition transition, double time, bool physics) {
    setVisible(true);
    engine::ScenePtr scene = physics ? engine::Scene::createWithPhysics() : engine::Scene::create();
    scene->setName(name_);
    // Comes before the view joins the scene and the director switches, so the host has been told
    // of the scene when the view's enter events arrive.
    host().sceneShown(scene);
    scene->addChild(self());

    engine::Director& director = engine::Director::get();
    // With no scene running there is nothing to replace or fade from, so a requested fade is
    // ignored.
    if (!director.runningScene()) {
        director.runWithScene(scene);
    } else if (transition == SceneTransition::Fade) {
        director.replaceScene(scene, time);
    } else {
        director.replaceScene(scene);
    }
    // Runs straight after the director call, even when a fade has only begun; onShow() is the hook
    // that waits for the transition.
    if (const ViewMethod* done = class_->onSceneDone()) (*done)(*this);
    return self();
}

engine::NodePtr ViewBase::showWithNode(const std::string& viewName, PopupMask mask) {
    return host().showNode(self(), viewName, mask);
}

engine::NodePtr ViewBase::showWithNode(const engine::NodePtr& node, PopupMask mask) {
    return host().showNode(self(), node, mask);
}

void ViewBase::removeWithNode(const std::string& popupName) {
    host().removeWithNode(popupName);
}

void ViewBase::onShow() {}

void ViewBase::close() {
    // Does not detach the node, so onClose() can run again when the view later leaves the scene.
    onClose();
}

void ViewBase::onClose() {
    // The flag stops a second call from unregistering the images twice; the model's destory() is
    // called each time.
    if (spriteFramesRegistered_) updateSpriteFrames(false);
    if (mod_) mod_->destory();
}

void ViewBase::destory() {}

const SpriteFrameGroups& ViewBase::getSpriteFrames() {
    if (!spriteFrames_) {
        SpriteFrameGroups groups;
        // Goes from the own class towards the root, which has no base and is skipped. The result
        // is kept, so removal later uses the same lists as registration.
        for (const ViewClass* cls = class_; cls && cls->base(); cls = cls->base()) {
            if (!cls->own().RESOURCE_SPRITE_FRAME) continue;
            SpriteFrameLists lists = cls->own().RESOURCE_SPRITE_FRAME();
            groups.hongchuan.insert(groups.hongchuan.end(), lists.imageFolders.begin(),
                                    lists.imageFolders.end());
            groups.engine.insert(groups.engine.end(), lists.spriteSheets.begin(), lists.spriteSheets.end());
        }
        spriteFrames_ = std::move(groups);
    }
    return *spriteFrames_;
}

void ViewBase::updateSpriteFrames(bool add) {
    const SpriteFrameGroups& groups = getSpriteFrames();
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    if (add) {
        for (const std::string& folder : groups.hongchuan)
            host().addImageFolder(folder);
        for (const std::string& sheet : groups.engine)
            cache.addSpriteFramesWithFile(sheet);
    } else {
        for (const std::string& folder : groups.hongchuan)
            host().removeImageFolder(folder);
        for (const std::string& sheet : groups.engine)
            cache.removeSpriteFramesFromFile(sheet);
    }
    spriteFramesRegistered_ = add;
}

std::optional<std::string> ViewBase::backView() const {
    // The instance's value wins. Setting it to nullopt does not switch the back key off but brings
    // the class chain's target back.
    if (BACK_VIEW_) return BACK_VIEW_;
    if (const std::string* declared = class_->backView()) return *declared;
    return std::nullopt;
}

void ViewBase::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    onShow();
}

void ViewBase::onExitTransitionDidStart() {
    engine::Node::onExitTransitionDidStart();
    // Clean-up happens as the exit transition starts, so during a fade the model has already been
    // told to stop listening.
    onClose();
}

void ViewBase::addBackKeyListener() {
    auto listener = engine::KeyListener::create();
    // Weak, because the listener is attached to this view and a shared pointer in its callback
    // could keep the view alive.
    std::weak_ptr<ViewBase> weakSelf = self();
    // Backspace reaches key listeners as Back; the menu key and every other key do nothing.
    listener->onReleased = [weakSelf](engine::KeyCode code) {
        if (code != engine::KeyCode::Back) return;
        if (auto view = weakSelf.lock()) view->onBackKey();
    };
    addKeyListener(listener);
}

void ViewBase::onBackKey() {
    // An open popup takes the key first. After that a view without a back target ignores it, even
    // if its class declares a keyHandler; with a target, the handler runs in place of the scene
    // change.
    if (host().closeTopPopup()) return;
    std::optional<std::string> back = backView();
    if (!back) return;
    if (const ViewMethod* handler = class_->keyHandler()) {
        (*handler)(*this);
    } else {
        host().showScene(*back);
    }
}
