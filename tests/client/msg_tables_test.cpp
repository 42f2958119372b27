// The shared message tables against the descriptor files: every type an entry names is in the file
// the entry names, keys match their pairs, pairs are unique and none uses the games' main command.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "msg_fixture.h"

namespace {

// Reply entries carry no pair and are left out of the count, so a table holds more entries than
// this number.
struct TableCase {
    MessageTable* table;
    std::size_t pairs;  // request and push entries
};

// A local static, so the tables are first asked for when a test runs and not while this file's
// globals are being set up. A pair added to a table needs its count raised here.
const std::vector<TableCase>& sharedTables() {
    static const std::vector<TableCase> tables{{&CommonMsgDefine::table(), 12},
                                               {&LogonMsgDefine::table(), 14},
                                               {&GateMsgDefine::table(), 1},
                                               {&GameMsgDefine::table(), 14}};
    return tables;
}

// A new codec for each call keeps types registered from another file from hiding a wrong file
// name. An unreadable file counts as not holding the type.
bool typeIsInFile(host::TestHost& host, const std::string& type, const std::string& file) {
    host::Codec codec;
    const auto bytes = host.getData(file);
    if (!bytes) return false;
    codec.registerFile(*bytes);
    return codec.hasType(type);
}

TEST(MessageTables, EveryEntryNamesATypeOfItsOwnDescriptorFile) {
    ClientWorld world;
    for (const auto& [table, expectedPairs] : sharedTables()) {
        std::size_t pairs = 0;
        for (const MessageEntry* entry : table->entries()) {
            SCOPED_TRACE(table->moduleName() + " " + entry->name);
            if (!entry->package.empty()) {
                EXPECT_TRUE(typeIsInFile(world.host, entry->package, entry->filePath));
            }
            // Must come before the suffix is built, which dereferences mainCommand and subCommand;
            // a reply entry has neither.
            if (!entry->hasPair()) {
                EXPECT_FALSE(entry->package.empty());  // a reply entry
                continue;
            }
            ++pairs;
            // RequestLoginByAccount_0_2, for example, has main command 0 and subcommand 2, so its
            // name must end in "_0_2".
            const std::string suffix =
                "_" + std::to_string(*entry->mainCommand) + "_" + std::to_string(*entry->subCommand);
            EXPECT_TRUE(entry->name.ends_with(suffix));
            // A push sends nothing, so it has no type or file of its own and must have a reply
            // entry. CallServerMessageAllPlayersInfo_151_6 must point to an entry named
            // ServerMessageAllPlayersInfo_151_6.
            if (entry->name.starts_with("Call")) {
                EXPECT_TRUE(entry->package.empty());
                EXPECT_TRUE(entry->filePath.empty());
                ASSERT_NE(entry->callback, nullptr);
                EXPECT_EQ("Call" + entry->callback->name, entry->name);
            }
            // A request may have no reply entry. Where there is one, it must be the very object
            // its own table finds by that name, which fails if the reply was left out of the
            // table.
            if (entry->callback) {
                EXPECT_EQ(table->find(entry->callback->name), entry->callback);
                EXPECT_FALSE(entry->callback->hasPair());
            }
        }
        EXPECT_EQ(pairs, expectedPairs) << table->moduleName();
    }
}

TEST(MessageTables, PairsAreUniqueAcrossTablesAndNoneIsAGameCommand) {
    // Declared outside the table loop, so a pair repeated in two different tables fails just like
    // one repeated within a table.
    std::set<std::pair<int, int>> seen;
    for (const auto& [table, expectedPairs] : sharedTables()) {
        // Main command 150 is left to the game tables, which replace one another; a shared table
        // holding it would compete with them for the same pairs.
        EXPECT_FALSE(table->holdsMain(150)) << table->moduleName();
        for (const MessageEntry* entry : table->entries()) {
            if (!entry->hasPair()) continue;
            EXPECT_TRUE(seen.insert({*entry->mainCommand, *entry->subCommand}).second) << entry->name;
        }
    }
}

TEST(MessageTables, EntriesThatBreakThePattern) {
    // Guest registration and account login send logon types and are answered with the common record.
    for (const MessageEntry* login :
         {&CommonMsgDefine::RequestFastRegister_0_0, &CommonMsgDefine::RequestLoginByAccount_0_2}) {
        EXPECT_EQ(login->filePath, kLogonServerMessagePB) << login->name;
        EXPECT_EQ(login->callback->package, "common.message.ReplyPlayerDetailInfo");
    }
    // A request without a reply entry is allowed, so code that follows callback has to expect
    // null.
    EXPECT_EQ(LogonMsgDefine::RequestVerifyCode_0_4.callback, nullptr);
    EXPECT_EQ(GameMsgDefine::CallServerMessageAllPlayersInfo_151_6.callback->package,
              "game.message.ServerMessageAllPlayersInfo");
    EXPECT_EQ(CommonMsgDefine::table().find(151, 1), nullptr);  // the logout is a bare pair
    EXPECT_EQ(CommonMsgDefine::table().find(1000, 2), nullptr);
}

}  // namespace
