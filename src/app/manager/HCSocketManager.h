#pragma once
// The dispatcher: sends bodies for table entries through the host, decodes what the host delivers and
// hands it to every callback registered for its pair, handles the servers' operation error (99, 0) and
// lost connections.
//
// Callbacks need an identity, since models remove them by (object, function): a NetHandler carries an
// HCCallbackKey next to its invoker. NetHandler::of(model, &Model::handler) gives the same key each time
// it is made from the same object and member function; a lambda gets a key from its owner and a number.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/HCCallbackKey.h"
#include "app/modules/proto/MessageEntry.h"

// What a callback receives: nothing (an entry without a reply entry), the bare pair of a message that
// no table holds, or the decoded body.
class NetMessage {
public:
    enum class Kind { Absent, BarePair, Decoded };

    static NetMessage absent(int mainCmd, int subCmd) { return {Kind::Absent, mainCmd, subCmd, nullptr}; }
    static NetMessage barePair(int mainCmd, int subCmd) {
        return {Kind::BarePair, mainCmd, subCmd, {{"mainCommand", mainCmd}, {"subCommand", subCmd}}};
    }
    static NetMessage decoded(int mainCmd, int subCmd, nlohmann::ordered_json body) {
        return {Kind::Decoded, mainCmd, subCmd, std::move(body)};
    }

    Kind kind() const { return kind_; }
    bool present() const { return kind_ != Kind::Absent; }
    bool isBarePair() const { return kind_ == Kind::BarePair; }
    bool isDecoded() const { return kind_ == Kind::Decoded; }
    // The body or the bare record; null when absent.
    const nlohmann::ordered_json& record() const { return record_; }
    const nlohmann::ordered_json* operator->() const { return &record_; }
    // The pair the message arrived on, whatever its kind.
    int mainCommand() const { return mainCmd_; }
    int subCommand() const { return subCmd_; }

private:
    NetMessage(Kind kind, int mainCmd, int subCmd, nlohmann::ordered_json record)
        : kind_(kind), mainCmd_(mainCmd), subCmd_(subCmd), record_(std::move(record)) {}

    Kind kind_;
    int mainCmd_;
    int subCmd_;
    nlohmann::ordered_json record_;
};

// A message callback with its identity; called as func(params, message).
class NetHandler {
public:
    using Fn = std::function<void(const std::any& params, const NetMessage& message)>;

    NetHandler() = default;
    NetHandler(HCCallbackKey key, Fn fn) : key_(key), fn_(std::move(fn)) {}

    template <class T>
    static NetHandler of(T* target, void (T::*method)(const NetMessage&)) {
        return {HCCallbackKey::member(target, method),
                [target, method](const std::any&, const NetMessage& m) { (target->*method)(m); }};
    }
    template <class T>
    static NetHandler of(T* target, void (T::*method)(const std::any&, const NetMessage&)) {
        return {HCCallbackKey::member(target, method),
                [target, method](const std::any& p, const NetMessage& m) { (target->*method)(p, m); }};
    }
    // Does nothing once the target has gone.
    template <class T, class Method>
    static NetHandler of(const std::shared_ptr<T>& target, Method method) {
        std::weak_ptr<T> weak = target;
        NetHandler bound = of(target.get(), method);
        return {bound.key_, [weak, fn = std::move(bound.fn_)](const std::any& p, const NetMessage& m) {
                    if (auto alive = weak.lock()) fn(p, m);
                }};
    }
    static NetHandler of(void (*fn)(const std::any&, const NetMessage&)) {
        return {HCCallbackKey::function(fn), fn};
    }

    const HCCallbackKey& key() const { return key_; }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(const std::any& params, const NetMessage& message) const { fn_(params, message); }

private:
    HCCallbackKey key_;
    Fn fn_;
};

class HCSocketManager {
public:
    // With no body and no preset body: the pair goes out with an empty body, no lookup, no log.
    // Otherwise the preset body (when set) replaces body, which is encoded as the pair's entry type;
    // a pair no registered table holds, or a body the codec refuses, throws and sends nothing.
    void sendMessage(const MessageEntry& entry);
    void sendMessage(const MessageEntry& entry, const nlohmann::ordered_json& body);

    // One message from the host; conn is not used.
    void recvMessage(int conn, int mainCmd, int subCmd, const std::string& data, std::size_t length);

    // Nothing happens unless both func and params are given.
    void addNetCallback(const MessageEntry& entry, NetHandler func, std::any params);
    // Removes the first registration of the pair whose func has that identity.
    void removeNetCallback(const MessageEntry& entry, const HCCallbackKey& func);
    void removeNetCallback(const MessageEntry& entry, const NetHandler& func) {
        removeNetCallback(entry, func.key());
    }
    std::size_t callbackCount(int mainCmd, int subCmd) const;

    // "{name=value,...}" with nested records and lists (positions from 1 as names); password and
    // verification-code fields are left out at any depth.
    static std::string showProtoMsg(const nlohmann::ordered_json& record);

    void onConnect(int kind);
    void onDisconnect(int kind);

private:
    struct Registration {
        std::uint64_t order = 0;
        NetHandler func;
        std::any params;
    };
    using CallbackList = std::vector<std::shared_ptr<Registration>>;

    CallbackList* listOf(int mainCmd, int subCmd);
    void dispatch(const CallbackList& list, const NetMessage& message);
    void showOperateError(const nlohmann::ordered_json& body);

    // main -> sub -> callbacks in registration order; a list once made stays, even empty.
    std::map<int, std::map<int, CallbackList>> callbacks_;
    std::uint64_t registrations_ = 0;
};
