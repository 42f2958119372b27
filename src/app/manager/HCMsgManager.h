#pragma once
// The message registry: the registered message tables (each also published under its name), the lookup
// of a (main, sub) pair's entry, and the descriptor files registered with the codec once each. At most
// one table holding main-150 entries (a game's own) is registered at a time.
//
// A pair is resolved once: its entry, with its descriptor files loaded and the codec's types of its body
// and its reply's found, is kept by pair (a pair no table holds too) until the registered tables change.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/core/MessageEntry.h"
#include "host/Codec.h"

class HCMsgManager {
public:
    // Publishes the table of modulePath under name, unless something is already published there. A table
    // with main-150 entries first drops every registered table that holds such entries.
    void regMessage(const std::string& name, const std::string& modulePath);
    void regMessage(const std::string& name, MessageTable& table);
    // The generated tables by their types, each under its own name: regMessage<LogonMsgDefine>().
    template <class... Tables>
    void regMessage() {
        (regTable(Tables::kName, Tables::kModule, Tables::table()), ...);
    }

    // What a pair resolves to. The types are null where the entry has no body (or no reply), or where the
    // codec does not know the name (the codec's own error then comes from encoding or decoding by name).
    struct Resolution {
        const MessageEntry* entry = nullptr;  // null: no registered table holds the pair
        const host::Codec::Type* body = nullptr;
        const host::Codec::Type* reply = nullptr;
    };
    // Registers the entry's descriptor files (and its reply's) the first time; a file that cannot be
    // fetched or registered throws and is tried again on the next lookup.
    Resolution resolve(int mainCmd, int subCmd);
    // The entry of the pair, or null, as resolve finds it.
    const MessageEntry* getProtoFromCommand(int mainCmd, int subCmd) { return resolve(mainCmd, subCmd).entry; }

    // Drops the registered table that holds main-150 entries, if any, forgetting the marks of the files
    // its main-150 entries name. One table per call.
    void cleanGameProto();

    // The table published under name, or null.
    MessageTable* global(const std::string& name) const;
    // Publishes a table under name without registering it (as other code may set a global).
    void setGlobal(const std::string& name, MessageTable* table);
    bool isRegistered(const std::string& name) const { return proto_.contains(name); }
    bool isLoaded(const std::string& filePath) const { return _loadedPB.contains(filePath); }

    // Makes a game's table loadable by its module path ("proto.BRNNMsgDefine"); the shared four are built in.
    static void addModule(const std::string& modulePath, MessageTable& table);

private:
    void regTable(const std::string& name, const std::string& modulePath, MessageTable& table);
    static MessageTable* findModule(const std::string& modulePath);
    void dropTable(const std::string& name);
    void loadDescriptor(const std::string& filePath);
    void forgetResolutions() { resolved_.clear(); }

    std::map<std::string, MessageTable*> proto_;  // the registry: table name -> table
    std::map<std::string, MessageTable*> globals_;
    // Pair -> what it resolved to, for the tables registered now and the codec it was resolved with.
    std::unordered_map<std::uint64_t, Resolution> resolved_;
    const host::Codec* resolvedWith_ = nullptr;
    std::set<std::string, std::less<>> _loadedPB;
};
