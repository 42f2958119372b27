#pragma once
// What the desktop host is told at start: where the servers are, what the client may believe about its
// device, where the packaged files and the host's own settings live.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DesignSize.h"
#include "host/Frame.h"
#include "host/HostServices.h"
#include "host/PackageFiles.h"
#include "host/Platform.h"

namespace host {

struct ServerAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;

    // "host:port", "host" (then defaultPort), "[v6]:port"; nullopt for a scheme, a bad port or no host.
    static std::optional<ServerAddress> parse(std::string_view text, std::uint16_t defaultPort);
    std::string text() const;
};

struct HostConfig {
    ServerAddress logonServer;  // behind connectProxyServer("")
    ServerAddress gameServer;   // main commands 150 and 151
    std::size_t maxFrameBody = kDefaultMaxFrameBody;
    std::int64_t partialFrameTimeoutMs =
        10000;  // a frame begun and left unfinished this long breaks the stream
    Platform platform = Platform::Windows;
    std::vector<std::filesystem::path> packageRoots = PackageFiles::defaultRoots();
    std::filesystem::path dataDir;  // holds the host's settings file; empty: nothing is kept between runs
    // Asked for the device identifier when the settings file has none (lost or damaged): the identity the
    // client stored for its guest, so the same guest signs in again. Empty: a new identifier is made.
    std::function<std::optional<std::string>()> recoverInstallationId;
    int screenWidth = static_cast<int>(engine::kDesignWidth);
    int screenHeight = static_cast<int>(engine::kDesignHeight);
    std::string paymentUrl;  // the stand-in web server's payment endpoint; empty: payments are only recorded
    std::string paymentSecret;  // signs each payment order for that server; never logged
    bool openUrls = false;   // openWebUrl starts the system browser only when this is on
    bool acceptClientAddress = true;  // off: connectProxyServer always goes to logonServer
    std::string telName;              // empty: this machine's name
    HostValue shareResult = true;
    std::size_t maxTicksPerAdvance = 5;  // a stalled frame catches up this many ticks at a time

    std::filesystem::path settingsFile() const {
        return dataDir.empty() ? std::filesystem::path() : dataDir / "host-settings.json";
    }
};

}  // namespace host
