#pragma once
// The base of every model: the owner of its view's message handlers. Each model class may declare
// NET_CALLBACK, the list of (message, handler) pairs it listens to; the lists of the class and of its
// bases (own class first) are registered with the dispatcher when the model is created and removed when
// its view closes.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "app/core/MessageEntry.h"
#include "app/core/NetMessage.h"

class ModelBase;
class ViewBase;

// One element of a NET_CALLBACK list.
struct NetCallbackEntry {
    // A registered table's entry, or a bare pair (MessageEntry::bare) kept in static storage; compared
    // by address in findNetListener.
    const MessageEntry* key = nullptr;
    NetHandler func;
    // The handler's first argument; left empty, the model (a weak_ptr<ModelBase>) is put here.
    std::any params;
};

class ModelClass {
public:
    using NetCallbackFn = std::function<std::vector<NetCallbackEntry>(ModelBase& model)>;

    ModelClass(std::string name, std::type_index type, const ModelClass* base, NetCallbackFn netCallback)
        : name_(std::move(name)), type_(type), base_(base), NET_CALLBACK_(std::move(netCallback)) {}

    // The descriptor of Self, derived from Base (ModelBase or another model class); `netCallback` is
    // Self's own NET_CALLBACK, or none.
    template <class Self, class Base>
    static ModelClass declare(std::string name,
                              std::vector<NetCallbackEntry> (Self::*netCallback)() = nullptr) {
        NetCallbackFn fn;
        if (netCallback) {
            fn = [netCallback](ModelBase& model) { return (dynamic_cast<Self&>(model).*netCallback)(); };
        }
        return ModelClass(std::move(name), typeid(Self), &Base::modelClass(), std::move(fn));
    }

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    const ModelClass* base() const { return base_; }
    const NetCallbackFn& NET_CALLBACK() const { return NET_CALLBACK_; }

private:
    std::string name_;
    std::type_index type_;
    const ModelClass* base_;
    NetCallbackFn NET_CALLBACK_;
};

template <class M>
const ModelClass& modelClassOf() {
    const ModelClass& declared = M::modelClass();
    if (declared.type() == std::type_index(typeid(M))) return declared;
    static const ModelClass undeclared(typeid(M).name(), typeid(M), &declared, {});
    return undeclared;
}

class ModelBase : public std::enable_shared_from_this<ModelBase> {
public:
    static const ModelClass& modelClass();

    ModelBase();
    virtual ~ModelBase();
    ModelBase(const ModelBase&) = delete;
    ModelBase& operator=(const ModelBase&) = delete;

    // The second step of construction, run by the factory: keeps the model's full module path.
    void ctor(const std::string& name);

    std::shared_ptr<ViewBase> getView() const { return view_.lock(); }
    const std::string& getName() const { return name_; }
    // Removes every handler from the dispatcher.
    void destory();
    // Registers every handler; an override calls this first.
    virtual void onCreate();
    virtual void onDestory();

    // The NET_CALLBACK lists of the class chain, built at the first call and kept.
    std::vector<NetCallbackEntry>& getNetListeners();
    // The entry whose key is that very table entry (not an equal one), or null.
    const NetCallbackEntry* findNetListener(const MessageEntry& key);

    void _regAllNetListener() { _updateNetListener(false); }
    void _removeAllNetListener() { _updateNetListener(true); }
    void _updateNetListener(bool remove);

    const ModelClass& modelClassOfInstance() const { return *class_; }

protected:
    // A NET_CALLBACK entry for a method of this model; the handler does nothing once the model has gone.
    template <class M, class Method>
    NetCallbackEntry on(const MessageEntry& key, Method method) {
        auto self = std::dynamic_pointer_cast<M>(shared_from_this());
        return NetCallbackEntry{&key, NetHandler::of(self, method), {}};
    }
    // The same for a handler that reads nothing of the message.
    template <class M>
    NetCallbackEntry on(const MessageEntry& key, void (M::*method)()) {
        std::weak_ptr<M> self = std::dynamic_pointer_cast<M>(shared_from_this());
        NetHandler handler(HCCallbackKey::member(static_cast<const M*>(self.lock().get()), method),
                           [self, method](const std::any&, const NetMessage&) {
                               if (auto model = self.lock()) (model.get()->*method)();
                           });
        return NetCallbackEntry{&key, std::move(handler), {}};
    }

private:
    friend class MvcRegistry;
    friend class AppBase;

    std::string name_;
    std::weak_ptr<ViewBase> view_;
    std::optional<std::vector<NetCallbackEntry>> netListeners_;
    const ModelClass* class_ = &ModelBase::modelClass();
};
