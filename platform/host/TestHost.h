#pragma once
// The host boundary in memory, for tests: records every send, bridge, platform-class and host-function
// call; injects messages, events and load progress into the attached client; and runs a virtual clock that
// steps the engine's director and ticks the client together.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/CallLog.h"
#include "host/Codec.h"
#include "host/HostFunctions.h"
#include "host/HostServices.h"
#include "host/PackageFiles.h"
#include "host/Platform.h"
#include "host/PlatformClasses.h"
#include "host/SentMessage.h"
#include "host/VirtualClock.h"

namespace host {

class TestHost final : public HostServices {
public:
    // Package roots default to this build's package folder, then the source tree.
    TestHost();
    ~TestHost() override;

    // The client must stay alive while attached.
    void attach(ClientEntryPoints& client) { client_ = &client; }
    void detach() { client_ = nullptr; }

    // ---- what the client did ----
    const std::vector<SentMessage>& sent() const { return sent_; }
    std::vector<SentMessage> sentTo(int mainCmd, int subCmd) const;
    void clearSent() { sent_.clear(); }
    // A sent body decoded by full type name (descriptor files are found under the package roots).
    nlohmann::ordered_json decodeSent(const SentMessage& message, const std::string& fullTypeName);
    // Bridge operations ("HCHostBridge"), platform classes and host functions ("callHostFunction").
    const CallLog& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const std::string& clipboard() const { return classes_.clipboard(); }
    bool exitRequested() const { return exitRequested_; }
    bool proxyConnectRequested() const { return proxyRequested_; }
    const std::vector<PaymentOrder>& payments() const { return payments_; }

    // ---- what the servers and the device do ----
    void inject(int mainCmd, int subCmd, const std::string& bytes = "");
    // Encoded by full type name first.
    void inject(int mainCmd, int subCmd, const std::string& fullTypeName,
                const nlohmann::ordered_json& record);
    void injectReady() { inject(kReadyMainCmd, kReadySubCmd); }
    std::string injectEvent(const std::string& event, int kind, const std::string& extra = "");
    void injectLoadProcess(double percent);
    std::shared_ptr<engine::Node> createLayout(const std::string& moduleName, int kind = 0,
                                               const std::string& extra = "");
    // When on, each connectProxyServer is answered by the ready message at the start of the next frame.
    void setAnswerConnects(bool on) { answerConnects_ = on; }

    // ---- time ----
    VirtualClock& clock() { return clock_; }
    void advance(std::int64_t ms) { clock_.advance(ms); }
    void advanceFrames(std::int64_t frames) { clock_.advanceFrames(frames); }
    // Replaces the per-frame engine step, engine::Director::get().step by default.
    void setEngineStep(VirtualClock::EngineStep step) { engineStep_ = std::move(step); }
    // Runs what waits for the host's next poll (share completions, answered connects) without a frame.
    void runPending();

    // ---- settings ----
    void setPlatform(Platform platform) { classes_.settings().platform = platform; }
    void setScreenSize(int width, int height);
    void setShareResult(HostValue result) { classes_.settings().shareResult = std::move(result); }
    void setUUID(std::string uuid) { uuid_ = std::move(uuid); }
    void setTelName(std::string name) { telName_ = std::move(name); }
    // In-memory files come before the package roots.
    void setDataFile(const std::string& packagedPath, std::string bytes) {
        files_[packagedPath] = std::move(bytes);
    }
    void setPackageRoots(std::vector<std::filesystem::path> roots) { package_.setRoots(std::move(roots)); }
    // A scripted answer replaces the stand-in's for that method; a completion text, when given, is
    // delivered at the next poll.
    void scriptStaticCall(const std::string& className, const std::string& method, BridgeCall answer,
                          std::optional<std::string> completionText = std::nullopt);
    void registerFunction(const std::string& name, HostFunctions::Function function) {
        functions_.registerFunction(name, std::move(function));
    }
    Codec& codec() { return codec_; }

    // ---- HostServices ----
    void hostSendMessage(int mainCmd, int subCmd, const std::string& body,
                         std::optional<std::size_t> length) override;
    std::string getUUID() override;
    std::string getTelName() override;
    std::optional<std::string> getData(const std::string& packagedPath) override;
    void clPay(const std::string& kind, const std::string& amount, const std::string& userId,
               const std::string& channel, const std::string& methods) override;
    void automaticSingle(const std::string& spreadId, const std::string& userId) override;
    void connectProxyServer(const std::string& address, int mode) override;
    void disconnectProxyServer() override;
    void requestIP() override;
    void render() override;
    std::vector<HostValue> callHostFunction(const std::string& name,
                                            const std::vector<HostValue>& args) override;
    BridgeCall callStaticMethod(const std::string& className, const std::string& method,
                                const std::vector<HostValue>& args,
                                std::function<void(const std::string&)> completion = {}) override;
    std::string platform() const override;

private:
    struct Scripted {
        BridgeCall answer;
        std::optional<std::string> completionText;
    };
    // Registers every descriptor file under the roots' proto folders that holds no type yet known.
    void loadDescriptorsFor(const std::string& fullTypeName);
    void frameStart();
    void tick(std::int64_t runningMs);

    ClientEntryPoints* client_ = nullptr;
    std::vector<SentMessage> sent_;
    CallLog calls_;
    std::vector<PaymentOrder> payments_;
    PlatformClasses classes_;
    HostFunctions functions_;
    PackageFiles package_;
    Codec codec_;
    std::map<std::pair<std::string, std::string>, Scripted> scripted_;
    std::map<std::string, std::string> files_;
    std::vector<std::function<void()>> pending_;
    std::string uuid_ = "0123456789abcdef0123456789abcdef";
    std::string telName_ = "test-host";
    bool answerConnects_ = false;
    bool proxyRequested_ = false;
    bool exitRequested_ = false;
    VirtualClock::EngineStep engineStep_;
    VirtualClock clock_;
};

}  // namespace host
