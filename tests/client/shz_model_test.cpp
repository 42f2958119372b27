// The slot main screen's model against the test host, on a fake screen that records what it is told:
// the spin reply (checked, then the windows and the won lines 0.2 s later), pending Mary games, relief
// money and the recharge push credited on their own, the refused login and the spin request's bet.
#include <gtest/gtest.h>

#include "app/games/shz/mainGame/SHZMainGameLayerModel.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/modules/game/HCGame.h"
#include "app/modules/public/LocalDataSystem.h"
#include "engine/ui/Text.h"
#include "shz_fixture.h"
#include "packages/mvc/MvcRegistry.h"
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;
using shztest::iconsOf;
using SHZMainGameRules::Board;

constexpr std::int64_t kMe = 100001;
// The registration below uses the full name with "app.games." in front. This shorter form is the
// one enter() takes and the one HCCurrentSceneName reports, so tests can compare against it
// directly.
constexpr const char* kScreen = "shztest.FakeSlotScreenView";

// Records what the model tells the main screen.
class FakeSlotScreen : public HCGame, public SHZMainGamePage {
public:
    static const ViewClass& viewClass() {
        static const ViewClass cls = ViewClass::declare<FakeSlotScreen, HCGame>("FakeSlotScreen", {});
        return cls;
    }
    // The optional amount keeps a call without an amount distinct from one with zero, and the
    // defaulted comparison lets a test compare the whole credit list at once, which also catches a
    // second, unwanted credit.
    struct Credit {
        bool credit;
        std::optional<std::int64_t> amount;
        bool operator==(const Credit&) const = default;
    };
    void forAssignment() override { ++assignments; }
    void speciallyGoodEffect(bool credit, std::optional<std::int64_t> amount) override {
        credits.push_back({credit, amount});
    }
    void backRoom() override { ++leaves; }
    void resetStartAndAutomaticBtn() override { ++buttonsBack; }
    void setStartBtnType(int type) override { startTypes.push_back(type); }
    void setAutomaticBtnType(int type) override { automaticTypes.push_back(type); }
    bool isAutomatic() const override { return automatic; }
    void setAutomatic(bool on) override { automatic = on; }
    std::string allBetScoreText() const override { return betText; }
    void setWindowTypes(const Board& board) override { boards.push_back(board); }

    int assignments = 0, leaves = 0, buttonsBack = 0;
    std::vector<Credit> credits;
    std::vector<int> startTypes, automaticTypes;
    bool automatic = false;
    // Matches the bet chosen in SetUp: level 1, step 1 is 10 a line, times nine lines gives 90.
    std::string betText = "90";
    std::vector<Board> boards;
};

HC_REGISTER_VIEW("app.games.shztest.FakeSlotScreenView", FakeSlotScreen);
// The real model is registered beside the fake view under the same stem, FakeSlotScreen, so the
// model under test is the production class. model() reads it back through the screen's getMod().
HC_REGISTER_MODEL("app.games.shztest.FakeSlotScreenModel", SHZMainGameLayerModel);

class SHZModel : public logintest::LoginTest {
protected:
    // The session, the login request and the bet are all in place before the screen is entered,
    // because the model starts working with the screen. Tests count on these starting values: a
    // score of 50000, for example, is the base of the sums checked after a credit.
    void SetUp() override {
        LoginTest::SetUp();
        shztest::resetRun();
        session().HCUserInfo = {{"UserID", kMe}, {"NickName", "我"}, {"Score", 50000}, {"Lottery", 777}};
        session().HCCurrentGameName = "shz";
        // This request is a static shared by the whole program, so it is filled here for every
        // test and emptied again in TearDown.
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto =
            ordered_json{{"ClientIP", ""}, {"PassWord", "preset"}, {"UserID", kMe},
                         {"KindID", 4},    {"ServerID", 401},      {"MachineID", "device-1"}};
        SHZGameNumber::instance().setHouseScore(1, 1);
        host.advance(6000);
        screen = std::dynamic_pointer_cast<FakeSlotScreen>(enter(kScreen));
        ASSERT_TRUE(screen);
        // Forgets what was sent up to and including the entry, so that the message counts in a
        // test cover its own actions only.
        host.clearSent();
    }
    // The screen is released before the base fixture comes down. The login request and the slot's
    // shared record outlive a test, so both are cleared here, or the next test would start with
    // this one's win, Mary games or bet.
    void TearDown() override {
        screen.reset();
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        LoginTest::TearDown();
        shztest::resetRun();
    }
    // The cast gives null if the screen carries another model. Tests dereference the result
    // without a check, so the registration above has to stay in step with this type.
    std::shared_ptr<SHZMainGameLayerModel> model() const {
        return std::dynamic_pointer_cast<SHZMainGameLayerModel>(screen->getMod());
    }
    // The reply is handled within inject(): tests read _isBackOnSever and _winScore straight
    // afterwards without advancing a frame. Only the windows and the won lines wait for the clock.
    void spinReply(const ordered_json& icons, std::int64_t win = 0, int mary = 0) {
        host.inject(150, 1, "shz.message.ServerMsgScene1Result",
                    {{"Icons", icons}, {"SceneWinScore", win}, {"BoundsGameTimes", mary}});
    }
    static SHZGameNumber& number() { return SHZGameNumber::instance(); }

    std::shared_ptr<FakeSlotScreen> screen;
};

struct BadSpinCase {
    const char* name;
    ordered_json icons;
};
// GoogleTest finds this overload by the argument's namespace, so it must stay beside the struct. A
// failure then shows the case name instead of a dump of the whole struct.
void PrintTo(const BadSpinCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZBadSpin : public SHZModel, public ::testing::WithParamInterface<BadSpinCase> {};

// The reply carries a win of 5000 and one Mary game besides its bad icons. If the model stored
// those before checking the icons, the last two expectations would fail, so this proves that a bad
// reply is dropped whole.
TEST_P(SHZBadSpin, IsIgnoredLikeAWrongCount) {
    number()._winScore = 0;
    spinReply(GetParam().icons, 5000, 1);
    // 500 ms is well beyond the 0.2 s delay of a good reply, so an empty board list means the
    // reply was refused and not merely that it is still waiting.
    host.advance(500);
    EXPECT_TRUE(screen->boards.empty());
    EXPECT_TRUE(SHZMainGameLayerModel::_receiveBackmarkAry().empty());
    EXPECT_FALSE(model()->state()._isBackOnSever);
    EXPECT_EQ(number()._winScore, 0);
    EXPECT_EQ(number()._maryNum, 0);
}

// The three cases cover the count and both ends of the icon range 0 to 9. The last two have the
// right count of fifteen, so only the value check can stop them.
INSTANTIATE_TEST_SUITE_P(
    Replies, SHZBadSpin,
    ::testing::Values(BadSpinCase{"fourteenIcons", iconsOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3})},
                      BadSpinCase{"anIconTen", iconsOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4})},
                      BadSpinCase{"aNegativeIcon", iconsOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, -1})}),
    casenames::ByName{});

TEST_F(SHZModel, ASpinReplySetsTheWindowsAfterFiveTicksWithTheWonLinesInLineOrder) {
    // Top row all 将 (line 2), bottom row three 斧 from the left (line 3), the rest mixed without runs.
    const std::vector<int> icons{9, 9, 9, 9, 9, 1, 3, 4, 6, 7, 0, 0, 0, 5, 3};
    spinReply(iconsOf(icons), 1230, 0);
    EXPECT_TRUE(model()->state()._isBackOnSever);
    EXPECT_EQ(number()._winScore, 1230);
    // The two steps bracket the delay: at 150 ms nothing has been shown yet, and at 250 ms the
    // board has arrived exactly once.
    host.advance(150);
    EXPECT_TRUE(screen->boards.empty());
    host.advance(100);
    ASSERT_EQ(screen->boards.size(), 1u);
    // The server counts icons from 0 and the client counts symbols from 1, so icon 9 becomes
    // symbol 10 and icon 0 becomes symbol 1.
    Board expected{};
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = icons[i] + 1;
    EXPECT_EQ(screen->boards[0], expected);
    EXPECT_EQ(SHZMainGameLayerModel::_receiveBackmarkAry(), std::vector<int>(expected.begin(), expected.end()));
    const std::vector<LineWinRecord> won = SHZMainGameLayerModel::_windowWinAry();
    ASSERT_EQ(won.size(), 2u);
    EXPECT_EQ(won[0].idx, 2);
    // int_num counts neighbouring pairs in the run, not symbols: five equal symbols make 4, and
    // the three on the bottom row would make 2.
    EXPECT_EQ(won[0].int_num, 4);
    EXPECT_EQ(won[1].idx, 3);
    // Windows are numbered from 1, row by row, so the bottom row is 11 to 15 and its run of three
    // from the left is 11, 12, 13.
    EXPECT_EQ(won[1].array, (std::vector<int>{11, 12, 13}));
    EXPECT_FALSE(model()->state()._isAllFull);
    // Manual play: the start button offers the stop, the automatic button is offered.
    EXPECT_EQ(screen->startTypes, std::vector<int>{2});
    EXPECT_EQ(screen->automaticTypes, std::vector<int>{0});

    // Clearing the record of the finished spin also drops the flag that a reply has come back, so
    // the next spin starts from the same state as the first.
    model()->resetNumber();
    EXPECT_TRUE(SHZMainGameLayerModel::_windowWinAry().empty());
    EXPECT_FALSE(model()->state()._isBackOnSever);
}

// Icons 4 to 6 become symbols 5 to 7, a full board of kind 12. Lines then win without any run: the
// top row reads 5, 6, 7, 7, 6, yet its record has int_num 4 like the other eight.
TEST_F(SHZModel, AFullBoardEndsAutomaticPlayAndWinsEveryLine) {
    screen->automatic = true;
    number().setHouseScore(2, 3);
    // A deliberately wrong total. Level 2, step 3 is 300 a line, so finding 2700 afterwards shows
    // that the total was worked out again from the bet.
    number()._nowBetAllPoints = 1;
    spinReply(iconsOf({4, 5, 6, 6, 5, 4, 4, 5, 6, 6, 5, 4, 4, 5, 6}), 45000);
    host.advance(300);
    EXPECT_EQ(model()->state()._isAllFull, 12);
    EXPECT_FALSE(screen->automatic);
    EXPECT_EQ(number()._nowBetAllPoints, 300 * 9);
    ASSERT_EQ(SHZMainGameLayerModel::_windowWinAry().size(), 9u);
    for (const LineWinRecord& record : SHZMainGameLayerModel::_windowWinAry())
        EXPECT_EQ(record.int_num, 4);
    EXPECT_EQ(screen->startTypes, std::vector<int>{2});
}

// The two pushes differ only in BoundsGameTimes. With 0 the win and the bet are left alone and the
// scene stays; with 2 they are stored and the Mary game opens. The order matters, since the second
// push leaves the fake screen.
TEST_F(SHZModel, TheGameScenePushResumesPendingMaryGamesOnly) {
    host.inject(150, 100, "shz.message.ServerMsgGameScene",
                {{"BoundsGameTimes", 0}, {"SceneWinScore", 800}, {"BetScore", 900}});
    host.advanceFrames(2);
    EXPECT_EQ(number()._maryNum, 0);
    EXPECT_EQ(number()._winScore, 0);
    EXPECT_EQ(ui().HCCurrentSceneName, kScreen);

    host.inject(150, 100, "shz.message.ServerMsgGameScene",
                {{"BoundsGameTimes", 2}, {"SceneWinScore", 800}, {"BetScore", 900}});
    host.advanceFrames(2);
    EXPECT_EQ(number()._maryNum, 2);
    EXPECT_EQ(number()._winScore, 800);
    EXPECT_EQ(number()._nowBetAllPoints, 900);
    EXPECT_EQ(ui().HCCurrentSceneName, "shz.maryGame.SHZMaryGameLayerView");
}

TEST_F(SHZModel, AReliefGrantIsCreditedOnItsOwnAndKeepsAPendingWin) {
    // A spin win still waiting to be collected. It must come through unchanged, because a grant
    // routed through _winScore would overwrite it or be paid together with it.
    number()._winScore = 700;
    host.inject(151, 17, "common.message.ReplyGetCharity", {{"ErrorCode", 0}, {"CharityScore", 5000}});
    host.advanceFrames(2);
    EXPECT_EQ(LocalDataSystem::userInfo()["Score"], 55000);
    // Exactly one credit of 5000, while the player's score goes from 50000 to 55000.
    EXPECT_EQ(screen->credits, (std::vector<FakeSlotScreen::Credit>{{true, 5000}}));
    EXPECT_EQ(number()._winScore, 700);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().kind, "TipToast");
    EXPECT_EQ(alerts().back().info.content.value_or(""), "救济金领取成功~");
}

struct RefusalCase {
    const char* name;
    int code;
    const char* content;
};
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class SHZReliefRefused : public SHZModel, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SHZReliefRefused, SaysWhyInAnAlertAndCreditsNothing) {
    // A CharityScore of 5000 is sent along with the refusal, so a handler that looked at the
    // amount without checking the code would be caught by the credit list and the unchanged score.
    host.inject(151, 17, "common.message.ReplyGetCharity", {{"ErrorCode", GetParam().code}, {"CharityScore", 5000}});
    host.advanceFrames(2);
    EXPECT_TRUE(screen->credits.empty());
    EXPECT_EQ(LocalDataSystem::userInfo()["Score"], 50000);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().kind, "TipAlert");
    EXPECT_EQ(alerts().back().info.title.value_or(""), "信息提示");
    EXPECT_EQ(alerts().back().info.content.value_or(""), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(Codes, SHZReliefRefused,
                         ::testing::Values(RefusalCase{"noClaimsLeft", 1, "救济金无领取次数!"},
                                           RefusalCase{"tooManyCoins", 2, "游戏币过多，无法领取救济金~"},
                                           RefusalCase{"failed", 3, "救济金领取失败!"}),
                         casenames::ByName{});

// The pushed Score is an amount to add, not a new balance: 50000 + 330000 gives 380000. The popup
// shows the added amount, and the pending win of 700 stays as it was.
TEST_F(SHZModel, ARechargeOpensThePurchasePopupAndIsCreditedOnItsOwn) {
    number()._winScore = 700;
    host.inject(1, 2, "logon.message.ReplyUserRecharge", {{"Score", 330000}});
    host.advanceFrames(2);
    ASSERT_EQ(screen->nodeArray.size(), 1u) << "the purchase popup over the screen";
    // The screen's list does not own the popup, so lock() may give null once it has closed; the
    // assertion comes before its text is read.
    auto popup = std::dynamic_pointer_cast<ViewBase>(screen->nodeArray[0].popup.lock());
    ASSERT_TRUE(popup);
    EXPECT_EQ(text(*popup, "Purchase_ScoreText"), "330000");
    EXPECT_EQ(LocalDataSystem::userInfo()["Score"], 380000);
    EXPECT_EQ(screen->credits, (std::vector<FakeSlotScreen::Credit>{{true, 330000}}));
    EXPECT_EQ(number()._winScore, 700);
}

TEST_F(SHZModel, ARefusedLoginToastsAndReturnsToTheRoomListAfterTwoSecondsWithoutALogout) {
    host.inject(151, 0, "common.message.ReplyPlayerDetailInfo", {{"ErrorCode", 3}});
    host.advanceFrames(2);
    EXPECT_TRUE(screen->_isBack);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().kind, "TipToast");
    EXPECT_EQ(alerts().back().info.content.value_or(""), "您的分不够开始游戏，2秒后退出");
    // The two steps sit on either side of the two seconds: after 1800 ms the slot is still the
    // current scene, and 400 ms later the room list has replaced it.
    host.advance(1800);
    EXPECT_EQ(ui().HCCurrentSceneName, kScreen);
    host.advance(400);
    EXPECT_EQ(ui().HCCurrentSceneName, "roomlist.HCRoomListView");
    // No 151/1 message may go out on this way back to the room list.
    EXPECT_TRUE(host.sentTo(151, 1).empty());
}

TEST_F(SHZModel, ThePlayerPushFillsTheSlotsCopyOfTheRecord) {
    host.inject(151, 2, "game.message.ServerMessageAllPlayersInfo",
                {{"SitdownType", 1},
                 {"PlayerInfos", {{{"UserID", kMe}, {"NickName", "林冲"}, {"Score", 43210}, {"FaceID", 4}}}}});
    host.advanceFrames(2);
    EXPECT_EQ(screen->assignments, 1);
    EXPECT_TRUE(model()->state()._isReconnection);
    EXPECT_EQ(number()._userMessage["Score"], 43210);
    EXPECT_EQ(number()._userMessage["NickName"], "林冲");
    EXPECT_EQ(number()._userMessage["FaceID"], 4);
}

// The count is cumulative. The first call sends one request with 630 as a number; the label with a
// comma and the empty label must each send nothing, so the total is still one at the end.
TEST_F(SHZModel, TheSpinRequestSendsTheTotalBetLabelOnlyWhenItIsANumber) {
    screen->betText = "630";
    model()->sendMessageMyGame(0);
    ASSERT_EQ(host.sentTo(150, 1).size(), 1u);
    EXPECT_EQ(host.decodeSent(host.sentTo(150, 1)[0], "shz.message.ClientMsgScene1Start")["BetScore"], 630);
    screen->betText = "6,30";
    model()->sendMessageMyGame(0);
    screen->betText = "";
    model()->sendMessageMyGame(0);
    EXPECT_EQ(host.sentTo(150, 1).size(), 1u);
}

}  // namespace
