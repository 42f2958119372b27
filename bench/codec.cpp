// The codec's cost over the protobuf parse it wraps: a user-info body encoded from and decoded into a
// record, against a bare DynamicMessage parse of the same bytes.
#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "host/Codec.h"

namespace {

constexpr const char* kType = "logon.message.ReplyUserInfo";

// The descriptor file the build packages beside this executable's folder (build/bench -> build/package).
std::string descriptorSet() {
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    std::ifstream in(exe.parent_path().parent_path() / "package/proto/logon_server_message.pb",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const nlohmann::ordered_json& userInfo() {
    static const nlohmann::ordered_json record{{"ErrorCode", 0},
                                               {"UserID", 100012345},
                                               {"NickName", "游客100012345"},
                                               {"FaceID", 3},
                                               {"Gender", 2},
                                               {"Score", 123456789012LL},
                                               {"Diamond", 120},
                                               {"MobilePhone", "13800138000"},
                                               {"ServerMask", 0x2F},
                                               {"Level", 12},
                                               {"Lottery", 5000},
                                               {"Experience", 987654},
                                               {"VipLevel", 3}};
    return record;
}

// Both sides, built once: the codec, and a bare pool and factory over the same file.
struct Fixture {
    Fixture() {
        std::string set = descriptorSet();
        ok = !set.empty();
        if (!ok) return;
        codec.registerFile(set);
        google::protobuf::FileDescriptorSet files;
        files.ParseFromString(set);
        for (const auto& file : files.file())
            pool.BuildFile(file);
        prototype = factory.GetPrototype(pool.FindMessageTypeByName(kType));
        bytes = codec.encode(kType, userInfo());
    }
    bool ok = false;
    host::Codec codec;
    google::protobuf::DescriptorPool pool;
    google::protobuf::DynamicMessageFactory factory{&pool};
    const google::protobuf::Message* prototype = nullptr;
    std::string bytes;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_CodecEncodeDecode(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) return state.SkipWithError("no descriptor file; build hc_proto_descriptors first");
    for (auto _ : state) {
        std::string bytes = f.codec.encode(kType, userInfo());
        benchmark::DoNotOptimize(f.codec.decode(kType, bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_CodecEncodeDecode);

void BM_BareDynamicParse(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) return state.SkipWithError("no descriptor file; build hc_proto_descriptors first");
    for (auto _ : state) {
        std::unique_ptr<google::protobuf::Message> message(f.prototype->New());
        benchmark::DoNotOptimize(message->ParseFromString(f.bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_BareDynamicParse);

// Both in one loop, so their ratio comes out as a counter of a single run.
void BM_CodecOverBareRatio(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) return state.SkipWithError("no descriptor file; build hc_proto_descriptors first");
    using Clock = std::chrono::steady_clock;
    Clock::duration codecTime{}, bareTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        std::string bytes = f.codec.encode(kType, userInfo());
        benchmark::DoNotOptimize(f.codec.decode(kType, bytes));
        auto middle = Clock::now();
        std::unique_ptr<google::protobuf::Message> message(f.prototype->New());
        benchmark::DoNotOptimize(message->ParseFromString(f.bytes));
        auto end = Clock::now();
        codecTime += middle - start;
        bareTime += end - middle;
    }
    auto perIteration = [&](Clock::duration total) {
        return std::chrono::duration<double, std::nano>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["codec_ns"] = perIteration(codecTime);
    state.counters["bare_parse_ns"] = perIteration(bareTime);
    state.counters["ratio"] = perIteration(codecTime) / perIteration(bareTime);
}
BENCHMARK(BM_CodecOverBareRatio);

}  // namespace

BENCHMARK_MAIN();
