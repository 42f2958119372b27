#pragma once
// The message registry: the registered message tables (each also published under its name), the lookup
// of a (main, sub) pair's entry with its memo, and the descriptor files registered with the codec once
// each. At most one table holding main-150 entries (a game's own) is registered at a time.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/core/MessageEntry.h"

class HCMsgManager {
public:
    // Publishes the table of modulePath under name, unless something is already published there. A table
    // with main-150 entries first drops every registered table that holds such entries.
    void regMessage(const std::string& name, const std::string& modulePath);
    void regMessage(const std::string& name, MessageTable& table);

    // The entry of the pair, or null. Registers its descriptor files (and its reply's) the first time;
    // a file that cannot be fetched or registered throws and is tried again on the next lookup.
    const MessageEntry* getProtoFromCommand(int mainCmd, int subCmd);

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
    static MessageTable* findModule(const std::string& modulePath);
    void dropTable(const std::string& name);
    void loadDescriptor(const std::string& filePath);

    std::map<std::string, MessageTable*> proto_;  // the registry: table name -> table
    std::map<std::string, MessageTable*> globals_;
    // Per table name, the entry found for a pair; never cleared (a table registered again is the same).
    std::map<std::string, std::map<std::pair<int, int>, const MessageEntry*>, std::less<>> memo_;
    std::set<std::string, std::less<>> _loadedPB;
};
