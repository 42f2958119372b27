/*
 * Keeps the registered message tables and turns a (main, sub) pair into its entry and codec types.
 * Lookups search proto_, while globals_ publishes tables by name and decides whether a
 * registration is skipped. Resolving loads the descriptor files a pair needs, then asks the codec
 * for the types and caches the answer; registering or dropping a table empties that cache. Tables
 * are held by plain pointer, so they must outlive their registration.
 */
#include "app/manager/HCMsgManager.h"

#include <stdexcept>
#include <vector>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/GameMsgDefine.h"
#include "app/messages/GateMsgDefine.h"
#include "app/messages/LogonMsgDefine.h"
#include "engine/base/Log.h"
#include "host/Codec.h"
#include "host/HostServices.h"

namespace {
constexpr int kGameMain = 150;

// Built on first use, so modules can be added while other static objects are still being set up.
// One map serves every manager.
std::map<std::string, MessageTable*>& addedModules() {
    static std::map<std::string, MessageTable*> modules;
    return modules;
}
}  // namespace

void HCMsgManager::addModule(const std::string& modulePath, MessageTable& table) {
    // A second call with the same path replaces the earlier table.
    addedModules()[modulePath] = &table;
}

MessageTable* HCMsgManager::findModule(const std::string& modulePath) {
    // The built-in tables are searched first, so a module added under one of their paths is not
    // reached.
    for (MessageTable* table : {&CommonMsgDefine::table(), &LogonMsgDefine::table(), &GateMsgDefine::table(),
                                &GameMsgDefine::table()}) {
        if (table->moduleName() == modulePath) return table;
    }
    auto found = addedModules().find(modulePath);
    return found == addedModules().end() ? nullptr : found->second;
}

void HCMsgManager::regMessage(const std::string& name, const std::string& modulePath) {
    // Tested before the module is looked up, so a published name returns quietly even when
    // modulePath is unknown.
    if (globals_.contains(name)) return;
    MessageTable* table = findModule(modulePath);
    if (!table) throw std::runtime_error("no message table module " + modulePath);
    regMessage(name, *table);
}

void HCMsgManager::regTable(const std::string& name, const std::string& modulePath, MessageTable& table) {
    addModule(modulePath, table);
    regMessage(name, table);
}

void HCMsgManager::regMessage(const std::string& name, MessageTable& table) {
    if (globals_.contains(name)) return;
    if (table.holdsMain(kGameMain)) {
        // Names are collected first because dropTable erases from proto_, which would break an
        // iteration in progress.
        std::vector<std::string> games;
        for (const auto& [registered, other] : proto_) {
            if (other->holdsMain(kGameMain)) games.push_back(registered);
        }
        for (const auto& game : games)
            dropTable(game);
    }
    globals_[name] = &table;
    proto_[name] = &table;
    forgetResolutions();
}

void HCMsgManager::cleanGameProto() {
    for (const auto& [name, table] : proto_) {
        if (table->holdsMain(kGameMain)) {
            dropTable(name);  // invalidates the loop; one table per call
            return;
        }
    }
}

void HCMsgManager::dropTable(const std::string& name) {
    auto found = proto_.find(name);
    if (found == proto_.end()) return;
    for (const MessageEntry* entry : found->second->entries()) {
        if (entry->mainCommand == kGameMain && !entry->filePath.empty()) _loadedPB.erase(entry->filePath);
    }
    // name may refer to the key inside proto_ itself, as cleanGameProto passes it, so it is used
    // here before the erase below destroys that key.
    globals_.erase(name);
    proto_.erase(found);
    forgetResolutions();
}

MessageTable* HCMsgManager::global(const std::string& name) const {
    auto found = globals_.find(name);
    return found == globals_.end() ? nullptr : found->second;
}

// A null table frees the name, so a later regMessage under it goes through. proto_ is not touched,
// so the cached resolutions still hold.
void HCMsgManager::setGlobal(const std::string& name, MessageTable* table) {
    if (table) {
        globals_[name] = table;
    } else {
        globals_.erase(name);
    }
}

HCMsgManager::Resolution HCMsgManager::resolve(int mainCmd, int subCmd) {
    host::Codec* codec = services().installed.codec;
    // The cached type pointers came from the codec they were resolved with, so they are dropped
    // when another one is installed.
    if (codec != resolvedWith_) {
        forgetResolutions();
        resolvedWith_ = codec;
    }
    // Main fills the upper 32 bits and sub the lower: (1, 2) gives 4294967298. Going through
    // uint32 keeps the sign bits of a negative sub out of the main half.
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(mainCmd)) << 32 |
                              static_cast<std::uint32_t>(subCmd);
    if (auto known = resolved_.find(key); known != resolved_.end()) return known->second;

    Resolution found;
    // proto_ is ordered by name, so if two tables hold the pair, the one whose name sorts first
    // wins.
    for (const auto& [name, table] : proto_) {
        if ((found.entry = table->find(mainCmd, subCmd))) break;
    }
    if (const MessageEntry* entry = found.entry) {
        // Throws before anything is kept, so a file that failed is fetched again next time.
        if (!entry->filePath.empty()) loadDescriptor(entry->filePath);
        if (entry->callback && !entry->callback->filePath.empty()) loadDescriptor(entry->callback->filePath);
        if (codec && !entry->package.empty()) found.body = codec->findType(entry->package);
        if (codec && entry->callback && !entry->callback->package.empty())
            found.reply = codec->findType(entry->callback->package);
    }
    resolved_.emplace(key, found);
    return found;
}

void HCMsgManager::loadDescriptor(const std::string& filePath) {
    if (_loadedPB.contains(filePath)) return;
    std::optional<std::string> bytes = services().HCHostBridge().getData(filePath);
    if (!bytes) throw std::runtime_error("descriptor file not found: " + filePath);
    services().codec().registerFile(*bytes);
    // Marked only once registered, so a failure is tried again on the next use.
    _loadedPB.insert(filePath);
}
