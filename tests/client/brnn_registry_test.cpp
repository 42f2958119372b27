// The bull table's messages through the registry: registering BRNNMsgDefine drops another game's
// main-150 table; a request's reply and a push arrive decoded in their types; (150, 101) and (150, 105),
// which no table holds, reach their handlers as bare pairs; a bet goes out with the area as text.
#include <gtest/gtest.h>

#include "app/games/brnn/proto/BRNNMsgDefine.h"
#include "msg_fixture.h"

namespace {

// Another game's table on main 150, registered before the bull table.
MessageEntry otherReply =
    MessageEntry::reply("OperateError_150_1", "common.message.OperateError", kCommonServerMessagePB);
// This push claims the pair (150, 1), which the bull table's bet message also uses, so the two
// tables collide on a number. It points at otherReply, which therefore has to live as long as it
// does; both sit at namespace scope.
MessageEntry otherPush = MessageEntry::push("CallOperateError_150_1", 150, 1, &otherReply);
MessageTable otherTable("proto.OtherGameMsgDefine", {&otherReply, &otherPush});

class BRNNRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        // addModule only ties a path to a table, and regMessage below asks for the same path, so
        // the modules come first. The other game is registered before the bull table because the
        // tests need the later registration to displace the earlier one.
        HCMsgManager::addModule("proto.OtherGameMsgDefine", otherTable);
        HCMsgManager::addModule("brnn.proto.BRNNMsgDefine", BRNNMsgDefine::table());
        world.registerSharedTables();
        world.registry().regMessage("OtherGameMsgDefine", "proto.OtherGameMsgDefine");
        world.registry().regMessage("BRNNMsgDefine", "brnn.proto.BRNNMsgDefine");
    }
    ClientWorld world;
};

TEST_F(BRNNRegistry, TheBullTableDropsAnotherGamesTable) {
    EXPECT_EQ(world.registry().global("OtherGameMsgDefine"), nullptr);
    EXPECT_EQ(world.registry().global("BRNNMsgDefine"), &BRNNMsgDefine::table());
    // Both tables define (150, 1), so getting the bull entry shows that the lookup by number has
    // moved along with the lookup by name.
    EXPECT_EQ(world.registry().getProtoFromCommand(150, 1), &BRNNMsgDefine::ClientMessageRequestAddBet_150_1);
    EXPECT_EQ(world.registry().getProtoFromCommand(150, 101), nullptr);
    // The shared table stays: registering a game's table clears the rival on its main command, not
    // everything registered earlier.
    EXPECT_TRUE(world.registry().isRegistered("CommonMsgDefine"));
}

TEST_F(BRNNRegistry, RepliesAndPushesArriveDecodedAndTheTwoBarePairsAsTheirNumbers) {
    Listener bets, starts, opens, ends;
    bets.listen(BRNNMsgDefine::ClientMessageRequestAddBet_150_1);
    starts.listen(BRNNMsgDefine::CallServerMessageGameStart_150_100);
    opens.listen(ServerMessageStartAddBet_150_101);
    ends.listen(ServerMessageGameEnd_150_105);

    world.host.inject(
        150, 1, "brnn.message.ServerMessageReplyAddBet",
        {{"ErrorCode", 0}, {"SingleScore", 1000}, {"BetArea", 2}, {"TotalBetScore", {0, 0, 1000, 0}}});
    ASSERT_EQ(bets.got.size(), 1u);
    EXPECT_TRUE(bets.got[0].isDecoded());
    EXPECT_EQ(bets.got[0].record()["BetArea"], 2);
    EXPECT_EQ(bets.got[0].record()["TotalBetScore"], (nlohmann::ordered_json{0, 0, 1000, 0}));

    world.host.inject(150, 100, "brnn.message.ServerMessageGameStart",
                      {{"Score", 5000}, {"CurrentPlayerCount", 6}, {"IsSystemBanker", true}});
    ASSERT_EQ(starts.got.size(), 1u);
    EXPECT_EQ(starts.got[0].record()["CurrentPlayerCount"], 6);

    world.host.inject(150, 101);
    // The seven bytes of body must leave no trace: the record checked below holds the two command
    // numbers and nothing else.
    world.host.inject(150, 105, std::string("ignored", 7));
    ASSERT_EQ(opens.got.size(), 1u);
    ASSERT_EQ(ends.got.size(), 1u);
    EXPECT_TRUE(opens.got[0].isBarePair());
    EXPECT_EQ(opens.got[0].record(), (nlohmann::ordered_json{{"mainCommand", 150}, {"subCommand", 101}}));
    EXPECT_EQ(ends.got[0].record(), (nlohmann::ordered_json{{"mainCommand", 150}, {"subCommand", 105}}));
    // Checked after all four messages, so a bare pair wrongly delivered to the bet or start
    // listener would raise its count to 2.
    EXPECT_TRUE(bets.got.size() == 1 && starts.got.size() == 1) << "nothing else reached the others";
}

TEST_F(BRNNRegistry, ABetGoesOutWithItsAreaAsTextAndTheEmptyRequestsWithNoBody) {
    // The area travels as the string "3" in the request, while the reply above carries it as the
    // number 2. Decoding the sent bytes shows that the text was not turned into a number.
    world.sockets().sendMessage(BRNNMsgDefine::ClientMessageRequestAddBet_150_1,
                                {{"BetArea", "3"}, {"SingleScore", 100000}});
    const auto bets = world.host.sentTo(150, 1);
    ASSERT_EQ(bets.size(), 1u);
    EXPECT_EQ(world.host.decodeSent(bets.front(), "brnn.message.ClientMessageRequestAddBet"),
              (nlohmann::ordered_json{{"BetArea", "3"}, {"SingleScore", 100000}}));

    // No fields are passed here, and the message must still go out once, with an empty body.
    world.sockets().sendMessage(BRNNMsgDefine::CallServerMessageReplyRecords_150_4);
    const auto records = world.host.sentTo(150, 4);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records.front().body.empty());
}

}  // namespace
