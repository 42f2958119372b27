/*
 * Turns the command line into a ClientOptions value in a single left-to-right pass, or into
 * nullopt with a message in `error`. Defaults are filled in before the pass and overwritten as
 * options are met, so the last of two equal options wins. Rules that join several options are
 * checked after the loop, when it no longer matters in which order they were given.
 */
#include "ClientOptions.h"

#include <cstdlib>

namespace {

// Tries XDG_DATA_HOME, then HOME, then the temporary folder. A variable that is set but empty
// counts as unset, since an empty base would give a path relative to the working directory. The
// folder is only named here, not made.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hall-client";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/hall-client";
    return std::filesystem::temp_directory_path() / "hall-client";
}

}  // namespace

const char* ClientOptions::usage() {
    return "usage: hall-client [--root DIR] [--server HOST:PORT] [--platform windows|android|iphone|ipad]\n"
           "                   [--headless] [--screenshot-dir DIR] [--script FILE] [--data-dir DIR]\n"
           "                   [--seconds N] [--draw-every-frame] [--renderer auto|gpu|software]\n"
           "                   [--open-view VIEW-NAME]   (headless only: a view no screen opens, for "
           "tests)\n";
}

std::optional<ClientOptions> ClientOptions::parse(const std::vector<std::string>& args, std::string& error) {
    ClientOptions options;
    options.root = std::filesystem::current_path();
    options.dataDir = defaultDataDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        // Takes the next word and moves `i` onto it, so the loop's own step lands on the following
        // option: in `--seconds 5 --headless`, `i` goes from 0 to 1 here and to 2 in the loop. `a`
        // refers to the element, not the index, and still names the option afterwards.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--draw-every-frame") {
            options.drawEveryFrame = true;
        } else if (a == "--root" || a == "--server" || a == "--platform" || a == "--screenshot-dir" ||
                   a == "--script" || a == "--data-dir" || a == "--seconds" || a == "--renderer" ||
                   a == "--open-view") {
            auto v = value();
            if (!v) return std::nullopt;
            if (a == "--root") options.root = *v;
            if (a == "--server") options.server = *v;
            if (a == "--screenshot-dir") options.screenshotDir = *v;
            if (a == "--script") options.script = *v;
            if (a == "--data-dir") options.dataDir = *v;
            if (a == "--open-view") options.openView = *v;
            if (a == "--platform") {
                auto platform = host::parsePlatform(*v);
                if (!platform) {
                    error = "unknown platform " + *v;
                    return std::nullopt;
                }
                options.platform = *platform;
            }
            if (a == "--renderer") {
                auto backend = engine::parseRenderBackend(*v);
                if (!backend) {
                    error = "--renderer takes auto, gpu or software";
                    return std::nullopt;
                }
                options.renderer = *backend;
            }
            if (a == "--seconds") {
                char* end = nullptr;
                options.seconds = std::strtod(v->c_str(), &end);
                // When nothing converts, strtod returns 0 and leaves `end` at the start; without
                // the pointer test a word such as `abc` would pass as zero seconds.
                if (end == v->c_str() || options.seconds < 0) {
                    error = "--seconds takes a number";
                    return std::nullopt;
                }
            }
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // A script may take shots without naming a folder for them, so they go to the working
    // directory.
    if (!options.script.empty() || !options.screenshotDir.empty()) {
        if (options.screenshotDir.empty()) options.screenshotDir = std::filesystem::current_path();
    }
    // A way into screens no player can reach, for test and debug runs only.
    if (!options.openView.empty() && !options.headless) {
        error = "--open-view runs headless only";
        return std::nullopt;
    }
    return options;
}
