// World broadcasts arriving in the hall, decoded, kept for the run, slid into the ticker and added to the
// drop-down, by the number of broadcasts; beside the floor of decoding as many and keeping their records.
// A cost per broadcast that stays flat as N grows is what keeps a flood from stalling the client.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PerUnit.h"
#include "app/HCApp.h"
#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/HCConfig.h"
#include "app/host/HCUtilsGlobal.h"
#include "app/manager/HCUIManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "host/Codec.h"
#include "host/TestHost.h"
#include "layout/Loader.h"
#include "packages/mvc/mvc.h"

namespace {

using benchsupport::nanosOf;

std::filesystem::path packageDir() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "package";
}

constexpr const char* kType = "logon.message.ReplyMessage";

// A started client on a test host with a signed-in player in the hall.
struct Client {
    host::TestHost host;
    host::Codec codec;
    HCUtilsGlobal entry;
    Client() {
        engine::Director::resetForTests();
        engine::FileUtils::instance().setSearchPaths({std::string(HC_SOURCE_DIR) + "/res"});
        layout::Loader::instance().clearCache();
        HCServices::shutdown();
        HCSession::reset();
        host.setPackageRoots({packageDir()});
        services().installed.settings = std::make_shared<engine::MemoryStore>();
        services().installed.protectedSettings = std::make_shared<engine::MemoryStore>();
        services().installed.codec = &codec;
        HCConfig::load(&host, "windows");
        services().installed.HCApp = AppBase::create<HCApp>();
        host.attach(entry);
        session().HCUserInfo = {{"ErrorCode", 0}, {"UserID", 100001}, {"NickName", "游客100001"},
                                {"FaceID", 2},    {"Score", 100000},  {"Lottery", 0}};
        services().HCUIManager().showScene("hall.HCHallView");
        engine::Director::get().step(1.0 / 60);
    }
    ~Client() {
        host.detach();
        engine::Director::resetForTests();
        HCServices::shutdown();
        HCSession::reset();
    }
};

std::vector<std::string> broadcasts(host::Codec& codec, std::size_t n) {
    std::vector<std::string> bytes;
    bytes.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes.push_back(codec.encode(kType, {{"MsgType", -1}, {"Message", "广播第" + std::to_string(i) + "条"}}));
    return bytes;
}

void Broadcasts(benchmark::State& state) {
    engine::Log::setLevel(engine::LogLevel::Error);
    const auto n = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<Client> client;
    std::vector<std::string> bytes;
    benchsupport::perUnit(
        state, n,
        [&] {
            client = std::make_unique<Client>();
            client->host.inject(0, 3, kType, {{"MsgType", -1}, {"Message", "预热"}});
            bytes = broadcasts(client->host.codec(), n);
            return nanosOf([&] {
                for (const std::string& body : bytes)
                    client->host.inject(0, 3, body);
                engine::Director::get().step(1.0 / 60);
            });
        },
        [&] {
            std::vector<nlohmann::ordered_json> kept;
            return nanosOf([&] {
                for (const std::string& body : bytes)
                    kept.push_back(client->host.codec().decode(kType, body));
            });
        });
    client.reset();
}

}  // namespace

BENCHMARK(Broadcasts)->RangeMultiplier(10)->Range(100, 100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
