// The fishing table's whole scene, as a player at chair 2 sees it (the sea mirrored): 300 fish of every
// kind on their paths (a fish that leaves or is caught is replaced), 100 bullets of the other chairs bouncing
// off the edges and meeting the fish in the contact world every 1/60 s step, and a catch a second with its
// effects and its coins, drawn from the pictures the build makes. Milliseconds per step, wall clock:
//
//   Update:   one frame of the client without drawing (messages, timers, actions, fish, contacts);
//   Frame:    the same frame drawn, headless on the GPU path and on the software path;
//   RawFloor: that frame recorded once and drawn with raw SDL calls on the same renderer (RawFloor.h).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "app/HCApp.h"
#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/HCConfig.h"
#include "app/games/vuda/types/VUDAClassicView.h"
#include "app/host/HCUtilsGlobal.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "host/Codec.h"
#include "host/TestHost.h"
#include "layout/Loader.h"
#include "RawFloor.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr std::int64_t kMe = 100001;
constexpr int kMyChair = 2, kOtherChair = 0;
constexpr std::size_t kFish = 300, kBullets = 100;
constexpr int kWarmUpFrames = 600;  // the fish swim in from off the screen
// The kinds caught in turn, one a second: a plate, bursts, the prize, the freeze, rays.
constexpr std::array<int, 8> kCaughtKinds{14, 17, 20, 24, 27, 28, 33, 41};

// A client on the test host at the fishing table, its sea filled and kept busy.
class Table {
public:
    Table() {
        engine::FileUtils::instance().setSearchPaths({std::string(HC_SOURCE_DIR) + "/res"});
        engine::FileUtils::instance().setMirror(HC_SOURCE_DIR, std::string(HC_BINARY_DIR) + "/art");
        layout::Loader::instance().clearCache();
        HCServices::shutdown();
        HCSession::reset();
        services().installed.settings = std::make_shared<engine::MemoryStore>();
        services().installed.protectedSettings = std::make_shared<engine::MemoryStore>();
        services().installed.codec = &codec_;
        HCConfig::load(&host_, "windows");
        services().installed.HCApp = AppBase::create<HCApp>();
        host_.attach(entry_);
        session().HCUserInfo = {{"UserID", kMe}, {"NickName", "我"}, {"Score", 100000000}};
        session().HCCurrentGameName = "by";
        session().HCRoomList.add(RoomEntry::fromRecord({{"GameName", "by"},
                                                        {"Level", 2},
                                                        {"ServerID", 302},
                                                        {"GameTypeID", 3},
                                                        {"MinEnterScoreLimit", 100000},
                                                        {"MaxEnterScoreLimit", 1000000000}}));
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto = {
            {"ClientIP", ""}, {"PassWord", "preset"}, {"UserID", kMe},
            {"KindID", 3},    {"ServerID", 302},      {"MachineID", "bench"}};
        services().HCUIManager().showScene(VUDAClassicView::viewClass().viewName(), SceneTransition::None,
                                           std::nullopt, true);
        host_.advanceFrames(2);
        view_ = std::dynamic_pointer_cast<VUDAClassicView>(services().HCUIManager().HCCurrentScene());
        if (!view_) return;
        push(151, 0, "common.message.ReplyPlayerDetailInfo",
             {{"ErrorCode", 0}, {"UserID", kMe}, {"NickName", "我"}, {"Score", 100000000}});
        push(151, 2, "game.message.ServerMessageAllPlayersInfo",
             {{"PlayerInfos", {seat(kMe, kMyChair, "我"), seat(5, kOtherChair, "机器人")}}});
        by(205, "ByNotifyPlayer",
           {{"Players",
             {{{"ChairID", kMyChair}, {"CurCannon", 100}, {"FishScore", 100000000}},
              {{"ChairID", kOtherChair}, {"CurCannon", 100}, {"FishScore", 100000000}}}}});
        spawn(kFish);
        for (int i = 0; i < kWarmUpFrames; ++i)
            step();
    }
    ~Table() {
        view_.reset();
        host_.detach();
        engine::Director::resetForTests();
        HCServices::shutdown();
        HCSession::reset();
    }
    bool ready() const { return view_ != nullptr; }
    // What swims and flies now, for the figures' labels.
    void count(benchmark::State& state) const {
        std::size_t fish = 0, bullets = 0;
        for (const auto& [id, one] : view_->screen.gameFishs)
            fish += one->isActive();
        for (const auto& [id, one] : view_->screen.gameBullets)
            bullets += one->isActive();
        state.counters["fish"] = static_cast<double>(fish);
        state.counters["bullets"] = static_cast<double>(bullets);
    }

    // One frame: the sea topped up to 300 fish and the bullets to 100, a catch each second, then the
    // client's frame.
    void step() {
        std::size_t swimming = 0;
        for (const auto& [id, fish] : view_->screen.gameFishs)
            swimming += fish->isActive();
        if (swimming < kFish) spawn(kFish - swimming);
        std::size_t flying = 0;
        for (const auto& [id, bullet] : view_->screen.gameBullets)
            flying += bullet->isActive();
        for (; flying < kBullets; ++flying) {
            const int n = static_cast<int>(nextBullet_ % 61);
            by(101, "ByNotifyFire",
               {{"ErrorCode", 0},
                {"ChairID", kOtherChair},
                {"FishScore", 100000000},
                {"BulletID", nextBullet_++},
                {"CurCannon", 100},
                {"BulletAngle", n * 2 - 60},
                {"BulletX", 200 + n * 12},
                {"BulletY", 300}});
        }
        if (++frame_ % 60 == 0) catchOne();
        host_.advanceFrames(1);
    }

private:
    static Json seat(std::int64_t id, int chair, const std::string& name) {
        return {{"UserID", id}, {"ChairID", chair}, {"NickName", name}, {"Score", 100000000}};
    }
    void push(int mainCmd, int subCmd, const std::string& type, const Json& body) {
        host_.inject(mainCmd, subCmd, type, body);
        host_.advanceFrames(1);
    }
    void by(int sub, const std::string& type, const Json& body) {
        host_.inject(150, sub, "by.message." + type, body);
    }
    // New fish of every kind in turn, on every path in turn, as the server sends them.
    void spawn(std::size_t count) {
        Json fish = Json::array();
        for (std::size_t i = 0; i < count; ++i, ++nextFish_) {
            const auto n = static_cast<int>(nextFish_);
            fish.push_back({{"FishID", nextFish_},
                            {"FishPath", n % 197},
                            {"FishSpeed", 25 + n % 4 * 5},
                            {"FishType", 1 + n % 45}});
        }
        by(202, "ByNotifyAppearFish", {{"Type", 0}, {"Fishs", fish}});
    }
    // A fish of the next kind in turn (any swimming fish when none of that kind is left), caught by the
    // user and, for a bomb, with three fish beside it.
    void catchOne() {
        const int kind = kCaughtKinds[static_cast<std::size_t>(frame_ / 60) % kCaughtKinds.size()];
        std::vector<std::int64_t> caught;
        for (const auto& [id, fish] : view_->screen.gameFishs) {
            if (fish->isActive() && fish->kind() == kind) {
                caught.push_back(id);
                break;
            }
        }
        for (const auto& [id, fish] : view_->screen.gameFishs) {
            if (caught.size() >= (caught.empty() ? 1u : 4u)) break;
            if (fish->isActive() && (caught.empty() || id != caught.front())) caught.push_back(id);
        }
        if (caught.empty()) return;
        Json list = Json::array();
        for (const std::int64_t id : caught)
            list.push_back({{"FishID", id}, {"FishScore", 300}});
        by(102, "ByNotifyCrash",
           {{"ChairID", kMyChair}, {"FishScore", 100000000}, {"BulletID", 0}, {"Fishs", list}});
    }

    host::TestHost host_;
    host::Codec codec_;
    HCUtilsGlobal entry_;
    std::shared_ptr<VUDAClassicView> view_;
    std::int64_t nextFish_ = 1, nextBullet_ = 1;
    long frame_ = 0;
};

std::unique_ptr<engine::SdlRenderer> makeRenderer(bool gpu, benchmark::State& state) {
    auto renderer = engine::SdlRenderer::createHeadless(
        1136, 640, gpu ? engine::RenderBackend::Gpu : engine::RenderBackend::Software);
    if (!renderer) state.SkipWithError(gpu ? "no GPU renderer headless" : "no software renderer");
    return renderer;
}

// The table on a renderer of the path asked for; null (the state skipped) when it cannot be set up.
std::unique_ptr<Table> open(benchmark::State& state, bool gpu, engine::SdlRenderer*& renderer) {
    engine::Director::resetForTests();
    auto made = makeRenderer(gpu, state);
    if (!made) return nullptr;
    renderer = made.get();
    engine::Director::get().setRenderer(std::move(made));
    engine::Director::get().setDrawsEachStep(false);
    auto table = std::make_unique<Table>();
    if (!table->ready()) {
        state.SkipWithError("the fishing table did not open");
        return nullptr;
    }
    return table;
}

void Update(benchmark::State& state) {
    engine::SdlRenderer* renderer = nullptr;
    auto table = open(state, true, renderer);
    if (!table) return;
    for (auto _ : state)
        table->step();
    table->count(state);
    state.SetLabel("update, no drawing");
}

void Frame(benchmark::State& state) {
    const bool gpu = state.range(0) != 0;
    engine::SdlRenderer* renderer = nullptr;
    auto table = open(state, gpu, renderer);
    if (!table) return;
    engine::Director::get().setDrawsEachStep(true);
    for (auto _ : state) {
        table->step();
        renderer->finish();
    }
    table->count(state);
    state.SetLabel(gpu ? "whole frame gpu" : "whole frame software");
}

void RawFloor(benchmark::State& state) {
    const bool gpu = state.range(0) != 0;
    engine::SdlRenderer* renderer = nullptr;
    auto table = open(state, gpu, renderer);
    if (!table) return;
    benchfloor::Recorder recorder;
    recorder.beginFrame({});
    engine::Director::get().runningScene()->visit(recorder, engine::AffineTransform::identity(),
                                                  engine::DrawContext{});
    benchfloor::Floor floor(renderer->sdlRenderer(), gpu, recorder);
    for (auto _ : state) {
        floor.draw();
        renderer->finish();
    }
    state.counters["calls"] = static_cast<double>(floor.calls());
    state.SetLabel(gpu ? "raw floor gpu" : "raw floor software");
}

BENCHMARK(Update)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawFloor)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
