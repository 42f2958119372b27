// Leaving the bull table against the test host: the back rules for the banker and for a player with bets
// during a round, the idle exit's panel and its leave, the relief offer, the no-relief alert and the
// claim, and the quick recharge's call on each platform.
#include "app/modules/shop/HCGameShopView.h"
#include "app/utils/HCUtilsAide.h"
#include "brnn_fixture.h"
#include "engine/text/Label.h"
#include "engine/ui/TextBMFont.h"
#include "support/CaseNames.h"

namespace {

using namespace brnntest;

class BRNNLeaving : public BRNNTable {
protected:
    // Brings a player to a quiet table in the free phase. The same coins go into the login reply
    // and the snapshot so that the two agree, while the session's player record keeps the 50000
    // from SetUp.
    std::shared_ptr<BRNNView> seated(std::int64_t coins = 50000) {
        host.advance(6000);  // the 5 s timer list has had its first run
        auto view = open();
        loginReply(0, coins);
        push(151, "ServerScenceMessageFree", snapshot(coins));
        host.advanceFrames(2);
        // Cleared last, so that logouts and the sentTo counts in the tests see only what the test
        // itself causes, not the messages of entering.
        host.clearSent();
        return view;
    }
    // The text sits in a label that is the first child of the tagged node. An empty result means
    // that no such toast is up, which is how the tests check for silence.
    static std::string toast(const BRNNView& view) {
        auto shown = view.getChildByTag(HCUtilsAide::kAutoToastTag);
        auto label = shown && !shown->children().empty()
                         ? std::dynamic_pointer_cast<engine::Label>(shown->children().front())
                         : nullptr;
        return label ? label->string() : "";
    }
    // Counts the logout requests, message 151/1, sent since the last clearSent.
    std::size_t logouts() const { return host.sentTo(151, 1).size(); }
};

enum class Situation { BankerInRound, BetsInRound, BetsAfterTheRound };

// An empty toast means none may show. The leaves flag is for going without a question; a case that
// asks has it false and leaves only after the confirm.
struct BackCase {
    const char* name;
    Situation situation;
    const char* toast;
    bool asks;
    bool leaves;
};
void PrintTo(const BackCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNBack : public BRNNLeaving, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BRNNBack, HoldsTheBankerAsksAPlayerWithBetsAndElseLeaves) {
    const BackCase& c = GetParam();
    auto view = seated();
    if (c.situation == Situation::BankerInRound) {
        // With IsSystemBanker false and kMe as the banker's UserID, the player holds the bank, and
        // no bet is needed for the back key to be refused.
        push(100, "ServerMessageGameStart",
             {{"Score", 50000},
              {"CurrentPlayerCount", 4},
              {"IsSystemBanker", false},
              {"BankerInfo", {{"BaseInfo", someone(kMe, 6000000, 3)}}}});
    } else {
        push(100, "ServerMessageGameStart",
             {{"Score", 50000}, {"CurrentPlayerCount", 4}, {"IsSystemBanker", true}});
        // The steps follow a real round: 101 opens the betting, the tap on di places the bet, and
        // the reply confirms 100 in area 1, the second entry of TotalBetScore. The deal in 103
        // leaves the round running with that bet at stake.
        bare(101);
        view->areaImageClick(view->field("brnn_Image_di"));
        push(1, "ServerMessageReplyAddBet",
             {{"ErrorCode", 0}, {"SingleScore", 100}, {"BetArea", 1}, {"TotalBetScore", {0, 100, 0, 0}}});
        push(103, "ServerMessageSendCardsInfo", {{"Cards", hands()}});
        // 105 ends the round, after which the same bet no longer holds the player back.
        if (c.situation == Situation::BetsAfterTheRound) bare(105);
    }
    host.clearSent();
    // Entering and playing may have raised alerts already, so the check is for growth of the list,
    // not for its being non-empty.
    const std::size_t alertsBefore = alerts().size();
    backKey();
    host.advanceFrames(2);
    EXPECT_EQ(toast(*view), c.toast);
    EXPECT_EQ(alerts().size() > alertsBefore, c.asks);
    EXPECT_EQ(logouts(), c.leaves ? 1u : 0u);
    if (c.asks) {
        // Taken as a copy, so it stays valid even if running the callback changes the alert list.
        const PromptInfo info = alerts().back().info;
        EXPECT_EQ(info.title.value_or(""), "提醒");
        EXPECT_EQ(info.content.value_or(""),
                  "牌局尚未结束，现在退出,\n 已下注的游戏币将不会返还，确认继续退出？");
        ASSERT_TRUE(info.doneFun);
        info.doneFun({});
        EXPECT_EQ(logouts(), 1u) << "its confirm leaves";
    }
    if (c.asks || c.leaves) {
        // The logout's answer is dropped: the hall shows 5 to 10 s later all the same.
        host.advance(4900);
        EXPECT_EQ(scene(), kTable);
        // The two steps bracket the delay: 4.9 s is just short of its lower bound of 5 s, and 10.2
        // s in total is just past its upper bound of 10 s.
        host.advance(5300);
        EXPECT_EQ(scene(), kHall);
    } else {
        // 11 s is longer than the longest delayed leave, so still being at the table shows that
        // none was started.
        host.advance(11000);
        EXPECT_EQ(scene(), kTable);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Situations, BRNNBack,
    ::testing::Values(BackCase{"BankerDuringARound", Situation::BankerInRound,
                               "本局已开始，上庄家不能立即退出本局，请稍等", false, false},
                      BackCase{"BetsDuringTheDeal", Situation::BetsInRound, "", true, false},
                      BackCase{"BetsAfterTheRoundsEnd", Situation::BetsAfterTheRound, "", false, true}),
    casenames::ByPrint());

// On the nth second without action the count is 181 - n: the 121st shows 60, the 180th shows 1,
// and the 181st shows 0 and leaves. The extra half second in the first step puts each check
// between two ticks instead of on one.
TEST_F(BRNNLeaving, IdleForThreeMinutesShowsTheLastSixtySecondsAndLeaves) {
    auto view = seated();
    ASSERT_TRUE(view->idleExit.brnn_exit_panel);
    EXPECT_EQ(view->idleExit.brnn_exit_panel->localZOrder(), 600);
    EXPECT_EQ(view->idleExit.brnn_exit_panel->parent().get(), view.get());
    auto count = std::dynamic_pointer_cast<engine::ui::TextBMFont>(view->idleExit.brnn_exit_count_txt);
    ASSERT_TRUE(count);
    // A second start replaces the running count instead of doubling its pace.
    state().noOperationTimes = BRNNConfig::noOperationSeconds;
    view->exitScheduler();
    view->exitScheduler();
    host.advance(120500);
    // The panel is hidden by parking it far off screen, so its position tells whether it shows;
    // (568, 320) is the middle of the 1136 by 640 background.
    EXPECT_EQ(view->idleExit.brnn_exit_panel->position(), engine::Vec2(-1000, -1000));
    host.advance(1000);
    EXPECT_EQ(view->idleExit.brnn_exit_panel->position(), engine::Vec2(568, 320)) << "the 121st second";
    EXPECT_EQ(count->string(), "60");

    // Any answer to a bet, even a refusal, gives the full budget back.
    push(1, "ServerMessageReplyAddBet", {{"ErrorCode", 2}});
    host.advance(1000);
    EXPECT_EQ(view->idleExit.brnn_exit_panel->position(), engine::Vec2(-1000, -1000));

    // The second after the bet reply was the first of the new budget, so 120 more reach its 121st
    // and the count is back at 60.
    host.advance(120000);
    EXPECT_EQ(count->string(), "60");
    host.advance(59000);
    EXPECT_EQ(count->string(), "1");
    EXPECT_EQ(scene(), kTable);
    EXPECT_EQ(logouts(), 0u);
    host.advance(1000);
    EXPECT_EQ(count->string(), "0");
    EXPECT_EQ(logouts(), 1u);
    host.advanceFrames(20);
    EXPECT_EQ(scene(), kHall) << "at once, without waiting for the logout's answer";
}

TEST_F(BRNNLeaving, ReliefIsOfferedWhileClaimsAreLeftAndCreditedWhenClaimed) {
    auto view = seated(200);
    // The count picks the outcome: a positive one offers relief, 0 brings the recharge alert of
    // the next test, and -1 raises nothing, as the end of this test checks.
    host.inject(151, 16, "common.message.ReplyCharityInfo", {{"LeftCounts", 2}});
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().kind, "CharityAlert");
    ASSERT_TRUE(alerts().back().info.doneFun);
    alerts().back().info.doneFun({});
    EXPECT_TRUE(spinnerUp());
    EXPECT_EQ(host.sentTo(151, 17).size(), 1u);

    // The claim is added to the coins on show: 200 + 1000 = 1200.
    host.inject(151, 17, "common.message.ReplyGetCharity", {{"ErrorCode", 0}, {"CharityScore", 1000}});
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(text(*view, "brnn_Text_my_score"), "1200");
    EXPECT_EQ(toast(*view), "救济金领取成功");
    EXPECT_EQ(session().HCUserInfo["Score"], 50000) << "the player record waits for the table's close";

    // Long enough for the toast to go away, so the next one read belongs to the next claim.
    host.advance(2100);
    view->rechargeEvent();  // the relief button claims at once
    EXPECT_TRUE(spinnerUp());
    // Nothing has been cleared since the first claim, so the count covers both.
    EXPECT_EQ(host.sentTo(151, 17).size(), 2u);
    host.inject(151, 17, "common.message.ReplyGetCharity", {{"ErrorCode", 3}});
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(toast(*view), "救济金领取失败");
    EXPECT_EQ(text(*view, "brnn_Text_my_score"), "1200");

    host.advance(2100);
    view->rechargeEvent();
    // Code 3 above shows the failure toast and code 1 shows none, yet both must take the spinner
    // down or the table would stay blocked behind it.
    host.inject(151, 17, "common.message.ReplyGetCharity", {{"ErrorCode", 1}});
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(toast(*view), "") << "other refusals say nothing";

    const std::size_t before = alerts().size();
    host.inject(151, 16, "common.message.ReplyCharityInfo", {{"LeftCounts", -1}});
    EXPECT_EQ(alerts().size(), before);
}

TEST_F(BRNNLeaving, WithNoReliefLeftTheAlertOffersTheRechargeOrLeaving) {
    auto view = seated(200);
    host.inject(151, 16, "common.message.ReplyCharityInfo", {{"LeftCounts", 0}});
    ASSERT_FALSE(alerts().empty());
    const PromptInfo info = alerts().back().info;
    EXPECT_EQ(alerts().back().kind, "TipAlert");
    EXPECT_EQ(info.title.value_or(""), "提醒");
    EXPECT_EQ(info.content.value_or(""), "游戏币不足，￥30.0=33万游戏币");
    ASSERT_TRUE(info.doneFun && info.backFun);
    // The confirm goes to the recharge and must not leave the table by itself; only the close
    // callback below sends the logout.
    info.doneFun({});
    EXPECT_EQ(logouts(), 0u) << "the windows host has no payment; nothing leaves";
    info.backFun({});
    EXPECT_EQ(logouts(), 1u) << "its close button leaves the table";
}

TEST_F(BRNNLeaving, TheShopButtonOpensTheSmallShopOverTheTable) {
    auto view = seated();
    // A tap at the button's centre goes through touch handling, so it also fails if something over
    // the button swallows the touch.
    tapAt(centreOf(view->field("brnn_shop_btn")));
    host.advanceFrames(2);
    EXPECT_TRUE(std::dynamic_pointer_cast<HCGameShopView>(ui().HCCurrentNode()));
    EXPECT_EQ(scene(), kTable);
    EXPECT_EQ(logouts(), 0u);
}

struct PayCase {
    const char* name;
    host::Platform platform;
    const char* target;  // "" for no call
    const char* method;
};
void PrintTo(const PayCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNPay : public BRNNLeaving, public ::testing::WithParamInterface<PayCase> {};

TEST_P(BRNNPay, TheQuickRechargeHandsFiveTextsToThePlatformsPayment) {
    const PayCase& c = GetParam();
    auto view = seated(200);
    // Switched only after the table is open, so the platforms differ in nothing but the payment
    // call.
    host.setPlatform(c.platform);
    auto model = std::dynamic_pointer_cast<BRNNModel>(view->getMod());
    ASSERT_TRUE(model);
    model->gotoPayView();
    // Both bridges are counted together, so a call to the wrong one or a second call breaks the
    // total before the target is looked at.
    const std::size_t calls =
        host.calls().count("AppActivity", "showPayView") + host.calls().count("HCHostBridge", "clPay");
    if (std::string(c.target).empty()) {
        EXPECT_EQ(calls, 0u);
        return;
    }
    ASSERT_EQ(calls, 1u);
    const auto call = host.calls().to(c.target, c.method).at(0);
    // All five arguments are texts, even the amount and the user id, so a number in their place
    // would not compare equal. The 30 matches the price named in the recharge alert.
    const std::vector<host::HostValue> expected{
        host::HostValue("普通充值"), host::HostValue("30"), host::HostValue(std::to_string(kMe)),
        host::HostValue("spread_id=1"), host::HostValue("1,2,3,4,5,6")};
    EXPECT_EQ(call.args, expected);
}

INSTANTIATE_TEST_SUITE_P(Platforms, BRNNPay,
                         ::testing::Values(PayCase{"Android", host::Platform::Android, "AppActivity",
                                                   "showPayView"},
                                           PayCase{"IPhone", host::Platform::IPhone, "HCHostBridge", "clPay"},
                                           PayCase{"IPad", host::Platform::IPad, "HCHostBridge", "clPay"},
                                           PayCase{"Windows", host::Platform::Windows, "", ""}),
                         casenames::ByPrint());

}  // namespace
