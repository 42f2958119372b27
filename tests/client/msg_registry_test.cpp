// The registry: one game table at a time, globals that block registration, descriptor files fetched
// once and again after a failure or a drop.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "msg_fixture.h"

namespace {

// Two games' tables sharing (150, 1) with different reply types; the bull table names a descriptor on
// its push entry, as a game's table may.
MessageEntry brnnReply =
    MessageEntry::reply("ReplyCharityInfo_150_1", "common.message.ReplyCharityInfo", kCommonServerMessagePB);
// Built with request() rather than push() because this form takes a descriptor file; the type name
// stays empty, so the only type behind the pair is the one of brnnReply.
MessageEntry brnnPush =
    MessageEntry::request("CallReplyCharityInfo_150_1", 150, 1, "", kGameServerMessagePB, &brnnReply);
// The table is given the addresses of its entries, so they must outlive it; lookups hand back
// these same objects, which is why the tests compare pointers.
MessageTable brnnTable("proto.BRNNMsgDefine", {&brnnReply, &brnnPush});

MessageEntry texasReply =
    MessageEntry::reply("OperateError_150_1", "common.message.OperateError", kCommonServerMessagePB);
// Names no descriptor file itself; the file needed to decode this push comes from texasReply.
MessageEntry texasPush = MessageEntry::push("CallOperateError_150_1", 150, 1, &texasReply);
MessageTable texasTable("proto.TexasMsgDefine", {&texasReply, &texasPush});

class Registry : public ::testing::Test {
protected:
    // The module paths are made known first, since regMessage() finds a table by its path. Both
    // games' tables are known here but neither is registered; each test does that itself.
    void SetUp() override {
        HCMsgManager::addModule("proto.BRNNMsgDefine", brnnTable);
        HCMsgManager::addModule("proto.TexasMsgDefine", texasTable);
        world.registerSharedTables();
    }
    // Adds the comparison's result, 0 or 1, for each recorded getData call. The count runs from
    // the start of the test's world, so a fetch after a drop raises it to 2 instead of starting
    // again.
    std::size_t fetches(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& call : world.host.calls().to("HCHostBridge", "getData"))
            count += call.args[0] == path;
        return count;
    }
    ClientWorld world;
};

TEST_F(Registry, AGameTableReplacesTheOtherGameTableOnly) {
    world.registry().regMessage("BRNNMsgDefine", "proto.BRNNMsgDefine");
    // No cleanGameProto() in between: registering the second game's table must itself push out the
    // first one, both its global and its registration.
    world.registry().regMessage("TexasMsgDefine", "proto.TexasMsgDefine");
    EXPECT_EQ(world.registry().global("BRNNMsgDefine"), nullptr);
    EXPECT_FALSE(world.registry().isRegistered("BRNNMsgDefine"));
    EXPECT_EQ(world.registry().global("TexasMsgDefine"), &texasTable);
    for (const char* shared : {"CommonMsgDefine", "LogonMsgDefine", "GateMsgDefine", "GameMsgDefine"}) {
        EXPECT_TRUE(world.registry().isRegistered(shared)) << shared;
    }
    Listener listener;
    listener.listen(texasPush);
    // Both games claim (150, 1), so a body of the second game's reply type decodes correctly only
    // if the pair now leads to texasReply.
    world.host.inject(150, 1, "common.message.OperateError", {{"ErrorCode", 7}});
    ASSERT_EQ(listener.got.size(), 1u);
    EXPECT_EQ(listener.got[0].record(), (nlohmann::ordered_json{{"ErrorCode", 7}}));
}

TEST_F(Registry, CleanGameProtoDropsOneGameTableAndForgetsOnlyItsMainCommandFiles) {
    world.registry().cleanGameProto();  // no game table: nothing changes
    EXPECT_TRUE(world.registry().isRegistered("GameMsgDefine"));

    world.registry().regMessage("BRNNMsgDefine", "proto.BRNNMsgDefine");
    // The lookup has to come before the isLoaded() checks, because resolving a pair is what brings
    // in its files: the one named on the push entry and the one named on its reply.
    ASSERT_NE(world.registry().getProtoFromCommand(150, 1), nullptr);
    EXPECT_TRUE(world.registry().isLoaded(kGameServerMessagePB));
    EXPECT_TRUE(world.registry().isLoaded(kCommonServerMessagePB));

    world.registry().cleanGameProto();
    EXPECT_FALSE(world.registry().isRegistered("BRNNMsgDefine"));
    EXPECT_EQ(world.registry().global("BRNNMsgDefine"), nullptr);
    EXPECT_EQ(world.registry().getProtoFromCommand(150, 1), nullptr);
    EXPECT_FALSE(world.registry().isLoaded(kGameServerMessagePB));
    EXPECT_TRUE(world.registry().isLoaded(kCommonServerMessagePB));  // named only by its reply entry

    world.registry().cleanGameProto();
    for (const char* shared : {"CommonMsgDefine", "LogonMsgDefine", "GateMsgDefine", "GameMsgDefine"}) {
        EXPECT_TRUE(world.registry().isRegistered(shared)) << shared;
    }

    world.registry().regMessage("BRNNMsgDefine", "proto.BRNNMsgDefine");
    ASSERT_NE(world.registry().getProtoFromCommand(150, 1), nullptr);
    // One fetch from the lookup before the clean and one from the lookup after it make 2; had the
    // mark survived the clean, the count would have stayed at 1.
    EXPECT_EQ(fetches(kGameServerMessagePB), 2u);  // again after its mark was forgotten
}

TEST_F(Registry, APairIsResolvedAgainWheneverTheRegisteredTablesChange) {
    // This miss must not be remembered, or the table registered on the next line would stay
    // invisible for the pair.
    EXPECT_EQ(world.registry().getProtoFromCommand(150, 1), nullptr);  // no table holds it yet
    world.registry().regMessage("BRNNMsgDefine", "proto.BRNNMsgDefine");
    EXPECT_EQ(world.registry().getProtoFromCommand(150, 1), &brnnPush);
    world.registry().regMessage("TexasMsgDefine", "proto.TexasMsgDefine");  // replaces the bull table
    // A remembered hit is as harmful as a remembered miss: it would still point to brnnPush, an
    // entry of a table that is no longer registered.
    EXPECT_EQ(world.registry().getProtoFromCommand(150, 1), &texasPush);

    Listener listener;
    listener.listen(texasPush);
    world.host.inject(150, 1, "common.message.OperateError", {{"ErrorCode", 7}});
    ASSERT_EQ(listener.got.size(), 1u);
    EXPECT_EQ(listener.got[0].record(), (nlohmann::ordered_json{{"ErrorCode", 7}})) << "decoded as the new reply";

    world.registry().cleanGameProto();
    EXPECT_EQ(world.registry().getProtoFromCommand(150, 1), nullptr);
}

// Uses its own world instead of the fixture, whose SetUp registers the shared tables and so would
// already have taken the name CommonMsgDefine.
TEST(RegistryGlobals, ANameAlreadyPublishedIsNotRegisteredAgainWhateverTableIsBehindIt) {
    ClientWorld world;
    // The logon table is published under the common table's name. Registration looks at the name
    // alone, so neither table gets registered and (0, 2), a pair of the common table, resolves to
    // null.
    world.registry().setGlobal("CommonMsgDefine", &LogonMsgDefine::table());
    world.registry().regMessage("CommonMsgDefine", "proto.CommonMsgDefine");
    EXPECT_FALSE(world.registry().isRegistered("CommonMsgDefine"));
    EXPECT_EQ(world.registry().getProtoFromCommand(0, 2), nullptr);
    // The name is free here, so registration goes on to look up the module path, and an unknown
    // path throws.
    EXPECT_THROW(world.registry().regMessage("Missing", "proto.NoSuchTable"), std::runtime_error);
}

TEST_F(Registry, EachDescriptorFileIsFetchedOncePerProcess) {
    // The pair (1, 0) stands first and last, so a repeated lookup is covered as well as different
    // pairs. Spelling out std::pair on the first element fixes the element type for the bare
    // braces after it.
    for (auto [mainCmd, subCmd] : {std::pair{1, 0}, {1, 6}, {0, 3}, {7, 1}, {1, 0}}) {
        ASSERT_NE(world.registry().getProtoFromCommand(mainCmd, subCmd), nullptr);
    }
    EXPECT_EQ(fetches(kLogonServerMessagePB), 1u);
    // A pair that no table holds gives null, unlike a known pair whose descriptor file cannot be
    // read, which throws.
    EXPECT_EQ(world.registry().getProtoFromCommand(5, 5), nullptr);
}

TEST_F(Registry, AMissingDescriptorFileFailsTheLookupAndIsTriedAgainNextTime) {
    // The bytes are read while the package roots still exist; once these are emptied, this copy is
    // what brings the file back further down.
    const auto bytes = world.host.getData(kLogonServerMessagePB);
    ASSERT_TRUE(bytes.has_value()) << "descriptor files not built";
    world.host.setPackageRoots({});
    EXPECT_THROW(world.registry().getProtoFromCommand(1, 0), std::runtime_error);
    // The mark may be set only after a successful load. If the failed attempt set it, the later
    // lookup would skip the fetch and never recover.
    EXPECT_FALSE(world.registry().isLoaded(kLogonServerMessagePB));
    {
        engine::LogCapture log;  // through the host's call, the failure stays in the client
        EXPECT_NO_THROW(world.host.inject(1, 0));
        EXPECT_TRUE(log.contains("descriptor file not found: proto/logon_server_message.pb"));
    }
    // Putting the file back is enough: the same registry, with no new registration, succeeds at
    // its next lookup.
    world.host.setDataFile(kLogonServerMessagePB, *bytes);
    EXPECT_NE(world.registry().getProtoFromCommand(1, 0), nullptr);
    EXPECT_TRUE(world.registry().isLoaded(kLogonServerMessagePB));
}

}  // namespace
