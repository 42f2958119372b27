// The daily sign-in: the day table as the server's replies set it, and the popup over the real hall
// with its automatic opening, its own query, the success chain on a fake clock and its close.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/service/HCSignInNodeView.h"
#include "app/modules/service/HCSignInRules.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsView.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "hall_fixture.h"
#include "support/CaseNames.h"

namespace {

using halltest::HallTest;
using nlohmann::ordered_json;
using State = LocalDataSystem::state;

// One-letter names let a week be written as a row of seven states in the tables below.
constexpr int N = State::NOTSIGNIN;
constexpr int W = State::WAITSIGNIN;
constexpr int S = State::ALREADYSIGNIN;

// Builds a throwaway LocalDataSystem whose file reader finds nothing and returns its day table, so
// the rules are tested on the built-in values and apart from the shared instance the popup uses.
HCSignInRules::Days freshDays() {
    const HCUtilsDataBase noFiles([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    return LocalDataSystem(nullptr, noFiles).signInIcon;
}

// Index 0 is day 1. The result has room for exactly seven days, which the table must not exceed.
std::array<int, 7> statesOf(const HCSignInRules::Days& days) {
    std::array<int, 7> states{};
    for (std::size_t i = 0; i < days.size(); ++i)
        states[i] = days[i].state;
    return states;
}

// One sign-in query reply, with the seven states and the button it should lead to.
struct InfoCase {
    const char* name;
    ordered_json reply;
    std::array<int, 7> states;
    bool buttonShown;
};
void PrintTo(const InfoCase& c, std::ostream* os) {
    *os << c.name;
}
class SignInInfo : public ::testing::TestWithParam<InfoCase> {};

TEST_P(SignInInfo, SetsTheBoardsAndTheButton) {
    HCSignInRules::Days days = freshDays();
    // applyInfo changes the table in place and returns what the popup should show, so both the
    // table and the returned value are checked.
    const HCSignInRules::InfoShown shown = HCSignInRules::applyInfo(days, GetParam().reply);
    EXPECT_EQ(statesOf(days), GetParam().states);
    EXPECT_EQ(shown.buttonShown, GetParam().buttonShown);
    const ordered_json& reply = GetParam().reply;
    // value() throws on JSON that is not an object, so the type is tested first. Such a reply is
    // expected to read as not signed, like one without the field.
    EXPECT_EQ(shown.isSigned, reply.is_object() && reply.value("IsSigned", false));
}

// Counts is the number of days already signed. With 3 and today open, days 1 to 3 are signed and
// day 4 waits; with today signed, day 4 does not wait and the button goes. At most six days are
// marked: 7 leaves day 7 waiting, and 12 leaves it unsigned. With 0 or less, day 1 waits and the
// button stays, whatever IsSigned says.
INSTANTIATE_TEST_SUITE_P(
    Counts, SignInInfo,
    ::testing::Values(
        InfoCase{"noneOpen", {{"Counts", 0}, {"IsSigned", false}}, {W, N, N, N, N, N, N}, true},
        InfoCase{"noneSigned", {{"Counts", 0}, {"IsSigned", true}}, {W, N, N, N, N, N, N}, true},
        InfoCase{"threeOpen", {{"Counts", 3}, {"IsSigned", false}}, {S, S, S, W, N, N, N}, true},
        InfoCase{"threeSigned", {{"Counts", 3}, {"IsSigned", true}}, {S, S, S, N, N, N, N}, false},
        InfoCase{"sevenOpen", {{"Counts", 7}, {"IsSigned", false}}, {S, S, S, S, S, S, W}, true},
        InfoCase{"twelveSigned", {{"Counts", 12}, {"IsSigned", true}}, {S, S, S, S, S, S, N}, false},
        InfoCase{"negativeIsNone", {{"Counts", -4}, {"IsSigned", true}}, {W, N, N, N, N, N, N}, true},
        InfoCase{"notAnObject", ordered_json::array(), {W, N, N, N, N, N, N}, true}),
    casenames::ByName());

TEST(SignInRewards, TakeTheServersListInDayOrderAndKeepWhatItLeavesOut) {
    HCSignInRules::Days days = freshDays();
    // Four rewards replace those of days 1 to 4; days 5 to 7 keep the built-in 3500, 4500 and
    // 8000.
    HCSignInRules::applyInfo(days, {{"Score", {10, 20, 30, 40}}});
    std::vector<std::int64_t> scores;
    for (const auto& day : days)
        scores.push_back(day.score);
    EXPECT_EQ(scores, (std::vector<std::int64_t>{10, 20, 30, 40, 3500, 4500, 8000}));

    // The same table is used again, so the nine entries overwrite the earlier four as well. The
    // seventh is the last one taken.
    HCSignInRules::applyInfo(days, {{"Score", {1, 2, 3, 4, 5, 6, 7, 8, 9}}});
    EXPECT_EQ(days[6].score, 7) << "entries past day 7 are ignored";
}

TEST(SignInResult, MarksOnlyADayOfTheCycle) {
    HCSignInRules::Days days = freshDays();
    // In this reply Counts is the day just signed, counted from 1, not a number of days to mark: 4
    // changes index 3 and leaves days 1 to 3 as they were.
    auto result = HCSignInRules::applyResult(days, {{"ErrorCode", 0}, {"Counts", 4}, {"Score", 2000}});
    EXPECT_TRUE(result.signedIn);
    EXPECT_EQ(result.day, 4);
    EXPECT_EQ(statesOf(days), (std::array<int, 7>{N, N, N, S, N, N, N}));

    // Both sides of the range 1 to 7. The sign-in still succeeds and its score is passed on, but
    // no day is returned and the table is unchanged, so a caller must check day before using it as
    // an index.
    for (int counts : {0, 8, -1}) {
        HCSignInRules::Days untouched = freshDays();
        result = HCSignInRules::applyResult(untouched, {{"ErrorCode", 0}, {"Counts", counts}, {"Score", 500}});
        EXPECT_TRUE(result.signedIn) << counts;
        EXPECT_EQ(result.score, 500);
        EXPECT_FALSE(result.day) << counts;
        EXPECT_EQ(statesOf(untouched), statesOf(freshDays())) << counts;
    }
    // An error code other than 0 leaves day 5, at index 4, unmarked although the reply names it.
    result = HCSignInRules::applyResult(days, {{"ErrorCode", 1}, {"Counts", 5}, {"Score", 3500}});
    EXPECT_FALSE(result.signedIn);
    EXPECT_EQ(days[4].state, N);
}

// The popup over the real hall.
class SignInPopup : public HallTest {
protected:
    // Has to equal the balance the test user starts with, since the refused sign-in compares
    // coins() with it directly.
    static constexpr std::int64_t kCoins = 100000;

    void SetUp() override {
        HallTest::SetUp();
        hall = enterHall();
        // Forgets what was sent while entering the hall, its own daily query included, so the
        // counts in the tests begin at zero.
        host.clearSent();
    }
    void TearDown() override {
        // The hall is let go before the base class takes the client down.
        hall.reset();
        HallTest::TearDown();
    }

    // The hall's own daily query answered: the popup opens by itself on an unsigned day.
    std::shared_ptr<HCSignInNodeView> openedByTheHall(const ordered_json& reply) {
        // The flag is still true after entering the hall. It is false once the popup has closed,
        // and the free-gold test clears it by hand to get the popup's own query.
        EXPECT_TRUE(LocalDataSystem::instance().isAtou);
        logonReply(2, 1, "logon.message.ReplyUserSignInInfo", reply);
        // Time for the popup to open before the tests look at it or tap its button.
        host.advance(400);
        return current();
    }
    // Null when no node is current or it is of another type, so one call serves to check both that
    // the popup is open and that it has gone.
    std::shared_ptr<HCSignInNodeView> current() const {
        return std::dynamic_pointer_cast<HCSignInNodeView>(services().HCUIManager().HCCurrentNode());
    }
    void result(const ordered_json& reply) {
        host.inject(2, 2, "logon.message.ReplyUserSignInResult", reply);
        // One frame, so that tests reading straight after this see the reply handled.
        host.advanceFrames(1);
    }
    std::string hallScore() const {
        auto text = std::dynamic_pointer_cast<engine::ui::Text>(hall->field("Hall_Score_Text"));
        return text ? text->string() : "<none>";
    }
    static engine::NodePtr part(const engine::NodePtr& board, const char* path) {
        return HCUtilsView::getHCChildByName(board, path);
    }
    // This and checked() use the part they find without a test for null, so the board must already
    // be built.
    static int opacity(const engine::NodePtr& board) { return part(board, "Board_pg")->opacity(); }
    static bool checked(const engine::NodePtr& board) { return part(board, "Board_pg/Board_check")->isVisible(); }
    static std::string text(const engine::NodePtr& node) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(node);
        return label ? label->string() : "<none>";
    }
    static bool spinning() {
        auto scene = services().HCUIManager().HCCurrentScene();
        return scene && scene->getChildByName(HCUtilsEffect::kWaitSpinnerName);
    }
    // Whether any text on the running scene reads so.
    static bool onScreen(const std::string& wanted) {
        // A std::function, because the lambda has to call itself through the captured name. The
        // search goes depth first and ends at the first match. Visibility is asked of the label
        // itself, and the walk also enters the children of hidden nodes.
        std::function<bool(const engine::NodePtr&)> walk = [&](const engine::NodePtr& node) {
            if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node);
                label && label->string() == wanted && label->isVisible())
                return true;
            for (const auto& child : node->children()) {
                if (walk(child)) return true;
            }
            return false;
        };
        auto scene = services().HCUIManager().HCCurrentScene();
        return scene && walk(scene);
    }
    // The session's balance, which changes with the reply. The 64-bit default sets the type read
    // and gives 0 when the field is missing.
    std::int64_t coins() const { return session().HCUserInfo.value("Score", std::int64_t{0}); }
    std::size_t awards() const {
        std::size_t n = 0;
        // The comparison adds 1 for an award tip and 0 for another prompt.
        for (const auto& shown : services().HCPromptCtrl().shown())
            n += shown.kind == "TipAward";
        return n;
    }

    std::shared_ptr<HCHallView> hall;
};

TEST_F(SignInPopup, OpensOnTheHallsUnsignedAnswerAndDrawsItWithoutAskingAgain) {
    auto popup = openedByTheHall({{"Counts", 3}, {"IsSigned", false}, {"Score", {600, 900, 1300, 2100}}});
    ASSERT_TRUE(popup);
    // The popup draws from the answer the hall already received, so no second query goes out and
    // no spinner is needed.
    EXPECT_TRUE(host.sentTo(2, 1).empty());
    EXPECT_FALSE(spinning());
    ASSERT_EQ(popup->boardAry.size(), 7u);
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day + 1);
        const engine::NodePtr& board = popup->boardAry[static_cast<std::size_t>(day)];
        // With Counts at 3 the boards at index 0 to 2 are faded to 127 and ticked, and the other
        // four stay at 255 without a tick.
        EXPECT_EQ(opacity(board), day < 3 ? 127 : 255);
        EXPECT_EQ(checked(board), day < 3);
        EXPECT_EQ(text(part(board, "Board_pg/Board_day")), std::to_string(day + 1));
    }
    // The reply has four rewards, so day 4 shows the server's 2100 and day 5 the built-in 3500.
    EXPECT_EQ(text(part(popup->boardAry[3], "Board_pg/Board_prizeNum")), "2100");
    EXPECT_EQ(text(part(popup->boardAry[4], "Board_pg/Board_prizeNum")), "3500");
    ASSERT_TRUE(popup->waitSignInNode);
    // The glow sits on the board of the waiting day, which is day 4 here.
    EXPECT_EQ(popup->waitSignInNode->position(), popup->boardAry[3]->position());
    EXPECT_TRUE(popup->field("SignIn_receive")->isVisible());
    EXPECT_EQ(settings->getString("signInKey"), "false");
}

TEST_F(SignInPopup, OpenedFromFreeGoldAsksUnderTheSpinnerAndHidesTheButtonOnASignedDay) {
    // Must be cleared before the popup is shown, so that it asks the server itself. Until the
    // answer comes there is a spinner and no boards.
    LocalDataSystem::instance().isAtou = false;
    auto popup = std::dynamic_pointer_cast<HCSignInNodeView>(hall->showWithNode(LocalDataSystem::signInResourceKey));
    ASSERT_TRUE(popup);
    EXPECT_EQ(host.sentTo(2, 1).size(), 1u);
    EXPECT_TRUE(spinning());
    EXPECT_TRUE(popup->boardAry.empty());

    logonReply(2, 1, "logon.message.ReplyUserSignInInfo", {{"Counts", 3}, {"IsSigned", true}});
    EXPECT_FALSE(spinning());
    ASSERT_EQ(popup->boardAry.size(), 7u);
    // Today is already signed, so no day waits and there is no glow to place.
    EXPECT_FALSE(popup->waitSignInNode);
    EXPECT_FALSE(popup->field("SignIn_receive")->isVisible());
    EXPECT_EQ(settings->getString("signInKey"), "true");
}

TEST_F(SignInPopup, SuccessRunsTheChainAndTheHallShowsTheCoinsOnlyAtTheClose) {
    auto popup = openedByTheHall({{"Counts", 3}, {"IsSigned", false}});
    ASSERT_TRUE(popup);
    const std::string before = hallScore();
    // A weak pointer, so the test does not keep the glow alive. The check below accepts it either
    // destroyed or taken off its parent.
    std::weak_ptr<engine::Node> waiting = popup->waitSignInNode;
    const engine::NodePtr day4 = popup->boardAry[3];

    tap(popup->field("SignIn_receive"));
    EXPECT_EQ(host.sentTo(2, 2).size(), 1u);
    EXPECT_TRUE(spinning());
    result({{"ErrorCode", 0}, {"Counts", 4}, {"Score", 2000}});
    EXPECT_FALSE(spinning());
    EXPECT_TRUE(!waiting.lock() || !waiting.lock()->parent()) << "the waiting glow goes at once";
    EXPECT_FALSE(popup->field("SignIn_receive")->isVisible());
    // The session gets the coins with the reply, while the hall's label keeps the old text until
    // the popup has closed. Day 4's board is also still undrawn at this point.
    EXPECT_EQ(coins(), kCoins + 2000);
    EXPECT_EQ(settings->getString("signInKey"), "true");
    EXPECT_EQ(opacity(day4), 255);
    EXPECT_FALSE(checked(day4));

    // The times add up from the reply. There is no award at 0.45 s and one at 0.6 s, so the award
    // falls between these two readings.
    host.advance(450);
    EXPECT_EQ(awards(), 0u);
    host.advance(150);  // 0.6 s
    ASSERT_EQ(awards(), 1u);
    EXPECT_TRUE(onScreen("恭喜您，签到成功！"));
    EXPECT_TRUE(onScreen("2000金币"));
    EXPECT_EQ(opacity(day4), 255) << "redrawn only at frame 10";
    // Frame 10 at 12 frames a second is at about 0.83 s, between the readings at 0.6 s and 0.9 s.
    host.advance(300);  // 0.9 s: past frame 10 at 12 frames a second
    EXPECT_EQ(opacity(day4), 127);
    EXPECT_TRUE(checked(day4));

    host.advance(2500);  // 3.4 s
    EXPECT_EQ(current(), popup);
    EXPECT_EQ(hallScore(), before);
    host.advance(200);  // 3.6 s: shrinking away
    // The popup stops being the current node when it starts to shrink and leaves its parent later,
    // so the two are checked at different times.
    EXPECT_NE(current(), popup);
    host.advance(300);
    EXPECT_FALSE(popup->parent());
    EXPECT_EQ(hallScore(), HCUtilsAide::numberToKW(kCoins + 2000));
    // After the close one request has gone out on 1, 6, and the shared day table is back to
    // unsigned for the whole week, ready for the next opening.
    EXPECT_EQ(host.sentTo(1, 6).size(), 1u);
    EXPECT_FALSE(LocalDataSystem::instance().isAtou);
    for (const HCSignInBoard& day : LocalDataSystem::instance().signInIcon)
        EXPECT_EQ(day.state, N);
}

TEST_F(SignInPopup, ClosedAtATenthOfTheChainTheCoinsStayWithoutTheAward) {
    auto popup = openedByTheHall({{"Counts", 0}, {"IsSigned", false}});
    ASSERT_TRUE(popup);
    tap(popup->field("SignIn_receive"));
    result({{"ErrorCode", 0}, {"Counts", 1}, {"Score", 500}});
    // 0.2 s is before the award step at about 0.6 s. The 4 s after the close outlast the whole
    // chain, so a step still pending would have shown its award by then.
    host.advance(200);
    tap(popup->getResourceNode()->getChildByName("btnClose"));
    host.advance(4000);
    EXPECT_FALSE(popup->parent());
    EXPECT_EQ(awards(), 0u);
    // The coins came with the reply and do not depend on the chain. Closing early still brings the
    // hall's label up to date.
    EXPECT_EQ(coins(), kCoins + 500);
    EXPECT_EQ(hallScore(), HCUtilsAide::numberToKW(kCoins + 500));
    EXPECT_EQ(settings->getString("signInKey"), "true");
}

TEST_F(SignInPopup, ARefusedSignInChangesNothingAndTheButtonWorksAgain) {
    auto popup = openedByTheHall({{"Counts", 2}, {"IsSigned", false}});
    ASSERT_TRUE(popup);
    // A copy taken before the tap, since the shared table is what the refusal must leave alone.
    const auto states = statesOf(LocalDataSystem::instance().signInIcon);
    tap(popup->field("SignIn_receive"));
    result({{"ErrorCode", 1}, {"Counts", 3}, {"Score", 1200}});
    // Longer than a successful chain, which closes the popup after about 3.5 s, so a chain started
    // by mistake would be noticed.
    host.advance(4000);
    EXPECT_FALSE(spinning());
    EXPECT_EQ(current(), popup);
    EXPECT_EQ(statesOf(LocalDataSystem::instance().signInIcon), states);
    EXPECT_TRUE(popup->waitSignInNode && popup->waitSignInNode->parent());
    EXPECT_TRUE(popup->field("SignIn_receive")->isVisible());
    EXPECT_EQ(coins(), kCoins);
    EXPECT_EQ(settings->getString("signInKey"), "false");
    EXPECT_EQ(awards(), 0u);
    // A second request proves that the button still answers after a refusal, not merely that it is
    // visible.
    tap(popup->field("SignIn_receive"));
    EXPECT_EQ(host.sentTo(2, 2).size(), 2u);
}

}  // namespace
