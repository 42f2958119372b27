// The bull table scene against the test host: the game login on entry and the spinner that the first
// snapshot closes, what each entry snapshot shows, the countdowns on the tip line, the banker's own
// betting, the stand-up of a seated player who becomes banker, a close during a deal, and whose coins
// the hall gets back.
#include "brnn_fixture.h"

namespace {

using namespace brnntest;

TEST_F(BRNNTable, EnteringSendsTheStoredLoginAndTheSnapshotClosesTheSpinner) {
    auto view = open();
    ASSERT_TRUE(view);
    const auto sent = host.sentTo(151, 0);
    ASSERT_EQ(sent.size(), 1u);
    Json expected = preset_;
    expected["PassWord"] = "777";  // the session's ticket, not the preset's password
    EXPECT_EQ(host.decodeSent(sent.front(), "common.message.LoginByUserIDRequest"), expected);
    host.advanceFrames(2);
    EXPECT_TRUE(spinnerUp()) << "the table waits for its snapshot";
    EXPECT_FALSE(areasOn(*view));

    loginReply();
    EXPECT_TRUE(chipsOn(*view)) << "the login reply switches the chips on";
    EXPECT_FALSE(areasOn(*view)) << "and leaves the areas off";
    EXPECT_TRUE(spinnerUp());
    push(151, "ServerScenceMessageFree", snapshot());
    host.advanceFrames(1);
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(scene(), kTable);
}

TEST_F(BRNNTable, ASnapshotBeforeTheSceneIsShownLeavesNoSpinner) {
    // No frame runs after showScene, so the login reply and the snapshot arrive before the scene
    // is on screen. A spinner put up only when the scene shows would have no snapshot left to
    // close it.
    ui().showScene(kTable);  // created, not yet on screen
    loginReply();
    push(151, "ServerScenceMessageFree", snapshot());
    host.advanceFrames(3);
    EXPECT_EQ(scene(), kTable);
    EXPECT_FALSE(spinnerUp());
}

// The sub-command is also the place in the round: the test compares it with 152, 153 and 154 to
// decide what the body holds and what to check.
struct EntryCase {
    const char* name;
    int sub;
    const char* type;
    const char* tip;  // the tip line right after the snapshot
    int names;        // 1 lit, 0 dimmed, -1 both strips as the layout left them
    bool areas, chips;
    std::size_t onTable;  // cards and badges on the card node
};
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNEntry : public BRNNTable, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(BRNNEntry, SetsTheTableForThePhase) {
    const EntryCase& c = GetParam();
    auto view = open();
    loginReply();
    Json body = snapshot(42000);
    // The body grows with the phase: the remaining time for betting only, the bet totals from
    // betting on, the cards from dealing on.
    if (c.sub == 152) body["BetTimeRemaining"] = 10;
    if (c.sub >= 152) body["TotalBetInfo"] = {0, 15000, 0, 100};
    if (c.sub >= 153) body["Cards"] = hands();
    push(c.sub, c.type, body);
    host.advanceFrames(1);

    EXPECT_EQ(tip(*view), c.tip);
    // The names value is checked against both strips: 1 leaves just brnn_tdxh_y visible, 0 just
    // brnn_tdxh_n, and -1 meets both conditions, so both stay visible.
    EXPECT_EQ(visible(*view, "brnn_tdxh_y"), c.names != 0);
    EXPECT_EQ(visible(*view, "brnn_tdxh_n"), c.names != 1);
    EXPECT_EQ(areasOn(*view), c.areas);
    EXPECT_EQ(chipsOn(*view), c.chips);
    EXPECT_EQ(text(*view, "brnn_Text_my_score"), "4.2万");
    EXPECT_EQ(text(*view, "brnn_Text_my_name"), "玩家100001");
    EXPECT_EQ(text(*view, "brnn_Text_zj_name"), "萌萌哒庄家");
    EXPECT_EQ(text(*view, "brnn_Text_zj_score"), "8888万");
    EXPECT_EQ(text(*view, "brnn_badgeNumber"), "8");
    EXPECT_EQ(text(*view, "brnn_Text_jiangchi_num"), "150万");
    EXPECT_TRUE(seatPart().onSeatStateArray[1].lock()) << "a bot sits on seat 1";
    if (c.sub >= 152) {
        EXPECT_EQ(text(*view, "brnn_Text_other_di"), "1.5万");
        EXPECT_EQ(chipPart().areaArrayArray[1].size(), 3u) << "15000 shows as three chips";
        EXPECT_EQ(chipPart().areaArrayArray[3].size(), 1u);
    }
    // The helper counts the chips too: three for 15000 and one for 100 make four, taken off here
    // so that the case's number covers the cards and badges.
    EXPECT_EQ(onTable(*view) - (c.sub >= 152 ? 4u : 0u), c.onTable);
    // The same hands fill card_all in two orders. After a dealing snapshot the banker's 0x01 to
    // 0x05 come last and slot 0 holds 0x06 to 0x0A; after a settlement snapshot the banker is in
    // slot 0. Code that indexes card_all must know which phase filled it.
    if (c.sub == 153) {
        EXPECT_EQ(state().card_all[0], (std::vector<int>{0x06, 0x07, 0x08, 0x09, 0x0A})) << "the banker last";
    }
    if (c.sub == 154) {
        EXPECT_EQ(state().card_all[0], (std::vector<int>{0x01, 0x02, 0x03, 0x04, 0x05}))
            << "the banker first";
        host.advance(5100);
        EXPECT_EQ(onTable(*view), 0u) << "the table clears itself 5 s after a settlement snapshot";
        EXPECT_EQ(text(*view, "brnn_Text_other_di"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Phases, BRNNEntry,
    ::testing::Values(EntryCase{"Free", 151, "ServerScenceMessageFree", "请休息一下", -1, false, false, 0},
                      EntryCase{"Betting", 152, "ServerScenceMessageAddBet", "", 1, true, true, 0},
                      EntryCase{"Dealing", 153, "ServerScenceMessageSendCard", "", 0, false, false, 30},
                      EntryCase{"Settling", 154, "ServerScenceMessageSettlement", "游戏正在结算中，请稍等", 0,
                                false, false, 30}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BRNNTable, TheBettingCountdownRunsOnTheTipLineAndStopsBelowZero) {
    auto view = open();
    loginReply();
    Json body = snapshot();
    body["BetTimeRemaining"] = 10;
    body["TotalBetInfo"] = {0, 0, 0, 0};
    push(152, "ServerScenceMessageAddBet", body);
    host.advance(1000);
    // The first tick comes a second after the snapshot and has already counted down, from 10 to 9.
    // A single digit is padded with two spaces, where two digits follow the words directly.
    EXPECT_EQ(tip(*view), "请下注  9");
    host.advance(9000);
    EXPECT_EQ(tip(*view), "请下注  0");
    // At 10 s the line shows 0 but the timer still runs; the tick at 11 s would go below zero, so
    // it stops the timer and leaves the text.
    EXPECT_TRUE(view->tipLine.timeCountDownID);
    host.advance(1000);
    EXPECT_FALSE(view->tipLine.timeCountDownID) << "stopped 11 s after the snapshot";
    EXPECT_EQ(tip(*view), "请下注  0");
}

TEST_F(BRNNTable, AnAbsurdRemainingTimeStartsNoCountdown) {
    auto view = open();
    loginReply();
    Json body = snapshot();
    // With 150 left, downTime stays 0 and no timer starts, but the areas open all the same,
    // because opening them does not depend on the countdown.
    body["BetTimeRemaining"] = 150;
    body["TotalBetInfo"] = {0, 0, 0, 0};
    push(152, "ServerScenceMessageAddBet", body);
    host.advance(2000);
    EXPECT_FALSE(view->tipLine.timeCountDownID);
    EXPECT_EQ(state().downTime, 0);
    EXPECT_TRUE(areasOn(*view)) << "betting is open all the same";
}

TEST_F(BRNNTable, BettingOpensWithItsWordThenTheNumberAndTheRoundEndsWithARest) {
    auto view = open();
    loginReply();
    push(151, "ServerScenceMessageFree", snapshot());
    push(100, "ServerMessageGameStart",
         {{"Score", 50000}, {"CurrentPlayerCount", 11}, {"IsSystemBanker", true}});
    EXPECT_EQ(text(*view, "brnn_badgeNumber"), "11");
    // The start push shows its words for the first second and the full 15 at the first tick,
    // whereas a snapshot's first tick is already one lower.
    bare(101);
    EXPECT_EQ(tip(*view), "开始下注");
    EXPECT_TRUE(areasOn(*view));
    EXPECT_TRUE(chipsOn(*view));
    host.advance(1000);
    EXPECT_EQ(tip(*view), "请下注15");

    bare(105);
    host.advance(1000);
    EXPECT_EQ(tip(*view), "请休息一下10");
    host.advance(1000);
    EXPECT_EQ(tip(*view), "请休息一下  9");
    host.advance(9000);
    EXPECT_EQ(tip(*view), "请休息一下  0");
    EXPECT_TRUE(state().isGameFree);
}

TEST_F(BRNNTable, TheBankersOwnBettingOpensNothing) {
    auto view = open();
    loginReply();
    push(151, "ServerScenceMessageFree", snapshot());
    // This game start names me as the banker: IsSystemBanker is false and BaseInfo carries my own
    // id. The idle exit and the button's text change at once, before any betting starts.
    push(100, "ServerMessageGameStart",
         {{"Score", 50000},
          {"CurrentPlayerCount", 4},
          {"IsSystemBanker", false},
          {"BankerInfo", {{"BaseInfo", someone(kMe, 6000000, 3)}}}});
    EXPECT_TRUE(state().isMyBanker);
    EXPECT_FALSE(view->idleExit.exitSchedulerId) << "no idle exit while I am the banker";
    EXPECT_EQ(text(*view, "brnn_btn_shangzhuang_txt"), "我要下庄");
    EXPECT_EQ(text(*view, "brnn_Text_zj_name"), "玩家100001");
    bare(101);
    EXPECT_EQ(tip(*view), "您当前是庄家，请等待其它玩家下注");
    EXPECT_FALSE(areasOn(*view));
    EXPECT_FALSE(view->tipLine.timeCountDownID);
}

TEST_F(BRNNTable, BecomingBankerWhileSeatedSendsTheStandUp) {
    open();
    loginReply();
    push(151, "ServerScenceMessageFree", snapshot());
    push(2, "ServerMessageReplyHonoredSite", {{"ErrorCode", 0}, {"HonoredSiteId", 2}});
    ASSERT_EQ(state().mySeatId, 2);
    // Drops what was sent so far, so the stand-up counted below comes from the game start. It goes
    // out with no tap, directly after the seat reply, and the 30 s guard on a tap does not hold it
    // back.
    host.clearSent();
    push(100, "ServerMessageGameStart",
         {{"Score", 50000},
          {"CurrentPlayerCount", 4},
          {"IsSystemBanker", false},
          {"BankerInfo", {{"BaseInfo", someone(kMe, 6000000)}}}});
    const auto up = host.sentTo(150, 3);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(
        host.decodeSent(up.front(), "brnn.message.ClientMessageRequestGiveupHonoredSite")["HonoredSiteId"],
        2);
}

TEST_F(BRNNTable, ClosingDuringADealEmptiesTheTableAndStopsEveryLaterStep) {
    auto view = open();
    loginReply();
    Json body = snapshot();
    body["BetTimeRemaining"] = 10;
    body["TotalBetInfo"] = {0, 0, 0, 0};
    push(152, "ServerScenceMessageAddBet", body);
    push(103, "ServerMessageSendCardsInfo", {{"Cards", hands()}});
    push(104, "ServerMessageSettlementResult", {{"Score", 51000}, {"PrizePoolScore", 7}});  // arms the clear
    ASSERT_GT(onTable(*view), 0u);
    auto cards = view->field("brnn_card_node");
    auto tipLine = std::dynamic_pointer_cast<engine::ui::Text>(view->field("brnn_Text_tishiyu"));
    bare(105);  // and a countdown runs

    ui().showScene(kHall);
    host.advanceFrames(20);
    ASSERT_EQ(scene(), kHall);
    EXPECT_EQ(cards->children().size(), 0u);
    EXPECT_FALSE(view->isOpen());
    EXPECT_FALSE(view->tipLine.timeCountDownID);
    EXPECT_FALSE(view->screen.clearCardFuncId);
    // A marker that any further tick would overwrite. The 12 s outlast both things armed above,
    // the rest countdown from 10 and the table clear at 5 s.
    tipLine->setString("left");
    host.advance(12000);
    EXPECT_EQ(tipLine->string(), "left") << "no countdown of the closed table writes";

    // The next visit deals the same cards from the caches, on its own table.
    host.clearSent();
    auto again = open();
    loginReply();
    Json dealing = snapshot();
    dealing["TotalBetInfo"] = {0, 0, 0, 0};
    dealing["Cards"] = hands();
    push(153, "ServerScenceMessageSendCard", dealing);
    // The new table must get all 30 pieces itself; the old card node, still held here, shows that
    // nothing from the caches lands on the closed table.
    EXPECT_EQ(onTable(*again), 30u);
    EXPECT_EQ(cards->children().size(), 0u);
}

TEST_F(BRNNTable, TheTableClearEmptiesTheRoundsListsAndTheCloseEveryList) {
    auto view = open();
    loginReply();
    Json body = snapshot();
    body["BetTimeRemaining"] = 10;
    body["TotalBetInfo"] = {0, 15000, 0, 1000};
    push(152, "ServerScenceMessageAddBet", body);
    push(103, "ServerMessageSendCardsInfo", {{"Cards", hands()}});
    host.advance(7000);  // dealt and turned
    // References into the view, which the test keeps alive past the close, so the lists found
    // empty at the end were emptied by the close and not by the view's destruction.
    const BRNNChips& chips = view->chips;
    const BRNNHands& lists = view->hands;
    // These lists must hold something first, or the checks for emptiness after the clear would
    // prove nothing.
    ASSERT_FALSE(chips.areaArrayArray[1].empty());
    ASSERT_FALSE(lists.card_bm_all[2].empty());
    ASSERT_FALSE(lists.card_zm_all.empty());
    ASSERT_FALSE(lists.cow_word_all.empty());
    ASSERT_TRUE(view->seats.onSeatStateArray[1].lock());

    push(104, "ServerMessageSettlementResult", {{"Score", 51000}, {"PrizePoolScore", 7}});
    // The settlement arms the clear at 5 s. By 5.5 s the round's own lists are empty, while the
    // seats and myShowScores outlive the round and go with the close below.
    host.advance(5500);
    for (const auto& area : chips.areaArrayArray)
        EXPECT_TRUE(area.empty());
    for (const auto& slot : lists.card_bm_all)
        EXPECT_TRUE(slot.empty());
    EXPECT_TRUE(lists.card_zm_all.empty());
    EXPECT_TRUE(lists.cow_word_all.empty());
    EXPECT_TRUE(view->seats.onSeatStateArray[1].lock()) << "the seats stay through a clear";
    EXPECT_TRUE(chips.myShowScores[0].lock());

    ui().showScene(kHall);
    host.advanceFrames(20);
    ASSERT_EQ(scene(), kHall);
    EXPECT_TRUE(view->seats.onSeatStateArray[1].expired());
    EXPECT_TRUE(chips.myShowScores[0].expired());
    EXPECT_TRUE(chips.bottomButtonArray.empty());
}

TEST_F(BRNNTable, ARefusedLoginShowsTheHallWithTheRoomsLimitAndLeavesItsCoins) {
    open();
    // Code 3 refuses the login, so the table has no coins of its own to hand back and the hall
    // must keep its 50000.
    loginReply(3);
    host.advanceFrames(20);
    EXPECT_EQ(scene(), kHall);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().info.content, "你的游戏币不足10万,请补充游戏币或者选择较低场次进入");
    EXPECT_EQ(session().HCUserInfo["Score"], 50000);
    EXPECT_TRUE(host.sentTo(151, 1).empty()) << "no logout after a refused login";
}

TEST_F(BRNNTable, AnUnansweredLoginLeavesTheHallsCoinsAndAPlayedVisitGivesItsOwn) {
    open();
    // Left before the login was answered: the table has no score from the server yet, and handing
    // one back would overwrite the hall's 50000.
    ui().showScene(kHall);
    host.advanceFrames(20);
    EXPECT_EQ(session().HCUserInfo["Score"], 50000);

    open();
    loginReply(0, 50000);
    push(151, "ServerScenceMessageFree", snapshot(50000));
    push(104, "ServerMessageSettlementResult", {{"Score", 64000}, {"PrizePoolScore", 9}});
    ui().showScene(kHall);
    host.advanceFrames(20);
    EXPECT_EQ(session().HCUserInfo["Score"], 64000);
}

TEST_F(BRNNTable, LeavingBetweenRoundsLogsOutAndTheHallFollowsTheAnswerOrTheFallback) {
    host.advance(6000);  // the 5 s timer list has had its first run
    auto view = open();
    loginReply();
    push(151, "ServerScenceMessageFree", snapshot());
    host.advanceFrames(2);
    // The back key sends the logout, sub 1 of 151, and leaves the scene alone; the hall comes with
    // the answer or, failing that, with the fallback.
    backKey();
    ASSERT_EQ(host.sentTo(151, 1).size(), 1u);
    EXPECT_EQ(scene(), kTable) << "the table waits for the logout's answer";
    host.inject(151, 1);
    host.advanceFrames(20);
    EXPECT_EQ(scene(), kHall);

    // Without an answer the hall shows 5 to 10 s later.
    open();
    loginReply();
    push(151, "ServerScenceMessageFree", snapshot());
    host.advanceFrames(2);
    backKey();
    // The fallback hangs on a timer list that runs every 5 s, so its delay depends on where in
    // that interval the key falls: 4.9 s is still too early, and 10.2 s in all is past the latest
    // moment.
    host.advance(4900);
    EXPECT_EQ(scene(), kTable);
    host.advance(5300);
    EXPECT_EQ(scene(), kHall);
}

}  // namespace
