// What the desktop host offers besides its connections: packaged files, the device identifier, the
// platform classes, payments to the stand-in web server, host functions, and driving the client's clock.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "RecordingClient.h"
#include "engine/base/Log.h"
#include "host/DesktopHost.h"
#include "host/TestHost.h"

namespace fs = std::filesystem;
using host::BridgeCall;
using host::DesktopHost;
using host::HostConfig;
using host::HostValue;
using host::Platform;

namespace {

// A folder of its own for one test, removed with everything in it when the object goes out of
// scope.
class TempDir {
public:
    TempDir() {
        // The process id keeps test programs running side by side apart, and the counter does so
        // for several folders in one process. Ids can be reused, so anything left under the same
        // name is cleared first.
        path_ = fs::temp_directory_path() /
                ("host-test-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // Creates missing parent folders, then writes through a temporary stream that closes at the
    // end of the statement, so the text is on file before a host reads it. Binary mode keeps line
    // endings as given.
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << text;
    }

private:
    static inline int next_ = 0;
    fs::path path_;
};

// Empties the package roots, which by default lead to the shared descriptor files. The other
// settings keep their defaults, and each test fills in what it needs.
HostConfig offlineConfig() {
    HostConfig config;
    config.packageRoots = {};
    return config;
}

TEST(ServerAddresses, HostAndOptionalPortWithoutScheme) {
    using host::ServerAddress;
    struct Case {
        const char* text;
        // Empty means the text must be refused. Otherwise it holds the host and port expected,
        // where 7000 is the default port passed to parse().
        std::optional<std::pair<std::string, std::uint16_t>> parsed;
    };
    const Case cases[] = {
        {"127.0.0.1:9000", {{"127.0.0.1", 9000}}},
        {"logon.example", {{"logon.example", 7000}}},
        {"[::1]:9001", {{"::1", 9001}}},
        {"localhost:", std::nullopt},
        {"http://logon.example:80", std::nullopt},
        {"host:0", std::nullopt},
        {"host:70000", std::nullopt},
        {"host:12x", std::nullopt},
        {"::1", std::nullopt},
        {"", std::nullopt},
        {"a b:1", std::nullopt},
    };
    // A port must be a whole number from 1 to 65535, so 0, 70000 and 12x fail, and a colon with
    // nothing after it does not fall back to 7000. An IPv6 address needs its brackets, which are
    // stripped from the result.
    for (const auto& c : cases) {
        auto parsed = ServerAddress::parse(c.text, 7000);
        // Stops the test on a mismatch, so past this point both values are present or both are
        // absent. The continue below handles the second case before either is dereferenced.
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value()) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->host, c.parsed->first) << c.text;
        EXPECT_EQ(parsed->port, c.parsed->second) << c.text;
    }
}

TEST(PackagedFiles, FirstRootWinsAndPathsThatLeaveThePackageAreRefused) {
    // The file proto/a.pb exists under both roots with different text, which shows which root
    // answered. The secret file really exists one level above them, so an empty result for it
    // means refusal, not a missing file.
    TempDir tree;
    tree.write("build/proto/a.pb", "from build");
    tree.write("source/proto/a.pb", "from source");
    tree.write("source/res/b.json", "{}");
    tree.write("secret.txt", "outside");
    HostConfig config = offlineConfig();
    config.packageRoots = {tree.path() / "build", tree.path() / "source"};
    DesktopHost desktop(config);
    host::TestHost testHost;
    testHost.setPackageRoots(config.packageRoots);

    struct Case {
        std::string path;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"proto/a.pb", "from build"},    {"res/b.json", "{}"},
        {"../secret.txt", std::nullopt}, {"proto/../../secret.txt", std::nullopt},
        {"proto/..", std::nullopt},      {(tree.path() / "secret.txt").string(), std::nullopt},
        {"proto\\a.pb", std::nullopt},   {"", std::nullopt},
        {"proto", std::nullopt},         {"proto/missing.pb", std::nullopt},
    };
    // Both hosts get the same roots and the same table, so a test run on TestHost meets the same
    // path rules as DesktopHost. Folders and paths with backslashes give nothing, just like
    // missing files.
    for (host::HostServices* services : std::initializer_list<host::HostServices*>{&desktop, &testHost})
        for (const auto& c : cases)
            EXPECT_EQ(services->getData(c.path), c.bytes) << "\"" << c.path << "\"";
}

TEST(PackagedFiles, DefaultRootsHoldTheSharedDescriptorFiles) {
    // Uses the untouched default settings, unlike the other tests here, so it depends on the
    // default roots being present where the test runs.
    DesktopHost desktop(HostConfig{});
    auto bytes = desktop.getData("proto/common_server_message.pb");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_FALSE(bytes->empty());
}

TEST(DeviceIdentifier, IsMadeOnceKeptPerInstallationAndNeverEmpty) {
    TempDir one;
    TempDir two;
    // Each call builds a host and destroys it before returning. An identifier that comes back the
    // same on a second call was therefore read from the data folder, not remembered by the object.
    auto idIn = [](const fs::path& dir) {
        HostConfig config = offlineConfig();
        config.dataDir = dir;
        return DesktopHost(config).getUUID();
    };
    std::string first = idIn(one.path());
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_EQ(idIn(one.path()), first) << "kept between runs";
    EXPECT_NE(idIn(two.path()), first) << "another installation";

    // Text that is not JSON must neither stop the host nor be kept as the settings. The second
    // read proves that the new identifier was written back.
    one.write("host-settings.json", "{ not json");
    std::string remade = idIn(one.path());
    EXPECT_EQ(remade.size(), 32u);
    EXPECT_EQ(idIn(one.path()), remade) << "a broken settings file is replaced";

    EXPECT_FALSE(DesktopHost(offlineConfig()).getUUID().empty()) << "no data folder";
}

TEST(DeviceIdentifier, ADamagedSettingsFileIsKeptAsideAndTheStoredGuestKeepsItsId) {
    TempDir dir;
    HostConfig config = offlineConfig();
    config.dataDir = dir.path();
    int asked = 0;
    std::optional<std::string> guest = "guest-device-0042";
    // Captures by reference, so changing guest later changes what the next host is told. The
    // counter shows when a host had to ask at all.
    config.recoverInstallationId = [&] {
        ++asked;
        return guest;
    };
    const std::string first = DesktopHost(config).getUUID();
    EXPECT_EQ(first, "guest-device-0042") << "no settings file yet: the stored guest's id is taken";

    dir.write("host-settings.json", "{\"uuid\": \"abc");  // cut short mid-write
    EXPECT_EQ(DesktopHost(config).getUUID(), first);
    std::ifstream bad(dir.path() / "host-settings.json.bad");
    // Stream buffer iterators copy every character, spaces included, so the set-aside file is
    // compared exactly with the damaged text.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), "{\"uuid\": \"abc") << "kept aside";

    guest = std::nullopt;
    EXPECT_EQ(DesktopHost(config).getUUID(), first) << "the rewritten file holds it again";
    // The two questions came from the missing file and the truncated one. The third host found a
    // good file and did not ask, which is why it kept the identifier although guest was already
    // empty.
    EXPECT_EQ(asked, 2);

    // Valid JSON that is not an object counts as damaged too. With no guest to recover, the result
    // is a new 32-character identifier.
    dir.write("host-settings.json", "[]");
    const std::string fresh = DesktopHost(config).getUUID();
    EXPECT_EQ(fresh.size(), 32u) << "no stored guest: a new identifier";
    // Too short to be mistaken for a generated identifier: it has 7 characters, so a result of 32
    // shows that it was turned down and replaced.
    guest = std::string("bad id\n");
    dir.write("host-settings.json", "garbage");
    EXPECT_EQ(DesktopHost(config).getUUID().size(), 32u) << "an unusable stored id is not taken";
}

// Success and result are kept apart because null is also a proper answer: IosBridge.makeCall goes
// through on an iPad and returns null, while an unknown method returns null without going through.
struct StaticCase {
    Platform platform;
    const char* className;
    const char* method;
    std::vector<HostValue> args;
    bool wentThrough;
    HostValue result;
};

TEST(PlatformClasses, EachClassAnswersOnlyOnItsOwnPlatform) {
    const StaticCase cases[] = {
        {Platform::Windows, "AppActivity", "getScreenWidth", {"w"}, false, nullptr},
        {Platform::Windows, "AppController", "getScreenWidth", {}, false, nullptr},
        {Platform::Android, "AppActivity", "getScreenWidth", {"w"}, true, 1280},
        {Platform::Android, "AppActivity", "getScreenHeight", {"h"}, true, 720},
        {Platform::IPhone, "AppController", "getScreenWidth", {}, true, 1280},
        {Platform::IPad, "AppController", "getScreenHeight", {}, true, 720},
        {Platform::IPad, "IosBridge", "makeCall", {}, true, nullptr},
        {Platform::Android, "AppController", "getScreenWidth", {}, false, nullptr},
        {Platform::IPhone, "AppActivity", "exitGame", {}, false, nullptr},
        {Platform::IPhone, "IosBridge", "getScreenWidth", {}, false, nullptr},
        {Platform::Android, "AppActivity", "noSuchMethod", {}, false, nullptr},
    };
    HostConfig config = offlineConfig();
    config.screenWidth = 1280;
    config.screenHeight = 720;
    DesktopHost desktop(config);
    for (const auto& c : cases) {
        // One host serves the whole table and is switched between cases. AppActivity answers on
        // Android, AppController and IosBridge on iPhone and iPad, and Windows has none of them.
        // The numbers 1280 and 720 come from the config above.
        desktop.setPlatform(c.platform);
        BridgeCall answer = desktop.callStaticMethod(c.className, c.method, c.args);
        EXPECT_EQ(answer.ok, c.wentThrough) << c.className << "." << c.method << " on " << desktop.platform();
        EXPECT_EQ(answer.result, c.result) << c.className << "." << c.method;
    }
    EXPECT_EQ(desktop.calls().all().size(), std::size(cases)) << "every call is recorded, through or not";
    // Entry 2 is the first Android call, the third row. Its place shows that the two refused
    // Windows calls before it were recorded as well.
    EXPECT_EQ(desktop.calls().all()[2].args, std::vector<HostValue>{"w"});
}

TEST(PlatformClasses, ClipboardExitAndShareDoWhatADesktopCan) {
    DesktopHost desktop(offlineConfig());
    desktop.setPlatform(Platform::Android);
    desktop.callStaticMethod("AppActivity", "copyToClipboard", {"客服公众号"});
    EXPECT_EQ(desktop.clipboard(), "客服公众号");
    desktop.callStaticMethod("AppActivity", "exitGame", {});
    EXPECT_TRUE(desktop.exitRequested());

    desktop.setPlatform(Platform::IPhone);
    // The Android class takes the text itself, while the iOS bridge takes an object and copies the
    // text under its num key.
    desktop.callStaticMethod("IosBridge", "copyToClipboard", {HostValue{{"num", "hall001"}}});
    EXPECT_EQ(desktop.clipboard(), "hall001");

    std::vector<std::string> answers;
    HostValue share{{"type", "1"}, {"title", "t"}, {"content", "c"}, {"url", "http://x"}};
    EXPECT_TRUE(desktop
                    .callStaticMethod("AppController", "umengShare", {share},
                                      [&](const std::string& text) { answers.push_back(text); })
                    .ok);
    EXPECT_TRUE(answers.empty()) << "the share answers from the host's loop, not inside the call";
    // The queued answer is delivered by this poll. The callback writes to a local vector by
    // reference, so the vector has to live until then.
    desktop.poll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(HostValue::parse(answers[0])["result"], true);
}

// A stand-in payment endpoint: the host's order must reach it with the user and the amount.
class PaymentEndpoint {
public:
    PaymentEndpoint() {
        // The handler runs on the server's threads while the test reads orders_ from its own,
        // hence the lock here and in orders().
        server_.Post("/pay", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            orders_.push_back({.kind = request.get_param_value("kind"),
                               .amount = request.get_param_value("amount"),
                               .userId = request.get_param_value("userid"),
                               .channel = request.get_param_value("channel"),
                               .methods = request.get_param_value("methods")});
            response.set_content("{\"ok\":true}", "application/json");
        });
        // Binding comes before the thread starts, so the free port is known by the time url() is
        // called. Listening blocks, so it needs its own thread, and the wait below keeps the
        // constructor from returning before the server runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the blocking listen call return, and join() then waits for the thread. Both
    // must finish before the members are destroyed, as the handler uses the mutex and the list.
    ~PaymentEndpoint() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/pay"; }
    // Returns a copy taken under the lock, so the caller can look through it while further orders
    // arrive.
    std::vector<host::PaymentOrder> orders() {
        std::lock_guard lock(mutex_);
        return orders_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<host::PaymentOrder> orders_;
};

TEST(Payments, ShowPayViewAndClPayReachThePaymentEndpoint) {
    PaymentEndpoint endpoint;
    HostConfig config = offlineConfig();
    config.paymentUrl = endpoint.url();
    config.platform = Platform::Android;
    DesktopHost desktop(config);
    engine::LogCapture log;

    // The platform call passes one array holding five strings, and clPay takes the same five as
    // separate arguments: kind, amount, user, channel and methods. Both must produce the same sort
    // of order.
    EXPECT_TRUE(
        desktop
            .callStaticMethod("AppActivity", "showPayView",
                              {HostValue::array({"普通充值", "30", "10001", "spread_id=1", "1,2,3,4,5,6"})})
            .ok);
    desktop.clPay("普通充值", "6", "10002", "spread_id=20002", "1,2,3,4,5,6");

    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits for the log line as well as both orders, because the endpoint stores an order before
    // its reply gets back to the host. Stopping at two orders could miss the second acceptance.
    while ((endpoint.orders().size() < 2 || !log.contains("10002 accepted")) &&
           std::chrono::steady_clock::now() < giveUp) {
        desktop.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto orders = endpoint.orders();
    ASSERT_EQ(orders.size(), 2u);
    // One worker carries the orders, so they arrive in the order they were made.
    EXPECT_EQ(orders[0].userId, "10001");
    EXPECT_EQ(orders[0].amount, "30");
    EXPECT_EQ(orders[0].kind, "普通充值");
    EXPECT_EQ(orders[1].userId, "10002");
    EXPECT_EQ(orders[1].channel, "spread_id=20002");
    EXPECT_TRUE(log.contains("payment of 6 for user 10002 accepted")) << log.text();
}

TEST(HostFunctions, CallByNameGivesAtMostFourResults) {
    DesktopHost desktop(offlineConfig());
    desktop.registerFunction("echo", [](const std::vector<HostValue>& args) { return args; });
    desktop.registerFunction("broken", [](const std::vector<HostValue>&) -> std::vector<HostValue> {
        throw std::runtime_error("no");
    });
    std::vector<HostValue> seven{1, 2, 3, 4, 5, 6, 7};
    // Seven values go in and come straight back, but the caller gets just the first four. An
    // unknown name and a function that throws both give an empty list instead of an exception.
    EXPECT_EQ(desktop.callHostFunction("echo", seven), (std::vector<HostValue>{1, 2, 3, 4}));
    EXPECT_EQ(desktop.callHostFunction("echo", {"a"}), std::vector<HostValue>{"a"});
    EXPECT_TRUE(desktop.callHostFunction("noSuchFunction", seven).empty());
    EXPECT_TRUE(desktop.callHostFunction("broken", {}).empty());
    EXPECT_EQ(desktop.calls().count("callHostFunction", "echo"), 2u);
}

TEST(DesktopClock, TicksEvery50msThenLoadProgressAndAnsweredRequests) {
    HostConfig config = offlineConfig();
    config.maxTicksPerAdvance = 5;
    DesktopHost desktop(config);
    hosttest::RecordingClient client;
    desktop.attach(client);

    desktop.startLoading();
    // The argument is a point in time, not a step: going from 49 to 175 makes ticks 50, 100 and
    // 150 due, each carrying its own scheduled time, and the remaining 25 ms wait.
    desktop.advanceClock(49);
    EXPECT_TRUE(client.ticks.empty());
    EXPECT_EQ(client.progress, std::vector<double>{0});
    desktop.advanceClock(175);
    EXPECT_EQ(client.ticks, (std::vector<std::int64_t>{50, 100, 150}));
    desktop.advanceClock(2000);  // a stall: five ticks now, the rest on the next frames
    // By 2000 ms, 40 ticks are due and 3 have run. The limit lets five more through, 200 to 400,
    // for a total of 8. The next call adds 450 to 650, although the clock moved by only 16 ms.
    EXPECT_EQ(client.ticks.size(), 8u);
    EXPECT_EQ(client.ticks.back(), 400);
    desktop.advanceClock(2016);
    EXPECT_EQ(client.ticks.back(), 650);
    EXPECT_EQ(client.progress, (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 101}));

    desktop.requestIP();
    desktop.advanceClock(2020);
    EXPECT_EQ(client.progress.back(), 101);
    // Loading left 12 entries ending in 101. The IP request adds one more 101, so the size tells
    // the two apart where the last value cannot.
    EXPECT_EQ(client.progress.size(), 13u);
}

}  // namespace
