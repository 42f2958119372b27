/*
 * Serves both sides of the host boundary from memory. Requests from the client are answered from
 * settings, scripts, in-memory files or the package, while what a test injects goes straight into
 * the attached client. Answers that come later wait in pending_, which is emptied at the start of
 * a clock frame, before that frame's tick and engine step, or by runPending. Typed records pass
 * through one codec, whose descriptors are loaded when a type name is not yet known. With no
 * client attached, injections do nothing and yield empty results.
 */
#include "host/TestHost.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "host/HandTypeFunction.h"

namespace host {

// The hooks and clock callbacks capture this, so they serve this one object at this address. The
// openUrl hook stays empty, so an opened address leaves its trace in the call log.
TestHost::TestHost()
    : classes_(PlatformClasses::Settings{},
               PlatformClasses::Hooks{[this](const PaymentOrder& order) { payments_.push_back(order); },
                                      {},
                                      [this] { exitRequested_ = true; }}),
      package_(PackageFiles::defaultRoots()),
      engineStep_([](double seconds) { engine::Director::get().step(seconds); }),
      clock_([this] { frameStart(); }, [this](std::int64_t ms) { tick(ms); },
             [this](double seconds) {
                 // Looked up at each frame rather than handed to the clock, so setEngineStep works
                 // after construction and an empty step leaves the engine still.
                 if (engineStep_) engineStep_(seconds);
             }) {
    registerStandardFunctions(functions_);
}

TestHost::~TestHost() = default;

std::vector<SentMessage> TestHost::sentTo(int mainCmd, int subCmd) const {
    std::vector<SentMessage> found;
    for (const auto& message : sent_)
        if (message.mainCmd == mainCmd && message.subCmd == subCmd) found.push_back(message);
    return found;
}

nlohmann::ordered_json TestHost::decodeSent(const SentMessage& message, const std::string& fullTypeName) {
    loadDescriptorsFor(fullTypeName);
    return codec_.decode(fullTypeName, message.body);
}

void TestHost::inject(int mainCmd, int subCmd, const std::string& bytes) {
    // Delivered inside this call, not at the next frame; the length is the full byte count, zero
    // bytes included.
    if (client_) client_->recvNetMessage(kLogonConnection, mainCmd, subCmd, bytes, bytes.size());
}

void TestHost::inject(int mainCmd, int subCmd, const std::string& fullTypeName,
                      const nlohmann::ordered_json& record) {
    loadDescriptorsFor(fullTypeName);
    inject(mainCmd, subCmd, codec_.encode(fullTypeName, record));
}

std::string TestHost::injectEvent(const std::string& event, int kind, const std::string& extra) {
    return client_ ? client_->onHostEvent(event, kind, extra) : std::string();
}

void TestHost::injectLoadProcess(double percent) {
    if (client_) client_->loadProcess(percent);
}

std::shared_ptr<engine::Node> TestHost::createLayout(const std::string& moduleName, int kind,
                                                     const std::string& extra) {
    return client_ ? client_->onHostCreateLayout(moduleName, kind, extra) : nullptr;
}

void TestHost::runPending() {
    std::vector<std::function<void()>> due;
    // The queue is swapped out first, so a task that queues another, say a completion that
    // connects again, does not disturb the loop; the new task waits for the next run.
    due.swap(pending_);
    for (auto& task : due)
        task();
}

void TestHost::setScreenSize(int width, int height) {
    classes_.settings().screenWidth = width;
    classes_.settings().screenHeight = height;
}

void TestHost::scriptStaticCall(const std::string& className, const std::string& method, BridgeCall answer,
                                std::optional<std::string> completionText) {
    scripted_[{className, method}] = Scripted{std::move(answer), std::move(completionText)};
}

void TestHost::frameStart() {
    runPending();
}

void TestHost::tick(std::int64_t runningMs) {
    if (client_) client_->onHostTick(runningMs);
}

void TestHost::loadDescriptorsFor(const std::string& fullTypeName) {
    if (codec_.hasType(fullTypeName)) return;
    // In-memory descriptors come before those on disk and may lie under any path that ends in
    // ".pb".
    for (const auto& [path, bytes] : files_)
        if (path.size() > 3 && path.compare(path.size() - 3, 3, ".pb") == 0) codec_.registerFile(bytes);
    for (const auto& root : package_.roots()) {
        std::error_code ec;
        // With the error code, a root without a proto folder gives an empty loop instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(root / "proto", ec)) {
            if (entry.path().extension() != ".pb") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            try {
                codec_.registerFile(bytes);
            } catch (const CodecError& e) {
                HC_LOG(Warn) << "test host skips " << entry.path().string() << ": " << e.what();
            }
        }
        // Tested after the whole folder, so the files of one root are registered together, and
        // later roots are read only while the type is still unknown.
        if (codec_.hasType(fullTypeName)) return;
    }
}

// ---- HostServices ----

void TestHost::hostSendMessage(int mainCmd, int subCmd, const std::string& body,
                               std::optional<std::size_t> length) {
    sent_.push_back({mainCmd, subCmd, body, length});
}

std::string TestHost::getUUID() {
    calls_.record("HCHostBridge", "getUUID");
    return uuid_;
}

std::string TestHost::getTelName() {
    calls_.record("HCHostBridge", "getTelName");
    return telName_;
}

std::optional<std::string> TestHost::getData(const std::string& packagedPath) {
    calls_.record("HCHostBridge", "getData", {packagedPath});
    // Checked before the in-memory files too, so a refused path yields nothing even when
    // setDataFile was given that very path.
    if (!PackageFiles::isSafeRelativePath(packagedPath)) return std::nullopt;
    auto found = files_.find(packagedPath);
    if (found != files_.end()) return found->second;
    return package_.read(packagedPath);
}

void TestHost::clPay(const std::string& kind, const std::string& amount, const std::string& userId,
                     const std::string& channel, const std::string& methods) {
    calls_.record("HCHostBridge", "clPay", {kind, amount, userId, channel, methods});
    payments_.push_back({kind, amount, userId, channel, methods});
}

void TestHost::automaticSingle(const std::string& spreadId, const std::string& userId) {
    calls_.record("HCHostBridge", "automaticSingle", {spreadId, userId});
}

void TestHost::connectProxyServer(const std::string& address, int mode) {
    calls_.record("HCHostBridge", "connectProxyServer", {address, mode});
    proxyRequested_ = true;
    // Queued rather than sent here, so the client's connect call returns before the ready message
    // reaches it. Two connects bring two ready messages.
    if (answerConnects_) pending_.push_back([this] { injectReady(); });
}

void TestHost::disconnectProxyServer() {
    calls_.record("HCHostBridge", "disconnectProxyServer");
    proxyRequested_ = false;
}

void TestHost::requestIP() {
    calls_.record("HCHostBridge", "requestIP");
}

void TestHost::render() {
    calls_.record("HCHostBridge", "render");
}

std::vector<HostValue> TestHost::callHostFunction(const std::string& name,
                                                  const std::vector<HostValue>& args) {
    calls_.record("callHostFunction", name, args);
    return functions_.call(name, args);
}

BridgeCall TestHost::callStaticMethod(const std::string& className, const std::string& method,
                                      const std::vector<HostValue>& args,
                                      std::function<void(const std::string&)> completion) {
    calls_.record(className, method, args);
    auto scripted = scripted_.find({className, method});
    if (scripted == scripted_.end()) {
        BridgeCall answer = classes_.call(className, method, args, std::move(completion));
        // Moved into the host's own queue, so share completions, scripted completions and answered
        // connects run in the order they were queued.
        for (auto& task : classes_.takeDeferred())
            pending_.push_back(std::move(task));
        return answer;
    }
    // Needs both a completion and a text; otherwise just the answer is returned. The text is
    // copied into the task, so scripting the method again does not change a completion already
    // due.
    if (completion && scripted->second.completionText)
        pending_.push_back(
            [done = std::move(completion), text = *scripted->second.completionText] { done(text); });
    return scripted->second.answer;
}

std::string TestHost::platform() const {
    return std::string(platformName(classes_.settings().platform));
}

}  // namespace host
