// The hold'em table's messages: the entries of its table, its bare pairs, and every body through the
// client's codec by its type's full name, with the pools' and reply code's absence kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/games/dz/proto/TexasMsgDefine.h"
#include "host/Codec.h"
#include "support/CaseNames.h"

namespace {

using Json = nlohmann::ordered_json;

// This path is used twice: as the file each reply type must name, and below the build's package
// directory as the descriptor set to load.
constexpr const char* kTexasPB = "proto/texas_message.pb";

// The table is checked from both sides. The number of entries with a pair must equal the number of
// rows, and each row must be found, so an added message fails the test until it has a row here.
TEST(TexasMsgDefine, HoldsEveryPairOnceWithItsReplyTypeAndNoEntryForTheBarePairs) {
    struct Entry {
        int sub;
        // The key is the entry's own name and ends in its pair, as in _150_1 for main command 150
        // and sub command 1.
        const char* key;
        const char* replyType;  // "" for a push, whose reply entry is its callback too
    };
    const std::vector<Entry> requests{
        {1, "BetScoreToServer_150_1", "texas.message.BetScoreToClient"},
        {4, "BuyChipsSetting_150_4", "texas.message.BuyChipsSetting"},
        {5, "BuyChipsToServer_150_5", "texas.message.BuyChipsToClient"},
        {3, "CallRewardDealerToClient_150_3", "texas.message.RewardDealerToClient"},
        {100, "CallGameStartToClient_150_100", "texas.message.GameStartToClient"},
        {101, "CallSendCardToClient_150_101", "texas.message.SendCardToClient"},
        {102, "CallGiveUpToClient_150_102", "texas.message.GiveUpToClient"},
        {103, "CallGameEndToClient_150_103", "texas.message.GameEndToClient"},
        {104, "CallBetScoreToClient_150_104", "texas.message.BetScoreToClient"},
        {105, "CallBetErrorToClient_150_105", "texas.message.BetErrorToClient"},
        {106, "CallScenceGameFreeToClient_150_106", "texas.message.ScenceGameFreeToClient"},
        {107, "CallScenceGamePlayToClient_150_107", "texas.message.ScenceGamePlayToClient"},
        {108, "CallRewardDealerToClient_150_108", "texas.message.RewardDealerToClient"},
        {200, "CallUserTakeScore_150_200", "texas.message.UserTakeScore"},
    };
    MessageTable& table = TexasMsgDefine::table();
    EXPECT_EQ(table.moduleName(), "dz.proto.TexasMsgDefine");
    int withPair = 0;
    // Reply types are described by entries without a pair, so entries are counted by hasPair, each
    // true adding 1. The total must come to the 14 rows above.
    for (const MessageEntry* entry : table.entries())
        withPair += entry->hasPair();
    EXPECT_EQ(withPair, static_cast<int>(requests.size()));
    for (const Entry& want : requests) {
        SCOPED_TRACE(want.key);
        const MessageEntry* entry = table.find(150, want.sub);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, want.key);
        // Pointers are compared, so looking up by pair and by name must lead to the same entry
        // object, not to two equal ones.
        EXPECT_EQ(table.find(want.key), entry);
        ASSERT_NE(entry->callback, nullptr);
        // Two pairs may share a reply type: 150/1 and 150/104 both give BetScoreToClient, and
        // 150/3 and 150/108 both give RewardDealerToClient.
        EXPECT_EQ(entry->callback->package, want.replyType);
        EXPECT_EQ(entry->callback->filePath, kTexasPB);
        // A reply type that had a pair of its own could be mistaken for a message in its own
        // right.
        EXPECT_FALSE(entry->callback->hasPair());
    }
    // The take-in setting is sent and answered as one type.
    EXPECT_EQ(TexasMsgDefine::BuyChipsSetting_150_4.package, "texas.message.BuyChipsSetting");
    // Folding and the end of the showdown display travel as bare pairs, outside every table.
    EXPECT_EQ(table.find(150, 2), nullptr);
    EXPECT_EQ(table.find(150, 109), nullptr);
    // The bare pairs are constants of their own, so their numbers are checked directly, as no
    // table lookup would catch a change.
    EXPECT_EQ(RequestGiveUp_150_2.subCommand, 2);
    EXPECT_EQ(GameEndCanReady_150_109.subCommand, 109);
}

// The file is read in binary mode so that no byte is altered. A file that cannot be opened gives
// an empty string and no exception, which is why the round trip asserts on the content before
// registering it.
std::string descriptorSet() {
    std::ifstream in(std::filesystem::path(HC_BINARY_DIR) / "package" / kTexasPB, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BodyCase {
    // The name is given without its package. The test puts "texas.message." in front before asking
    // the codec.
    const char* type;
    Json record;
};
// googletest finds this overload through the argument's namespace and prints the type name for a
// case instead of its raw bytes.
void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.type;
}

class TexasBodies : public ::testing::TestWithParam<BodyCase> {};

// Records as the decoder gives them back: every field it knows, lists and pools as sent.
TEST_P(TexasBodies, RoundTripByTheirFullNames) {
    host::Codec codec;
    std::string set = descriptorSet();
    ASSERT_FALSE(set.empty()) << "no " << kTexasPB << " in the build's package";
    codec.registerFile(set);
    const std::string type = std::string("texas.message.") + GetParam().type;
    Json decoded = codec.decode(type, codec.encode(type, GetParam().record));
    // The loop walks the fields that were sent, so extra fields in the decoded record do not fail
    // the test. A field that got lost does, because indexing a missing key yields null, which
    // differs from the value sent, even from 0 or false.
    for (const auto& [key, value] : GetParam().record.items())
        EXPECT_EQ(decoded[key], value) << key;
}

// One amount for each of the nine chairs, 0 to 8. Chairs 2, 3 and 8 hold 100, 200 and 50, which
// fits the blinds and the acting chair in the GameStartToClient case.
const Json nine = Json::array({0, 0, 100, 200, 0, 0, 0, 0, 50});
// The values are picked for what an encoding can lose. 5000000000 does not fit in 32 bits, -1
// needs a signed field, and zeros and false must come back as sent rather than vanish. MainPool
// covers a nested message, and the arrays cover repeated fields with zeros inside.
INSTANTIATE_TEST_SUITE_P(
    Types, TexasBodies,
    ::testing::Values(
        BodyCase{"BetScoreToServer", {{"BetScore", 5000000000LL}, {"BetStatus", 4}}},
        BodyCase{"BuyChipsSetting", {{"BuyMaxChips", true}}},
        BodyCase{"BuyChipsToServer", {{"BuyChips", 20000}}},
        BodyCase{"BuyChipsToClient",
                 {{"Code", 0}, {"ChairID", 4}, {"TakeScore", 20000}, {"UserBuyScore", 20000}}},
        BodyCase{"GameStartToClient",
                 {{"PlayStatus", Json::array({true, false, true, true, false, false, false, false, true})},
                  {"HandCardData", Json::array({0x3D, 0x21})},
                  {"DUser", 0},
                  {"SmallBlindUser", 2},
                  {"BigBlindUser", 3},
                  {"CurrentUser", 8},
                  {"AddLessScore", 200},
                  {"BetMinScore", 400},
                  {"BetMaxScore", 9800},
                  {"BottomPoolScore", 300},
                  {"BetScore", nine},
                  {"UserTakeScore", nine}}},
        BodyCase{"SendCardToClient",
                 {{"PublicCardData", Json::array({0x3D, 0x21, 0x0A, 0, 0})},
                  {"CurrentUser", -1},
                  {"BottomPoolScore", 0},
                  {"SidePoolScore", Json::array({4000, 6000})}}},
        BodyCase{"GameEndToClient",
                 {{"UserScore", nine},
                  {"WinnerType", 10},
                  {"MainPool", {{"ChairID", Json::array({2, 8})}}},
                  {"LastCards", Json::array({0x31, 0x3D, 0x3C, 0x3B, 0x3A})}}},
        BodyCase{"BetScoreToClient",
                 {{"BetScoreUser", -1},
                  {"BetScoreCount", 0},
                  {"BetStatus", Json::array({0, 0, 1, 3, 0, 0, 0, 0, 4})},
                  {"ShowHand", Json::array({false, false, true, false, false, false, false, false, false})}}},
        BodyCase{"ScenceGamePlayToClient", {{"ChairID", 5}, {"TableScore", nine}, {"MainPoolScore", 700}}},
        BodyCase{"RewardDealerToClient", {{"ChairID", 7}, {"UserScore", 123456}}},
        BodyCase{"UserTakeScore", {{"ChairID", 1}, {"TakeScore", 8000}}}),
    casenames::ByPrint{});

// This is a plain test beside the parametrised suite, whose name gains the prefix "Types/", so the
// two do not clash. It checks what the round trip cannot: fields that were left out.
TEST(TexasBodies, APoolOrACodeNotSentStaysAbsentSoTheLastOneShownIsKept) {
    host::Codec codec;
    codec.registerFile(descriptorSet());
    Json board = codec.decode("texas.message.SendCardToClient",
                              codec.encode("texas.message.SendCardToClient", {{"CurrentUser", 3}}));
    // Filling in 0 here would look like a pool that had really been emptied.
    EXPECT_FALSE(board.contains("BottomPoolScore")) << board.dump();
    EXPECT_FALSE(board.contains("MainPoolScore")) << board.dump();
    Json zeroPool = codec.decode("texas.message.SendCardToClient",
                                 codec.encode("texas.message.SendCardToClient", {{"BottomPoolScore", 0}}));
    // The fallback is a null value, so an absent field would fail this check instead of passing as
    // 0.
    EXPECT_EQ(zeroPool.value("BottomPoolScore", Json()), 0) << "a pool of 0 is sent and read as 0";
    Json taken = codec.decode("texas.message.BuyChipsToClient",
                              codec.encode("texas.message.BuyChipsToClient", {{"TakeScore", 500}}));
    // A Code of 0 survives the round trip above, so a reader can tell a code of 0 from no code.
    EXPECT_FALSE(taken.contains("Code")) << taken.dump();
}

}  // namespace
