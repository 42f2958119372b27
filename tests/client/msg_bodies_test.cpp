// The bodies the table generator writes: one accessor per declared field, of the field's own type, so a
// misspelt or mistyped field fails to compile; what a decoded record holds read through them, a field
// of the wrong type read as its default; and for every table of the client, the accessors of each body
// are the fields its descriptor declares.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/core/NetMessage.h"
#include "app/games/brnn/proto/BRNNMsgDefine.h"
#include "app/games/vuda/define/proto/ByMsgDefine.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/GameMsgDefine.h"
#include "app/messages/GateMsgDefine.h"
#include "app/messages/LogonMsgDefine.h"
#include "host/Codec.h"
#include "host/TestHost.h"
#include "sample/SampleMsgDefine.h"

namespace {

using Bet = SampleMsgDefine::ServerMessageReplyAddBet;
using Json = nlohmann::ordered_json;

template <class Body>
concept ReadsTableScore = requires(const Body& body) { body.TableScore(); };
template <class Body>
concept ReadsTableScor = requires(const Body& body) { body.TableScor(); };
template <class Body>
concept ReadsScoreAsText = requires(const Body& body) { std::string(body.TableScore()); };

// A name the file does not declare does not compile, nor does reading a field as another type.
static_assert(ReadsTableScore<Bet>);
static_assert(!ReadsTableScor<Bet>);
static_assert(!ReadsScoreAsText<Bet>);
static_assert(std::is_same_v<decltype(std::declval<Bet>().TableScore()), std::uint64_t>);
static_assert(std::is_same_v<decltype(std::declval<Bet>().ErrorCode()), std::int32_t>);
static_assert(std::is_same_v<decltype(std::declval<Bet>().Last().Colour()), std::string>);
static_assert(std::is_same_v<decltype(std::declval<Bet>().Chips()[0]), SampleMsgDefine::SampleChip>);
static_assert(std::is_same_v<decltype(std::declval<Bet>().AreaBets()[0]), std::int64_t>);
// A body only looks at a record that outlives it.
static_assert(!std::is_constructible_v<Bet, Json&&>);
static_assert(std::is_constructible_v<Bet, const Json&>);

TEST(MessageBodies, ReadWhatTheRecordHoldsAtTheFieldsOwnWidth) {
    const NetMessage message = NetMessage::decoded(
        150, 1,
        {{"ErrorCode", 0},
         {"TableScore", 18446744073709551615ull},
         {"AreaBets", {100, 5000000000, "odd"}},
         {"Last", {{"Value", 20}, {"Colour", "red"}}},
         {"Chips", {{{"Value", 1}, {"Colour", "blue"}}, "not a chip"}},
         {"Rate", 1.5},
         {"Seats", {{"3", 7}}}});
    const auto body = message.as<Bet>();
    EXPECT_EQ(body.ErrorCode(-1), 0);
    EXPECT_EQ(body.TableScore(), 18446744073709551615ull);
    ASSERT_EQ(body.AreaBets().size(), 3u);
    EXPECT_EQ(body.AreaBets()[1], 5000000000);
    EXPECT_EQ(body.AreaBets()[2], 0);  // mistyped element
    EXPECT_EQ(body.AreaBets()[9], 0);  // past the end
    EXPECT_EQ(body.Last().Value(), 20);
    EXPECT_EQ(body.Last().Colour(), "red");
    std::vector<std::string> colours;
    for (const SampleMsgDefine::SampleChip chip : body.Chips())
        colours.push_back(chip.Colour("none"));
    EXPECT_EQ(colours, (std::vector<std::string>{"blue", "none"}));
    EXPECT_DOUBLE_EQ(body.Rate(), 1.5);
    EXPECT_EQ(body.Seats().value("3", 0), 7);
}

TEST(MessageBodies, AMistypedOrMissingFieldReadsAsItsDefault) {
    const Json record = {{"ErrorCode", "broken"}, {"TableScore", -4}, {"Last", 12}};
    const Bet body(record);
    EXPECT_EQ(body.ErrorCode(), 0);
    EXPECT_EQ(body.ErrorCode(-1), -1);
    EXPECT_EQ(body.TableScore(9), 9u);  // negative: no unsigned value
    EXPECT_EQ(body.Last().Value(5), 5);
    EXPECT_TRUE(body.Chips().empty());
    EXPECT_DOUBLE_EQ(body.Rate(), 0);
}

struct Table {
    const char* name;
    MessageTable& entries;
    std::span<const HCBodyFields> bodies;
};

std::vector<Table> everyTable() {
    return {{"CommonMsgDefine", CommonMsgDefine::table(), CommonMsgDefine::bodies()},
            {"LogonMsgDefine", LogonMsgDefine::table(), LogonMsgDefine::bodies()},
            {"GateMsgDefine", GateMsgDefine::table(), GateMsgDefine::bodies()},
            {"GameMsgDefine", GameMsgDefine::table(), GameMsgDefine::bodies()},
            {"BRNNMsgDefine", BRNNMsgDefine::table(), BRNNMsgDefine::bodies()},
            {"ByMsgDefine", ByMsgDefine::table(), ByMsgDefine::bodies()},
            {"SampleMsgDefine", SampleMsgDefine::table(), SampleMsgDefine::bodies()}};
}

TEST(MessageBodies, OfEveryTableHaveTheAccessorsTheirDescriptorsDeclare) {
    host::TestHost host;
    host.setPackageRoots({HC_SAMPLE_PACKAGE_DIR, std::filesystem::path(HC_BINARY_DIR) / "package"});
    host::Codec codec;
    std::set<std::string> files;
    for (const Table& table : everyTable()) {
        for (const MessageEntry* entry : table.entries.entries()) {
            for (const MessageEntry* typed : {entry, entry->callback}) {
                if (!typed || typed->filePath.empty() || !files.insert(typed->filePath).second) continue;
                const auto bytes = host.getData(typed->filePath);
                ASSERT_TRUE(bytes) << typed->filePath;
                codec.registerFile(*bytes);
            }
        }
    }
    for (const Table& table : everyTable()) {
        EXPECT_FALSE(table.bodies.empty()) << table.name;
        for (const HCBodyFields& body : table.bodies) {
            const std::string type(body.type);
            ASSERT_TRUE(codec.hasType(type)) << table.name << ": " << type;
            // Every field the codec fills (it leaves an unset proto3 optional one out) is an accessor, in
            // the declared order, and every accessor names a field the codec takes.
            const Json empty = codec.decode(type, "");
            std::vector<std::string> filled;
            for (const auto& [name, value] : empty.items())
                filled.push_back(name);
            const std::vector<std::string> accessors(body.fields.begin(), body.fields.end());
            std::vector<std::string> accessorsFilled;
            for (const std::string& name : accessors) {
                if (empty.contains(name)) accessorsFilled.push_back(name);
                EXPECT_NO_THROW(codec.encode(type, Json{{name, nullptr}})) << type << "." << name;
            }
            EXPECT_EQ(accessorsFilled, filled) << table.name << ": " << type;
            EXPECT_EQ(std::set<std::string>(accessors.begin(), accessors.end()).size(), accessors.size()) << type;
        }
    }
}

}  // namespace
