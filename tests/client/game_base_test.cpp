// The game bases: the game-server login on entering a table, the logout and the play time on leaving it
// (counted once per login), the back key's exit question and the unbound close button.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCStateMachine.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/modules/game/HCGame.h"
#include "app/modules/game/HCGameModel.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app_fixture.h"

namespace {

using apptest::AppTest;
using apptest::Box;
using nlohmann::ordered_json;

// The short name used for scenes and back views; the registry holds the same view with
// "app.modules." in front.
const char* const kRoomList = "roomlist.HCRoomListView";

// A hold'em-like table: its back view is set at run time, as the hold'em table does while a hand is on.
class TableView : public HCGame {
public:
    static const ViewClass& viewClass() {
        // A local static gives the class one declaration, built at the first call. Naming HCGame
        // as the base links it to the game view's own declaration.
        static const ViewClass cls =
            ViewClass::declare<TableView, HCGame>("TableView", {.RESOURCE_FILENAME = "DZ"});
        return cls;
    }
};

// Like every game's model, it logs in to the game server as its table is entered.
class TableModel : public HCGameModel {
public:
    // The base sets itself up before the login is sent. The tests that enter the table count on
    // this one request and do not log in themselves.
    void onCreate() override {
        HCGameModel::onCreate();
        sendLoginMsg();
    }
};

// A game view and a plain view over the same layout with a "btnClose", for the close-button binding.
class BareGameView : public HCGame {
public:
    // No model is registered for this view, so opening it sends no login and the close-button test
    // sees only the view's behaviour.
    static const ViewClass& viewClass() {
        static const ViewClass cls =
            ViewClass::declare<BareGameView, HCGame>("BareGameView", {.RESOURCE_FILENAME = "Setting"});
        return cls;
    }
};
class PlainPopupView : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls =
            ViewClass::declare<PlainPopupView, ViewBase>("PlainPopupView", {.RESOURCE_FILENAME = "Setting"});
        return cls;
    }
};
class HostView : public ViewBase {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls =
            ViewClass::declare<HostView, ViewBase>("HostView", {.RESOURCE_FILENAME = "Hall"});
        return cls;
    }
};

// Stands in for the room list, noting how many logouts had gone out when it was built.
std::vector<std::size_t> roomListSawLogouts;
// The registry builds the double without arguments, so it reaches the host through this pointer.
// It is set in SetUp and null after TearDown; the double may only be created in between.
host::TestHost* currentHost = nullptr;
class RoomListDouble : public ViewBase {
public:
    // Counts the (151, 1) messages at creation. A 1 means the logout had already gone out, a 0
    // that the scene changed first.
    void onCreate() override {
        ViewBase::onCreate();
        roomListSawLogouts.push_back(currentHost->sentTo(151, 1).size());
    }
};

// Registered under full paths, while the tests enter and show these views by the part after
// "app.modules.".
HC_REGISTER_VIEW("app.modules.gametest.TableView", TableView);
HC_REGISTER_MODEL("app.modules.gametest.TableModel", TableModel);
HC_REGISTER_VIEW("app.modules.gametest.BareGameView", BareGameView);
HC_REGISTER_VIEW("app.modules.gametest.PlainPopupView", PlainPopupView);
HC_REGISTER_VIEW("app.modules.gametest.HostView", HostView);

// Records the alerts asked for, whatever the real prompts show.
class PromptRecorder : public HCPromptCtrl {
public:
    // Keeps the request with its callbacks and shows nothing, so a test can read the question and
    // then confirm it by calling doneFun.
    void showTipAlert(const PromptInfo& info, Alignment) override { tips.push_back(info); }
    std::vector<PromptInfo> tips;
};

// Puts a view (and no model) under a registry path for one test, and puts back what was there.
class RegistrySwap {
public:
    // The old factories are copied out before the path is changed. The body uses the members
    // because the parameters have been moved from. The model is removed so that the double runs
    // without the real one.
    RegistrySwap(std::string view, std::string model, MvcRegistry::ViewFactory factory)
        : view_(std::move(view)), model_(std::move(model)) {
        if (auto* old = MvcRegistry::findView(view_)) oldView_ = *old;
        if (auto* old = MvcRegistry::findModel(model_)) oldModel_ = *old;
        MvcRegistry::addView(view_, std::move(factory));
        MvcRegistry::removeModel(model_);
    }
    // The double is removed before the old view goes back. A path that held nothing before is left
    // empty again.
    ~RegistrySwap() {
        MvcRegistry::removeView(view_);
        if (oldView_) MvcRegistry::addView(view_, *oldView_);
        if (oldModel_) MvcRegistry::addModel(model_, *oldModel_);
    }
    // A copy would put the registry back twice, the first time while the swap is still needed.
    RegistrySwap(const RegistrySwap&) = delete;
    RegistrySwap& operator=(const RegistrySwap&) = delete;

private:
    std::string view_;
    std::string model_;
    std::optional<MvcRegistry::ViewFactory> oldView_;
    std::optional<MvcRegistry::ModelFactory> oldModel_;
};

// The login request's fields as they stand without a player record. The UserID 9000000123 is above
// the 32-bit limit of 4294967295, so a narrowed number would show in the comparison.
const ordered_json kPreset = {{"ClientIP", ""}, {"PassWord", "246810"}, {"UserID", 9000000123LL},
                              {"KindID", 2001}, {"ServerID", 7},        {"MachineID", "device-7"}};

class GameBase : public AppTest {
protected:
    // The base fixture comes first, since the host and services it provides are changed here. The
    // message group is registered before its login request gets the preset.
    void SetUp() override {
        AppTest::SetUp();
        host.setPackageRoots({std::filesystem::path(HC_BINARY_DIR) / "package"});
        currentHost = &host;
        // The list is shared by all tests in this program, so entries of an earlier test have to
        // go.
        roomListSawLogouts.clear();
        services().HCMsgManager().regMessage("CommonMsgDefine", "proto.CommonMsgDefine");
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto = kPreset;
        prompts = std::make_shared<PromptRecorder>();
        // Takes the place of the real prompt controller, so the back key's question is recorded
        // and no popup covers the table.
        services().installed.HCPromptCtrl = prompts;
        layoutFor("DZ", Box{"Scene", {1136, 640}, {}, {}});
        layoutFor("Hall", Box{"Scene", {1136, 640}, {}, {}});
        layoutFor("Setting", Box{"Layer", {400, 300}, {}, {{"btnClose", {60, 60}, {340, 240}}}});
    }
    void TearDown() override {
        // The request is a shared object, and its preset would otherwise carry over into later
        // tests.
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        currentHost = nullptr;
        AppTest::TearDown();
    }
    std::string stored(const std::string& key) const { return settings->getString(key, "<none>"); }

    std::shared_ptr<PromptRecorder> prompts;
    // As a member, the swap is in place before SetUp runs and is undone only after TearDown, so it
    // covers the whole test.
    RegistrySwap roomList{"app.modules.roomlist.HCRoomListView", "app.modules.roomlist.HCRoomListModel",
                          [] { return MvcRegistry::makeView<RoomListDouble>(); }};
};

TEST_F(GameBase, ATableLogsInOnEntryAndEachLoginIsCountedByItsFirstLogoutOnly) {
    session().HCCurrentGameName = "texas";
    enter("gametest.TableView");
    const auto logins = host.sentTo(151, 0);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(host.decodeSent(logins[0], "common.message.LoginByUserIDRequest"), kPreset);

    host.advance(120000);
    HCGameModel::sendLogoutMsg();
    EXPECT_EQ(stored("texasTime"), "120000");
    const auto logouts = host.sentTo(151, 1);
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].body, "");
    EXPECT_FALSE(logouts[0].length.has_value());

    // If the second logout counted, the total would be 125000. It stays at 120000 because the
    // first logout closed the login.
    host.advance(5000);
    HCGameModel::sendLogoutMsg();
    EXPECT_EQ(stored("texasTime"), "120000") << "a second logout of the same login adds nothing";
    EXPECT_EQ(host.sentTo(151, 1).size(), 2u) << "but still leaves the game server";

    // A new login on the same model starts a new stay. The 5000 spent between logout and login is
    // not counted: 120000 plus 30000 gives 150000.
    std::dynamic_pointer_cast<HCGameModel>(services().HCUIManager().HCCurrentScene()->getMod())
        ->sendLoginMsg();
    host.advance(30000);
    HCGameModel::sendLogoutMsg();
    EXPECT_EQ(stored("texasTime"), "150000");
}

TEST_F(GameBase, TheGameLoginProvesTheSessionByTheTicketOfThePlayerRecord) {
    session().HCCurrentGameName = "texas";
    // The Lottery number replaces the preset PassWord and is sent as decimal text. Its sixteen
    // digits would not survive a 32-bit conversion.
    session().HCUserInfo = {{"UserID", 9000000123LL}, {"Score", 5000}, {"Lottery", 3141592653589793LL}};
    enter("gametest.TableView");
    const auto logins = host.sentTo(151, 0);
    ASSERT_EQ(logins.size(), 1u);
    auto expected = kPreset;
    expected["PassWord"] = "3141592653589793";
    EXPECT_EQ(host.decodeSent(logins[0], "common.message.LoginByUserIDRequest"), expected);
}

// With no login there is no start time, so the 60000 passed must not be counted and the key must
// not be created. The message to the server still goes out.
TEST_F(GameBase, ALogoutWithNoOpenLoginAddsNothing) {
    session().HCCurrentGameName = "brnn";
    host.advance(60000);
    HCGameModel::sendLogoutMsg();
    EXPECT_FALSE(settings->has("brnnTime"));
    EXPECT_EQ(host.sentTo(151, 1).size(), 1u);
}

struct PlayTimeCase {
    const char* name;
    const char* game;
    // Empty means the key does not exist, which is a different case from a stored empty string.
    std::optional<std::string> before;
    const char* key;
    const char* after;
};
void PrintTo(const PlayTimeCase& c, std::ostream* os) {
    *os << c.name;
}
class PlayTime : public GameBase, public ::testing::WithParamInterface<PlayTimeCase> {};

TEST_P(PlayTime, AddsTheStayToWhatTheGameKeyHolds) {
    const PlayTimeCase& c = GetParam();
    if (c.before) settings->setString(c.key, *c.before);
    session().HCCurrentGameName = c.game;
    // Moves the clock off its start, so a stay measured from the clock's beginning would give
    // 121000 and fail.
    host.advance(1000);
    // A model without a view is enough, because the logout is static and does not need the model
    // that logged in.
    HCGameModel model;
    model.sendLoginMsg();
    host.advance(120000);
    HCGameModel::sendLogoutMsg();
    EXPECT_EQ(stored(c.key), c.after);
}
// The key is the game's name plus "Time", or just "Time" without a game. An empty value counts as
// 0. 5000.75 plus 120000 is stored as 125000, without the fraction. 1e300 does not fit, so the
// result stops at the largest 64-bit integer.
INSTANTIATE_TEST_SUITE_P(Settings, PlayTime,
                         ::testing::Values(PlayTimeCase{"absent", "texas", std::nullopt, "texasTime",
                                                        "120000"},
                                           PlayTimeCase{"empty", "by", "", "byTime", "120000"},
                                           PlayTimeCase{"earlier", "brnn", "5000", "brnnTime", "125000"},
                                           PlayTimeCase{"noGame", "", std::nullopt, "Time", "120000"},
                                           PlayTimeCase{"fraction", "shz", "5000.75", "shzTime", "125000"},
                                           PlayTimeCase{"huge", "shz", "1e300", "shzTime",
                                                        "9223372036854775807"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameBase, TheBackKeyAsksOnlyWhileTheTableHasABackView) {
    session().HCCurrentGameName = "texas";
    auto table = std::dynamic_pointer_cast<TableView>(enter("gametest.TableView"));
    ASSERT_TRUE(table);

    backKey();
    EXPECT_TRUE(prompts->tips.empty()) << "no back view: the key does nothing";

    // Set after the table was entered, so the key has to look at the back view at each press.
    table->setBackView(kRoomList);
    backKey();
    ASSERT_EQ(prompts->tips.size(), 1u);
    const PromptInfo& ask = prompts->tips[0];
    EXPECT_EQ(ask.title, "退出提示");
    EXPECT_EQ(ask.content, "牌局尚未结束，现在退出，\n已下注的游戏币将不会返还，确认继续退出？");
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, "gametest.TableView");
    // Asking changes nothing yet: the flag, the scene and the login all wait for the answer.
    EXPECT_FALSE(table->_isBack);
    EXPECT_TRUE(host.sentTo(151, 1).empty());

    ASSERT_TRUE(ask.doneFun);
    // Called with the parameter stored beside it, as confirming the alert would do.
    ask.doneFun(ask.doneFunParam);
    EXPECT_TRUE(table->_isBack);
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, kRoomList);
    // One entry holding 1 also shows that the room list was built exactly once.
    EXPECT_EQ(roomListSawLogouts, (std::vector<std::size_t>{1}))
        << "the logout goes out before the room list";
}

struct CloseCase {
    const char* name;
    const char* view;
    bool closes;
};
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}
class CloseButton : public GameBase, public ::testing::WithParamInterface<CloseCase> {};

// Both views share a layout, so the difference comes from their base classes. The frames before
// the tap let the popup finish opening, and the tap goes to the button's place on screen instead
// of calling a handler.
TEST_P(CloseButton, ClosesAPlainPopupButIsNotBoundOnAGameView) {
    auto scene = enter("gametest.HostView");
    auto popup = std::dynamic_pointer_cast<ViewBase>(scene->showWithNode(GetParam().view));
    runFrames(30);
    tapAt(centreOf(popup->getResourceNode()->getChildByName("btnClose")));
    runFrames(30);
    EXPECT_EQ(popup->parent() == nullptr, GetParam().closes);
    // The scene's own list has to agree with the popup's parent, so a popup that is detached but
    // still listed fails.
    EXPECT_EQ(scene->nodeArray.empty(), GetParam().closes);
}
INSTANTIATE_TEST_SUITE_P(Views, CloseButton,
                         ::testing::Values(CloseCase{"plain", "gametest.PlainPopupView", true},
                                           CloseCase{"game", "gametest.BareGameView", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
