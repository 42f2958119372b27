#pragma once
// What a message callback receives and the callback itself.
//
// Callbacks need an identity, since models remove them by (object, function): a NetHandler carries an
// HCCallbackKey next to its invoker. NetHandler::of(model, &Model::handler) gives the same key each time
// it is made from the same object and member function; a lambda gets a key from its owner and a number.
#include <any>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/core/HCCallbackKey.h"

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
    // The body through its generated accessors (LogonMsgDefine::ReplyUserInfo and the like).
    template <class Body>
    Body as() const {
        return Body(record_);
    }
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
