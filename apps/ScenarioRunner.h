#pragma once
// Runs a scenario script against the running scene, one step a line:
//   wait SECONDS | wait-until NODE [SECONDS] | wait-until-text NODE TEXT [SECONDS] | tap NODE | back |
//   type NODE TEXT | expect-scene NAME | expect-text NODE TEXT | expect-visible NODE | expect-hidden NODE |
//   expect-no-placeholder | shot FILE | stop-servers | start-servers | drop-connections | broadcast TEXT
// expect-no-placeholder fails when any picture so far was drawn as the engine's labelled stand-in.
// Blank lines and lines starting with '#' are skipped. A node name picks the front-most visible node of
// that name; NAME#K the K-th (from 1) visible node of that name on the screen in drawing order. The
// wait-until steps let frames pass until the node shows on the screen (with that text) and the screen takes
// touches (no scene fade or spinner holds them) and the node stands still (a popping or sliding one has
// come to rest, so that a tap lands on it), and fail at the limit (default 60 s).
// Time passes only through the frame function the runner is given, so a headless run is driven by a
// virtual clock.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"

struct ScenarioStep {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // the last argument keeps its spaces
    std::string text;               // the line as written
};

struct ScenarioResult {
    bool ok = true;
    int failedLine = 0;
    std::string message;
};

class ScenarioRunner {
public:
    enum class ServerAction { Stop, Start, DropConnections };

    struct Hooks {
        std::function<void(double seconds)> advance;                              // one frame of this length
        std::function<std::optional<std::string>(const engine::Node&)> readText;  // nullopt: not a text node
        std::function<bool(const engine::NodePtr&, const std::string&)> typeText;
        std::function<bool(const std::filesystem::path&)> screenshot;
        std::function<std::string()> sceneName;
        // The stand-in servers of the run; a message when the action cannot be done.
        std::function<std::optional<std::string>(ServerAction)> servers;
        // A world broadcast line pushed by the stand-in logon server to every hall.
        std::function<std::optional<std::string>(const std::string& text)> broadcast;
        // True once the run is asked to end (a signal): the script stops before the next frame.
        std::function<bool()> stopped;
    };

    explicit ScenarioRunner(Hooks hooks, std::filesystem::path screenshotDir = {});

    // Unknown verbs and wrong argument counts are reported with their line before anything runs.
    static std::vector<ScenarioStep> parse(const std::string& script, ScenarioResult& error);
    ScenarioResult run(const std::string& script);
    ScenarioResult runFile(const std::filesystem::path& file);

    // The front-most visible node of that name on the running scene, or null.
    // onScreen: only a node whose centre lies on the design screen (what a tap can reach).
    static engine::NodePtr findFrontMost(const std::string& name, bool onScreen = false);
    // NAME#K: the K-th visible node of that name on the design screen in drawing order; a plain name:
    // findFrontMost.
    static engine::NodePtr findNode(const std::string& reference, bool onScreen = false);

    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kDefaultLimit = 60;

private:
    std::optional<std::string> runStep(const ScenarioStep& step);
    void tapAt(const engine::NodePtr& node);
    bool stopped() const;
    // One frame, unless the run was asked to end.
    bool frame();
    // Frames until `missing` finds the node with nothing missing, the screen takes touches and the node
    // has stood still for a frame, or the step's limit has passed.
    std::optional<std::string> waitUntil(
        const ScenarioStep& step, const std::function<std::optional<std::string>(engine::NodePtr& found)>& missing);

    Hooks hooks_;
    std::filesystem::path screenshotDir_;
};
