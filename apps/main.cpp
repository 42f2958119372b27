// hall-client: the engine, the desktop host and the client in one process, against the stand-in servers
// it starts on loopback unless --server names running ones.
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "ClientOptions.h"
#include "ClientSession.h"
#include "HeadlessFrame.h"
#include "NodeText.h"
#include "RunClock.h"
#include "ScenarioRunner.h"
#include "StandIns.h"
#include "WindowInput.h"
#include "app/core/HCDeviceClock.h"
#include "app/modules/notice/HCWebApi.h"
#include "app/modules/shop/HCPriceList.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SdlRenderer.h"
#include "host/Codec.h"
#include "host/DesktopHost.h"

namespace {

host::HostConfig hostConfig(const ClientOptions& options, const StandIns* standIns) {
    host::HostConfig config;
    config.platform = options.platform;
    config.dataDir = options.dataDir / "host";
    config.recoverInstallationId = [dataDir = options.dataDir] {
        return ClientSession::storedGuestIdentity(dataDir);
    };
    auto root = std::filesystem::absolute(options.root);
    config.packageRoots = host::PackageFiles::defaultRoots();
    config.packageRoots.push_back(root);
    config.paymentSecret = servers::paymentSecretSetting();
    if (standIns) {
        config.logonServer.port = standIns->ports().logon;
        config.gameServer.port = standIns->ports().game;
        config.paymentUrl = "http://127.0.0.1:" + std::to_string(standIns->ports().http) + "/pay";
    } else if (auto address = host::ServerAddress::parse(*options.server, 0); address && address->port) {
        config.logonServer = *address;
        config.gameServer = *address;
        config.gameServer.port = static_cast<std::uint16_t>(address->port + 1);
    }
    return config;
}

// SIGTERM or SIGINT asks the run to end: every loop looks at it once a frame. Set before SDL starts,
// so that SDL leaves the signals to us and a run that never reads SDL's events still hears them.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
}

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool stopRequested() {
    return stopSignal != 0;
}

// Polls the host until `waiting` turns false (true) or the wall-clock limit passes (false).
template <class Waiting>
bool pollWhile(host::DesktopHost& desktop, Waiting waiting, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waiting()) {
        if (std::chrono::steady_clock::now() >= deadline || stopRequested()) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        desktop.poll();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = ClientOptions::parse({argv + 1, argv + argc}, error);
    if (!parsed) {
        std::fprintf(stderr, "hall-client: %s\n%s", error.c_str(), ClientOptions::usage());
        return 2;
    }
    const ClientOptions& options = *parsed;
    if (options.help) {
        std::fputs(ClientOptions::usage(), stdout);
        return 0;
    }
    if (options.server && !host::ServerAddress::parse(*options.server, 0)) {
        std::fprintf(stderr, "hall-client: --server takes HOST:PORT\n");
        return 2;
    }
    ClientSession::prepareDataFolder(options.dataDir);
    installStopSignals();

    auto& director = engine::Director::get();
    engine::SdlRenderer* pixels = nullptr;
    bool headless = options.headless;
    if (!headless) {
        if (auto window = engine::SdlRenderer::createWindow(
                "游戏大厅", static_cast<int>(engine::kDesignWidth), static_cast<int>(engine::kDesignHeight),
                options.renderer)) {
            pixels = window.get();
            director.setRenderer(std::move(window));
        } else {
            HC_LOG(Warn) << "no window: running headless";
            headless = true;
        }
    }
    // Headless runs stay silent; a window gets sound when a device opens.
    if (!headless) {
        if (auto mixer = engine::MixerAudioBackend::open())
            engine::AudioEngine::instance().setBackend(std::move(mixer));
    }
    if (headless) {
        auto offscreen =
            engine::SdlRenderer::createHeadless(static_cast<int>(engine::kDesignWidth),
                                                static_cast<int>(engine::kDesignHeight), options.renderer);
        if (!offscreen) return 1;
        pixels = offscreen.get();
        director.setRenderer(std::move(offscreen));
        // Nobody sees a headless frame that is not saved: the screenshot draws its own.
        director.setDrawsEachStep(options.drawEveryFrame);
    }

    RunClock clock;
    // Headless, the device's clock is the run's: what the client times by it passes at the run's speed.
    if (headless) {
        HCDeviceClock::install([&clock] {
            return std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count();
        });
    }
    std::optional<StandIns> standIns;
    if (!options.server) {
        servers::ServerConfig config;
        config.dataDir = options.dataDir / "servers";
        // One player: one io thread answers him in the order and the writes of a request's turn, which
        // a run on the virtual clock counts on (the next step waits only for the first answer).
        config.ioThreads = 1;
        // A headless run moves faster than the wall: the stand-ins keep its time.
        if (headless) {
            config.clock = clock.serverClock();
            // and deal the same rounds on every run, so a scenario sees the same table each time.
            config.gameSeed = 1;
        }
        standIns.emplace(std::move(config));
        if (!standIns->start()) return 1;
    }

    // The client's web pages and price lists come from the stand-in web server.
    if (standIns) {
        const std::string web = "http://127.0.0.1:" + std::to_string(standIns->ports().http);
        HCWebApi::setBaseAddress(web);
        HCPriceList::setFileStoreBase(web);
    }

    host::Codec codec;
    host::DesktopHost desktop(hostConfig(options, standIns ? &*standIns : nullptr));
    ClientSession client(desktop, codec, options.root, options.dataDir);
    desktop.attach(client.entryPoints());
    if (!client.start()) {
        desktop.detach();
        return 1;
    }
    desktop.startLoading();

    // On the virtual clock the stand-ins' rounds keep step with the client's frames.
    const bool tickStandIns = headless && standIns;
    auto screenshot = [&](const std::filesystem::path& path) {
        if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path());
        if (!pixels) return false;
        // A shot taken before the first frame would show an empty picture.
        if (director.frameCount() == 0) director.step(0);
        if (!director.drawsEachStep()) director.drawScene();
        return pixels->saveScreenshot(path.string());
    };

    HeadlessFrame::Hooks frameHooks;
    frameHooks.poll = [&] { desktop.poll(); };
    frameHooks.fetching = [] { return engine::HttpClient::instance().busy(); };
    frameHooks.awaitsAnswer = [&] { return desktop.awaitsAnswer(); };
    frameHooks.framesSent = [&] { return desktop.framesSent(); };
    frameHooks.forgiveOwed = [&] { desktop.forgiveOwed(); };
    frameHooks.moveClock = [&](double dt) {
        clock.advance(dt);
        if (tickStandIns) standIns->tick();
        desktop.advanceClock(clock.milliseconds());
    };
    frameHooks.step = [&](double dt) { director.step(dt); };
    frameHooks.stopped = stopRequested;
    // Two seconds: a busy machine (a commit behind a loaded disk) can answer a login that late.
    HeadlessFrame virtualFrame(std::move(frameHooks), std::chrono::seconds(2));
    // After a stop or a drop the client has seen its connections go before the next step.
    auto waitForLoss = [&] {
        pollWhile(
            desktop, [&] { return desktop.logonConnected() || desktop.gameConnected(); },
            std::chrono::seconds(2));
    };
    auto serverAction = [&](ScenarioRunner::ServerAction action) -> std::optional<std::string> {
        if (!standIns) return "the servers are not the client's own (--server)";
        switch (action) {
            case ScenarioRunner::ServerAction::Stop:
                standIns->stop();
                waitForLoss();
                return std::nullopt;
            case ScenarioRunner::ServerAction::Start:
                if (!standIns->start()) return "the stand-in servers did not start again";
                return std::nullopt;
            case ScenarioRunner::ServerAction::DropConnections:
                if (!standIns->running()) return "the stand-in servers are stopped";
                standIns->dropConnections();
                waitForLoss();
                return std::nullopt;
        }
        return "unknown server action";
    };

    int status = 0;
    // A debug run opens its view once the start-up has reached the login scene.
    if (!options.openView.empty()) {
        for (double t = 0; t < 60 && client.sceneName() != "login.HCLoginView" && !stopRequested();
             t += ScenarioRunner::kFrameSeconds)
            virtualFrame(ScenarioRunner::kFrameSeconds);
        // The login scene settles (its loading ends) before the view takes its place.
        for (double t = 0; t < 2 && !stopRequested(); t += ScenarioRunner::kFrameSeconds)
            virtualFrame(ScenarioRunner::kFrameSeconds);
        if (!client.openView(options.openView)) {
            desktop.detach();
            return 1;
        }
        virtualFrame(ScenarioRunner::kFrameSeconds);
    }
    if (!options.script.empty()) {
        ScenarioRunner::Hooks hooks;
        hooks.advance = [&](double dt) { virtualFrame(dt); };
        hooks.screenshot = screenshot;
        hooks.sceneName = [&] { return client.sceneName(); };
        hooks.readText = readNodeText;
        hooks.typeText = typeIntoNode;
        hooks.broadcast = [&](const std::string& text) -> std::optional<std::string> {
            if (!standIns) return "the servers are not the client's own (--server)";
            if (!standIns->running()) return "the stand-in servers are stopped";
            standIns->broadcast(-1, text);
            return std::nullopt;
        };
        hooks.servers = serverAction;
        hooks.stopped = stopRequested;
        ScenarioRunner runner(hooks, options.screenshotDir);
        auto result = runner.runFile(options.script);
        if (!result.ok) {
            std::fprintf(stderr, "hall-client: %s:%d: %s\n", options.script.string().c_str(),
                         result.failedLine, result.message.c_str());
            status = 1;
        }
    } else if (headless) {
        double seconds = options.seconds > 0 ? options.seconds : 5;
        for (double t = 0; t < seconds && !stopRequested(); t += ScenarioRunner::kFrameSeconds)
            virtualFrame(ScenarioRunner::kFrameSeconds);
        if (!options.screenshotDir.empty()) screenshot(options.screenshotDir / "last.png");
    } else {
        WindowInput input;
        installImeHook();
        // runLoop steps the director itself; the host moves along after each frame.
        director.runLoop(
            [&](double dt) {
                desktop.poll();
                clock.advance(dt);
                desktop.advanceClock(clock.milliseconds());
            },
            [&] { return !input.pump() || desktop.exitRequested() || stopRequested(); });
    }
    if (stopRequested()) {
        HC_LOG(Info) << "hall-client: stopped by signal " << static_cast<int>(stopSignal);
        status = 128 + static_cast<int>(stopSignal);
    }

    desktop.detach();
    director.end();
    return status;
}
