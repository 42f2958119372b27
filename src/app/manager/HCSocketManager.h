#pragma once
// The dispatcher: sends bodies for table entries through the host, decodes what the host delivers and
// hands it to every callback registered for its pair, and raises events for the servers' operation
// error (99, 0) and lost connections while the state machine runs (the prompts handle them).
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/HCCallbackKey.h"
#include "app/core/MessageEntry.h"
#include "app/core/NetMessage.h"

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

    // What the dispatcher raises, for whoever handles it (the prompts, wired by the composition root);
    // neither is raised unless the state machine runs (HCSMWork).
    struct Events {
        std::function<void()> disconnected;
        std::function<void(const nlohmann::ordered_json& body)> serverError;  // the (99, 0) body
    };
    Events events;

private:
    struct Registration {
        std::uint64_t order = 0;
        NetHandler func;
        std::any params;
    };
    using CallbackList = std::vector<std::shared_ptr<Registration>>;

    CallbackList* listOf(int mainCmd, int subCmd);
    void dispatch(const CallbackList& list, const NetMessage& message);
    void raiseServerError(const nlohmann::ordered_json& body);

    // main -> sub -> callbacks in registration order; a list once made stays, even empty.
    std::map<int, std::map<int, CallbackList>> callbacks_;
    std::uint64_t registrations_ = 0;
    std::uint64_t listChanges_ = 0;  // additions and removals, so a dispatch knows its place still holds
};
