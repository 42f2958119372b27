/*
 * Builds the list of message handlers declared along a model's class chain and passes it to the
 * host, to add on creation and to remove on destruction. The list is kept, so removal presents the
 * same handlers that were added.
 */
#include "packages/mvc/ModelBase.h"

#include "packages/mvc/MvcHost.h"

const ModelClass& ModelBase::modelClass() {
    static const ModelClass root("ModelBase", typeid(ModelBase), nullptr, {});
    return root;
}

ModelBase::ModelBase() = default;
ModelBase::~ModelBase() = default;

void ModelBase::ctor(const std::string& name) {
    name_ = name;
}

void ModelBase::destory() {
    onDestory();
}

void ModelBase::onCreate() {
    _regAllNetListener();
}

void ModelBase::onDestory() {
    _removeAllNetListener();
}

std::vector<NetCallbackEntry>& ModelBase::getNetListeners() {
    // An empty result is kept too: a call made in a constructor, before the factory sets class_,
    // would fix the list as empty.
    if (!netListeners_) {
        std::vector<NetCallbackEntry> listeners;
        // The root has no base, so the walk ends before it.
        for (const ModelClass* cls = class_; cls && cls->base(); cls = cls->base()) {
            if (!cls->NET_CALLBACK()) continue;
            for (NetCallbackEntry& entry : cls->NET_CALLBACK()(*this))
                listeners.push_back(std::move(entry));
        }
        netListeners_ = std::move(listeners);
    }
    return *netListeners_;
}

const NetCallbackEntry* ModelBase::findNetListener(const MessageEntry& key) {
    for (const NetCallbackEntry& entry : getNetListeners()) {
        if (entry.key == &key) return &entry;
    }
    return nullptr;
}

void ModelBase::_updateNetListener(bool remove) {
    for (NetCallbackEntry& entry : getNetListeners()) {
        if (!entry.key) continue;
        if (remove) {
            MvcHost::get().removeNetCallback(*entry.key, entry.func);
        } else {
            // Weak, since the model owns this list and a shared pointer would keep it alive.
            if (!entry.params.has_value()) entry.params = weak_from_this();
            MvcHost::get().addNetCallback(*entry.key, entry.func, entry.params);
        }
    }
}
