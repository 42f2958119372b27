// The table generator on a game's own .proto file outside proto/ (msgtables/sample_game_message.proto):
// the entries it makes, in pair order, a request answered with its own type, a reply type of the shared
// files, a bare pair, and the servers' pair constants from the same declarations.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "msg_fixture.h"
#include "sample/SampleMsgDefine.h"
#include "sample_message_pairs.h"
#include "shared_message_pairs.h"

namespace {

// A flat copy of one table entry, so that whole tables can be compared by value and printed. The
// reply is held by name and not by address.
struct Row {
    std::string name;
    std::optional<std::pair<int, int>> pair;  // none for a reply entry
    std::string package;
    std::string filePath;
    std::string callback;  // the reply entry's name, "" for none
};

// Keeps the order of the table, since the order is part of what is tested.
std::vector<Row> rowsOf(const MessageTable& table) {
    std::vector<Row> rows;
    for (const MessageEntry* entry : table.entries()) {
        Row row{entry->name, std::nullopt, entry->package, entry->filePath,
                entry->callback ? entry->callback->name : ""};
        // The commands may be read only after hasPair(); a reply entry has none, and its row keeps
        // an empty pair.
        if (entry->hasPair()) row.pair = std::pair(*entry->mainCommand, *entry->subCommand);
        rows.push_back(row);
    }
    return rows;
}

// Prints for example "ClientMessageFold_150_2 150/2 ..." and puts "-" where a reply entry has no
// pair.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name << " "
         << (row.pair ? std::to_string(row.pair->first) + "/" + std::to_string(row.pair->second) : "-") << " "
         << row.package << " " << row.filePath << " -> " << row.callback;
}

// Comparing two vectors of rows needs this, and it has to be in the namespace of Row to be found.
bool operator==(const Row& a, const Row& b) {
    return a.name == b.name && a.pair == b.pair && a.package == b.package && a.filePath == b.filePath &&
           a.callback == b.callback;
}

constexpr const char* kSamplePB = "proto/sample_game_message.pb";

TEST(GeneratedTables, ListEveryEntryByPairWithItsReplyFirst) {
    // Rows go up by pair, with a reply just before the request that leads to it. One type can
    // serve several entries: ServerMessageReplyAddBet is the reply for both 150/1 and 150/102. The
    // entry for 150/102 has no type or file of its own, only a reply. 150/5 gets no row because it
    // is a bare pair.
    const std::vector<Row> expected{
        {"ServerMessageReplyAddBet_150_1", std::nullopt, "sample.message.ServerMessageReplyAddBet", kSamplePB,
         ""},
        {"ClientMessageRequestAddBet_150_1", std::pair(150, 1), "sample.message.ClientMessageRequestAddBet",
         kSamplePB, "ServerMessageReplyAddBet_150_1"},
        {"ClientMessageFold_150_2", std::pair(150, 2), "sample.message.ClientMessageFold", kSamplePB, ""},
        {"ReplyGetCharity_150_3", std::nullopt, "common.message.ReplyGetCharity", kCommonServerMessagePB, ""},
        {"ClientMessageClaim_150_3", std::pair(150, 3), "sample.message.ClientMessageClaim", kSamplePB,
         "ReplyGetCharity_150_3"},
        // Its reply has the same key and is reached only through the request.
        {"BuyChipsSetting_150_4", std::pair(150, 4), "sample.message.BuyChipsSetting", kSamplePB,
         "BuyChipsSetting_150_4"},
        {"ServerMessageReplyAddBet_150_102", std::nullopt, "sample.message.ServerMessageReplyAddBet",
         kSamplePB, ""},
        {"CallServerMessageReplyAddBet_150_102", std::pair(150, 102), "", "",
         "ServerMessageReplyAddBet_150_102"},
    };
    MessageTable& table = SampleMsgDefine::table();
    EXPECT_EQ(table.moduleName(), "sample.proto.SampleMsgDefine");
    EXPECT_EQ(rowsOf(table), expected);

    for (const MessageEntry* entry : table.entries()) {
        if (entry->callback) {
            // With no pair on the replies, looking up a pair can only ever give the request.
            EXPECT_FALSE(entry->callback->hasPair()) << entry->name;
        }
    }
    // Request and reply share the key BuyChipsSetting_150_4 here. Both lookups must return the
    // address of the request; the reply is then reached through its callback field.
    EXPECT_EQ(table.find(150, 4), &SampleMsgDefine::BuyChipsSetting_150_4);
    EXPECT_EQ(table.find("BuyChipsSetting_150_4"), &SampleMsgDefine::BuyChipsSetting_150_4);
    EXPECT_EQ(SampleMsgDefine::BuyChipsSetting_150_4.callback->package, "sample.message.BuyChipsSetting");
    // A bare pair is a constant outside the table: the lookup finds nothing, while the constant
    // still has both commands and an empty name.
    EXPECT_EQ(table.find(150, 5), nullptr);
    EXPECT_EQ(RequestGiveUp_150_5.mainCommand, 150);
    EXPECT_EQ(RequestGiveUp_150_5.subCommand, 5);
    EXPECT_TRUE(RequestGiveUp_150_5.name.empty());
}

TEST(GeneratedTables, NameTypesThatTheirDescriptorFilesHold) {
    ClientWorld world;
    // Two roots are needed because the sample entries use their own descriptor file and, for
    // ReplyGetCharity, one of the shared files.
    world.host.setPackageRoots({HC_SAMPLE_PACKAGE_DIR, std::filesystem::path(HC_BINARY_DIR) / "package"});
    for (const MessageEntry* entry : SampleMsgDefine::table().entries()) {
        // An entry without a type of its own, such as the one for 150/102, is checked through its
        // reply.
        const MessageEntry* typed = entry->package.empty() ? entry->callback : entry;
        const auto bytes = world.host.getData(typed->filePath);
        ASSERT_TRUE(bytes) << typed->filePath;
        // A new codec for each entry means that the type must come from the file this entry names,
        // and not from one registered in an earlier round.
        host::Codec codec;
        codec.registerFile(*bytes);
        EXPECT_TRUE(codec.hasType(typed->package)) << entry->name;
    }
}

TEST(GeneratedTables, GiveTheServersTheSamePairs) {
    namespace pairs = msgpairs::SampleMsgDefine;
    // These are checked while compiling, so a pair that differs stops the build instead of failing
    // a test. Note that the reply constant has the pair 150/1 here, while the client's entry of
    // the same name has none.
    static_assert(pairs::ClientMessageRequestAddBet_150_1 == msgpairs::Pair{150, 1});
    static_assert(pairs::ServerMessageReplyAddBet_150_1 == msgpairs::Pair{150, 1});  // the answer's pair
    static_assert(pairs::CallServerMessageReplyAddBet_150_102 == msgpairs::Pair{150, 102});
    static_assert(pairs::BuyChipsSetting_150_4 == msgpairs::Pair{150, 4});
    static_assert(msgpairs::RequestGiveUp_150_5 == msgpairs::Pair{150, 5});
    static_assert(msgpairs::kMainSample == 150);
    // And the shared ones, as the stand-in servers route them.
    static_assert(msgpairs::CommonMsgDefine::RequestLoginByAccount_0_2 == msgpairs::Pair{0, 2});
    static_assert(msgpairs::CommonMsgDefine::ReplyPlayerDetailInfo_151_0 == msgpairs::Pair{151, 0});
    static_assert(msgpairs::RequestLogout_151_1 == msgpairs::Pair{151, 1});
    // Ties the two sides together: the client's table entry and the servers' constant must agree
    // on the sub command.
    EXPECT_EQ(*CommonMsgDefine::RequestLoginByAccount_0_2.subCommand,
              msgpairs::CommonMsgDefine::RequestLoginByAccount_0_2.second);
}

}  // namespace
