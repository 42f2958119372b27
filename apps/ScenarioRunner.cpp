/*
 * Runs a scenario script against the live scene, one step per line. parse() checks the whole
 * script against the verb table first, then run() hands the steps to runStep() in order and stops
 * at the first failure, reported with its line. Steps find nodes by walking the running scene, act
 * through the Director or the hooks, and let time pass only by calling the `advance` hook. Inside
 * runStep and waitUntil a nullopt means success and a string is the reason for failure.
 */
#include "ScenarioRunner.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"

namespace {

// Describes a verb's arguments to parse(), which then guarantees that runStep() can index `args`
// up to this count without checking.
struct VerbShape {
    int args;                    // arguments the verb takes
    bool lastKeepsRest;          // the last argument is the rest of the line
    bool takesLimit = false;     // a number of seconds may follow (after the rest: its last word)
};

// A new verb needs an entry here and a branch in runStep(); with only the branch, parse() rejects
// it as unknown.
const std::map<std::string, VerbShape>& verbs() {
    static const std::map<std::string, VerbShape> table = {
        {"wait", {1, false}},
        {"wait-until", {1, false, true}},
        {"wait-until-text", {2, true, true}},
        {"tap", {1, false}},
        {"back", {0, false}},
        {"type", {2, true}},
        {"expect-scene", {1, false}},
        {"expect-text", {2, true}},
        {"expect-visible", {1, false}},
        {"expect-hidden", {1, false}},
        {"expect-no-placeholder", {0, false}},
        {"shot", {1, false}},
        {"stop-servers", {0, false}},
        {"start-servers", {0, false}},
        {"drop-connections", {0, false}},
        {"broadcast", {1, true}},
    };
    return table;
}

// The carriage return is stripped too: runFile() reads in binary and lines are split at the
// newline only, so a script with CRLF endings would otherwise carry it into the last argument.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::optional<double> secondsIn(const std::string& word) {
    try {
        std::size_t used = 0;
        const double seconds = std::stod(word, &used);
        // The whole word must be used up: for `5s` stod returns 5 but uses one character of two,
        // so it is no number. stod also accepts `inf`, which the finite test turns away.
        if (used == word.size() && seconds >= 0 && std::isfinite(seconds)) return seconds;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

engine::Vec2 centreOf(const engine::Node& node) {
    auto box = node.worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

// A hidden node, or one scaled to nothing (as a list's row template is), shows nothing of itself or below.
bool showsAnything(const engine::Node& node) {
    return node.isVisible() && node.scaleX() != 0 && node.scaleY() != 0;
}

// Front-most = drawn last: a reverse walk of the drawing order, children above before the node itself.
// A tap takes only a node whose centre lies on the design screen (a list row scrolled out is skipped).
engine::NodePtr frontMost(const engine::NodePtr& node, const std::string& name, bool onScreen) {
    if (!showsAnything(*node)) return nullptr;
    auto ordered = node->sortedChildren();
    // Children at z-order 0 or above are tried first, then the node, then the negative ones. With
    // children at -1, 0 and 5 in drawing order, the visits run 5, 0, the node, -1.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        if ((*it)->localZOrder() < 0) continue;
        if (auto hit = frontMost(*it, name, onScreen)) return hit;
    }
    if (node->name() == name) {
        const engine::Vec2 c = centreOf(*node);
        const engine::Size screen = engine::Director::get().designSize();
        // A match outside the screen does not end the search; a node of the same name further back
        // can still be found.
        if (!onScreen || (c.x >= 0 && c.y >= 0 && c.x <= screen.width && c.y <= screen.height)) return node;
    }
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        if ((*it)->localZOrder() >= 0) continue;
        if (auto hit = frontMost(*it, name, onScreen)) return hit;
    }
    return nullptr;
}

bool onTheScreen(const engine::Node& node) {
    const engine::Vec2 c = centreOf(node);
    const engine::Size screen = engine::Director::get().designSize();
    return c.x >= 0 && c.y >= 0 && c.x <= screen.width && c.y <= screen.height;
}

// The visible nodes of that name in drawing order: children below the node, the node, children above.
void inDrawingOrder(const engine::NodePtr& node, const std::string& name, bool onScreen,
                    std::vector<engine::NodePtr>& found) {
    // Cuts off the whole branch, so a visible child of a hidden parent is not counted.
    if (!showsAnything(*node)) return;
    auto ordered = node->sortedChildren();
    for (const auto& child : ordered)
        if (child->localZOrder() < 0) inDrawingOrder(child, name, onScreen, found);
    // The search goes on below a match, so nested nodes sharing the name are counted separately.
    if (node->name() == name && (!onScreen || onTheScreen(*node))) found.push_back(node);
    for (const auto& child : ordered)
        if (child->localZOrder() >= 0) inDrawingOrder(child, name, onScreen, found);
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
            // Only the last argument may hold spaces: `type Field a b` gives `Field` and `a b`.
            // Spaces at the ends of the text are trimmed.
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
        if (shape->second.takesLimit && shape->second.lastKeepsRest) {
            // The rest's last word is the limit when it is a number and something stands before it.
            const std::string rest = step.args.back();
            const auto space = rest.find_last_of(" \t");
            // `wait-until-text Label Score 10 5` waits for `Score 10` with a limit of 5. Without
            // the 5 the 10 would be taken as the limit, so a text ending in a number needs a limit
            // after it. A text that is just `10` has no space and stays whole.
            if (space != std::string::npos && secondsIn(rest.substr(space + 1))) {
                step.args.back() = trim(rest.substr(0, space));
                step.args.push_back(rest.substr(space + 1));
            }
        } else if (shape->second.takesLimit && words >> extra) {
            if (!secondsIn(extra)) {
                error = {false, lineNo, "'" + extra + "' is not a number of seconds"};
                return {};
            }
            step.args.push_back(extra);
            extra.clear();
        }
        // After a verb that keeps the rest of the line the stream is already empty, so this
        // catches surplus words only for the other verbs.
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
    // Parsing everything beforehand means a mistake on the last line fails the run before the
    // first step has touched the client.
    auto steps = parse(script, result);
    if (!result.ok) return result;
    for (const auto& step : steps) {
        if (stopped()) return {false, step.line, "stopped by a signal"};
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

engine::NodePtr ScenarioRunner::findNode(const std::string& reference, bool onScreen) {
    // `Row#3` means the third `Row` in drawing order. A `#` at either end, or one followed by
    // anything but digits, belongs to an ordinary name and is looked up as written.
    const auto hash = reference.rfind('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == reference.size())
        return findFrontMost(reference, onScreen);
    std::size_t k = 0;
    for (std::size_t i = hash + 1; i < reference.size(); ++i) {
        const char c = reference[i];
        // The bound is tested before the multiplication, so `k` stays near a million at most and
        // cannot overflow, however many digits follow.
        if (c < '0' || c > '9' || k > 100000) return findFrontMost(reference, onScreen);
        k = k * 10 + static_cast<std::size_t>(c - '0');
    }
    auto scene = engine::Director::get().runningScene();
    // Counting starts at 1, so `Row#0` names nothing.
    if (!scene || k == 0) return nullptr;
    std::vector<engine::NodePtr> found;
    // Rows are counted as the player sees them: a template or a row scrolled out is no row.
    inDrawingOrder(scene, reference.substr(0, hash), true, found);
    return k <= found.size() ? found[k - 1] : nullptr;
}

// The hook is optional; without it the run is never stopped, and testing first avoids calling an
// empty std::function, which throws.
bool ScenarioRunner::stopped() const {
    return hooks_.stopped && hooks_.stopped();
}

bool ScenarioRunner::frame() {
    if (stopped()) return false;
    hooks_.advance(kFrameSeconds);
    return true;
}

void ScenarioRunner::tapAt(const engine::NodePtr& node) {
    // The centre is taken once, so the touch ends where it began even if the node moves during the
    // frame between. That frame is advanced directly, not through frame(), so a stop request
    // cannot leave the touch without its end.
    const engine::Vec2 centre = centreOf(*node);
    auto& director = engine::Director::get();
    director.dispatchTouch(engine::TouchPhase::Began, centre);
    hooks_.advance(kFrameSeconds);
    director.dispatchTouch(engine::TouchPhase::Ended, centre);
    hooks_.advance(kFrameSeconds);
}

std::optional<std::string> ScenarioRunner::waitUntil(
    const ScenarioStep& step, const std::function<std::optional<std::string>(engine::NodePtr& found)>& missing) {
    // The optional limit follows the name in `wait-until`, and the name and text in
    // `wait-until-text`. parse() has already checked that it is a number.
    const std::size_t limitAt = step.verb == "wait-until" ? 1 : 2;
    const double limit = step.args.size() > limitAt ? secondsIn(step.args[limitAt]).value_or(0) : kDefaultLimit;
    // Rounds up to whole frames. The small subtraction absorbs floating-point error: a quotient of
    // 60.0000000001 gives 60 frames, not 61.
    const auto frames = static_cast<long>(std::ceil(limit / kFrameSeconds - 1e-9));
    // Shown to the player means also that the screen takes touches (no scene fade, no spinner) and that
    // the node has come to rest: a tap on a popup still growing misses its button.
    engine::NodePtr seen;
    engine::Rect seenBox;
    // Succeeds only when two checks find the same node with the same box. The first check has
    // nothing to compare with, so even a resting node needs one frame.
    const auto notYet = [&]() -> std::optional<std::string> {
        engine::NodePtr node;
        if (auto absent = missing(node)) {
            // Once the node is gone, coming to rest must be shown afresh.
            seen.reset();
            return absent;
        }
        if (!engine::Director::get().acceptsInput()) return std::string("the screen takes no touches");
        const engine::Rect box = node->worldBoundingBox();
        const bool still = node == seen && box == seenBox;
        // Holding the shared pointer keeps the old node alive, so a new node cannot appear at its
        // address and be mistaken for it.
        seen = node;
        seenBox = box;
        if (!still) return std::string("the node is still moving");
        return std::nullopt;
    };
    std::optional<std::string> why = notYet();
    // Checks once before any frame and again after each one; `why` keeps the latest reason, which
    // becomes the message when the limit runs out.
    for (long i = 0; why && i < frames; ++i) {
        if (!frame()) return "stopped by a signal";
        why = notYet();
    }
    if (!why) return std::nullopt;
    std::ostringstream text;
    text << *why << " after " << limit << " s";
    return text.str();
}

// Steps that act advance a frame afterwards so that the next step sees their effect. The `expect-`
// steps judge the scene as it stands and let no time pass.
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
            if (!frame()) return "stopped by a signal";
        return std::nullopt;
    }
    if (v == "wait-until") {
        return waitUntil(step, [&](engine::NodePtr& found) -> std::optional<std::string> {
            found = findNode(step.args[0], true);
            if (found) return std::nullopt;
            return "no node named '" + step.args[0] + "' shows";
        });
    }
    if (v == "wait-until-text") {
        return waitUntil(step, [&](engine::NodePtr& found) -> std::optional<std::string> {
            auto node = findNode(step.args[0], true);
            if (!node) return "no node named '" + step.args[0] + "' shows";
            auto text = hooks_.readText ? hooks_.readText(*node) : std::nullopt;
            if (!text) return "the node shows no text";
            if (*text != step.args[1]) return "the text is '" + *text + "'";
            // Handed back only once the text matches, so the resting test in waitUntil() begins
            // with the node that shows the wanted text.
            found = node;
            return std::nullopt;
        });
    }
    if (v == "back") {
        // Press and release both go out before the frame, unlike a tap, which has a frame between
        // them.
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
    if (v == "expect-hidden") {
        // Searches the screen only, so a node scrolled out of view counts as hidden.
        if (findNode(step.args[0], true)) return "a node named '" + step.args[0] + "' shows";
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
    // Only `tap`, `expect-visible`, `type` and `expect-text` get this far. A plain name must lie
    // on the screen for a tap alone; the others also accept a node that is shown but scrolled out.
    // A `Name#k` reference counts on-screen nodes for all of them.
    auto node = findNode(step.args[0], v == "tap");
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
        // A missing hook and a node without text both end as nullopt and give the same message; an
        // empty text is a real value and is compared.
        auto text = hooks_.readText ? hooks_.readText(*node) : std::nullopt;
        if (!text) return "the node shows no text";
        if (*text != step.args[1]) return "the text is '" + *text + "'";
        return std::nullopt;
    }
    return "unknown step";
}
