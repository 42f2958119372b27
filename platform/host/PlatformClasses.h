#pragma once
// Stand-ins for the host's platform classes: the Android activity "AppActivity" and the iOS classes
// "AppController" and "IosBridge". Each class exists only on its own platform (none on Windows), as
// the engine's bridges do; there they do what a desktop can: answer the screen size, keep the clipboard,
// hand payments and web addresses to the host, and answer shares from the host's next poll.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/DesignSize.h"
#include "host/HostServices.h"
#include "host/Platform.h"

namespace host {

// The five texts of a payment: kind, amount in yuan, user id, channel text, payment methods.
struct PaymentOrder {
    std::string kind;
    std::string amount;
    std::string userId;
    std::string channel;
    std::string methods;
};

class PlatformClasses {
public:
    struct Settings {
        Platform platform = Platform::Windows;
        int screenWidth = static_cast<int>(engine::kDesignWidth);
        int screenHeight = static_cast<int>(engine::kDesignHeight);
        HostValue shareResult = true;  // the "result" of every share the stand-in makes
    };
    // What the host does for the classes; an empty hook does nothing.
    struct Hooks {
        std::function<void(const PaymentOrder&)> pay;
        std::function<void(const std::string& url)> openUrl;
        std::function<void()> exitGame;
    };

    PlatformClasses(Settings settings, Hooks hooks)
        : settings_(std::move(settings)), hooks_(std::move(hooks)) {}

    BridgeCall call(const std::string& className, const std::string& method,
                    const std::vector<HostValue>& args, std::function<void(const std::string&)> completion);

    // Runs the completions held for the host's next poll.
    void runDeferred();
    // Hands them over instead, for a host that keeps one queue of its own.
    std::vector<std::function<void()>> takeDeferred() { return std::exchange(deferred_, {}); }

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    const std::string& clipboard() const { return clipboard_; }

    // Whether the class is reachable on the platform.
    static bool classExists(Platform platform, const std::string& className);
    static std::string text(const HostValue& value);

private:
    BridgeCall answer(const std::string& method, const std::vector<HostValue>& args,
                      std::function<void(const std::string&)>& completion);

    Settings settings_;
    Hooks hooks_;
    std::string clipboard_;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace host
