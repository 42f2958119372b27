// Paths of the bull table's round that the other suites leave open: a bet broadcast that opens betting
// when no round start was seen and closes it with its last one, the bet lock reopened by the betting
// snapshot and by such a broadcast, the count push of the players without a seat, and their bets' chips
// and button nudge, which only players without a seat bring; a player banker's card and the system banker
// coming back when he leaves between rounds; and the close that stops the countdown.
#include "app/games/brnn/custom/BRNNCoinSprite.h"
#include "brnn_fixture.h"

namespace {

using namespace brnntest;

class BRNNPaths : public BRNNTable {
protected:
    std::shared_ptr<BRNNView> freeTable() {
        auto view = open();
        loginReply();
        push(151, "ServerScenceMessageFree", snapshot());
        host.advanceFrames(1);
        host.clearSent();
        return view;
    }
    void bettingSnapshot() {
        Json body = snapshot();
        body["BetTimeRemaining"] = 10;
        body["TotalBetInfo"] = {0, 0, 0, 0};
        push(152, "ServerScenceMessageAddBet", body);
        host.advanceFrames(1);
    }
    void betBroadcast(bool last, std::array<std::int64_t, 4> totals = {}) {
        push(102, "ServerMessageOutGivingBetInfo", {{"IsLast", last}, {"BetScore", totals}});
        host.advanceFrames(1);
    }
    static void touch(BRNNView& view) { view.areaImageClick(view.field("brnn_Image_tian")); }
    std::size_t betsSent() const { return host.sentTo(150, 1).size(); }
    void standCount(int count) {
        push(109, "ServerMessagePlayerCountChange", {{"CurrentPlayerCount", count}});
        host.advanceFrames(1);
    }
    static std::size_t chips(const BRNNView& view) {
        std::size_t count = 0;
        for (const auto& child : view.field("brnn_card_node")->children())
            count += std::dynamic_pointer_cast<BRNNCoinSprite>(child) != nullptr;
        return count;
    }
};

TEST_F(BRNNPaths, ABetBroadcastWithoutARoundStartOpensBettingAndTheLastOneClosesIt) {
    auto view = freeTable();
    ASSERT_TRUE(view);
    EXPECT_FALSE(areasOn(*view));
    EXPECT_FALSE(chipsOn(*view));

    // The round start and the betting start were missed: the table's bets say betting is open.
    betBroadcast(false, {1000, 0, 0, 0});
    EXPECT_TRUE(areasOn(*view));
    EXPECT_TRUE(chipsOn(*view));
    EXPECT_TRUE(tip(*view).starts_with("请下注")) << tip(*view);
    touch(*view);
    EXPECT_EQ(betsSent(), 1u);

    betBroadcast(false, {2000, 0, 0, 0});
    EXPECT_TRUE(areasOn(*view)) << "a later broadcast keeps it open";
    betBroadcast(true, {2000, 100, 0, 0});
    EXPECT_FALSE(areasOn(*view)) << "the last broadcast of the betting time";
    EXPECT_FALSE(chipsOn(*view));
}

TEST_F(BRNNPaths, TheBetLockOpensAgainWithTheBettingSnapshotAndWithABroadcastThatOpensBetting) {
    auto view = freeTable();
    ASSERT_TRUE(view);
    bettingSnapshot();
    touch(*view);
    ASSERT_EQ(betsSent(), 1u);
    EXPECT_FALSE(view->betLockOpen()) << "the bet waits for its answer";

    // Its answer never comes; a betting snapshot (a new game login) lets the next bet go.
    bettingSnapshot();
    EXPECT_TRUE(view->betLockOpen());
    touch(*view);
    EXPECT_EQ(betsSent(), 2u);
    EXPECT_FALSE(view->betLockOpen());

    // Lost again; the round settles and the next one's bets arrive before its start.
    push(104, "ServerMessageSettlementResult", {{"Score", 50000}, {"PrizePoolScore", 9}});
    host.advanceFrames(1);
    EXPECT_FALSE(view->betLockOpen());
    betBroadcast(false);
    EXPECT_TRUE(view->betLockOpen());
    touch(*view);
    EXPECT_EQ(betsSent(), 3u);
}

TEST_F(BRNNPaths, BetsOfPlayersWithoutASeatFlyAndNudgeTheirButtonOnlyWhileThereAreAny) {
    auto view = freeTable();
    ASSERT_TRUE(view);
    standCount(5);
    bettingSnapshot();
    auto button = view->field("brnn_btn_wuzuo");
    ASSERT_TRUE(button);
    const engine::Vec2 rest = button->position();
    const std::size_t before = chips(*view);
    betBroadcast(false, {1000, 0, 0, 100});
    EXPECT_GT(chips(*view), before) << "the chips of the bets nobody seated made";
    host.advance(50);
    EXPECT_NE(button->position(), rest) << "the button of the players without a seat is nudged";
    host.advance(300);
    EXPECT_EQ(button->position(), rest) << "and comes back";

    standCount(0);
    const std::size_t now = chips(*view);
    betBroadcast(false, {2000, 0, 0, 100});
    EXPECT_EQ(chips(*view), now) << "nobody without a seat: nothing flies from their place";
}

TEST_F(BRNNPaths, TheCountPushShowsThePlayersWithoutASeatOnTheBadge) {
    auto view = freeTable();
    ASSERT_TRUE(view);
    for (int count : {37, 0, 1200}) {
        standCount(count);
        EXPECT_EQ(text(*view, "brnn_badgeNumber"), std::to_string(count));
    }
    standCount(-5);
    EXPECT_EQ(text(*view, "brnn_badgeNumber"), "0") << "a negative count shows none";
}

TEST_F(BRNNPaths, APlayerBankersCardShowsHimAndTheSystemBankerComesBackWhenHeLeavesBetweenRounds) {
    auto view = open();
    ASSERT_TRUE(view);
    loginReply();
    Json body = snapshot();
    body["IsSystemBanker"] = false;
    body["BankerInfo"] = {{"BaseInfo", someone(300, 6000000, 5)}};
    push(151, "ServerScenceMessageFree", body);
    host.advanceFrames(1);
    EXPECT_EQ(text(*view, "brnn_Text_zj_name"), "玩家300");
    EXPECT_EQ(text(*view, "brnn_Text_zj_score"), "600万");

    push(108, "ServerMessageChangeBanker", {{"IsSystemBanker", false}});
    host.advanceFrames(1);
    EXPECT_EQ(text(*view, "brnn_Text_zj_name"), "玩家300") << "another player banker is named by the next round";

    push(108, "ServerMessageChangeBanker", {{"IsSystemBanker", true}});
    host.advanceFrames(1);
    EXPECT_EQ(text(*view, "brnn_Text_zj_name"), "萌萌哒庄家");
    EXPECT_EQ(text(*view, "brnn_Text_zj_score"), "8888万");
    EXPECT_EQ(text(*view, "brnn_btn_shangzhuang_txt"), "我要上庄");
}

TEST_F(BRNNPaths, AClosedTableCountsNoLongerSoTheNextVisitCountsOncePerSecond) {
    std::vector<std::string> shown;
    for (int visit = 0; visit < 2; ++visit) {
        auto view = freeTable();
        ASSERT_TRUE(view);
        bettingSnapshot();
        std::string seconds;
        for (int i = 0; i < 3; ++i) {
            host.advance(1000);
            seconds += tip(*view) + " ";
        }
        shown.push_back(seconds);
        enter(kHall);
        host.advance(2000);
    }
    EXPECT_EQ(shown[1], shown[0]) << "the first visit's countdown would tick the second visit's twice a second";
    EXPECT_NE(shown[0].find("请下注"), std::string::npos) << shown[0];
}

}  // namespace
