/*
 * Checks the codec that turns JSON records into protobuf bytes and back. A descriptor set has to
 * be registered before its types can be used, so the fixtures read the sets from disk in SetUp;
 * encode and decode then take a type name or a type looked up beforehand, and failures arrive as
 * CodecError. One type is also compared with protobuf's own dynamic messages, using both records
 * and hand-made wire bytes. The last tests send real message types through the same round trip.
 */
#include "host/Codec.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include "support/CaseNames.h"

using host::Codec;
using host::CodecError;
using Json = nlohmann::ordered_json;

namespace {

// Opened in binary mode because descriptor sets are raw bytes that must not be translated. A file
// that cannot be opened fails the test but still returns an empty string, since the fatal ASSERT
// macros work only in functions returning void.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string fixture(const std::string& name) {
    return readFile(std::string(HC_HOST_FIXTURE_DIR) + "/" + name);
}
std::string sharedSet(const std::string& name) {
    return readFile(std::string(HC_BINARY_DIR) + "/package/proto/" + name);
}

class CodecTest : public ::testing::Test {
protected:
    // The second set holds hosttest.legacy.Paint, which the cases on required fields and closed
    // enums need.
    void SetUp() override {
        codec.registerFile(fixture("codec_fixture.pb"));
        codec.registerFile(fixture("codec_fixture_legacy.pb"));
    }
    Codec codec;
};

struct RoundTrip {
    const char* name;
    const char* type;
    Json record;
    Json expected;  // the fields to compare after the trip; null: the record itself
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

// CodecTest supplies the loaded codec and is already a googletest fixture, so only the parameter
// interface is added.
class CodecRoundTrip : public CodecTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(CodecRoundTrip, GivesBackWhatWasEncoded) {
    const RoundTrip& c = GetParam();
    Json decoded = codec.decode(c.type, codec.encode(c.type, c.record));
    const Json& expected = c.expected.is_null() ? c.record : c.expected;
    // Only the listed keys are compared, because decode also fills in fields the record never
    // mentioned. A listed key that is absent makes at() throw, which fails the test too.
    for (const auto& [key, value] : expected.items())
        EXPECT_EQ(decoded.at(key), value) << key;
}

// The length is given because the first byte is zero; built from the literal alone, the string
// would be empty. The 0xff byte cannot occur in UTF-8, so this value fits a bytes field but not a
// text.
const std::string kBinary("\0\x01\xff\x80text", 8);

// The large numbers show that integers do not pass through a double: 9007199254740993 is 2^53 + 1,
// which a double would round to an even neighbour. Map keys are text in JSON even when the field's
// key is a number, as with "3" in BySeat. An enum may be given by name but comes back as its
// number, and 3.0 is accepted for an integer because it has no fraction.
INSTANTIATE_TEST_SUITE_P(
    Fields, CodecRoundTrip,
    ::testing::Values(
        RoundTrip{"Extremes64",
                  "hosttest.Hand",
                  {{"UserID", std::numeric_limits<std::int64_t>::max()},
                   {"Token", std::numeric_limits<std::uint64_t>::max()},
                   {"Seat", std::numeric_limits<std::int32_t>::min()},
                   {"Flags", std::numeric_limits<std::uint32_t>::max()}},
                  nullptr},
        RoundTrip{"Negative64",
                  "hosttest.Hand",
                  {{"UserID", std::numeric_limits<std::int64_t>::min() + 1}},
                  nullptr},
        RoundTrip{"NestedAndRepeated",
                  "hosttest.Hand",
                  {{"Best", {{"Rank", 12}, {"Suit", 2}}},
                   {"Cards", Json::array({{{"Rank", 1}, {"Suit", 1}}, {{"Rank", 13}, {"Suit", 0}}})},
                   {"Scores", Json::array({9007199254740993LL, -1, 0})}},
                  nullptr},
        RoundTrip{"Maps",
                  "hosttest.Hand",
                  {{"Totals", {{"gold", 5000000000LL}}}, {"BySeat", {{"3", {{"Rank", 7}, {"Suit", 1}}}}}},
                  nullptr},
        RoundTrip{"EnumByName", "hosttest.Card", {{"Suit", "SUIT_SPADE"}}, {{"Suit", 2}}},
        RoundTrip{
            "ScalarsAndBytes",
            "hosttest.Hand",
            {{"NickName", "玩家一"}, {"Blob", kBinary}, {"Ready", true}, {"Ratio", 0.25}, {"Scale", 1.5}},
            nullptr},
        RoundTrip{"IntegralFloatForInteger", "hosttest.Hand", {{"Seat", 3.0}}, {{"Seat", 3}}},
        RoundTrip{"Oneof", "hosttest.Hand", {{"Word", "w"}}, nullptr},
        RoundTrip{"ImportedType", "hosttest.Hand", {{"Stamp", {{"Millis", 1700000000123LL}}}}, nullptr},
        RoundTrip{"NullLeavesUnset", "hosttest.Hand", {{"NickName", nullptr}}, {{"NickName", ""}}}),
    [](const auto& param) { return std::string(param.param.name); });

// Zero bytes are a valid message with nothing set. Nested messages are spelled out with their own
// defaults, and lists and maps come out empty. The oneof member Word is not among the expected
// keys, so an unset oneof adds nothing to the record.
TEST_F(CodecTest, DecodeSpellsOutEveryAbsentFieldWithItsDefault) {
    Json expected = Json::parse(R"({
        "UserID": 0, "Token": 0, "Seat": 0, "Flags": 0, "NickName": "", "Blob": "", "Ready": false,
        "Ratio": 0.0, "Scale": 0.0, "Best": {"Rank": 0, "Suit": 0}, "Cards": [], "Scores": [],
        "Totals": {}, "BySeat": {}, "Stamp": {"Millis": 0}})");
    Json decoded = codec.decode("hosttest.Hand", "");
    // Json is the ordered kind, so equality compares the order of the keys as well as their
    // values.
    EXPECT_EQ(decoded, expected);
    // The comparison above would accept 0.0 for 0, so the number's kind is checked separately.
    EXPECT_TRUE(decoded["UserID"].is_number_integer());
}

// A Tree holds a Tree, so filling in defaults without a limit would never end. An unset Left is
// written out once, and the Left inside it is an empty object.
TEST_F(CodecTest, SelfHoldingTypeStopsItsDefaultsAfterOneLevel) {
    EXPECT_EQ(codec.decode("hosttest.Tree", ""),
              Json::parse(R"({"Value":0,"Left":{"Value":0,"Left":{},"Children":[]},"Children":[]})"));
    // The limit counts from the last message that was really set. Here Left is set, so its own
    // Left still gets a full set of defaults, and only the one below that is empty.
    Json set = codec.decode("hosttest.Tree", codec.encode("hosttest.Tree", {{"Left", {{"Value", 4}}}}));
    EXPECT_EQ(set["Left"]["Value"], 4);
    EXPECT_EQ(set["Left"]["Left"]["Left"], Json::object());
}

// A type that has been looked up can be used for many messages, so whatever the codec keeps with
// it must be cleared between calls, after a failure as well as after a success.
TEST_F(CodecTest, ATypeFoundOnceCarriesNothingOverFromItsLastMessage) {
    const Codec::Type* hand = codec.findType("hosttest.Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(codec.findType("hosttest.Nope"), nullptr);
    EXPECT_EQ(Codec::nameOf(*hand), "hosttest.Hand");

    // Sets a text, a list, a map, a nested message and a oneof member, so that a leftover of any
    // of these kinds would show in the comparison at the end.
    const Json full = {{"NickName", "玩家"},
                       {"Cards", Json::array({{{"Rank", 1}}, {{"Rank", 2}}})},
                       {"Totals", {{"gold", 5}}},
                       {"Best", {{"Rank", 9}}},
                       {"Word", "w"}};
    EXPECT_EQ(codec.decode(*hand, codec.encode(*hand, full))["Cards"].size(), 2u);
    // Fails half way through, after some fields were already set.
    EXPECT_THROW(codec.encode(*hand, {{"Seat", 4}, {"Cards", Json::array({{{"Colour", 1}}})}}), CodecError);

    // The expected record is the plain default with one value changed. Assigning to an existing
    // key keeps its place, so the key order still matches what decode produces.
    Json expected = codec.decode("hosttest.Hand", "");
    expected["Seat"] = 3;
    EXPECT_EQ(codec.decode(*hand, codec.encode(*hand, {{"Seat", 3}})), expected);
    EXPECT_EQ(codec.decode("hosttest.Hand", codec.encode("hosttest.Hand", {{"Seat", 3}})), expected);
}

// The number 9 has no name in the enum but passes through both ways unchanged. The closed enum of
// hosttest.legacy.Paint refuses such a number in the failure cases below.
TEST_F(CodecTest, UnknownEnumNumberSurvivesInOpenEnums) {
    EXPECT_EQ(codec.decode("hosttest.Card", codec.encode("hosttest.Card", {{"Suit", 9}}))["Suit"], 9);
}

struct EncodeFailure {
    const char* name;
    const char* type;
    Json record;
    const char* text;  // part of the error's text
};

void PrintTo(const EncodeFailure& c, std::ostream* os) {
    *os << c.name;
}

class CodecEncodeError : public CodecTest, public ::testing::WithParamInterface<EncodeFailure> {};

// Looks for a part of the text, so the codec may word the rest differently. If encode returns
// normally, FAIL ends the test; an exception of another type is not caught here and fails it as
// well.
TEST_P(CodecEncodeError, RaisesWithTheCodecsText) {
    const EncodeFailure& c = GetParam();
    try {
        codec.encode(c.type, c.record);
        FAIL() << "encoded";
    } catch (const CodecError& e) {
        EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
    }
}

// The messages name the path to the bad value, with list positions counted from zero: in
// UnknownNestedField the first card is an empty record and is accepted, so the error points to
// Cards[1]. Int32Overflow uses 2147483648, one more than the largest int32. BadMapKey fails
// because BySeat has number keys, and "three" cannot be read as one.
INSTANTIATE_TEST_SUITE_P(
    Records, CodecEncodeError,
    ::testing::Values(
        EncodeFailure{"UnknownType", "hosttest.Nope", Json::object(), "unknown message type 'hosttest.Nope'"},
        EncodeFailure{"UnknownField", "hosttest.Hand", {{"Nick", "x"}}, "no field 'Nick' in hosttest.Hand"},
        EncodeFailure{"UnknownNestedField",
                      "hosttest.Hand",
                      {{"Cards", Json::array({Json::object(), {{"Colour", 1}}})}},
                      "Hand.Cards[1]: no field 'Colour'"},
        EncodeFailure{
            "TextForInteger", "hosttest.Hand", {{"UserID", "12"}}, "Hand.UserID: expects an integer"},
        EncodeFailure{"IntegerForText", "hosttest.Hand", {{"NickName", 5}}, "expects a text"},
        EncodeFailure{"IntegerForBool", "hosttest.Hand", {{"Ready", 1}}, "expects a boolean"},
        EncodeFailure{"RecordForList", "hosttest.Hand", {{"Scores", Json::object()}}, "expects a list"},
        EncodeFailure{"ListForMessage", "hosttest.Hand", {{"Best", Json::array()}}, "expects a record"},
        EncodeFailure{"NotARecord", "hosttest.Hand", Json::array({1}), "expects a record"},
        EncodeFailure{"Int32Overflow", "hosttest.Hand", {{"Seat", 2147483648LL}}, "out of range"},
        EncodeFailure{"NegativeUnsigned", "hosttest.Hand", {{"Token", -1}}, "out of range"},
        EncodeFailure{"Fraction", "hosttest.Hand", {{"Seat", 1.5}}, "expects an integer"},
        EncodeFailure{
            "BadMapKey", "hosttest.Hand", {{"BySeat", {{"three", Json::object()}}}}, "not a number"},
        EncodeFailure{"UnknownEnumName", "hosttest.Card", {{"Suit", "SUIT_CLUB"}}, "no value 'SUIT_CLUB'"},
        EncodeFailure{"ClosedEnumNumber", "hosttest.legacy.Paint", {{"Id", 1}, {"Colour", 7}}, "no value 7"},
        EncodeFailure{"RequiredMissing", "hosttest.legacy.Paint", Json::object(), "required fields missing"}),
    [](const auto& param) { return std::string(param.param.name); });

// The second case is a tag for field 10 and a length of 5 followed by a single byte. The last
// shows that empty input is not valid for every type: it fails where a field is required.
TEST_F(CodecTest, DecodeRefusesWhatIsNotItsType) {
    struct Case {
        const char* type;
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"hosttest.Hand", std::string("\xff\xff\xff\xff", 4), "cannot decode 4 bytes as hosttest.Hand"},
        {"hosttest.Hand", std::string("\x52\x05\x08", 3), "cannot decode"},  // Best cut short
        {"hosttest.Missing", "", "unknown message type"},
        {"hosttest.legacy.Paint", "", "required fields missing"},
    };
    for (const auto& c : cases) {
        try {
            codec.decode(c.type, c.bytes);
            // Unlike FAIL, this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << "decoded as " << c.type;
        } catch (const CodecError& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
}

// protobuf's own reading and writing of the same types, through a dynamic message.
class Reference {
public:
    // BuildFile needs the imports of a file to be in the pool already, so the set must list each
    // file after those it depends on. EXPECT is used because ASSERT returns from its function,
    // which a constructor does not allow.
    explicit Reference(const std::string& descriptorSet) {
        google::protobuf::FileDescriptorSet files;
        EXPECT_TRUE(files.ParseFromString(descriptorSet));
        for (const auto& file : files.file())
            EXPECT_NE(pool_.BuildFile(file), nullptr);
    }
    // The bytes as protobuf reads and writes them back: fields in number order, defaults left out, lists
    // packed, repeats merged.
    std::string rewrite(const std::string& type, const std::string& bytes) {
        std::unique_ptr<google::protobuf::Message> message(
            factory_.GetPrototype(pool_.FindMessageTypeByName(type))->New());
        EXPECT_TRUE(message->ParseFromString(bytes));
        return message->SerializeAsString();
    }

private:
    // Declared before the factory, which points to it. Members are destroyed in reverse order, so
    // the pool outlives the factory and its prototypes.
    google::protobuf::DescriptorPool pool_;
    google::protobuf::DynamicMessageFactory factory_{&pool_};
};

// Wire bytes by hand: a tag, then a varint, fixed or length-delimited value.
std::string varint(std::uint64_t v) {
    std::string out;
    // Tested at the end, so that 0 still gives one byte.
    do {
        // Takes seven bits at a time, lowest first, and sets the top bit while more follow. For
        // 300 the low seven bits are 0x2C, written as 0xAC, and the remaining 2 gives 0x02.
        out += static_cast<char>((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
        v >>= 7;
    } while (v);
    return out;
}
// The field number sits above three bits of wire type: field 10 with wire type 2 gives 10 * 8 + 2
// = 82, the byte 0x52.
std::string tag(int number, int wire) {
    return varint(static_cast<std::uint64_t>(number) << 3 | static_cast<unsigned>(wire));
}
// Wire type 2 is used for texts, bytes, nested messages, map entries and packed lists, so this one
// helper builds them all.
std::string delimited(int number, const std::string& bytes) {
    return tag(number, 2) + varint(bytes.size()) + bytes;
}

// If protobuf reads the encoded bytes and writes exactly the same bytes again, the codec has used
// protobuf's field order, its packing and its rule on leaving out defaults. Equal bytes do not
// prove that the values are the right ones, so the record is decoded and compared as well.
TEST_F(CodecTest, PlainTypesWriteWhatProtobufWritesInWhateverOrderTheRecordComes) {
    Reference reference(fixture("codec_fixture.pb"));
    // The keys are deliberately not in field order. Each map has at most one entry, because
    // protobuf does not promise an order among several and the bytes could then differ. The first
    // record gives Chosen as 0, which must still be written since its presence counts. A Ratio of
    // -0.0 equals 0.0 when values are compared, so only the byte comparison can notice its sign.
    const Json records[] = {
        {{"Stamp", {{"Millis", 5}}}, {"Names", Json::array({"甲", ""})}, {"Seat", -7}, {"UserID", 1},
         {"Suits", Json::array({2, "SUIT_HEART", 0})}, {"Chosen", 0}, {"Scores", Json::array({-1, 0, 1LL << 40})},
         {"Best", {{"Rank", 0}, {"Suit", 0}}}, {"Totals", {{"gold", -3}}}, {"BySeat", {{"-2", {{"Rank", 4}, {"Suit", 0}}}}}},
        {{"Lean", -5}, {"Drift", std::numeric_limits<std::int64_t>::min()}, {"Mask", 4000000000u},
         {"Wide", std::numeric_limits<std::uint64_t>::max()}, {"Tilt", -1}, {"Offset", -2}, {"Ratio", -0.0},
         {"Scale", 0.5}, {"Ready", true}, {"Blob", kBinary}, {"NickName", "玩家"}, {"Flags", 0}, {"Token", 9}},
        {{"Seat", 0}, {"Ready", false}, {"NickName", ""}, {"Cards", Json::array()}, {"Scale", 0.0}},
    };
    for (const Json& record : records) {
        // kBinary is not valid UTF-8, and dump throws on such text by default; replacing the bad
        // bytes keeps the trace usable.
        SCOPED_TRACE(record.dump(-1, ' ', false, Json::error_handler_t::replace));
        const std::string bytes = codec.encode("hosttest.Plain", record);
        EXPECT_EQ(bytes, reference.rewrite("hosttest.Plain", bytes));
        const Json decoded = codec.decode("hosttest.Plain", bytes);
        // Every field but a proto3 `optional` left unset, which stays out as its absence is the point.
        EXPECT_EQ(decoded.size(), record.contains("Chosen") ? 24u : 23u);
        EXPECT_EQ(decoded.contains("Chosen"), record.contains("Chosen"));
        for (const auto& [key, value] : record.items()) {
            // Suits is given partly by name but decodes to numbers, so it cannot equal its input;
            // it is checked on its own after the loop.
            if (key != "Suits") {
                EXPECT_EQ(decoded.at(key), value) << key;
            }
        }
    }
    EXPECT_EQ(codec.decode("hosttest.Plain", codec.encode("hosttest.Plain", records[0]))["Suits"],
              Json::array({2, 1, 0}));
}

// Protobuf reads the odd bytes and rewrites them in its usual form, and the codec must decode both
// forms to the same record. This relies on the codec reading the usual form correctly, which the
// test before this one checks.
TEST_F(CodecTest, PlainTypesReadOddlyWrittenBytesAsProtobufDoes) {
    Reference reference(fixture("codec_fixture.pb"));
    const std::string card = tag(1, 0) + varint(3);
    // The fields numbered 95 to 99 stand for ones the type does not have. Each has to be skipped
    // by the size its wire type implies: a varint, eight bytes, a given length, four bytes, or a
    // group up to its end tag. Where a wrong size would be taken, the fields after it would be
    // misread.
    const std::string cases[] = {
        tag(3, 0) + varint(1) + tag(3, 0) + varint(2),                          // the last value wins
        delimited(10, tag(1, 0) + varint(5)) + delimited(10, tag(2, 0) + varint(1)),  // messages merge
        tag(12, 0) + varint(7) + delimited(12, varint(8) + varint(9)) + tag(12, 0) + varint(10),  // packed or not
        tag(3, 0) + varint(static_cast<std::uint64_t>(-5)),                      // a negative int32 in ten bytes
        tag(99, 0) + varint(1) + tag(98, 1) + std::string(8, 'x') + delimited(97, "zz") + tag(96, 5) + "abcd",
        tag(5, 0) + varint(1) + tag(3, 2) + varint(1) + "x",  // known fields of the wrong wire type
        delimited(14, delimited(2, card)) + delimited(13, tag(2, 0) + varint(6)),  // map entries lacking a part
        tag(95, 3) + tag(1, 0) + varint(1) + tag(95, 4) + tag(3, 0) + varint(4),  // an unknown group
        delimited(11, card) + delimited(11, "") + delimited(24, "") + delimited(23, "丙"),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        EXPECT_EQ(codec.decode("hosttest.Plain", bytes),
                  codec.decode("hosttest.Plain", reference.rewrite("hosttest.Plain", bytes)));
    }
    // These are a text that is not valid UTF-8, a varint whose last byte says that more follow,
    // and a nested message that stops right after a tag.
    for (const std::string& bad : {delimited(5, "\xC3\x28"), tag(3, 0) + "\xff", delimited(10, "\x08")}) {
        EXPECT_THROW(codec.decode("hosttest.Plain", bad), CodecError) << ::testing::PrintToString(bad);
    }
}

// Registering the same set twice must do no harm, and the types of an imported file become known
// along with those of the file that imports it.
TEST(CodecFiles, AcceptsAFileAgainAndRefusesBrokenSets) {
    Codec codec;
    EXPECT_FALSE(codec.hasType("hosttest.Hand"));
    codec.registerFile(fixture("codec_fixture.pb"));
    EXPECT_NO_THROW(codec.registerFile(fixture("codec_fixture.pb")));
    EXPECT_TRUE(codec.hasType("hosttest.Hand"));
    EXPECT_TRUE(codec.hasType("hosttest.base.Stamp"));

    // The second byte starts a length that never ends, so these bytes cannot be read as a
    // descriptor set.
    EXPECT_THROW(codec.registerFile(std::string("\x0a\xff", 2)), CodecError);

    // The same set without its import: the importer cannot be built, and the error names what is missing.
    google::protobuf::FileDescriptorSet set;
    ASSERT_TRUE(set.ParseFromString(fixture("codec_fixture.pb")));
    // Makes sure that the entry deleted next really is the import; with another order the test
    // would remove the wrong file.
    ASSERT_EQ(set.file(0).name(), "codec_fixture_base.proto");
    set.mutable_file()->DeleteSubrange(0, 1);
    Codec other;
    try {
        other.registerFile(set.SerializeAsString());
        ADD_FAILURE() << "registered a file without its import";
    } catch (const CodecError& e) {
        EXPECT_NE(std::string(e.what()).find("codec_fixture_base.proto"), std::string::npos) << e.what();
    }
    // The failed registration must not leave its types behind.
    EXPECT_FALSE(other.hasType("hosttest.Hand"));
}

// The shared messages, through the descriptor files the build packages.
class SharedMessages : public ::testing::Test {
protected:
    // No test below uses a type by a gate name, but loading that set still checks that it
    // registers beside the others, since a failure would throw here.
    void SetUp() override {
        for (const char* name : {"common_server_message.pb", "logon_server_message.pb",
                                 "gate_server_message.pb", "game_server_message.pb"})
            codec.registerFile(sharedSet(name));
    }
    Json trip(const std::string& type, const Json& record) {
        return codec.decode(type, codec.encode(type, record));
    }
    Codec codec;
};

// The score is far beyond 32 bits and must come back exactly. Fields left out of the record appear
// with their defaults.
TEST_F(SharedMessages, PlayerRecordKeepsLargeCoinsAndFillsTheRest) {
    Json record = trip("common.message.ReplyPlayerDetailInfo",
                       {{"UserID", 10001}, {"NickName", "游客10001"}, {"Score", 123456789012345LL}});
    EXPECT_EQ(record["Score"].get<std::int64_t>(), 123456789012345LL);
    EXPECT_EQ(record["NickName"], "游客10001");
    EXPECT_EQ(record["MobilePhone"], "");
    EXPECT_EQ(record["ErrorCode"], 0);
    // Decoding lists the unset fields too, so this number follows the message definition and
    // changes when a field that decode spells out is added or removed.
    EXPECT_EQ(record.size(), 13u);
}

TEST_F(SharedMessages, NestedListsAndSingleEntriesCrossIntact) {
    Json tasks = trip(
        "common.message.ReplyTaskInfo",
        {{"Config", Json::array({{{"Taskid", 3},
                                  {"Name", "玩10局"},
                                  {"Rewards", Json::array({{{"RewardID", 99}, {"RewardCount", 500}}})}}})},
         {"Info", Json::array({{{"Taskid", 3}, {"Cnum", 4}}})}});
    EXPECT_EQ(tasks["Config"][0]["Rewards"][0]["RewardCount"], 500);
    // Defaults are filled in inside list elements as well: Tnum was not given for this entry.
    EXPECT_EQ(tasks["Info"][0]["Tnum"], 0);

    // PlayerInfos is a single message here in spite of its plural name, so it must come back as an
    // object and not as a list of one.
    Json sitDown = trip("game.message.ServerMessageOtherPlayerSitDown", {{"PlayerInfos", {{"ChairID", 3}}}});
    EXPECT_TRUE(sitDown["PlayerInfos"].is_object());
    EXPECT_EQ(sitDown["PlayerInfos"]["ChairID"], 3);

    Json signIn =
        trip("logon.message.ReplyUserSignInInfo", {{"Counts", 9}, {"Score", Json::array({100, 200, 300})}});
    EXPECT_EQ(signIn["Score"], Json::array({100, 200, 300}));
    EXPECT_EQ(signIn["IsSigned"], false);
}

// A message whose fields all have their default values takes no bytes in proto3, so an empty body
// is a normal reply and readers can still reach nested fields such as UserID.
TEST_F(SharedMessages, EmptyBodiesReadAsDefaults) {
    EXPECT_EQ(codec.decode("common.message.ReplyTaskInfo", ""), Json::parse(R"({"Config":[],"Info":[]})"));
    EXPECT_EQ(codec.decode("logon.message.ReplyShareGame", ""),
              Json::parse(R"({"ErrorCode":0,"ShareScore":0})"));
    EXPECT_EQ(codec.decode("game.message.ServerMessageOtherPlayerSitDown", "")["PlayerInfos"]["UserID"], 0);
}

}  // namespace
