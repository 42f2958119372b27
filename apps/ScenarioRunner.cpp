#include "ScenarioRunner.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"

namespace {

struct VerbShape {
    int args;            // arguments the verb takes
    bool lastKeepsRest;  // the last argument is the rest of the line
};

const std::map<std::string, VerbShape>& verbs() {
    static const std::map<std::string, VerbShape> table = {
        {"wait", {1, false}},
        {"tap", {1, false}},
        {"back", {0, false}},
        {"type", {2, true}},
        {"expect-scene", {1, false}},
        {"expect-text", {2, true}},
        {"expect-visible", {1, false}},
        {"expect-no-placeholder", {0, false}},
        {"shot", {1, false}},
        {"stop-servers", {0, false}},
        {"start-servers", {0, false}},
        {"drop-connections", {0, false}},
        {"broadcast", {1, true}},
    };
    return table;
}

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

engine::Vec2 centreOf(const engine::Node& node) {
    auto box = node.worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

// Front-most = drawn last: a reverse walk of the drawing order, children above before the node itself.
// A tap takes only a node whose centre lies on the design screen (a list row scrolled out is skipped).
engine::NodePtr frontMost(const engine::NodePtr& node, const std::string& name, bool onScreen) {
    if (!node->isVisible()) return nullptr;
    auto ordered = node->sortedChildren();
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        if ((*it)->localZOrder() < 0) continue;
        if (auto hit = frontMost(*it, name, onScreen)) return hit;
    }
    if (node->name() == name) {
        const engine::Vec2 c = centreOf(*node);
        const engine::Size screen = engine::Director::get().designSize();
        if (!onScreen || (c.x >= 0 && c.y >= 0 && c.x <= screen.width && c.y <= screen.height)) return node;
    }
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        if ((*it)->localZOrder() >= 0) continue;
        if (auto hit = frontMost(*it, name, onScreen)) return hit;
    }
    return nullptr;
}

}  // namespace

ScenarioRunner::ScenarioRunner(Hooks hooks, std::filesystem::path screenshotDir)
    : hooks_(std::move(hooks)), screenshotDir_(std::move(screenshotDir)) {}

std::vector<ScenarioStep> ScenarioRunner::parse(const std::string& script, ScenarioResult& error) {
    std::vector<ScenarioStep> steps;
    std::istringstream in(script);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScenarioStep step;
        step.line = lineNo;
        step.text = line;
        std::istringstream words(line);
        words >> step.verb;
        auto shape = verbs().find(step.verb);
        if (shape == verbs().end()) {
            error = {false, lineNo, "unknown step '" + step.verb + "'"};
            return {};
        }
        for (int i = 0; i < shape->second.args; ++i) {
            std::string word;
            if (i == shape->second.args - 1 && shape->second.lastKeepsRest) {
                std::getline(words, word);
                word = trim(word);
            } else {
                words >> word;
            }
            if (word.empty()) {
                error = {false, lineNo,
                         "'" + step.verb + "' needs " + std::to_string(shape->second.args) + " argument(s)"};
                return {};
            }
            step.args.push_back(word);
        }
        std::string extra;
        if (words >> extra) {
            error = {false, lineNo, "too many arguments for '" + step.verb + "'"};
            return {};
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

ScenarioResult ScenarioRunner::runFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {false, 0, "cannot read " + file.string()};
    std::stringstream text;
    text << in.rdbuf();
    return run(text.str());
}

ScenarioResult ScenarioRunner::run(const std::string& script) {
    ScenarioResult result;
    auto steps = parse(script, result);
    if (!result.ok) return result;
    for (const auto& step : steps) {
        // Typed text may be a password or a code: it is never written out.
        const std::string shown = step.verb == "type" ? "type " + step.args[0] + " …" : step.text;
        if (auto failure = runStep(step)) {
            HC_LOG(Error) << "scenario line " << step.line << " failed: " << shown << ": " << *failure;
            return {false, step.line, shown + ": " + *failure};
        }
        HC_LOG(Info) << "scenario line " << step.line << " ok: " << shown;
    }
    return result;
}

engine::NodePtr ScenarioRunner::findFrontMost(const std::string& name, bool onScreen) {
    auto scene = engine::Director::get().runningScene();
    return scene ? frontMost(scene, name, onScreen) : nullptr;
}

void ScenarioRunner::tapAt(const engine::NodePtr& node) {
    const engine::Vec2 centre = centreOf(*node);
    auto& director = engine::Director::get();
    director.dispatchTouch(engine::TouchPhase::Began, centre);
    hooks_.advance(kFrameSeconds);
    director.dispatchTouch(engine::TouchPhase::Ended, centre);
    hooks_.advance(kFrameSeconds);
}

std::optional<std::string> ScenarioRunner::runStep(const ScenarioStep& step) {
    const auto& v = step.verb;
    if (v == "wait") {
        double seconds = 0;
        try {
            seconds = std::stod(step.args[0]);
        } catch (const std::exception&) {
            return "not a number of seconds";
        }
        auto frames = static_cast<long>(std::ceil(seconds / kFrameSeconds - 1e-9));
        for (long i = 0; i < frames; ++i)
            hooks_.advance(kFrameSeconds);
        return std::nullopt;
    }
    if (v == "back") {
        engine::Director::get().dispatchKey(engine::KeyCode::Back, true);
        engine::Director::get().dispatchKey(engine::KeyCode::Back, false);
        hooks_.advance(kFrameSeconds);
        return std::nullopt;
    }
    if (v == "stop-servers" || v == "start-servers" || v == "drop-connections") {
        if (!hooks_.servers) return "no servers in this run";
        const auto action = v == "stop-servers"    ? ServerAction::Stop
                            : v == "start-servers" ? ServerAction::Start
                                                   : ServerAction::DropConnections;
        if (auto failure = hooks_.servers(action)) return failure;
        hooks_.advance(kFrameSeconds);
        return std::nullopt;
    }
    if (v == "broadcast") {
        if (!hooks_.broadcast) return "no servers in this run";
        if (auto failure = hooks_.broadcast(step.args[0])) return failure;
        hooks_.advance(kFrameSeconds);
        return std::nullopt;
    }
    if (v == "expect-scene") {
        auto name = hooks_.sceneName ? hooks_.sceneName() : std::string();
        if (name != step.args[0]) return "the scene is '" + name + "'";
        return std::nullopt;
    }
    if (v == "expect-no-placeholder") {
        const auto& drawn = engine::TextureCache::instance().placeholdersDrawn();
        if (drawn.empty()) return std::nullopt;
        std::string names;
        for (const auto& name : drawn)
            names += (names.empty() ? "" : ", ") + name;
        return "stand-ins were drawn for " + names;
    }
    if (v == "shot") {
        if (!hooks_.screenshot) return "no screenshots in this run";
        auto path = screenshotDir_ / step.args[0];
        if (!hooks_.screenshot(path)) return "could not write " + path.string();
        return std::nullopt;
    }
    auto node = findFrontMost(step.args[0], v == "tap");
    if (!node) return "no visible node named '" + step.args[0] + "'";
    if (v == "tap") {
        tapAt(node);
        return std::nullopt;
    }
    if (v == "expect-visible") return std::nullopt;
    if (v == "type") {
        if (!hooks_.typeText || !hooks_.typeText(node, step.args[1])) return "the node takes no text";
        hooks_.advance(kFrameSeconds);
        return std::nullopt;
    }
    if (v == "expect-text") {
        auto text = hooks_.readText ? hooks_.readText(*node) : std::nullopt;
        if (!text) return "the node shows no text";
        if (*text != step.args[1]) return "the text is '" + *text + "'";
        return std::nullopt;
    }
    return "unknown step";
}
