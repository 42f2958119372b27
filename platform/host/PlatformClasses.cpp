/*
 * Answers static method calls on the simulated platform classes. call checks the class against the
 * configured platform, then the method against a table, and only then lets answer act through
 * settings, hooks or the clipboard. Share completions are queued in deferred_ and run when the
 * host calls runDeferred.
 */
#include "host/PlatformClasses.h"

#include <exception>
#include <map>
#include <set>

#include "engine/base/Log.h"

namespace host {

namespace {

// Every class that classExists can accept needs an entry here, because call looks it up with at(),
// which throws on a missing key.
const std::map<std::string, std::set<std::string>>& methodsByClass() {
    static const std::map<std::string, std::set<std::string>> methods{
        {"AppActivity",
         {"getScreenWidth", "getScreenHeight", "openWebUrl", "exitGame", "showPayView", "makeCall",
          "copyToClipboard", "umengShare"}},
        {"AppController", {"getScreenWidth", "getScreenHeight", "openWebUrl", "umengShare"}},
        {"IosBridge", {"makeCall", "copyToClipboard"}},
    };
    return methods;
}

// A platform call gives its arguments either one by one or as one list.
std::vector<HostValue> flattened(const std::vector<HostValue>& args) {
    // A single argument [[1, 2]] becomes [1, 2]; separate arguments pass unchanged.
    if (args.size() == 1 && args[0].is_array()) return {args[0].begin(), args[0].end()};
    return args;
}

// The first argument, or the named entry of a record argument (the iOS calls pass records).
std::string argument(const std::vector<HostValue>& args, const char* recordKey) {
    if (args.empty()) return "";
    // A record without the key yields the empty text rather than an error.
    if (args[0].is_object()) return PlatformClasses::text(args[0].value(recordKey, HostValue("")));
    return PlatformClasses::text(args[0]);
}

}  // namespace

// Strings come out without the JSON quotes that dump would add; the number 5 becomes "5" and null
// becomes empty.
std::string PlatformClasses::text(const HostValue& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

bool PlatformClasses::classExists(Platform platform, const std::string& className) {
    if (className == "AppActivity") return platform == Platform::Android;
    if (className == "AppController" || className == "IosBridge") return isIos(platform);
    return false;
}

BridgeCall PlatformClasses::call(const std::string& className, const std::string& method,
                                 const std::vector<HostValue>& args,
                                 std::function<void(const std::string&)> completion) {
    if (!classExists(settings_.platform, className)) {
        HC_LOG(Warn) << "no class " << className << " on " << platformName(settings_.platform);
        return {};
    }
    if (methodsByClass().at(className).count(method) == 0) {
        HC_LOG(Warn) << className << " has no method " << method;
        return {};
    }
    return answer(method, args, completion);
}

// completion is taken by reference so that the share branch can move it into the queue.
BridgeCall PlatformClasses::answer(const std::string& method, const std::vector<HostValue>& args,
                                   std::function<void(const std::string&)>& completion) {
    if (method == "getScreenWidth") return {true, settings_.screenWidth};
    if (method == "getScreenHeight") return {true, settings_.screenHeight};
    if (method == "copyToClipboard") {
        clipboard_ = argument(args, "num");
    } else if (method == "openWebUrl") {
        // The call reports success even when no hook is set.
        if (hooks_.openUrl) hooks_.openUrl(argument(args, "webUrl"));
    } else if (method == "exitGame") {
        if (hooks_.exitGame) hooks_.exitGame();
    } else if (method == "showPayView") {
        std::vector<HostValue> texts = flattened(args);
        // Missing arguments become nulls, which text turns into empty strings, so indexes 0 to 4
        // are valid; extra ones are dropped.
        texts.resize(5);
        if (hooks_.pay)
            hooks_.pay({text(texts[0]), text(texts[1]), text(texts[2]), text(texts[3]), text(texts[4])});
    } else if (method == "umengShare" && completion) {
        std::string answerText = nlohmann::ordered_json{{"result", settings_.shareResult}}.dump();
        // The lambda owns both the completion and its answer, since it runs after this call has
        // returned.
        deferred_.push_back([done = std::move(completion), answerText] { done(answerText); });
    }
    return {true, nullptr};
}

void PlatformClasses::runDeferred() {
    std::vector<std::function<void()>> due;
    // Swapping first lets a completion request another share: that lands in the emptied deferred_
    // and waits for the next run, instead of growing the vector being looped over.
    due.swap(deferred_);
    for (auto& task : due) {
        // Catching per task lets the remaining completions run after one throws.
        try {
            task();
        } catch (const std::exception& e) {
            HC_LOG(Error) << "platform completion failed: " << e.what();
        }
    }
}

}  // namespace host
