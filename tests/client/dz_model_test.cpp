// The hold'em table's model against the test host, under a small recording table in place of the
// table's screen: the game login and its refusals, the players list and the seat map, the hand records
// it shares with the view, the bare pairs, the relief money and its leave timer, and leaving with its
// fallback, which a table closed some other way no longer fires.
#include <string>
#include <vector>

#include "app/games/dz/DZGameModel.h"
#include "app/games/dz/DZTablePage.h"
#include "app/games/dz/proto/TexasMsgDefine.h"
#include "app/manager/HCMsgManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/modules/game/HCGame.h"
#include "login_fixture.h"
#include "packages/mvc/MvcRegistry.h"
#include "support/CaseNames.h"

namespace {

using Json = nlohmann::ordered_json;

// enter and scene use this short name, while the view registry uses the longer path below for the
// same screen.
constexpr const char* kTable = "dz.DZGameView";
constexpr const char* kTablePath = "app.games.dz.DZGameView";
constexpr const char* kRoomList = "roomlist.HCRoomListView";
// A player record with this id is the user's own. The other players in these tests get negative
// ids, so none can match it.
constexpr std::int64_t kMe = 100001;

// A table screen that writes down what its model tells it.
class DZRecordingTable : public HCGame, public DZTablePage {
public:
    static const ViewClass& viewClass();

    // One line is added per call, in call order. Tests compare the whole list, so an unexpected
    // extra call fails them as surely as a missing one.
    std::vector<std::string> told;
    std::vector<bool> seatIsMine;  // the model's turnMe at each seat record
    // This keeps the handle from the latest hand start, bet or snapshot, so a test can compare it
    // with the model's own and write through it.
    DZTableState::HandRecord lastRecord;

    // The cast result is dereferenced at once, so this may be called only when the screen holds a
    // DZGameModel.
    DZGameModel& model() { return *std::dynamic_pointer_cast<DZGameModel>(getMod()); }

    void refreshUI() override { told.push_back("refreshUI"); }
    void onePlayInRoomInfo(const Json& record) override {
        told.push_back("onePlayInRoomInfo " + record.value("NickName", ""));
        // The flag is read during the call because it belongs to the record being told. Read after
        // the list is finished, it would show just the last state.
        seatIsMine.push_back(model().turnMe());
    }
    void onePlayerSitUp(int chair) override { told.push_back("onePlayerSitUp " + std::to_string(chair)); }
    void onePlayerDropLine(int chair) override { told.push_back("onePlayerDropLine " + std::to_string(chair)); }
    void initHandCardRefresh(const DZTableState::HandRecord& start) override {
        told.push_back("initHandCardRefresh");
        lastRecord = start;
    }
    void refreshPublicCard(const Json&) override { told.push_back("refreshPublicCard"); }
    void userGiveUpBack(const Json&) override { told.push_back("userGiveUpBack"); }
    void addScoreBack(const DZTableState::HandRecord& action) override {
        told.push_back("addScoreBack");
        lastRecord = action;
    }
    void gameEnd(const Json&) override { told.push_back("gameEnd"); }
    void victoryShowEnd() override { told.push_back("victoryShowEnd"); }
    void refreshGameFreeState(const Json&) override { told.push_back("refreshGameFreeState"); }
    void refreshGameDataState(const DZTableState::HandRecord& snapshot) override {
        told.push_back("refreshGameDataState");
        lastRecord = snapshot;
    }
    void gameReward(const Json&) override { told.push_back("gameReward"); }
    void takeScoreBack(const Json&) override { told.push_back("takeScoreBack"); }
    // The text is kept as well, so a test can tell a success message from a failure.
    void showToast(const std::string& text) override { told.push_back("toast " + text); }
};

HC_VIEW_CLASS(DZRecordingTable, HCGame);

// Score and FaceID are fixed filler. The tests vary and check the user, the chair and the name.
Json seat(std::int64_t user, int chair, const char* name) {
    return {{"UserID", user}, {"ChairID", chair}, {"NickName", name}, {"Score", 5000}, {"FaceID", 2}};
}

// The fixture swaps the real table screen for the recording one and prepares a user, one room and
// a login body. Tests then call enter for the login itself, or seated for a table with that step
// already done.
class DZModel : public logintest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The registry outlives a single test, so the real screen's class and factory are saved
        // before they are replaced.
        for (const auto& view : MvcRegistry::views()) {
            if (view.path == kTablePath) realClass_ = view.viewClass;
        }
        // The factory is copied out, since the pointer leads to the entry that the next line
        // replaces.
        if (const auto* factory = MvcRegistry::findView(kTablePath)) realTable_ = *factory;
        MvcRegistry::addView(kTablePath, [] { return MvcRegistry::makeView<DZRecordingTable>(); });
        session().HCUserInfo = {{"UserID", kMe}, {"NickName", "我"}, {"Score", 50000}, {"Gender", 1}};
        session().HCCurrentGameName = "texas";
        // This is the single room in the list. Its limits of 20000 and 2000000 are the amounts
        // that the refusal texts show.
        session().HCRoomList.add(RoomEntry::fromRecord({{"GameName", "texas"},
                                                        {"Level", 2},
                                                        {"ServerID", 202},
                                                        {"GameTypeID", 2},
                                                        {"MinEnterScoreLimit", 20000},
                                                        {"MaxEnterScoreLimit", 2000000}}));
        preset_ = {{"ClientIP", ""}, {"PassWord", "preset"}, {"UserID", kMe},
                   {"KindID", 2},    {"ServerID", 202},      {"MachineID", "device-1"}};
        // The request object is shared by the whole program. The body has to be in place before a
        // table opens, because entering sends it, and TearDown resets it so that it does not reach
        // the next test.
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto = preset_;
    }
    void TearDown() override {
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        LoginTest::TearDown();
        // Class and factory go back together, as addView takes both to restore the entry.
        if (realTable_) MvcRegistry::addView(kTablePath, realTable_, realClass_);
    }

    // The table open, its login answered; the 5 s timer list has had its first run.
    std::shared_ptr<DZRecordingTable> seated() {
        // Timers are checked by a list that runs every 5 s, so one may fire up to a period after
        // it is due. That is why the tests below accept ranges 5 s wide.
        host.advance(6000);
        auto view = std::dynamic_pointer_cast<DZRecordingTable>(enter(kTable));
        EXPECT_TRUE(view);
        host.inject(151, 0, "common.message.ReplyPlayerDetailInfo", {{"ErrorCode", 0}, {"UserID", kMe}});
        // The user sits at chair 4 and a bot at chair 1. Later tests rely on this: a CurrentUser
        // of 4 means the user's turn.
        players({seat(-7, 1, "bot"), seat(kMe, 4, "me")});
        host.advanceFrames(1);
        // The login and the first screen calls are dropped here, so the counts and lists in a test
        // start from nothing.
        host.clearSent();
        // A googletest ASSERT cannot be used in a function that returns a value, so a null view is
        // passed on and each caller asserts on it.
        if (view) {
            view->told.clear();
            view->seatIsMine.clear();
        }
        return view;
    }
    // Sub commands 2 and 6 carry the same body. The seating uses 2 and the later lists use 6, so
    // both are covered.
    void players(const Json& list, int reason = 0, int sub = 2) {
        host.inject(151, sub, "game.message.ServerMessageAllPlayersInfo",
                    {{"Reason", reason}, {"PlayerInfos", list}});
    }
    void push(int sub, const std::string& type, const Json& body) {
        host.inject(150, sub, "texas.message." + type, body);
    }
    // This counts the logouts since the last clearSent, not since the test began.
    std::size_t logouts() const { return host.sentTo(151, 1).size(); }
    // The first moment, in 500 ms steps up to `limit`, at which `done` holds; -1 if never.
    template <class Done>
    std::int64_t msUntil(Done done, std::int64_t limit = 30000) {
        // The condition is tested before time moves, so 0 means it already held. Otherwise the
        // result is rounded up to a step: something that happens at 5.2 s is reported as 5500.
        for (std::int64_t ms = 0; ms <= limit; ms += 500) {
            if (done()) return ms;
            host.advance(500);
        }
        return -1;
    }

    // A test may change this copy, but it must assign it to the request again before entering the
    // table.
    Json preset_;

private:
    MvcRegistry::ViewFactory realTable_;
    const ViewClass* realClass_ = nullptr;
};

TEST_F(DZModel, EnteringLogsInWithThePresetBodyAndRegistersTheHoldemTable) {
    enter(kTable);
    const auto sent = host.sentTo(151, 0);
    // An ASSERT is used because front below needs an element. A second login would fail here too.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(host.decodeSent(sent.front(), "common.message.LoginByUserIDRequest"), preset_);
    // The take-in setting's answer decodes as its own type, through the hold'em table.
    const HCMsgManager::Resolution setting = services().HCMsgManager().resolve(150, 4);
    ASSERT_TRUE(setting.entry && setting.reply);
    // The addresses are compared, which shows that the manager resolves to the hold'em table's own
    // entry and not to another one for the same pair.
    EXPECT_EQ(setting.entry, &TexasMsgDefine::BuyChipsSetting_150_4);
    EXPECT_EQ(host::Codec::nameOf(*setting.reply), "texas.message.BuyChipsSetting");
    const HCMsgManager::Resolution start = services().HCMsgManager().resolve(150, 100);
    ASSERT_TRUE(start.entry);
    EXPECT_EQ(start.entry, &TexasMsgDefine::CallGameStartToClient_150_100);
}

// One refusal: the code the server answers with, the room named in the preset body, and the text
// expected in the alert.
struct LoginCase {
    const char* name;
    int code;
    std::int64_t serverId;  // the preset's room; 0: one the room list does not hold
    std::optional<std::string> content;  // none: the tip alert's own
};
void PrintTo(const LoginCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from googletest's Test.
// TestWithParam would bring in a second Test base.
class DZLoginRefused : public DZModel, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(DZLoginRefused, ShowsTheRoomListThenTheCodesText) {
    const LoginCase& c = GetParam();
    // Server 0 matches no room in the list, so no limit can be found for the text. The other cases
    // keep room 202.
    preset_["ServerID"] = c.serverId;
    CommonMsgDefine::LoginByUserIDRequest_151_0.proto = preset_;
    enter(kTable);
    // Earlier alerts stay in the list, so the check is for exactly one more than before.
    const std::size_t before = alerts().size();
    host.inject(151, 0, "common.message.ReplyPlayerDetailInfo", {{"ErrorCode", c.code}});
    EXPECT_EQ(scene(), kRoomList);
    ASSERT_EQ(alerts().size(), before + 1);
    EXPECT_EQ(alerts().back().kind, "TipAlert");
    // An absent content is different from an empty text: code 12 must leave it unset.
    EXPECT_EQ(alerts().back().info.content, c.content);
}

// Amounts are written in units of 万, which is ten thousand, so 20000 becomes 2万 and 2000000
// becomes 200万. With an unknown room, code 3 keeps its sentence and loses just the amount.
INSTANTIATE_TEST_SUITE_P(
    Codes, DZLoginRefused,
    ::testing::Values(
        LoginCase{"SecondLogin", 2, 202, "重复登录"},
        LoginCase{"TooFewCoinsNamesTheMinimum", 3, 202, "你的游戏币不足2万,请补充游戏币或者选择较低场次进入"},
        LoginCase{"TooManyCoinsNamesTheMaximum", 4, 202, "您的财富已超过200万,请到更宽广的海域遨游吧!"},
        LoginCase{"AnUnknownRoomDropsTheAmount", 3, 0, "你的游戏币不足,请补充游戏币或者选择较低场次进入"},
        LoginCase{"ACodeWithoutText", 12, 202, std::nullopt}),
    casenames::ByPrint());

// This is the counterpart of the refusals: the same answer with code 0 must change neither the
// scene nor the alerts.
TEST_F(DZModel, TheLoginAnsweredWithZeroStaysAtTheTable) {
    enter(kTable);
    const std::size_t before = alerts().size();
    host.inject(151, 0, "common.message.ReplyPlayerDetailInfo", {{"ErrorCode", 0}});
    EXPECT_EQ(scene(), kTable);
    EXPECT_EQ(alerts().size(), before);
}

TEST_F(DZModel, APlayersListAppliesItsRecordsInOrderOnlyForReasonZeroAndAlwaysRefreshes) {
    auto view = seated();
    ASSERT_TRUE(view);
    DZGameModel& model = view->model();
    // The map is indexed by chair number, and an empty chair holds null.
    EXPECT_EQ(model.playUserList()[4].value("NickName", ""), "me");
    EXPECT_EQ(model.GameUserInfoBack().value("ChairID", -1), 4);

    // Another reason applies nothing, and the screen refreshes all the same.
    players(Json::array({seat(-8, 2, "late")}), 1, 6);
    EXPECT_EQ(view->told, std::vector<std::string>{"refreshUI"});
    EXPECT_TRUE(model.playUserList()[2].is_null());
    EXPECT_FALSE(model.playUserList()[1].is_null());

    // Reason 0 empties the map first; each record is told with whether it is the user's; a chair outside
    // 0-8 takes no seat.
    view->told.clear();
    // Chairs 9 and -1 are still told to the screen but must not be stored. The two valid records
    // sit at 0 and 8, the ends of the range.
    players({seat(kMe, 0, "me"), seat(-9, 8, "b8"), seat(-10, 9, "nine"), seat(-11, -1, "minus")}, 0, 6);
    EXPECT_EQ(view->told, (std::vector<std::string>{"onePlayInRoomInfo me", "onePlayInRoomInfo b8",
                                                    "onePlayInRoomInfo nine", "onePlayInRoomInfo minus",
                                                    "refreshUI"}));
    // While a list is applied, turnMe says whether the current record has the user's id. It has to
    // return to false for the three players after the user.
    EXPECT_EQ(view->seatIsMine, (std::vector<bool>{true, false, false, false}));
    // Chair 1 held the bot and chair 4 the user before this list, so nulls there prove that the
    // old map was cleared.
    for (int chair : {1, 2, 3, 4, 5, 6, 7}) EXPECT_TRUE(model.playUserList()[chair].is_null()) << chair;
    EXPECT_EQ(model.playUserList()[8].value("NickName", ""), "b8");

    // One sits down, one stands up, one drops: a chair outside 0-8 names nobody.
    view->told.clear();
    // The player who sits at chair 5 here is the one who drops two messages later, so the final
    // null there shows a removal and not a seat that was never filled.
    host.inject(151, 7, "game.message.ServerMessageOtherPlayerSitDown", {{"PlayerInfos", seat(-12, 5, "b5")}});
    host.inject(151, 8, "game.message.ServerMessageOtherPlayerStandUp", {{"ChairID", 8}});
    host.inject(151, 11, "game.message.ServerMessagePlayerDisconnect", {{"ChairID", 5}});
    host.inject(151, 8, "game.message.ServerMessageOtherPlayerStandUp", {{"ChairID", 9}});
    host.inject(151, 11, "game.message.ServerMessagePlayerDisconnect", {{"ChairID", -1}});
    // Five messages give three calls, because chairs 9 and -1 are dropped without telling the
    // screen.
    EXPECT_EQ(view->told, (std::vector<std::string>{"onePlayInRoomInfo b5", "onePlayerSitUp 8",
                                                    "onePlayerDropLine 5"}));
    EXPECT_TRUE(model.playUserList()[5].is_null());
    EXPECT_TRUE(model.playUserList()[8].is_null());
    EXPECT_FALSE(model.playUserList()[0].is_null());
}

// The model keeps two records: slot 0 for the previous one and slot 1 for the latest. Start and
// snapshot messages empty slot 0, while a bet moves the latest record down into it.
TEST_F(DZModel, TheHandRecordsAreSharedWithTheViewAndFollowTheTurn) {
    auto view = seated();
    ASSERT_TRUE(view);
    DZGameModel& model = view->model();
    push(100, "GameStartToClient", {{"CurrentUser", 4}, {"AddLessScore", 200}});
    EXPECT_TRUE(model.turnMe()) << "the user's chair acts first";
    EXPECT_FALSE(model.previous2AddScoreData()[0]);
    ASSERT_TRUE(model.previous2AddScoreData()[1]);
    EXPECT_EQ(model.previous2AddScoreData()[1], view->lastRecord) << "one record, not a copy";
    // The view lowers the call after its own action: the model sees it.
    (*view->lastRecord)["AddLessScore"] = 0;
    // The change was made through the screen's handle. A copied record would still give 200 here.
    EXPECT_EQ(model.previous2AddScoreData()[1]->value("AddLessScore", -1), 0);

    // The handle is kept so the start record can still be recognised after the bets have pushed it
    // out.
    const auto start = model.previous2AddScoreData()[1];
    struct Step {
        int currentUser;
        bool turnMe;
    };
    // The order of the steps matters. The -1 comes right after the user's own turn and turnMe
    // stays true, while 9, which is not the user's chair, makes it false.
    for (const Step step : {Step{1, false}, Step{4, true}, Step{-1, true}, Step{9, false}}) {
        SCOPED_TRACE(step.currentUser);
        // This has to be read before the push, which puts a new record in slot 1.
        const auto latest = model.previous2AddScoreData()[1];
        push(104, "BetScoreToClient", {{"BetScoreUser", 2}, {"CurrentUser", step.currentUser}});
        EXPECT_EQ(model.turnMe(), step.turnMe);
        EXPECT_EQ(model.previous2AddScoreData()[0], latest) << "the latest became the previous";
        EXPECT_EQ(model.previous2AddScoreData()[1], view->lastRecord);
    }
    // After the first bet the slots hold the start and bet 1; after the fourth they hold bets 3
    // and 4, so the start record is gone from both.
    EXPECT_NE(model.previous2AddScoreData()[0], start);
    // A snapshot of a hand in play starts the records again.
    push(107, "ScenceGamePlayToClient", {{"ChairID", 4}, {"CurrentUser", 1}});
    EXPECT_FALSE(model.previous2AddScoreData()[0]);
    EXPECT_EQ(model.previous2AddScoreData()[1], view->lastRecord);
    EXPECT_EQ(view->told.back(), "refreshGameDataState");
}

TEST_F(DZModel, EveryHandMessageReachesItsOneViewOperationAndTheBarePairsArriveBare) {
    auto view = seated();
    ASSERT_TRUE(view);
    push(101, "SendCardToClient", {{"PublicCardData", {0x21, 0x32, 0x0A}}});
    push(102, "GiveUpToClient", {{"GiveupUser", 1}});
    // This message has no line in the expected list below: eight messages arrive and seven calls
    // reach the screen.
    push(105, "BetErrorToClient", {{"ErrorCode", 3}});
    push(106, "ScenceGameFreeToClient", {{"UserTakeScore", {0, 2000}}});
    push(108, "RewardDealerToClient", {{"ChairID", 1}, {"UserScore", 4900}});
    push(200, "UserTakeScore", {{"ChairID", 1}, {"TakeScore", 2000}});
    push(103, "GameEndToClient", {{"WinnerType", 5}});
    // No type or body is given, since the end of the showdown display travels as the pair alone.
    host.inject(150, 109);
    EXPECT_EQ(view->told,
              (std::vector<std::string>{"refreshPublicCard", "userGiveUpBack", "refreshGameFreeState", "gameReward",
                                        "takeScoreBack", "gameEnd", "victoryShowEnd"}));

    // The logout's answer leaves for the room list; the host's ready pair for the login scene.
    host.inject(151, 1);
    EXPECT_EQ(scene(), kRoomList);
    // The logout's answer has already left the table, so it is opened again for the second pair.
    enter(kTable);
    host.inject(1000, 2);
    host.advanceFrames(1);
    EXPECT_EQ(scene(), "login.HCLoginView");
}

TEST_F(DZModel, TheUsersActionsGoOutAsTheServerReadsThem) {
    auto view = seated();
    ASSERT_TRUE(view);
    view->model().addCoin(600, 3);
    // Folding has no body, so the check below can count the pair but has nothing to decode.
    view->model().userGiveUp();
    view->model().gameReadly();
    const auto bets = host.sentTo(150, 1);
    ASSERT_EQ(bets.size(), 1u);
    // The whole record is compared, so the amount must land in BetScore, the second argument in
    // BetStatus, and nothing else may be sent.
    EXPECT_EQ(host.decodeSent(bets.front(), "texas.message.BetScoreToServer"),
              (Json{{"BetScore", 600}, {"BetStatus", 3}}));
    EXPECT_EQ(host.sentTo(150, 2).size(), 1u);
    EXPECT_EQ(host.sentTo(151, 4).size(), 1u);
}

TEST_F(DZModel, AnUnansweredLogoutShowsTheRoomListFiveToTenSecondsLater) {
    auto view = seated();
    ASSERT_TRUE(view);
    // The test never injects the answer to this logout, so leaving depends on the fallback alone.
    view->model().gameLogout();
    EXPECT_EQ(logouts(), 1u);
    // No new hand is drawn while leaving; the players list still is.
    push(100, "GameStartToClient", {{"CurrentUser", 4}});
    // A list of one needs Json::array, as braces around a single record can be read as the record
    // itself.
    players(Json::array({seat(kMe, 4, "me")}), 0, 6);
    // The hand start pushed just before must leave no initHandCardRefresh in this list.
    EXPECT_EQ(view->told, (std::vector<std::string>{"onePlayInRoomInfo me", "refreshUI"}));
    const std::int64_t at = msUntil([&] { return scene() == kRoomList; });
    EXPECT_GE(at, 5000);
    EXPECT_LE(at, 10000);
}

// The choice picks the prompt callback to run. Pay and Done both run doneFun, but Done also
// expects a claim to go out.
enum class Choice { Pay, Back, Done };

struct ReliefCase {
    const char* name;
    int leftCounts;
    // This is how many times the relief answer arrives. Two answers mean a second offer while the
    // first one's timer is still running.
    int answers;
    Choice choice;
    std::int64_t earliest;  // ms after the answer at which the table is left; -1: never
    std::int64_t latest;
};
void PrintTo(const ReliefCase& c, std::ostream* out) {
    *out << c.name;
}

class DZRelief : public DZModel, public ::testing::WithParamInterface<ReliefCase> {};

TEST_P(DZRelief, LeavesTheTableWhenTheAnswersTimerRunsOut) {
    const ReliefCase& c = GetParam();
    auto view = seated();
    ASSERT_TRUE(view);
    for (int i = 0; i < c.answers; ++i)
        host.inject(151, 16, "common.message.ReplyCharityInfo", {{"LeftCounts", c.leftCounts}});
    ASSERT_FALSE(alerts().empty());
    // The prompt is copied, so its callbacks stay usable even if running one changes the list of
    // alerts.
    const PromptInfo info = alerts().back().info;
    switch (c.choice) {
        case Choice::Pay:
            ASSERT_TRUE(info.doneFun);
            info.doneFun({});
            break;
        case Choice::Back:  // the relief offer's Back only closes it
            // Back may have no callback at all, and a missing one simply counts as the prompt
            // closing.
            if (info.backFun) info.backFun({});
            break;
        case Choice::Done:
            ASSERT_TRUE(info.doneFun);
            info.doneFun({});
            EXPECT_EQ(host.sentTo(151, 17).size(), 1u);
            break;
    }
    // The clock starts once the prompt has been answered, and no host time has passed since the
    // relief message, so the result also counts from that message.
    const std::int64_t at = msUntil([&] { return logouts() > 0; });
    if (c.earliest < 0) {
        // The watch lasts 30 s, beyond the latest leave time of 25 s in the other cases, so -1
        // means that no timer was left.
        EXPECT_EQ(at, -1) << "left at " << at << " ms";
    } else {
        EXPECT_GE(at, c.earliest);
        EXPECT_LE(at, c.latest);
    }
    EXPECT_LE(logouts(), 1u) << "one logout however many timers were armed";
}

// Without claims left, Back leaves at once, hence 0 to 0, while choosing the purchase leaves the
// timer running. An offer closed with Back also leaves after 20 to 25 s. A claim must stop the
// timers of both answers.
INSTANTIATE_TEST_SUITE_P(
    Answers, DZRelief,
    ::testing::Values(ReliefCase{"NoClaimsLeftAndThePurchase", 0, 1, Choice::Pay, 20000, 25000},
                      ReliefCase{"NoClaimsLeftAndBack", 0, 1, Choice::Back, 0, 0},
                      ReliefCase{"AnOfferClosedWithBack", 2, 1, Choice::Back, 20000, 25000},
                      ReliefCase{"TwoOffersThenTheClaim", 2, 2, Choice::Done, -1, -1}),
    casenames::ByPrint());

TEST_F(DZModel, AClaimCreditsTheUsersCoinsAndSaysHowItWent) {
    auto view = seated();
    ASSERT_TRUE(view);
    host.inject(151, 16, "common.message.ReplyCharityInfo", {{"LeftCounts", 1}});
    // One claim is left, so the offer appears. Its doneFun sends the claim and the spinner stays
    // up until the reply.
    ASSERT_EQ(alerts().back().kind, "CharityAlert");
    alerts().back().info.doneFun({});
    EXPECT_TRUE(spinnerUp());
    host.inject(151, 17, "common.message.ReplyGetCharity", {{"ErrorCode", 0}, {"CharityScore", 3000}});
    EXPECT_FALSE(spinnerUp());
    // The user started with 50000 in SetUp, and the 3000 from the reply makes 53000.
    EXPECT_EQ(session().HCUserInfo["Score"], 53000);
    // The failed reply carries the same 3000, so the unchanged score shows that the code decides
    // and not the amount.
    host.inject(151, 17, "common.message.ReplyGetCharity", {{"ErrorCode", 1}, {"CharityScore", 3000}});
    EXPECT_EQ(session().HCUserInfo["Score"], 53000);
    EXPECT_EQ(view->told, (std::vector<std::string>{"toast 救济金领取成功", "toast 救济金领取失败"}));
}

TEST_F(DZModel, TheQuickRechargeCallsTheHostsPaymentOnAPhone) {
    // The platform is set before the table opens, so everything from the entry on runs as on a
    // phone.
    host.setPlatform(host::Platform::Android);
    auto view = seated();
    ASSERT_TRUE(view);
    view->model().gotoPayView();
    EXPECT_EQ(host.calls().count("AppActivity", "showPayView"), 1u);
}

TEST_F(DZModel, ATableLeftByTheExitQuestionFiresNoTimerLater) {
    auto view = seated();
    ASSERT_TRUE(view);
    // A relief answer's leave timer and a logout's fallback are both armed.
    host.inject(151, 16, "common.message.ReplyCharityInfo", {{"LeftCounts", 2}});
    view->model().gameLogout();
    // This drops the logout just sent, so the one counted later must come from the exit question.
    host.clearSent();
    // The key handler raises the exit question, which is then the last alert, and its doneFun
    // confirms leaving.
    view->keyHandler();
    ASSERT_TRUE(alerts().back().info.doneFun);
    alerts().back().info.doneFun({});
    host.advanceFrames(2);
    ASSERT_EQ(scene(), kRoomList);
    EXPECT_EQ(logouts(), 1u);
    // The fallback leads to the room list, so it would go unnoticed if the test stayed there. In
    // the hall a late one would change the scene.
    enter("hall.HCHallView");
    // 30 s outlasts both the fallback, due within 10 s, and the relief timer, due within 25 s.
    host.advance(30000);
    EXPECT_EQ(scene(), "hall.HCHallView") << "no fallback moves another screen";
    EXPECT_EQ(logouts(), 1u) << "no leave timer logs out of another table";
}

}  // namespace
