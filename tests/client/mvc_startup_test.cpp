// Start-up: the search paths, HCConfig's singletons in their order, the launch counter, the channel id,
// a start without a host bridge, and the splash fading into the login scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/HCConfig.h"
#include "app/manager/HCUIManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "host/Codec.h"
#include "host/TestHost.h"
#include "main/HCEntry.h"
#include "packages/mvc/ViewBase.h"
#include "services_fixture.h"
#include "support/CaseNames.h"

namespace {

// Engine, services and file paths are shared by the whole process, so each test resets them before
// and after itself. The settings store belongs to the fixture and is therefore new for each test.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        clienttest::resetEngineAndServices();
        // Installed after the reset, so the services that start later read and write the store
        // that the test inspects.
        services().installed.settings = settings;
        // The splash test replaces the search paths; without this copy its paths would leak into
        // the tests that run after it.
        savedPaths_ = engine::FileUtils::instance().searchPaths();
    }
    void TearDown() override {
        clienttest::resetEngineAndServices();
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
    }
    // A second process on the same device.
    void restart() {
        // Services and engine start anew but the same settings object is installed again, so saved
        // values survive as they would on disk.
        clienttest::resetEngineAndServices();
        services().installed.settings = settings;
    }
    // The bridge may be null, which is how the failed start is tested. Settings are shared with
    // the fixture, while the second store is new and empty at each call.
    HCClientEnvironment environment(host::HostServices* bridge) {
        return {bridge, &codec, settings, std::make_shared<engine::MemoryStore>()};
    }

    host::TestHost host;
    host::Codec codec;
    std::shared_ptr<engine::MemoryStore> settings = std::make_shared<engine::MemoryStore>();

private:
    std::vector<std::string> savedPaths_;
};

TEST_F(Startup, TheSingletonsStartInTheirFixedOrder) {
    engine::LogCapture log;
    HCConfig::load(&host, "windows");
    const std::vector<std::string> order{
        "Language",          "HCUIManager",      "HCSocketManager", "HCMsgManager", "HCStateMachine",
        "HCUtilsMouse",      "HCUtilsSound",     "HCUtilsEffect",   "HCUtilsView",  "HCUtilsAide",
        "HCUtilsCommon",     "HCUtilsCoroutine", "HCUtilsMath",     "HCPromptCtrl", "HCUtilsDataBase",
        "HCUtilsCallNative", "HCUtilsUnicode"};
    // Each search begins at the previous hit, so a line that exists but comes too early is not
    // found. This proves the order as well as the presence.
    std::size_t previous = 0;
    for (const std::string& name : order) {
        const std::size_t ok = log.text().find(name + " OK", previous);
        // Has to stop the test: npos used as the next starting position would make the remaining
        // names fail as well.
        ASSERT_NE(ok, std::string::npos) << name << " OK missing or out of order";
        previous = ok;
    }
    EXPECT_TRUE(log.contains("HCUIManager initialize ..."));
    EXPECT_EQ(services().UUID, host.getUUID());
    EXPECT_EQ(services().PhoneName, "test-host");
}

TEST_F(Startup, TheLaunchCounterGivesZeroThenTwo) {
    HCConfig::load(&host, "windows");
    // The session's value and the stored one differ on purpose. With an empty store the session
    // gets 0 and 1 is saved; the next start finds the 1, gives the session 2 and saves 2.
    EXPECT_EQ(session().FirstStartGame, 0);
    EXPECT_EQ(settings->getInt("FirstStartGame"), 1);

    // Only the store carries over to the second start, so the 2 below can come from nowhere but
    // the saved value.
    restart();
    HCConfig::load(&host, "windows");
    EXPECT_EQ(session().FirstStartGame, 2);
    EXPECT_EQ(settings->getInt("FirstStartGame"), 2);
}

struct ChannelCase {
    const char* platform;
    const char* spreadid;
};

void PrintTo(const ChannelCase& c, std::ostream* os) {
    *os << c.platform;
}

// Adds the parameter through WithParamInterface, since Startup is already a GoogleTest fixture.
class Channel : public Startup, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(Channel, DependsOnThePlatform) {
    HCConfig::load(&host, GetParam().platform);
    EXPECT_EQ(services().spreadid, GetParam().spreadid);
}

// Android has its own channel id; the two other platforms tried here share one.
INSTANTIATE_TEST_SUITE_P(Platforms, Channel,
                         ::testing::Values(ChannelCase{"android", "20000"}, ChannelCase{"iphone", "20002"},
                                           ChannelCase{"windows", "20002"}),
                         casenames::ByPrint());

// The paths found at start, the full list that must replace them, and the module folders, which
// are filled in the two-path case alone.
struct SearchCase {
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::string> moduleFolders;
};

// The count of starting paths names the case, so two cases with the same count would collide.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.before.size() << " search paths";
}

class SearchPaths : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchPaths, TwoPathsBecomeEightUnderTheFirstAndAnyOtherCountGetsTheSevenRelativeOnes) {
    // from() only computes a plan from its argument, so this test needs neither the engine nor the
    // fixture's reset.
    const HCSearchPaths plan = HCSearchPaths::from(GetParam().before);
    EXPECT_EQ(plan.searchPaths, GetParam().after);
    EXPECT_EQ(plan.moduleFolders, GetParam().moduleFolders);
}

// The same folders as in the two-path case but relative, and without res/Widgets, hence seven
// instead of eight.
const std::vector<std::string> kSeven{"src",       "src/app/modules", "src/app/games", "res",
                                      "res/Games", "res/Modules",     "res/ClAnim"};

// Takes front by value and extends that copy, so the starting paths stay ahead of the added ones.
std::vector<std::string> with(std::vector<std::string> front, const std::vector<std::string>& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// With two paths the first becomes the prefix of all eight results and the second disappears. With
// one or three, the originals stay in front and the seven follow, giving 8 or 10 paths, and there
// are no module folders.
INSTANTIATE_TEST_SUITE_P(
    Counts, SearchPaths,
    ::testing::Values(
        SearchCase{{"/app/", "/other/"},
                   {"/app/src", "/app/src/app/modules", "/app/src/app/games", "/app/res", "/app/res/Games",
                    "/app/res/Modules", "/app/res/Widgets", "/app/res/ClAnim"},
                   {"/app/res", "/app/res/Widgets", "/app/src/app/modules", "/app/src/app/games"}},
        SearchCase{{"/app/"}, with({"/app/"}, kSeven), {}},
        SearchCase{{"/a/", "/b/", "/c/"}, with({"/a/", "/b/", "/c/"}, kSeven), {}}),
    casenames::ByPrint());

TEST_F(Startup, WithoutAHostBridgeStartUpStopsAfterTheSingletonsAndShowsNoScene) {
    engine::LogCapture log;
    HCClientEntry entry(environment(nullptr));
    // The failure is reported through the return value and startError(), not by an exception
    // leaving run().
    EXPECT_FALSE(entry.run());
    EXPECT_EQ(entry.startError(), "HCConfig: the host provides no bridge class HostBridge");
    // HCUtilsUnicode is the last singleton in the start order, so its presence shows the whole row
    // was made before the stop; HCApp belongs to a later step.
    EXPECT_TRUE(services().installed.HCUtilsUnicode);
    EXPECT_FALSE(services().installed.HCApp);
    EXPECT_FALSE(engine::Director::get().runningScene());
    // Printed once, in the form of the top-level error handler.
    const std::string& text = log.text();
    const std::size_t first = text.find(entry.startError());
    ASSERT_NE(first, std::string::npos);
    // Searching again from one character past the first hit must find nothing, which proves the
    // error was printed once.
    EXPECT_EQ(text.find(entry.startError(), first + 1), std::string::npos);
    const std::string dashes(40, '-');
    EXPECT_NE(text.find("error: " + dashes + "\nerror: SCRIPT ERROR: " + entry.startError() +
                        "\n\nerror: stack traceback:"),
              std::string::npos)
        << text;
}

TEST_F(Startup, TheSplashFadesIntoTheLoginSceneOverTwoSeconds) {
    // Exactly two paths are set so that start-up takes the two-path branch and puts everything
    // under the source folder. The second path merely makes up the number.
    engine::FileUtils::instance().setSearchPaths({std::string(HC_SOURCE_DIR) + "/", "unused/"});
    HCClientEntry entry(environment(&host));
    // Attached before run(), so the host can already drive the client's entry points when
    // advance() moves time on.
    host.attach(entry.entryPoints());
    ASSERT_TRUE(entry.run()) << entry.startError();
    // The manager holds the splash weakly, so it has to be locked, and an empty result would mean
    // that the view is already gone.
    ASSERT_TRUE(services().HCUIManager().HCLoadView.lock());
    EXPECT_EQ(services().HCUIManager().HCLoadView.lock()->getName(), "load.HCLoadView");
    EXPECT_EQ(engine::Director::get().runningScene()->name(), "load.HCLoadView");

    // Halfway through the fade: the manager already names the login scene although the transition
    // is still running.
    host.advance(1000);
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, "login.HCLoginView");
    EXPECT_TRUE(engine::Director::get().isInTransition());

    // 1000 and 1100 make 2100 milliseconds, just past the two seconds, so the login scene must now
    // be the one the director runs.
    host.advance(1100);
    EXPECT_FALSE(engine::Director::get().isInTransition());
    EXPECT_EQ(engine::Director::get().runningScene()->name(), "login.HCLoginView");
    EXPECT_EQ(services().HCUIManager().HCCurrentScene()->getName(), "login.HCLoginView");
    // The entry is a local and dies before the fixture's host, so the host must let go of its
    // entry points first.
    host.detach();
}

TEST(ViewPath, HoldsTheFortySixLayoutKeys) {
    // Pins the size of the map, so a layout key added or removed has to be matched here.
    EXPECT_EQ(HCConfig::viewPath().size(), 46u);
    EXPECT_EQ(*HCConfig::layoutModule("Hall"), "Modules.Hall.Hall");
    EXPECT_EQ(*HCConfig::layoutModule("BRNN"), "Games.BRNN.BRNN");
    EXPECT_EQ(*HCConfig::layoutModule("Load"), "Modules.Load.Load");
    // The module path cannot be derived from the key, as this pair shows, so the map has to be
    // asked. An unknown key gives null, which callers must check before dereferencing.
    EXPECT_EQ(*HCConfig::layoutModule("VudaHelpView"), "Games.VUDA.Source.Module.ByBangzhu");
    EXPECT_EQ(HCConfig::layoutModule("Nothing"), nullptr);
}

}  // namespace
