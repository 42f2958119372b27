// The bull table's messages: BRNNMsgDefine's forty entries, and every type they name encoded and decoded
// by its full name from the packaged descriptor file, as the client sends and reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "app/games/brnn/proto/BRNNMsgDefine.h"
#include "host/Codec.h"

namespace {

using Json = nlohmann::ordered_json;

// Read in binary mode, since text mode can alter bytes on some platforms. A file that cannot be
// opened gives an empty string and no error here, so it shows only once the codec uses it.
std::string packaged(const std::string& path) {
    std::ifstream in(std::filesystem::path(HC_BINARY_DIR) / "package" / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Json player(std::int64_t id) {
    // The score does not fit in 32 bits, whose largest unsigned value is 4294967295, so a narrower
    // field would come back changed. The name mixes multi-byte characters with angle brackets,
    // which must pass through untouched.
    return {{"UserID", id}, {"NickName", "牛仔<b>"}, {"FaceId", 3}, {"Gender", 2}, {"Score", 123456789012LL}};
}

Json hand(int first) {
    // The negative WinRate checks that the field keeps its sign.
    return {{"OxNum", 10}, {"WinRate", -3}, {"Cards", {first, first + 1, first + 2, first + 3, first + 4}}};
}

// The fields shared by the four snapshot messages; samples adds to copies of it what belongs to
// each phase.
Json snapshotCommon() {
    return {{"HonoredSeatScoreMinLimit", 100000},
            {"IsSystemBanker", false},
            {"GameIntervalTime", 10},
            {"TotalBetTime", 15},
            {"HonoredInfo", {{{"HonoredSiteId", 5}, {"PlayerInfo", player(7)}}}},
            {"CurrentPlayerCount", 12},
            {"BankerInfo", {{"BaseInfo", player(8)}}},
            {"SelfInfo", player(9)},
            {"PrizePoolScore", 5000000}};
}

// A record of every type the table names, with every field set.
std::map<std::string, Json> samples() {
    std::map<std::string, Json> s;
    // BetArea is a text in the request but a number in the reply below. The comparison is strict
    // about this, so "3" must come back as a text.
    s["ClientMessageRequestAddBet"] = {{"BetArea", "3"}, {"SingleScore", 1000000}};
    s["ServerMessageReplyAddBet"] = {{"ErrorCode", 5},
                                     {"SingleScore", 100},
                                     {"BetArea", 2},
                                     {"TotalBetScore", {1, 2, 3, 4}},
                                     {"ScoreCumulative", 99}};
    s["ClientMessageRequestHonoredSite"] = {{"HonoredSiteId", 4}};
    s["ServerMessageReplyHonoredSite"] = {{"ErrorCode", 1}, {"HonoredSiteId", 4}};
    // Its only field is 0, yet the round trip demands non-empty bytes, so a zero that was set must
    // really be written.
    s["ClientMessageRequestGiveupHonoredSite"] = {{"HonoredSiteId", 0}};
    s["ServerMessageReplyGiveupHonoredSite"] = {{"HonoredSiteId", 3}};
    s["ServerMessageReplyRecords"] = {
        {"Items", {{{"Tian", true}, {"Di", false}, {"Xuan", true}, {"Huang", false}}}}};
    s["ServerMessageReplyCallBanker"] = {
        {"ErrorCode", 3}, {"IsSystemBanker", true}, {"BankersInfo", {player(1)}}};
    s["ServerMessageReplyGiveupBanker"] = {{"ErrorCode", 1}};
    s["ServerMessageReplyBankersInfo"] = {{"IsSystemBanker", false}, {"BankersInfo", {player(1), player(2)}}};
    s["ServerMessageAllPlayerInfo"] = {{"PlayersInfo", {player(3)}}};
    s["ServerMessageGameStart"] = {
        {"Score", 5000},
        {"CurrentPlayerCount", 9},
        {"IsSystemBanker", false},
        {"BankerInfo", {{"BaseInfo", player(4)}}},
        {"HonoredSimpleInfo", {{{"HonoredSiteId", 1}, {"PlayerInfo", player(5)}}}}};
    // A bet list inside HonoredBetInfo has a fifth entry, equal to the sum of the four areas: 100
    // + 0 + 0 + 0 = 100. The table-wide BetScore has the four areas only.
    s["ServerMessageOutGivingBetInfo"] = {
        {"IsLast", true},
        {"BetScore", {100, 0, 1000, 0}},
        {"HonoredBetInfo", {{{"HonoredSiteId", 2}, {"BetScore", {100, 0, 0, 0, 100}}}}}};
    s["ServerMessageSendCardsInfo"] = {{"Cards", {hand(1), hand(17), hand(33), hand(49), hand(6)}}};
    // Here too the fifth number is the sum of the first four: 100 - 200 + 300 - 400 = -200 for the
    // banker, and 1 + 2 + 3 + 4 = 10 in AreaWinLost.
    s["ServerMessageSettlementResult"] = {
        {"BankerWinLostScore", {100, -200, 300, -400, -200}},
        {"PlayerWinLostScore", {-100, 200, 0, 0, 100}},
        {"Score", 7000},
        {"PrizePoolScore", 123},
        {"Infos", {{{"WinLostScore", 900}, {"PlayerInfo", player(6)}}}},
        {"HonoredsSettlement", {{{"HonoredSiteId", 3}, {"AreaWinLost", {1, 2, 3, 4, 10}}, {"Score", 77}}}}};
    s["ServerMessageOutGivingHonoredSite"] = {{"HonoredSiteId", 5}, {"PlayerInfo", player(7)}};
    s["ServerMessageOutGivingGiveUpHonoredSite"] = {{"HonoredSiteId", 5}};
    s["ServerMessageChangeBanker"] = {{"IsSystemBanker", true}};
    s["ServerMessagePlayerCountChange"] = {{"CurrentPlayerCount", 3}};
    s["ServerScenceMessageFree"] = snapshotCommon();
    Json betting = snapshotCommon();
    betting["BetTimeRemaining"] = 7;
    betting["TotalBetInfo"] = {100, 200, 300, 400};
    s["ServerScenceMessageAddBet"] = betting;
    // Dealing has the bets and the five hands but no BetTimeRemaining, as betting is over. The
    // settlement snapshot takes the same record.
    Json dealing = snapshotCommon();
    dealing["TotalBetInfo"] = {1, 0, 0, 0};
    dealing["Cards"] = {hand(1), hand(17), hand(33), hand(49), hand(6)};
    s["ServerScenceMessageSendCard"] = dealing;
    s["ServerScenceMessageSettlement"] = dealing;
    return s;
}

// Every field of `sent` comes back with its value (the decoder spells out the absent ones besides).
void expectContains(const Json& got, const Json& sent, const std::string& path) {
    // Objects may come back with extra keys, but a list must match in length and order and a plain
    // value exactly. A failed ASSERT ends only the call it is in, so the caller's loop goes on to
    // the remaining fields.
    if (!sent.is_object()) {
        if (sent.is_array()) {
            ASSERT_TRUE(got.is_array()) << path;
            ASSERT_EQ(got.size(), sent.size()) << path;
            for (std::size_t i = 0; i < sent.size(); ++i)
                expectContains(got[i], sent[i], path + "[" + std::to_string(i) + "]");
            return;
        }
        EXPECT_EQ(got, sent) << path;
        return;
    }
    ASSERT_TRUE(got.is_object()) << path;
    for (const auto& [key, value] : sent.items()) {
        ASSERT_TRUE(got.contains(key)) << path << "." << key;
        expectContains(got[key], value, path + "." + key);
    }
}

TEST(BRNNMessages, TheTableHoldsTwentyPairsOfEntries) {
    MessageTable& table = BRNNMsgDefine::table();
    EXPECT_EQ(table.moduleName(), "brnn.proto.BRNNMsgDefine");
    EXPECT_EQ(table.entries().size(), 40u);
    std::set<int> subs;
    for (const MessageEntry* entry : table.entries()) {
        // Of the forty entries, the twenty with a command pair are the ones looked up by number.
        // Each points through callback to its partner, which has no pair and names the type to
        // decode.
        if (!entry->hasPair()) continue;
        EXPECT_EQ(*entry->mainCommand, 150) << entry->name;
        // insert reports false for a number already in the set, so a sub command used twice fails
        // here, by name.
        EXPECT_TRUE(subs.insert(*entry->subCommand).second) << entry->name;
        ASSERT_TRUE(entry->callback) << entry->name;
        EXPECT_EQ(entry->callback->filePath, kBrnnMessagePB);
    }
    EXPECT_EQ(subs, (std::set<int>{1,   2,   3,   4,   5,   6,   7,   8,   100, 102,
                                   103, 104, 106, 107, 108, 109, 151, 152, 153, 154}));
    // 101 and 105 come without a body, so there is nothing to decode and the table has no entry
    // for them; their numbers live in constants of their own.
    EXPECT_EQ(table.find(150, 101), nullptr);
    EXPECT_EQ(table.find(150, 105), nullptr);
    EXPECT_EQ(ServerMessageStartAddBet_150_101.subCommand, 101);
    EXPECT_EQ(ServerMessageGameEnd_150_105.subCommand, 105);
    EXPECT_EQ(BRNNMsgDefine::ClientMessageRequestAddBet_150_1.package,
              "brnn.message.ClientMessageRequestAddBet");
    EXPECT_EQ(BRNNMsgDefine::ClientMessageRequestAddBet_150_1.callback,
              &BRNNMsgDefine::ServerMessageReplyAddBet_150_1);
    EXPECT_EQ(BRNNMsgDefine::CallServerScenceMessageSettlement_150_154.callback->package,
              "brnn.message.ServerScenceMessageSettlement");
}

TEST(BRNNMessages, EveryTypeRoundTripsByItsFullName) {
    host::Codec codec;
    codec.registerFile(packaged(kBrnnMessagePB));
    const auto records = samples();
    // A set, since entries may share a type or name none; the forty entries come down to 23 types.
    std::set<std::string> named;
    for (const MessageEntry* entry : BRNNMsgDefine::table().entries()) {
        if (!entry->package.empty()) named.insert(entry->package);
    }
    // Equal sizes, together with the lookup of each type in the loop, prove an exact match: no
    // named type lacks a sample, and no sample is left unused.
    EXPECT_EQ(named.size(), records.size());
    for (const std::string& type : named) {
        // The samples are keyed without the package prefix, while the codec needs the full name.
        const std::string shortName = type.substr(std::string("brnn.message.").size());
        const auto sample = records.find(shortName);
        ASSERT_NE(sample, records.end()) << type;
        const std::string bytes = codec.encode(type, sample->second);
        EXPECT_FALSE(bytes.empty()) << type;
        // The sample is the expected side: what the decoder fills in beyond it is ignored, but
        // whatever was sent must be there.
        expectContains(codec.decode(type, bytes), sample->second, shortName);
    }
}

}  // namespace
