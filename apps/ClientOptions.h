#pragma once
// Command-line options of hall-client.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "host/Platform.h"

struct ClientOptions {
    std::filesystem::path root;         // the source tree: res/, src/app/database/ …
    std::optional<std::string> server;  // HOST:PORT of running servers; none: start the stand-ins here
    host::Platform platform = host::Platform::Windows;
    bool headless = false;
    bool drawEveryFrame = false;          // headless: draw every frame, not only those saved as shots
    engine::RenderBackend renderer = engine::RenderBackend::Auto;  // --renderer auto|gpu|software
    std::filesystem::path screenshotDir;  // headless screenshots
    std::filesystem::path script;         // scenario script; the run ends with it
    std::filesystem::path dataDir;        // settings of host, client and stand-in servers
    double seconds = 0;                   // headless without script: run this long, then a final shot
    std::string openView;                 // headless debug runs: the view opened once the login scene shows
    bool help = false;

    // nullopt and a message on bad input.
    static std::optional<ClientOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};
