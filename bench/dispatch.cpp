// Decoding a user-info push and dispatching it to three callbacks, against the bare dynamic parse of
// the same bytes; prints the ratio of the two.
#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/modules/proto/LogonMsgDefine.h"
#include "app/utils/HCUtilsGlobal.h"
#include "engine/base/Log.h"
#include "host/Codec.h"
#include "host/TestHost.h"

namespace {

// The benchmark binary sits in <build>/bench; the descriptor files in <build>/package/proto.
std::filesystem::path packageDir() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "package";
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const nlohmann::ordered_json kUserInfo = {{"ErrorCode", 0},
                                          {"UserID", 9000000001LL},
                                          {"NickName", "翠岚玩家"},
                                          {"FaceID", 3},
                                          {"Gender", 2},
                                          {"Score", 123456789012LL},
                                          {"Diamond", 88},
                                          {"MobilePhone", "13800000000"},
                                          {"ServerMask", 512},
                                          {"Level", 7},
                                          {"Lottery", 1200},
                                          {"Experience", 34567},
                                          {"VipLevel", 2}};

struct ScoreReader {
    std::int64_t total = 0;
    void receiveUserInfo(const NetMessage& message) { total += message->value("Score", std::int64_t{0}); }
};

// A client with its messaging singletons on a test host, three models listening for (1, 0).
struct Client {
    host::TestHost host;
    host::Codec codec;
    HCUtilsGlobal entry;
    ScoreReader readers[3];
    std::string bytes;

    Client() {
        HCServices::shutdown();
        HCSession::reset();
        host.setPackageRoots({packageDir()});
        services().installed.HCHostBridge = &host;
        services().installed.codec = &codec;
        services().installed.HCMsgManager = std::make_shared<HCMsgManager>();
        services().installed.HCSocketManager = std::make_shared<HCSocketManager>();
        services().HCMsgManager().regMessage("LogonMsgDefine", "proto.LogonMsgDefine");
        for (auto& reader : readers) {
            services().HCSocketManager().addNetCallback(
                LogonMsgDefine::CallReplyUserInfo_1_0, NetHandler::of(&reader, &ScoreReader::receiveUserInfo),
                &reader);
        }
        services().HCMsgManager().getProtoFromCommand(1, 0);
        bytes = codec.encode("logon.message.ReplyUserInfo", kUserInfo);
        host.attach(entry);
    }
    ~Client() {
        host.detach();
        HCServices::shutdown();
        HCSession::reset();
    }
};

void BM_DecodeAndDispatch(benchmark::State& state) {
    Client client;
    for (auto _ : state) {
        client.entry.recvNetMessage(1, 1, 0, client.bytes, client.bytes.size());
    }
    if (client.readers[2].total == 0) state.SkipWithError("the callbacks were not reached");
    state.counters["callbacks"] = 3;
}
BENCHMARK(BM_DecodeAndDispatch);

void BM_BareDynamicParse(benchmark::State& state) {
    google::protobuf::FileDescriptorSet set;
    if (!set.ParseFromString(readFile(packageDir() / "proto/logon_server_message.pb"))) {
        state.SkipWithError("descriptor file unreadable");
        return;
    }
    google::protobuf::DescriptorPool pool;
    for (const auto& file : set.file())
        pool.BuildFile(file);
    const auto* type = pool.FindMessageTypeByName("logon.message.ReplyUserInfo");
    google::protobuf::DynamicMessageFactory factory(&pool);
    std::unique_ptr<google::protobuf::Message> message(factory.GetPrototype(type)->New());
    host::Codec codec;
    codec.registerFile(readFile(packageDir() / "proto/logon_server_message.pb"));
    const std::string bytes = codec.encode("logon.message.ReplyUserInfo", kUserInfo);
    for (auto _ : state) {
        message->ParseFromString(bytes);
        benchmark::DoNotOptimize(message.get());
    }
}
BENCHMARK(BM_BareDynamicParse);

// The codec's share of the dispatch: the same bytes decoded to a record, nothing else.
void BM_CodecDecode(benchmark::State& state) {
    host::Codec codec;
    codec.registerFile(readFile(packageDir() / "proto/logon_server_message.pb"));
    const std::string bytes = codec.encode("logon.message.ReplyUserInfo", kUserInfo);
    for (auto _ : state) {
        auto record = codec.decode("logon.message.ReplyUserInfo", bytes);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_CodecDecode);

// Keeps each benchmark's time per iteration for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.iterations > 0 && !run.error_occurred)
                nanos_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const {
        const double dispatch = time("BM_DecodeAndDispatch");
        const double bare = time("BM_BareDynamicParse");
        const double decode = time("BM_CodecDecode");
        if (dispatch > 0 && bare > 0) {
            std::printf("decode and dispatch to three callbacks / bare dynamic parse = %.2fx\n",
                        dispatch / bare);
        }
        if (dispatch > 0 && decode > 0) {
            std::printf("decode and dispatch to three callbacks / codec decode alone = %.2fx\n",
                        dispatch / decode);
        }
    }

private:
    double time(const std::string& name) const {
        auto found = nanos_.find(name);
        return found == nanos_.end() ? 0 : found->second;
    }
    std::map<std::string, double> nanos_;
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setLevel(engine::LogLevel::Warn);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
