// A user-info push arriving from the host, decoded and handed to every callback listening for its pair,
// by the number of callbacks; beside the generated classes parsing the same bytes and calling as many
// plain functions. Also a pair no table holds, which is dropped after its lookup.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "PerUnit.h"
#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/host/HCUtilsGlobal.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/messages/LogonMsgDefine.h"
#include "engine/base/Log.h"
#include "host/Codec.h"
#include "host/TestHost.h"
#include "logon_server_message.pb.h"

namespace {

using benchsupport::nanosOf;

// The benchmark binary sits in <build>/bench; the descriptor files in <build>/package/proto.
std::filesystem::path packageDir() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "package";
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

// A client with its messaging singletons on a test host and `handlers` models listening for (1, 0).
struct Client {
    host::TestHost host;
    host::Codec codec;
    HCUtilsGlobal entry;
    std::vector<ScoreReader> readers;
    std::string bytes;

    explicit Client(std::size_t handlers) : readers(handlers) {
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

constexpr int kRepeat = 64;  // messages per timed batch

// Per message, with state.range(0) callbacks.
void DispatchByHandlers(benchmark::State& state) {
    const auto handlers = static_cast<std::size_t>(state.range(0));
    Client client(handlers);
    std::int64_t total = 0;
    std::vector<std::function<void(const logon::message::ReplyUserInfo&)>> plain(
        handlers, [&total](const logon::message::ReplyUserInfo& m) { total += m.score(); });
    benchsupport::perUnit(
        state, kRepeat,
        [&] {
            return nanosOf([&] {
                for (int i = 0; i < kRepeat; ++i)
                    client.entry.recvNetMessage(1, 1, 0, client.bytes, client.bytes.size());
            });
        },
        [&] {
            return nanosOf([&] {
                for (int i = 0; i < kRepeat; ++i) {
                    logon::message::ReplyUserInfo message;
                    message.ParseFromString(client.bytes);
                    for (const auto& fn : plain)
                        fn(message);
                }
            });
        });
    if (handlers > 0 && client.readers.back().total == 0) state.SkipWithError("the callbacks were not reached");
    benchmark::DoNotOptimize(total);
}
BENCHMARK(DispatchByHandlers)->RangeMultiplier(10)->Range(1, 1000)->UseManualTime();

// A pair no registered table holds and nobody listens to: found missing once, then dropped at once.
void DispatchUnknownPair(benchmark::State& state) {
    Client client(1);
    const std::string empty;
    std::unordered_map<std::uint64_t, int> none;
    int found = 0;
    benchsupport::perUnit(
        state, kRepeat,
        [&] {
            return nanosOf([&] {
                for (int i = 0; i < kRepeat; ++i)
                    client.entry.recvNetMessage(1, 42, 42 + i % 4, empty, 0);
            });
        },
        [&] {
            return nanosOf([&] {
                for (int i = 0; i < kRepeat; ++i)
                    found += static_cast<int>(none.count(42ULL << 32 | static_cast<unsigned>(42 + i % 4)));
            });
        });
    benchmark::DoNotOptimize(found);
}
BENCHMARK(DispatchUnknownPair)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setLevel(engine::LogLevel::Warn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
