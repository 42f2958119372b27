// The codec against the generated parser, like with like: decoding a body into a record beside the
// generated classes parsing the same bytes, encoding a record beside them serialising the same message.
// A small reply (the user info) and seat tables of 1, 10, 100 and 1 000 players; time per seat.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "PerUnit.h"
#include "game_server_message.pb.h"
#include "host/Codec.h"
#include "logon_server_message.pb.h"

namespace {

using benchsupport::nanosOf;
using Json = nlohmann::ordered_json;

// Full protobuf names, package and then message; logon.message.ReplyUserInfo is the C++ class
// logon::message::ReplyUserInfo. Each name must stay paired with the class timed beside it, or the
// two sides would handle different messages.
constexpr const char* kUserInfo = "logon.message.ReplyUserInfo";
constexpr const char* kTable = "game.message.ServerMessageAllPlayersInfo";

// The descriptor files the build packages beside this executable's folder (build/bench -> build/package).
std::string descriptorSet(const char* name) {
    // /proc/self/exe links to the running binary, so the lookup does not depend on the working
    // directory. The two parent_path calls below drop the file name and then its folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    std::ifstream in(exe.parent_path().parent_path() / "package/proto" / name, std::ios::binary);
    // A file that cannot be opened gives an empty string, because the iterator is at its end from
    // the start; Fixture takes an empty result as a missing file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built on the first call and returned by reference, so the encode benchmark can call it inside
// its timed loop without rebuilding the record.
const Json& userInfo() {
    static const Json record{{"ErrorCode", 0},       {"UserID", 100012345},
                             {"NickName", "游客100012345"}, {"FaceID", 3},
                             {"Gender", 2},          {"Score", 123456789012LL},
                             {"Diamond", 120},       {"MobilePhone", "13800138000"},
                             {"ServerMask", 0x2F},   {"Level", 12},
                             {"Lottery", 5000},      {"Experience", 987654},
                             {"VipLevel", 3}};
    return record;
}

// Values vary by seat but are the same on every run: seat 9 gets Score 5000333, FaceID 1, Gender 2
// and VipLevel 3. The phone suffix stays within 1000 to 9999, so the number keeps its length at
// every seat count.
Json seatTable(int seats) {
    Json players = Json::array();
    for (int i = 0; i < seats; ++i) {
        players.push_back({{"UserID", 100000000 + i}, {"ChairID", i},
                           {"NickName", "玩家" + std::to_string(i)}, {"Score", 5000000LL + i * 37},
                           {"FaceID", i % 8}, {"Gender", i % 2 + 1}, {"Status", 2},
                           {"Diamond", 40 + i}, {"Level", i % 30}, {"Lottery", 900 + i},
                           {"Experience", 12345 + i}, {"VipLevel", i % 6},
                           {"MobilePhone", "1380000" + std::to_string(1000 + i % 9000)}});
    }
    return {{"Reason", 0}, {"ErrorCode", 0}, {"SitdownType", 0}, {"PlayerInfos", std::move(players)}};
}

struct Fixture {
    Fixture() {
        const std::string logon = descriptorSet("logon_server_message.pb");
        const std::string game = descriptorSet("game_server_message.pb");
        // Both files are required. If either is empty nothing is registered, so a benchmark must
        // test ok before it uses the codec.
        ok = !logon.empty() && !game.empty();
        if (!ok) return;
        codec.registerFile(logon);
        codec.registerFile(game);
    }
    bool ok = false;
    host::Codec codec;
};

// One instance, made on first use, serves all the benchmarks here, so the descriptors are read and
// registered once and outside the timed closures.
Fixture& fixture() {
    static Fixture f;
    return f;
}

constexpr int kRepeat = 64;  // messages per timed batch, so the clock's own cost stays out of small ones

void DecodeUserInfo(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) return state.SkipWithError("no descriptor files; build hc_proto_descriptors first");
    // Encoded once, before any timing, so the loops below measure decoding alone.
    const std::string bytes = f.codec.encode(kUserInfo, userInfo());
    benchsupport::perUnit(
        state, kRepeat,
        [&] {
            return nanosOf([&] {
                for (int i = 0; i < kRepeat; ++i)
                    benchmark::DoNotOptimize(f.codec.decode(kUserInfo, bytes));
            });
        },
        [&] {
            return nanosOf([&] {
                for (int i = 0; i < kRepeat; ++i) {
                    // A new message for each parse, because a reused one would keep the storage of
                    // its earlier strings and make the generated side look cheaper.
                    logon::message::ReplyUserInfo message;
                    benchmark::DoNotOptimize(message.ParseFromString(bytes));
                }
            });
        });
}
BENCHMARK(DecodeUserInfo)->UseManualTime();

void EncodeUserInfo(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) return state.SkipWithError("no descriptor files; build hc_proto_descriptors first");
    logon::message::ReplyUserInfo message;
    // Filling the message from the codec's own output gives both encoders the same field values.
    message.ParseFromString(f.codec.encode(kUserInfo, userInfo()));
    benchsupport::perUnit(
        state, kRepeat,
        [&] {
            return nanosOf([&] {
                for (int i = 0; i < kRepeat; ++i)
                    benchmark::DoNotOptimize(f.codec.encode(kUserInfo, userInfo()));
            });
        },
        [&] {
            return nanosOf([&] {
                for (int i = 0; i < kRepeat; ++i)
                    benchmark::DoNotOptimize(message.SerializeAsString());
            });
        });
}
BENCHMARK(EncodeUserInfo)->UseManualTime();

// Per seat.
void DecodeSeatTable(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) return state.SkipWithError("no descriptor files; build hc_proto_descriptors first");
    const int seats = static_cast<int>(state.range(0));
    const std::string bytes = f.codec.encode(kTable, seatTable(seats));
    // One call handles one message, but the unit count is the number of seats: a table of 100
    // seats decoded in 50 000 ns comes to 500 ns per seat. The message's fixed cost therefore
    // weighs most at one seat.
    benchsupport::perUnit(
        state, static_cast<std::size_t>(seats),
        [&] { return nanosOf([&] { benchmark::DoNotOptimize(f.codec.decode(kTable, bytes)); }); },
        [&] {
            return nanosOf([&] {
                game::message::ServerMessageAllPlayersInfo message;
                benchmark::DoNotOptimize(message.ParseFromString(bytes));
            });
        });
}
// The multiplier has to be set before Range, which uses it to pick the counts 1, 10, 100 and 1
// 000.
BENCHMARK(DecodeSeatTable)->RangeMultiplier(10)->Range(1, 1000)->UseManualTime();

void EncodeSeatTable(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) return state.SkipWithError("no descriptor files; build hc_proto_descriptors first");
    const int seats = static_cast<int>(state.range(0));
    // Kept outside the closures, so building the JSON for up to 1 000 seats is not counted as
    // encoding.
    const Json record = seatTable(seats);
    game::message::ServerMessageAllPlayersInfo message;
    message.ParseFromString(f.codec.encode(kTable, record));
    benchsupport::perUnit(
        state, static_cast<std::size_t>(seats),
        [&] { return nanosOf([&] { benchmark::DoNotOptimize(f.codec.encode(kTable, record)); }); },
        [&] { return nanosOf([&] { benchmark::DoNotOptimize(message.SerializeAsString()); }); });
}
BENCHMARK(EncodeSeatTable)->RangeMultiplier(10)->Range(1, 1000)->UseManualTime();

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
