/*
 * Carries messages between the client and the host. An outgoing body is resolved by its pair
 * through HCMsgManager, encoded and handed to the host bridge; incoming bytes are resolved the
 * same way, decoded and dispatched to the callbacks registered for the pair. Callbacks carry a
 * growing order number, which lets a dispatch go on correctly when a callback changes the list
 * being walked. Server errors and lost connections leave through events instead, and only while
 * HCSMWork is set.
 */
#include "app/manager/HCSocketManager.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCProtectedCall.h"
#include "app/manager/HCMsgManager.h"
#include "engine/base/Log.h"
#include "host/Codec.h"
#include "host/HostServices.h"

namespace {

// A decoded body of this pair goes to the serverError event, not to callbacks registered for the
// pair.
constexpr int kOperateErrorMain = 99;
constexpr int kOperateErrorSub = 0;

// Lottery of the logon records is the session's game ticket (see HCGameModel::sendLoginMsg).
constexpr std::array<std::string_view, 6> kSecretFields{"LoginPass", "InsurePass", "PassWord", "NewPass",
                                                        "VerifyCode", "Lottery"};

// The match is exact, case included, so a new secret field must be listed under its precise name
// to stay out of the log.
bool isSecret(std::string_view field) {
    return std::find(kSecretFields.begin(), kSecretFields.end(), field) != kSecretFields.end();
}

// Declared ahead because appendField and appendValue call each other to walk nested values.
void appendValue(std::string& out, const nlohmann::ordered_json& value);

// first belongs to one record or list and is cleared only when a field is written, so a secret
// field skipped at the front leaves no stray comma.
void appendField(std::string& out, bool& first, std::string_view name, const nlohmann::ordered_json& value) {
    if (!first) out += ',';
    first = false;
    out += name;
    out += '=';
    appendValue(out, value);
}

// Recurses through records and lists: {"a":7,"PassWord":"x","b":[5,6]} becomes {a=7,b={1=5,2=6}}.
void appendValue(std::string& out, const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [name, field] : value.items()) {
            if (!isSecret(name)) appendField(out, first, name, field);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '{';
        bool first = true;
        std::size_t position = 0;
        for (const auto& element : value)
            appendField(out, first, std::to_string(++position), element);
        out += '}';
    } else if (value.is_string()) {
        // Strings go out without quotes or escapes, so the text is for reading and cannot be
        // parsed back.
        out += value.get_ref<const std::string&>();
    } else {
        out += value.dump();
    }
}

host::HostServices& hostBridge() {
    return services().HCHostBridge();
}

std::pair<int, int> pairOf(const MessageEntry& entry) {
    // Checked before the optionals are dereferenced below.
    if (!entry.hasPair()) throw std::invalid_argument("message entry " + entry.name + " has no (main, sub)");
    return {*entry.mainCommand, *entry.subCommand};
}

}  // namespace

std::string HCSocketManager::showProtoMsg(const nlohmann::ordered_json& record) {
    std::string out;
    appendValue(out, record);
    return out;
}

void HCSocketManager::sendMessage(const MessageEntry& entry) {
    // A null value stands for "no body", so a preset body of the entry still applies.
    sendMessage(entry, nlohmann::ordered_json());
}

void HCSocketManager::sendMessage(const MessageEntry& entry, const nlohmann::ordered_json& given) {
    const auto [mainCmd, subCmd] = pairOf(entry);
    // Only null counts as no body; an empty object goes through lookup and encoding.
    if (given.is_null() && !entry.proto) {
        hostBridge().hostSendMessage(mainCmd, subCmd, "", std::nullopt);
        return;
    }
    const nlohmann::ordered_json& body = entry.proto ? *entry.proto : given;
    // May fetch and register descriptor files; a failure there reaches the caller before anything
    // is sent.
    const HCMsgManager::Resolution resolved = services().HCMsgManager().resolve(mainCmd, subCmd);
    const MessageEntry* found = resolved.entry;
    if (!found) {
        throw std::runtime_error("no registered message table holds (" + std::to_string(mainCmd) + ", " +
                                 std::to_string(subCmd) + ")");
    }
    if (found->package.empty()) throw std::runtime_error(found->name + " takes no body");
    const std::string bytes = resolved.body ? services().codec().encode(*resolved.body, body)
                                            : services().codec().encode(found->package, body);
    hostBridge().hostSendMessage(mainCmd, subCmd, bytes, bytes.size());
    if (body.is_object()) {
        HC_LOG(Debug) << "send " << found->name << " " << showProtoMsg(body);
    }
}

// Exceptions from resolve, such as a missing descriptor file, leave this method, while a failed
// decode is logged here and the message dropped.
void HCSocketManager::recvMessage(int, int mainCmd, int subCmd, const std::string& data, std::size_t length) {
    HC_LOG(Debug) << mainCmd << '\t' << subCmd;
    const HCMsgManager::Resolution resolved = services().HCMsgManager().resolve(mainCmd, subCmd);
    const MessageEntry* entry = resolved.entry;
    // Points into callbacks_. Map nodes do not move and lists are not removed, so it stays valid
    // while callbacks register for other pairs.
    CallbackList* list = listOf(mainCmd, subCmd);

    if (!entry) {
        // A list exists once a callback was ever added for the pair, so after the last removal the
        // message still takes the dispatch path, which then calls nobody.
        if (!list) {
            HC_LOG(Info) << "pb file not resisiter\t" << mainCmd << '\t' << subCmd;
            return;
        }
        HC_LOG(Debug) << "empty command";
        dispatch(*list, NetMessage::barePair(mainCmd, subCmd));
        return;
    }

    // An entry without a reply type gives nothing to decode: data is ignored and the callbacks
    // learn only that the pair arrived.
    if (!entry->callback) {
        if (list && !list->empty()) dispatch(*list, NetMessage::absent(mainCmd, subCmd));
        return;
    }

    nlohmann::ordered_json body;
    try {
        // substr stops at the end of data, so too large a length does no harm; 10 bytes with
        // length 6 decode the first 6.
        const std::string_view bytes = std::string_view(data).substr(0, length);
        body = resolved.reply ? services().codec().decode(*resolved.reply, bytes)
                              : services().codec().decode(entry->callback->package, std::string(bytes));
    } catch (const std::exception& error) {
        HC_LOG(Error) << "cannot decode (" << mainCmd << ", " << subCmd << ") as " << entry->callback->package
                      << ": " << error.what();
        return;
    }
    HC_LOG(Debug) << showProtoMsg(body);

    // Stands after decoding because the event needs the body, and before the list check because
    // the error must be raised without a callback too.
    if (mainCmd == kOperateErrorMain && subCmd == kOperateErrorSub) {
        raiseServerError(body);
        return;
    }
    if (!list || list->empty()) {
        HC_LOG(Info) << "not regisiter:\t" << mainCmd << '\t' << subCmd;
        return;
    }
    dispatch(*list, NetMessage::decoded(mainCmd, subCmd, std::move(body)));
}

void HCSocketManager::raiseServerError(const nlohmann::ordered_json& body) {
    if (session().HCSMWork && events.serverError) events.serverError(body);
}

void HCSocketManager::dispatch(const CallbackList& list, const NetMessage& message) {
    // Walks by registration order rather than position, so a callback registered during the dispatch is
    // called after the earlier ones and one removed before its turn is skipped. Positions move only when
    // a list changes, so the place is looked up again only then.
    std::uint64_t lastCalled = 0;
    std::size_t next = 0;
    // The counter is shared by all pairs, so a change to another list also causes a new search,
    // which then finds the same place.
    std::uint64_t seen = listChanges_;
    while (true) {
        // With orders 1, 2, 3, let callback 2 remove 1. The list is now 2, 3 and lastCalled is 2,
        // so the search gives index 1, callback 3; the old place, index 2, would have ended the
        // walk without calling it.
        if (seen != listChanges_) {
            seen = listChanges_;
            next = static_cast<std::size_t>(
                std::upper_bound(list.begin(), list.end(), lastCalled,
                                 [](std::uint64_t order, const auto& r) { return order < r->order; }) -
                list.begin());
        }
        if (next >= list.size()) return;
        const std::shared_ptr<Registration> registration = list[next++];  // survives its own removal
        lastCalled = registration->order;
        // Each callback has its own protected call, so one that fails does not take the turn from
        // those after it.
        HCProtectedCall([&] { registration->func(registration->params, message); });
    }
}

// Searches with find because operator[] would create a list, and recvMessage reads null as "no
// callback was ever added".
HCSocketManager::CallbackList* HCSocketManager::listOf(int mainCmd, int subCmd) {
    auto bySub = callbacks_.find(mainCmd);
    if (bySub == callbacks_.end()) return nullptr;
    auto list = bySub->second.find(subCmd);
    return list == bySub->second.end() ? nullptr : &list->second;
}

void HCSocketManager::addNetCallback(const MessageEntry& entry, NetHandler func, std::any params) {
    // An empty std::any counts as missing, so a callback that needs no parameters must still be
    // given some value.
    if (!func || !params.has_value()) return;
    const auto [mainCmd, subCmd] = pairOf(entry);
    auto registration = std::make_shared<Registration>();
    // Orders start at 1, above the 0 a dispatch begins with, and only grow, so push_back keeps
    // each list sorted as upper_bound requires.
    registration->order = ++registrations_;
    registration->func = std::move(func);
    registration->params = std::move(params);
    callbacks_[mainCmd][subCmd].push_back(std::move(registration));
    ++listChanges_;
}

void HCSocketManager::removeNetCallback(const MessageEntry& entry, const HCCallbackKey& func) {
    // An entry without a pair is ignored here, whereas addNetCallback throws for one.
    if (!entry.hasPair()) return;
    CallbackList* list = listOf(*entry.mainCommand, *entry.subCommand);
    if (!list) return;
    // A function registered twice needs two removals, and the older registration goes first.
    auto found =
        std::find_if(list->begin(), list->end(), [&func](const auto& r) { return r->func.key() == func; });
    if (found != list->end()) {
        // Only the registration goes; the list stays in the map even when empty, so a dispatch
        // walking it keeps a valid reference.
        list->erase(found);
        ++listChanges_;
    }
}

std::size_t HCSocketManager::callbackCount(int mainCmd, int subCmd) const {
    auto bySub = callbacks_.find(mainCmd);
    if (bySub == callbacks_.end()) return 0;
    auto list = bySub->second.find(subCmd);
    return list == bySub->second.end() ? 0 : list->second.size();
}

void HCSocketManager::onConnect(int) {}

void HCSocketManager::onDisconnect(int) {
    HC_LOG(Info) << "disconnection";
    if (session().HCSMWork && events.disconnected) events.disconnected();
    // Runs after the event, and whether or not the state machine is working.
    if (services().hooks.waitClose) services().hooks.waitClose();
}
