#pragma once
// Message tables: every message between client and servers is named by a (main, sub) pair and
// described by an entry of a table. Entries live in static storage and are referred to by address,
// so a reply entry is a pointer to another entry of the same table. The tables (CommonMsgDefine and the
// others) are generated from the message options of the .proto files; docs/messages.md shows how.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct MessageEntry {
    std::string name;  // "RequestLoginByAccount_0_2"; empty for a bare pair
    // Request and push entries carry the pair; reply entries carry neither.
    std::optional<int> mainCommand;
    std::optional<int> subCommand;
    std::string package;                          // full type name of the body; empty for a push
    std::string filePath;                         // descriptor file of `package`; empty for none
    const MessageEntry* callback = nullptr;       // the reply entry: decodes what arrives on the pair
    std::optional<nlohmann::ordered_json> proto;  // preset body that replaces any body on sending

    bool hasPair() const { return mainCommand.has_value() && subCommand.has_value(); }

    static MessageEntry request(std::string name, int mainCmd, int subCmd, std::string package,
                                std::string filePath, const MessageEntry* reply);
    static MessageEntry push(std::string name, int mainCmd, int subCmd, const MessageEntry* reply);
    static MessageEntry reply(std::string name, std::string package, std::string filePath);
    // A pair without table entry, sent with an empty body or listened to for bare pushes.
    static MessageEntry bare(int mainCmd, int subCmd);
};

// One module of entries ("proto.CommonMsgDefine"), in the order they are declared.
class MessageTable {
public:
    MessageTable(std::string moduleName, std::vector<MessageEntry*> entries)
        : moduleName_(std::move(moduleName)), entries_(std::move(entries)) {}

    const std::string& moduleName() const { return moduleName_; }
    const std::vector<MessageEntry*>& entries() const { return entries_; }
    // The request or push entry of the pair; reply entries are never found this way.
    MessageEntry* find(int mainCmd, int subCmd) const;
    MessageEntry* find(std::string_view name) const;
    bool holdsMain(int mainCmd) const;

private:
    std::string moduleName_;
    std::vector<MessageEntry*> entries_;
};

// The host's "logon connection ready": a pseudo-message of the host, in no table and no .proto file.
inline const MessageEntry HostServerReady_1000_2 = MessageEntry::bare(1000, 2);
