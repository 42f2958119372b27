// hall-client: the engine, the desktop host and the client in one process, against the stand-in servers
// it starts on loopback unless --server names running ones.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "ClientOptions.h"
#include "ClientSession.h"
#include "NodeText.h"
#include "ScenarioRunner.h"
#include "WindowInput.h"
#include "app/modules/notice/HCWebApi.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "host/Codec.h"
#include "host/DesktopHost.h"
#include "servers/ServerSuite.h"

namespace {

struct Servers {
    std::unique_ptr<servers::ServerSuite> suite;
    servers::ServerPorts ports;
};

std::optional<Servers> startStandIns(const ClientOptions& options) {
    servers::ServerConfig config;
    config.dataDir = options.dataDir / "servers";
    Servers s;
    s.suite = std::make_unique<servers::ServerSuite>(config);
    try {
        s.ports = s.suite->start();
    } catch (const std::exception& e) {
        HC_LOG(Error) << "the stand-in servers did not start: " << e.what();
        return std::nullopt;
    }
    HC_LOG(Info) << "stand-in servers on 127.0.0.1: logon " << s.ports.logon << ", game " << s.ports.game
                 << ", http " << s.ports.http;
    return s;
}

host::HostConfig hostConfig(const ClientOptions& options, const Servers* standIns) {
    host::HostConfig config;
    config.platform = options.platform;
    config.dataDir = options.dataDir / "host";
    config.recoverInstallationId = [dataDir = options.dataDir] {
        return ClientSession::storedGuestIdentity(dataDir);
    };
    auto root = std::filesystem::absolute(options.root);
    config.packageRoots = host::PackageFiles::defaultRoots();
    config.packageRoots.push_back(root);
    if (standIns) {
        config.logonServer.port = standIns->ports.logon;
        config.gameServer.port = standIns->ports.game;
        config.paymentUrl = "http://127.0.0.1:" + std::to_string(standIns->ports.http) + "/pay";
    } else if (auto address = host::ServerAddress::parse(*options.server, 0); address && address->port) {
        config.logonServer = *address;
        config.gameServer = *address;
        config.gameServer.port = static_cast<std::uint16_t>(address->port + 1);
    }
    return config;
}

std::int64_t toMs(double seconds) {
    return static_cast<std::int64_t>(seconds * 1000.0 + 0.5);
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

    std::optional<Servers> standIns;
    if (!options.server) {
        standIns = startStandIns(options);
        if (!standIns) return 1;
    }

    auto& director = engine::Director::get();
    engine::SdlRenderer* pixels = nullptr;
    bool headless = options.headless;
    if (!headless) {
        if (auto window = engine::SdlRenderer::createWindow("游戏大厅", 1136, 640)) {
            pixels = window.get();
            director.setRenderer(std::move(window));
        } else {
            HC_LOG(Warn) << "no display: running headless";
            headless = true;
        }
    }
    // Headless runs stay silent; a window gets sound when a device opens.
    if (!headless) {
        if (auto mixer = engine::MixerAudioBackend::open())
            engine::AudioEngine::instance().setBackend(std::move(mixer));
    }
    if (headless) {
        auto offscreen = engine::SdlRenderer::createHeadless(1136, 640);
        pixels = offscreen.get();
        director.setRenderer(std::move(offscreen));
    }

    // The client's web pages come from the stand-in web server.
    if (standIns) HCWebApi::setBaseAddress("http://127.0.0.1:" + std::to_string(standIns->ports.http));

    host::Codec codec;
    host::DesktopHost desktop(hostConfig(options, standIns ? &*standIns : nullptr));
    ClientSession client(desktop, codec, options.root, options.dataDir);
    desktop.attach(client.entryPoints());
    if (!client.start()) {
        desktop.detach();
        if (standIns) standIns->suite->stop();
        return 1;
    }
    desktop.startLoading();

    double clockSeconds = 0;
    auto frame = [&](double dt) {
        desktop.poll();
        clockSeconds += dt;
        desktop.advanceClock(toMs(clockSeconds));
        director.step(dt);
    };
    auto screenshot = [&](const std::filesystem::path& path) {
        if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path());
        if (!pixels) return false;
        // A shot taken before the first frame would show an empty picture.
        if (director.frameCount() == 0) director.step(0);
        return pixels->saveScreenshot(path.string());
    };

    int status = 0;
    // The virtual clock runs ahead of the wall clock; a short sleep a frame lets loopback replies in.
    auto virtualFrame = [&](double dt) {
        frame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    if (!options.script.empty()) {
        ScenarioRunner::Hooks hooks;
        hooks.advance = virtualFrame;
        hooks.screenshot = screenshot;
        hooks.sceneName = [&] { return client.sceneName(); };
        hooks.readText = readNodeText;
        hooks.typeText = typeIntoNode;
        ScenarioRunner runner(hooks, options.screenshotDir);
        auto result = runner.runFile(options.script);
        if (!result.ok) {
            std::fprintf(stderr, "hall-client: %s:%d: %s\n", options.script.string().c_str(),
                         result.failedLine, result.message.c_str());
            status = 1;
        }
    } else if (headless) {
        double seconds = options.seconds > 0 ? options.seconds : 5;
        for (double t = 0; t < seconds; t += ScenarioRunner::kFrameSeconds)
            virtualFrame(ScenarioRunner::kFrameSeconds);
        if (!options.screenshotDir.empty()) screenshot(options.screenshotDir / "last.png");
    } else {
        WindowInput input;
        installImeHook();
        // runLoop steps the director itself; the host moves along after each frame.
        director.runLoop(
            [&](double dt) {
                desktop.poll();
                clockSeconds += dt;
                desktop.advanceClock(toMs(clockSeconds));
            },
            [&] { return !input.pump() || desktop.exitRequested(); });
    }

    desktop.detach();
    engine::Director::resetForTests();
    if (standIns) standIns->suite->stop();
    return status;
}
