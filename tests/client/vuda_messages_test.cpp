// The fishing table's messages: ByMsgDefine's twelve pairs, the role names as the very same entries, and
// every type they name encoded and decoded by its full name from the packaged descriptor file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "app/games/vuda/define/VUDAMsgDefine.h"
#include "host/Codec.h"

namespace {

using Json = nlohmann::ordered_json;

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string with no
// failure here, so the trouble only shows once the descriptor is used.
std::string packaged(const std::string& path) {
    std::ifstream in(std::filesystem::path(HC_BINARY_DIR) / "package" / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(VUDAMessages, TheTableHoldsTwelvePairsOnMain150) {
    MessageTable& table = ByMsgDefine::table();
    EXPECT_EQ(table.moduleName(), "vuda.define.proto.ByMsgDefine");
    EXPECT_EQ(table.entries().size(), 24u) << "twelve entries, each with its reply entry";
    std::set<int> subs;
    for (const MessageEntry* entry : table.entries()) {
        // Reply entries carry no command pair, so they are skipped before the two commands are
        // dereferenced.
        if (!entry->hasPair()) continue;
        EXPECT_EQ(*entry->mainCommand, 150) << entry->name;
        // The insert reports false for a sub command already seen, which catches two entries
        // sharing one number.
        EXPECT_TRUE(subs.insert(*entry->subCommand).second) << entry->name;
        // Stops the test before the callback is dereferenced on the next line.
        ASSERT_TRUE(entry->callback) << entry->name;
        EXPECT_EQ(entry->callback->filePath, "proto/by_message.pb");
    }
    // Comparing the whole set catches a missing sub command as well as an extra one, which the
    // loop alone would let through.
    EXPECT_EQ(subs, (std::set<int>{101, 102, 103, 104, 105, 106, 201, 202, 203, 204, 205, 206}));
    EXPECT_EQ(ByMsgDefine::ByFire_150_101.package, "by.message.ByFire");
    // Compares addresses: the request points at the reply entry itself, not at an equal copy.
    EXPECT_EQ(ByMsgDefine::ByFire_150_101.callback, &ByMsgDefine::ByNotifyFire_150_101);
    EXPECT_EQ(ByMsgDefine::ByNotifyFire_150_101.package, "by.message.ByNotifyFire");
    // An entry the server pushes has no type of its own to encode; the type to decode sits on its
    // callback.
    EXPECT_TRUE(ByMsgDefine::CallByNotifyScene_150_201.package.empty());
    EXPECT_EQ(ByMsgDefine::CallByNotifyScene_150_201.callback->package, "by.message.ByNotifyScene");
}

TEST(VUDAMessages, EachRoleIsTheSameEntry) {
    // Keyed by address, so two roles bound to one entry would collapse into a single key and the
    // size would fall below 11. Sub command 103 has no role here, which is why there are eleven
    // and not twelve.
    const std::map<const MessageEntry*, const MessageEntry*> roles{
        {&VUDAMsgDefine::Fire, &ByMsgDefine::ByFire_150_101},
        {&VUDAMsgDefine::Hit, &ByMsgDefine::ByCrash_150_102},
        {&VUDAMsgDefine::HitBomb, &ByMsgDefine::ByCrashSpecial_150_104},
        {&VUDAMsgDefine::CannonChange, &ByMsgDefine::ByChangeCannon_150_105},
        {&VUDAMsgDefine::HitBombPre, &ByMsgDefine::ByPreCrashSpecial_150_106},
        {&VUDAMsgDefine::Checkin, &ByMsgDefine::CallByNotifyScene_150_201},
        {&VUDAMsgDefine::Fish, &ByMsgDefine::CallByNotifyAppearFish_150_202},
        {&VUDAMsgDefine::FishTroop, &ByMsgDefine::CallByNotifyFishArray_150_203},
        {&VUDAMsgDefine::CannonEnergy, &ByMsgDefine::CallByNotifyEnergyCannon_150_204},
        {&VUDAMsgDefine::Player, &ByMsgDefine::CallByNotifyPlayer_150_205},
        {&VUDAMsgDefine::UpdateScore, &ByMsgDefine::CallByNotifyScore_150_206}};
    EXPECT_EQ(roles.size(), 11u) << "two roles name one entry";
    for (const auto& [role, entry] : roles)
        EXPECT_EQ(role, entry) << entry->name;
}

// A record of every type the table names, with every field set.
std::map<std::string, Json> samples() {
    // The id is larger than 32 bits can hold, as are some scores below, so a field narrowed to 32
    // bits would fail the round trip.
    const Json fishInfo = {{"FishID", 9000000001LL}, {"FishPath", 196},           {"FishSpeed", 62.5},
                           {"FishType", 23},         {"FishChild", {1, 4, 5, 6}}, {"FishAngle", 12.5}};
    const Json scores = {{{"FishID", 1}, {"FishScore", 5000000000LL}}, {{"FishID", 2}, {"FishScore", 40}}};
    std::map<std::string, Json> s;
    s["ByFire"] = {{"FishID", 0},
                   {"BulletX", 300.5},
                   {"BulletY", 120.25},
                   {"BulletAngle", -99.5},
                   {"BulletID", 300000012}};
    s["ByNotifyFire"] = {{"ErrorCode", 1},        {"ChairID", 3},       {"FishScore", 123456789012LL},
                         {"BulletID", 300000012}, {"CurCannon", 10000}, {"BulletAngle", 45.5},
                         {"BulletX", 10.5},       {"BulletY", 630.5}};
    s["ByCrash"] = {{"FishID", {77}}, {"BulletID", 100000001}};
    s["ByNotifyCrash"] = {{"ChairID", 1}, {"FishScore", 99}, {"BulletID", 100000001}, {"Fishs", scores}};
    // An explicit empty object, because a default Json is null and expectContains would then
    // compare the decoded object with null.
    s["ByLocking"] = Json::object();
    s["ByNotifyLocking"] = Json::object();
    s["ByCrashSpecial"] = {{"BulletID", 5}, {"SpecialFishID", 6}, {"AttachFishID", {7, 8, 9}}};
    s["ByNotifyCrashSpecial"] = {{"ChairID", 2},    {"FishScore", 5},     {"BulletID", 5},
                                 {"Fishs", scores}, {"SpecialFishID", 6}, {"SpecialFishScore", 300}};
    s["ByChangeCannon"] = {{"Cannon", true}};
    s["ByNotifyChangeCannon"] = {{"ChairID", 0}, {"Cannon", 5000}, {"EnergyCannon", true}};
    s["ByPreCrashSpecial"] = {{"SpecialFishID", 6}, {"BulletID", 5}};
    s["ByNotifyPreCrashSpecial"] = {{"BulletID", 5}, {"SpecialFishID", 6}};
    s["ByNotifyScene"] = {{"PauseTime", 5.5},        {"CurStatus", 1},  {"SurplusTime", 12},
                          {"FishArray", {fishInfo}}, {"MinCannon", 10}, {"MaxCannon", 10000}};
    s["ByNotifyAppearFish"] = {{"Type", 1}, {"Fishs", {fishInfo, fishInfo}}};
    // The JSON library reads a braced list as an object when each item is a pair starting with a
    // string, and otherwise as an array. The extra brace level around a single record is what
    // makes it a list of one.
    s["ByNotifyFishArray"] = {
        {"DeadFishID", 4},
        {"FishArrays",
         {{{"Type", 3},
           {"Speed", 80.5},
           {"Fishs",
            {{{"FishID", 11}, {"FishType", 2}, {"FishAngle", 90}, {"FishX", -30.5}, {"FishY", 700}}}},
           {"Actions", {{{"Path", {{{"X", 1.5}, {"Y", -2}}, {{"X", 1200}, {"Y", 320}}}}, {"Time", 2.5}}}}}}}};
    s["ByNotifyEnergyCannon"] = {{"ChairID", 3}, {"EnergyCannon", true}};
    s["ByNotifyPlayer"] = {
        {"Players", {{{"ChairID", 1}, {"CurCannon", 100}, {"FishScore", 100000}, {"EnergyCannon", true}}}}};
    s["ByNotifyScore"] = {{"ChairID", 2}, {"FishScore", 7}};
    return s;
}

// Checks one way only: whatever was sent must come back, while extra fields in the decoded record
// are ignored. The path grows with each level, as in "ByNotifyCrash.Fishs[0].FishID", so a failure
// names its field.
void expectContains(const Json& got, const Json& sent, const std::string& path) {
    // Fractions get a tolerance, since a single-precision field may not return the exact double.
    // Whole numbers fall through to exact equality, where 90 still equals a decoded 90.0.
    if (sent.is_number_float()) {
        ASSERT_TRUE(got.is_number()) << path;
        EXPECT_NEAR(got.get<double>(), sent.get<double>(), 1e-3) << path;
        return;
    }
    if (sent.is_array()) {
        ASSERT_TRUE(got.is_array()) << path;
        // The sizes must agree before the loop indexes got. A failed ASSERT leaves only this call,
        // so the caller goes on with its remaining fields.
        ASSERT_EQ(got.size(), sent.size()) << path;
        for (std::size_t i = 0; i < sent.size(); ++i)
            expectContains(got[i], sent[i], path + "[" + std::to_string(i) + "]");
        return;
    }
    if (!sent.is_object()) {
        EXPECT_EQ(got, sent) << path;
        return;
    }
    for (const auto& [key, value] : sent.items()) {
        // The key must be present even when its value is zero, as with ByFire's FishID of 0, so a
        // decoder that leaves out defaults would fail here.
        ASSERT_TRUE(got.contains(key)) << path << "." << key;
        expectContains(got[key], value, path + "." + key);
    }
}

TEST(VUDAMessages, EveryTypeRoundTripsByItsFullName) {
    host::Codec codec;
    codec.registerFile(packaged("proto/by_message.pb"));
    const auto records = samples();
    std::set<std::string> named;
    for (const MessageEntry* entry : ByMsgDefine::table().entries()) {
        // Entries without a type are left out, and the set keeps each remaining name once,
        // bringing the 24 entries down to the 18 samples.
        if (!entry->package.empty()) named.insert(entry->package);
    }
    // With the lookup in the loop this covers both directions: each type has a sample, and no
    // sample is left without a type.
    EXPECT_EQ(named.size(), records.size());
    for (const std::string& type : named) {
        // Turns "by.message.ByFire" into the sample key "ByFire"; it relies on each type name
        // starting with that package.
        const std::string shortName = type.substr(std::string("by.message.").size());
        const auto sample = records.find(shortName);
        ASSERT_NE(sample, records.end()) << type;
        const std::string bytes = codec.encode(type, sample->second);
        // Only the two locking types have no fields and may encode to nothing. Empty bytes for
        // another type would mean its fields were dropped.
        EXPECT_EQ(bytes.empty(), sample->second.empty()) << type;
        expectContains(codec.decode(type, bytes), sample->second, shortName);
    }
}

}  // namespace
