// The hall's model against the test host: its queries on creation, the room table from the gate, the
// direct entry into the current game, the red dots, the sign-in state, recharges, the player record and
// the broadcasts.
#include <gtest/gtest.h>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/games/brnn/BRNNModel.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/game/HCStandInTable.h"
#include "app/modules/shop/HCPurchaseSuccessScore.h"
#include "engine/base/Log.h"
#include "hall_fixture.h"
#include "support/CaseNames.h"

namespace {

using halltest::gateRoom;
using halltest::HallTest;
using halltest::ViewSwap;
using nlohmann::ordered_json;

// The whole list of sent messages is compared in order, so an extra query or a changed order fails
// as well as a missing one. The later tests inject the answers to these pairs: 100/0 the rooms,
// 1/0 the player record, 2/1 the sign-in state, 1/6 the red dots.
TEST_F(HallTest, AsksForRoomsAndPlayerThenTheDaysSignInStateAndRedDots) {
    enterHall();
    const std::vector<std::pair<int, int>> expected{{100, 0}, {1, 0}, {2, 1}, {1, 6}};
    EXPECT_EQ(sentPairs(), expected);
    EXPECT_TRUE(LocalDataSystem::instance().isAtou);
}

TEST_F(HallTest, TheGatesRoomsFillTheTableThatOutlivesTheHall) {
    enterHall();
    // Level 0 is stored as level 1, in the record too, so the brnn room sent with level 0 is found
    // under 1. The texas room has GameTypeID 2 because gateRoom numbers that game so.
    gateReply(ordered_json::array(
        {gateRoom("brnn", 0, 100, 0), gateRoom("brnn", 2, 1000, 100000), gateRoom("texas", 1, 50, 2000)}));
    ASSERT_NE(session().HCRoomList.room("brnn", 1), nullptr);
    EXPECT_EQ(session().HCRoomList.room("brnn", 1)->record["Level"], 1);
    EXPECT_EQ(session().HCRoomList.room("texas", 1)->GameTypeID, 2);

    // With the login scene in place of the hall, the by room of this reply is stored nowhere. The
    // brnn rooms remain because the table belongs to the session, not to the hall.
    enter(logintest::kLogin);
    gateReply(ordered_json::array({gateRoom("by", 1, 1, 100)}));
    EXPECT_EQ(session().HCRoomList.rooms("by"), nullptr) << "no hall listens";
    EXPECT_NE(session().HCRoomList.room("brnn", 2), nullptr);
}

// Which fields count depends on scene: with a scene, roomName and baseBet are checked and alert is
// ignored; with an empty scene only alert is.
struct DirectCase {
    const char* name;
    const char* game;
    std::vector<std::pair<int, std::int64_t>> rooms;  // level, minimum
    std::int64_t coins;
    const char* scene;  // "" when the player stays in the hall
    const char* roomName;
    std::int64_t baseBet;
    const char* alert;
};
// googletest finds this overload by the argument type and prints a failing case by its name
// instead of the bytes of the struct.
void PrintTo(const DirectCase& c, std::ostream* os) {
    *os << c.name;
}
// WithParamInterface adds only the parameter. HallTest already has googletest's Test as a base,
// and TestWithParam would bring in a second one.
class HallDirectEntry : public HallTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(HallDirectEntry, EntersTheLastAffordableRoomOrSaysWhyNot) {
    const DirectCase& c = GetParam();
    // Replaces the 100000 coins of SetUp before the hall opens.
    session().HCUserInfo = player(c.coins);
    auto hall = enterHall();
    ordered_json options = ordered_json::array();
    // The base bet is 100 times the level, so the HCBaseBet checked below tells which room was
    // taken: 200 means level 2.
    for (const auto& [level, min] : c.rooms)
        options.push_back(gateRoom(c.game, level, 100 * level, min));
    gateReply(options);
    // goGame takes the game from the session, so the key has to be set before the call; no button
    // is tapped here.
    session().HCCurrentGameName = c.game;
    hall->goGame();
    // Long enough for the fishing game too, whose scene opens about a second after its spinner.
    host.advance(1500);
    if (*c.scene) {
        EXPECT_EQ(scene(), c.scene);
        EXPECT_EQ(session().HCCurrentRoomName, c.roomName);
        EXPECT_EQ(session().HCBaseBet, c.baseBet);
        EXPECT_EQ(host.sentTo(151, 0).size(), 1u) << "the table logs in";
    } else {
        EXPECT_EQ(scene(), halltest::kHallView);
        // An assertion that stops the test, because back() on an empty list is undefined.
        ASSERT_FALSE(alerts().empty());
        EXPECT_EQ(alerts().back().info.content.value_or(""), c.alert);
        // A refused entry leaves no trace: no base bet is set in the session and no table login
        // goes out.
        EXPECT_FALSE(session().HCBaseBet.has_value());
        EXPECT_TRUE(host.sentTo(151, 0).empty());
    }
}

// In fiveMillion the coins cover the minimums 0, 100000 and 1000000 but not 10000000, so level 3
// is entered with base bet 300. In noLevelOne the affordable level 2 does not help: without a
// level 1 the game counts as not open.
INSTANTIATE_TEST_SUITE_P(
    Cases, HallDirectEntry,
    ::testing::Values(
        DirectCase{"equalToLevelTwo",
                   "brnn",
                   {{1, 0}, {2, 100000}, {3, 1000000}},
                   100000,
                   "brnn.BRNNView",
                   "中级场",
                   200,
                   ""},
        DirectCase{"fiveMillion",
                   "brnn",
                   {{1, 0}, {2, 100000}, {3, 1000000}, {4, 10000000}},
                   5000000,
                   "brnn.BRNNView",
                   "高级场",
                   300,
                   ""},
        DirectCase{"fallingMinimums", "texas", {{1, 1000}, {2, 0}}, 500, "dz.DZGameView", "中级场", 200, ""},
        DirectCase{
            "gapAtThree", "texas", {{1, 0}, {2, 10}, {4, 100}}, 1000, "dz.DZGameView", "中级场", 200, ""},
        DirectCase{
            "fishingAfterItsLoader", "by", {{1, 100}}, 1000, "vuda.types.VUDAClassicView", "初级场", 100, ""},
        DirectCase{"tooFew",
                   "brnn",
                   {{1, 100000}},
                   50,
                   "",
                   "",
                   0,
                   "你的游戏币不足10万,请补充游戏币或者选择较低场次进入"},
        DirectCase{"noRooms", "brnn", {}, 1000, "", "", 0, "游戏未开启"},
        DirectCase{"noLevelOne", "shz", {{2, 0}}, 1000, "", "", 0, "游戏未开启"}),
    casenames::ByName());

TEST_F(HallTest, TheBullButtonPresetsTheGameLoginThatTheTableSendsWithoutLoggingThePassword) {
    services().UUID = "device-7";
    auto hall = enterHall();
    gateReply(ordered_json::array({gateRoom("brnn", 1, 100, 1000), gateRoom("brnn", 2, 1000, 100000)}));
    // Capturing starts just before the tap, so the log covers the entry and the login it sends.
    engine::LogCapture log;
    tap(hall->field("Hall_BRNN"));
    runFrames(2);
    ASSERT_EQ(scene(), "brnn.BRNNView");
    const auto logins = host.sentTo(151, 0);
    ASSERT_EQ(logins.size(), 1u);
    const ordered_json body = host.decodeSent(logins[0], "common.message.LoginByUserIDRequest");
    EXPECT_EQ(body["ClientIP"], "");
    EXPECT_EQ(body["UserID"], 100001);
    EXPECT_EQ(body["KindID"], 1);
    // The player's 100000 coins exactly meet the minimum of level 2, and gateRoom numbers that
    // room 1 * 100 + 2 = 102.
    EXPECT_EQ(body["ServerID"], 102);
    EXPECT_EQ(body["MachineID"], "device-7");
    EXPECT_EQ(body["PassWord"], HCConfig::defaultPassWord());
    // The message name must be in the log; otherwise the two checks for the password would also
    // pass on a login that was not logged at all.
    EXPECT_TRUE(log.contains("LoginByUserIDRequest_151_0")) << log.text();
    EXPECT_FALSE(log.contains("PassWord"));
    EXPECT_FALSE(log.contains(HCConfig::defaultPassWord()));
    EXPECT_NE(services().HCMsgManager().global("GameMsgDefine"), nullptr);

    // 5000 differs from the 100000 coins in the session, so the value read from the table below
    // must come from this reply.
    host.inject(151, 0, "common.message.ReplyPlayerDetailInfo", {{"ErrorCode", 0}, {"Score", 5000}});
    host.advanceFrames(1);
    auto table = std::dynamic_pointer_cast<BRNNModel>(ui().HCCurrentScene()->getMod());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->state().owner_score, 5000) << "the table took the game server's answer";
}

TEST_F(HallTest, TheFishingTableOpensASecondAfterTheSpinner) {
    auto hall = enterHall();
    gateReply(ordered_json::array({gateRoom("by", 1, 1, 100)}));
    session().HCCurrentGameName = "by";
    hall->goGame();
    runFrames(1);
    EXPECT_TRUE(spinnerUp());
    // The two steps bracket the delay: after 900 ms the hall is still the scene, and 400 ms later
    // the table has replaced it and the spinner is gone.
    host.advance(900);
    EXPECT_EQ(scene(), halltest::kHallView);
    host.advance(400);
    EXPECT_EQ(scene(), "vuda.types.VUDAClassicView");
    EXPECT_FALSE(spinnerUp());
}

TEST_F(HallTest, TheSlotTakesTheRoomsRowOfBets) {
    auto hall = enterHall();
    gateReply(ordered_json::array(
        {gateRoom("shz", 1, 10, 0), gateRoom("shz", 2, 100, 10000), gateRoom("shz", 3, 1000, 100000)}));
    session().HCCurrentGameName = "shz";
    hall->goGame();
    runFrames(2);
    EXPECT_EQ(scene(), "shz.mainGame.SHZMainGameLayerView");
    const SHZGameNumber& slot = SHZGameNumber::instance();
    // 100000 coins meet the minimum of the third room, so the house number is 3. The bet of 9000
    // is nine times that room's base bet of 1000.
    EXPECT_EQ(slot._houseNum, 3);
    EXPECT_EQ(slot._nowNum, 1);
    EXPECT_EQ(slot._nowBetAllPoints, 9000);
}

struct DotCase {
    const char* name;
    ordered_json reply;
    const char* signInKey;
    bool task;
    bool freeGold;
};
void PrintTo(const DotCase& c, std::ostream* os) {
    *os << c.name;
}
class HallRedDot : public HallTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(HallRedDot, ShowsWhatIsLeftToDo) {
    const DotCase& c = GetParam();
    auto hall = enterHall();
    // The key is stored before the reply arrives, because the reply is what sets the dots and the
    // free-gold dot also depends on the stored sign-in.
    settings->setString("signInKey", c.signInKey);
    logonReply(1, 6, "logon.message.ReplyRedDot", c.reply);
    EXPECT_EQ(visible(*hall, "Hall_Task_redDot"), c.task);
    EXPECT_EQ(visible(*hall, "Hall_FreeGold_redDot"), c.freeGold);
    EXPECT_FALSE(visible(*hall, "Hall_RankList_redDot"));
}

// The task dot follows Task alone. The free-gold dot shows when Share is true or the day is not
// signed: taskNotSigned lights it through the key "false", shareSigned through Share although the
// key is "true".
INSTANTIATE_TEST_SUITE_P(
    Cases, HallRedDot,
    ::testing::Values(DotCase{"taskNotSigned", {{"Task", true}, {"Share", false}}, "false", true, true},
                      DotCase{"nothingSigned", {{"Task", false}, {"Share", false}}, "true", false, false},
                      DotCase{"shareSigned", {{"Task", false}, {"Share", true}}, "true", false, true}),
    casenames::ByName());

// Stands in for the sign-in popup and the purchase-success popup: what they were given.
std::vector<ordered_json> signInRepliesSeen;
class SignInDouble : public ViewBase {};
// Listens for the same 2/1 reply as the hall and keeps each record it receives, so a test can see
// whether a popup opened by that reply still gets it.
class SignInDoubleModel : public ModelBase {
public:
    // The function-local static is built on the first call and shared by later ones, so the class
    // is declared once.
    static const ModelClass& modelClass() {
        static const ModelClass cls = ModelClass::declare<SignInDoubleModel, ModelBase>(
            "SignInDoubleModel", &SignInDoubleModel::NET_CALLBACK);
        return cls;
    }
    std::vector<NetCallbackEntry> NET_CALLBACK() {
        return {on<SignInDoubleModel>(LogonMsgDefine::CallReplyUserSignInInfo_2_1, &SignInDoubleModel::seen)};
    }
    void seen(const NetMessage& message) { signInRepliesSeen.push_back(message.record()); }
};
std::vector<std::string> purchaseScores;
// Deriving from HCPurchaseSuccessScore gives the hall an interface to hand the recharged amount
// to; the amount is kept as the text it arrives in.
class PurchaseDouble : public ViewBase, public HCPurchaseSuccessScore {
public:
    void setScore(const std::string& score) override { purchaseScores.push_back(score); }
};

TEST_F(HallTest, AnUnsignedDayOpensTheSignInPopupWhichReadsTheSameReply) {
    // The list is shared by the whole file, so it is emptied in case an earlier run of this test
    // left records in it.
    signInRepliesSeen.clear();
    ViewSwap view("app.modules.service.HCSignInNodeView",
                  [] { return MvcRegistry::makeView<SignInDouble>(); });
    // Held in an optional so that reset() below can put the registered model back before the
    // checks, while the view stays swapped until the test ends. Both swaps must be in place before
    // the reply opens the popup.
    std::optional<halltest::ModelSwap> model;
    model.emplace("app.modules.service.HCSignInNodeModel",
                  [] { return MvcRegistry::makeModel<SignInDoubleModel>(); });
    enterHall();
    logonReply(2, 1, "logon.message.ReplyUserSignInInfo", {{"Counts", 2}, {"IsSigned", false}});
    model.reset();
    EXPECT_EQ(
        services().HCUIManager().HCCurrentNode() ? services().HCUIManager().HCCurrentNode()->name() : "",
        "service.HCSignInNodeView");
    // Exactly one record: the popup's model, created while the reply was being handled, still
    // received it, and received it once.
    ASSERT_EQ(signInRepliesSeen.size(), 1u);
    EXPECT_EQ(signInRepliesSeen[0]["Counts"], 2);
    EXPECT_TRUE(LocalDataSystem::instance().isAtou);
    // An unsigned reply writes nothing, so the key still reads as empty and not as "false".
    EXPECT_EQ(settings->getString("signInKey"), "");
}

TEST_F(HallTest, ASignedDayIsStored) {
    enterHall();
    logonReply(2, 1, "logon.message.ReplyUserSignInInfo", {{"Counts", 3}, {"IsSigned", true}});
    EXPECT_EQ(settings->getString("signInKey"), "true");
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), nullptr);
}

TEST_F(HallTest, ARechargeOpensTheSuccessPopupAndAddsTheCoinsUntilTheRecordComesAgain) {
    purchaseScores.clear();
    ViewSwap view("app.modules.shop.HCPurchaseSuccessView",
                  [] { return MvcRegistry::makeView<PurchaseDouble>(); });
    auto hall = enterHall();
    // The amount is added to the coins held: 100000 + 330000 = 430000, shown in units of ten
    // thousand as 43万.
    logonReply(1, 2, "logon.message.ReplyUserRecharge", {{"Score", 330000}});
    EXPECT_EQ(purchaseScores, std::vector<std::string>{"330000"});
    EXPECT_EQ(session().HCUserInfo["Score"], 430000);
    EXPECT_EQ(text(*hall, "Hall_Score_Text"), "43万");

    ordered_json record = player(120000);
    record["NickName"] = "新名字";
    // A full player record replaces the coins instead of adding to them, so the 430000 become
    // 120000.
    logonReply(1, 0, "logon.message.ReplyUserInfo", record);
    EXPECT_EQ(session().HCUserInfo["Score"], 120000) << "the reply's coins stand";
    // Comparing addresses shows that both names reach one record, so neither can go stale when the
    // other changes.
    EXPECT_EQ(&LocalDataSystem::userInfo(), &session().HCUserInfo);
    EXPECT_EQ(text(*hall, "Hall_Score_Text"), "12万");
    EXPECT_EQ(text(*hall, "Hall_UserName_Text"), "游客100001") << "the nickname is not refreshed here";
}

TEST_F(HallTest, BroadcastsJoinTheRunsListAndTheTickerEndsOnTheLast) {
    auto hall = enterHall();
    logonReply(0, 3, "logon.message.ReplyMessage", {{"MsgType", -1}, {"Message", "第一条"}});
    logonReply(0, 3, "logon.message.ReplyMessage", {{"MsgType", -2}, {"Message", "第二条"}});
    // Gives the ticker time to finish moving before its texts and positions are read.
    host.advance(300);
    ASSERT_EQ(session().HallNoticeArray.size(), 2u);
    EXPECT_EQ(session().HallNoticeArray[1]["Message"], "第二条");
    EXPECT_EQ(text(*hall, "Hall_notic_text1"), "第二条");
    // At rest the two lines lie 27 apart, equally far above and below zero, and the upper one
    // carries the latest broadcast.
    EXPECT_EQ(positionOf(*hall, "Hall_notic_text1"), (engine::Vec2{315, 13.5f}));
    EXPECT_EQ(positionOf(*hall, "Hall_notic_text2"), (engine::Vec2{315, -13.5f}));
}

}  // namespace
