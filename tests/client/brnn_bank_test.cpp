// The bull table's banker queue: the rows the replies make, the banker button and the popup's button in
// each standing (outside, queued, banker, waiting), the give-up during a round and in the free time, a
// refused call, and the popup's rows under the system banker.
#include "app/games/brnn/BRNNBank.h"
#include "app/games/brnn/BRNNBankerList.h"
#include "app/modules/public/SmallPersonalView.h"
#include "app/utils/HCUtilsAide.h"
#include "brnn_fixture.h"
#include "engine/text/Label.h"

namespace {

using namespace brnntest;

// The row cases turn a reply's JSON straight into rows and need no table. The queue cases open a
// table, push server messages by their number, tap at screen points, and then read labels, state
// and the count of requests sent. In those requests 5 calls for the bank, 6 gives it up and 7 asks
// for the rows. Sent requests pile up until they are cleared, so a case clears them before it
// counts anew.
struct RowsCase {
    const char* name;
    Json reply;
    std::vector<BRNNBankerRow> rows;
};
void PrintTo(const RowsCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNBankerRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(BRNNBankerRows, NumberTheRowsFromTheTop) {
    EXPECT_EQ(BRNNBank::bankerRows(GetParam().reply), GetParam().rows);
}

// Name and score follow from the id: player 5 is "P5" with 5000000, which row() repeats on the
// expected side.
Json player(std::int64_t id) {
    return {{"UserID", id}, {"NickName", "P" + std::to_string(id)}, {"Score", id * 1000000}};
}
BRNNBankerRow row(std::int64_t id, int number) {
    return {"P" + std::to_string(id), id * 1000000, id, number};
}
// The system banker has no player behind it, so its id is 0, and it takes number 1 itself.
const BRNNBankerRow kSystem{"萌萌哒庄家", 88880000, 0, 1};

// Under the system banker the waiting players start at 2. With a player as banker the list's first
// entry is the banker with number 0, and the waiting ones start at 1. Without a list there is no
// row, not even for the banker.
INSTANTIATE_TEST_SUITE_P(
    Replies, BRNNBankerRows,
    ::testing::Values(RowsCase{"SystemAlone", {{"IsSystemBanker", true}}, {kSystem}},
                      RowsCase{"SystemAndTwoWaiting",
                               {{"IsSystemBanker", true}, {"BankersInfo", {player(5), player(6)}}},
                               {kSystem, row(5, 2), row(6, 3)}},
                      RowsCase{
                          "PlayerBankerAndTwoWaiting",
                          {{"IsSystemBanker", false}, {"BankersInfo", {player(5), player(6), player(7)}}},
                          {row(5, 0), row(6, 1), row(7, 2)}},
                      RowsCase{"PlayerBankerWithoutTheList", {{"IsSystemBanker", false}}, {}}),
    logintest::CaseName());

TEST(BRNNBankerRowsLeaving, TheRowsThatStayKeepTheirNumbers) {
    const auto rows =
        BRNNBank::bankerRows({{"IsSystemBanker", false}, {"BankersInfo", {player(5), player(6), player(7)}}});
    // Taking out player 6 leaves the numbers 0 and 2; the gap is not closed.
    EXPECT_EQ(BRNNBank::withoutPlayer(rows, 6), (std::vector<BRNNBankerRow>{row(5, 0), row(7, 2)}));
    // Player 9 is not in the rows, so they come back unchanged.
    EXPECT_EQ(BRNNBank::withoutPlayer(rows, 9), rows);
}

class BRNNQueue : public BRNNTable {
protected:
    // Logs in and delivers the free-time snapshot with the same score, then drops what opening the
    // table sent, so that a case counts its own requests only.
    std::shared_ptr<BRNNView> atTable() {
        auto view = open();
        loginReply(0, 9000000);
        push(151, "ServerScenceMessageFree", snapshot(9000000));
        host.advanceFrames(2);
        host.clearSent();
        return view;
    }
    // Banker 0 means the system banker, and the message then carries no BankerInfo. Passing kMe
    // makes this client the banker.
    void gameStart(std::int64_t banker) {
        Json body = {{"Score", 9000000}, {"CurrentPlayerCount", 4}, {"IsSystemBanker", banker == 0}};
        if (banker != 0) body["BankerInfo"] = {{"BaseInfo", someone(banker, 6000000)}};
        push(100, "ServerMessageGameStart", body);
    }
    // The 600 ms let the button's repeat guard run out, so a tap soon after another is not
    // swallowed.
    void tapBankerButton(const BRNNView& view) {
        host.advance(600);
        tapAt(centreOf(view.field("brnn_btn_shangzhuang")));
        host.advanceFrames(2);
    }
    // Null when nothing is open or the top node is something else, so it also tells whether the
    // popup is open.
    static std::shared_ptr<BRNNBankerList> popup() {
        return std::dynamic_pointer_cast<BRNNBankerList>(ui().HCCurrentNode());
    }
    static std::string toast(const BRNNView& view) {
        auto shown = view.getChildByTag(HCUtilsAide::kAutoToastTag);
        auto label = shown ? std::dynamic_pointer_cast<engine::Label>(shown->children().at(0)) : nullptr;
        return label ? label->string() : "";
    }
    static bool bankerButtonOn(const BRNNView& view) {
        auto button = std::dynamic_pointer_cast<engine::ui::Widget>(view.field("brnn_btn_shangzhuang"));
        return button && button->isEnabled();
    }
    // Counts since the last clearSent(), under main number 150.
    std::size_t sent(int sub) { return host.sentTo(150, sub).size(); }
};

struct StandingCase {
    const char* name;
    // queued, banker and free are written straight into the state; waiting is reached by a tap.
    bool queued, banker, waiting, free;
    const char* bankerCaption;  // after the banker button's tap
    bool opensPopup;
    int bankerButtonSends;     // the sub the banker button sends at once (7 with the popup), 0 none
    const char* popupCaption;  // the popup's label, when one is open
    int popupSends;            // what its button sends
};
void PrintTo(const StandingCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNStanding : public BRNNQueue, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(BRNNStanding, TheButtonsReadAndSendForIt) {
    const StandingCase& c = GetParam();
    auto view = atTable();
    state().applyBankerSuccess = c.queued;
    state().isMyBanker = c.banker;
    state().isGameFree = c.free;
    // A banker's tap during a round sets the waiting flag. The tap under test is then the second
    // one, and it must send nothing.
    if (c.waiting) {
        tapBankerButton(*view);
        ASSERT_TRUE(state().isWaitGiveUpBanker.value_or(false));
    }
    host.clearSent();
    tapBankerButton(*view);
    EXPECT_EQ(text(*view, "brnn_btn_shangzhuang_txt"), c.bankerCaption);
    EXPECT_EQ(static_cast<bool>(popup()), c.opensPopup);
    // Exactly one of the three may have gone out, once. A row with 0 matches none of them, so all
    // three must be zero.
    for (int sub : {5, 6, 7})
        EXPECT_EQ(sent(sub), sub == c.bankerButtonSends ? 1u : 0u) << sub;
    // The banker's rows end here, as the checks below need an open popup.
    if (!c.opensPopup) return;
    EXPECT_EQ(view->bankerBlock.bankerListLayer.lock(), popup());
    EXPECT_EQ(text(*popup(), "brnn_call_banker_text"), c.popupCaption);
    EXPECT_TRUE(spinnerUp()) << "input waits for the rows";
    // The rows' arrival lifts the spinner; until then the taps below would not reach the popup's
    // button.
    push(7, "ServerMessageReplyBankersInfo", {{"IsSystemBanker", true}});
    host.advanceFrames(2);
    host.clearSent();
    tapAt(centreOf(popup()->field("brnn_call_banker_btn")));
    tapAt(centreOf(popup()->field("brnn_call_banker_btn")));
    EXPECT_EQ(sent(c.popupSends), 2u) << "no repeat guard on the popup's button";
    // The opposite request must stay away: 6 when the button calls for the bank, 5 when it
    // withdraws.
    EXPECT_EQ(sent(c.popupSends == 5 ? 6 : 5), 0u);
}

// For the banker the free flag decides: in the free time 6 goes out at once and the caption turns
// back to the call, during a round only the caption changes to waiting.
INSTANTIATE_TEST_SUITE_P(
    Flags, BRNNStanding,
    ::testing::Values(
        StandingCase{"Outside", false, false, false, false, "我要上庄", true, 7, "我要上庄", 5},
        StandingCase{"Queued", true, false, false, false, "我要上庄", true, 7, "取消上庄", 6},
        StandingCase{"BankerInTheFreeTime", false, true, false, true, "我要上庄", false, 6, "", 0},
        StandingCase{"BankerDuringARound", false, true, false, false, "等待下庄", false, 0, "", 0},
        StandingCase{"Waiting", false, true, true, false, "等待下庄", false, 0, "", 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BRNNQueue, AGiveUpDuringBettingWaitsForTheRoundsEnd) {
    auto view = atTable();
    gameStart(kMe);
    bare(101);
    ASSERT_TRUE(state().isMyBanker);
    // The idle count does not run while this client is the banker; it has to return once the bank
    // is given up.
    ASSERT_FALSE(view->idleExit.exitSchedulerId);
    EXPECT_EQ(text(*view, "brnn_btn_shangzhuang_txt"), "我要下庄");

    tapBankerButton(*view);
    EXPECT_EQ(text(*view, "brnn_btn_shangzhuang_txt"), "等待下庄");
    EXPECT_FALSE(bankerButtonOn(*view));
    EXPECT_EQ(sent(6), 0u);
    EXPECT_FALSE(popup());

    bare(105);
    EXPECT_EQ(sent(6), 1u) << "the give-up goes out at the round's end";
    // The caption changes as the request goes out, before the server has answered.
    EXPECT_EQ(text(*view, "brnn_btn_shangzhuang_txt"), "我要上庄");
    EXPECT_TRUE(bankerButtonOn(*view));

    // Any value other than 180 would do; it makes the reset by the reply visible.
    state().noOperationTimes = 12;
    push(6, "ServerMessageReplyGiveupBanker", {{"ErrorCode", 0}});
    EXPECT_EQ(text(*view, "brnn_Text_zj_name"), "萌萌哒庄家");
    EXPECT_EQ(text(*view, "brnn_Text_zj_score"), "8888万");
    EXPECT_EQ(toast(*view), "请求下庄成功");
    EXPECT_FALSE(state().isMyBanker);
    EXPECT_TRUE(state().isSystemBanker);
    EXPECT_EQ(state().noOperationTimes, 180);
    EXPECT_TRUE(view->idleExit.exitSchedulerId) << "the idle count runs again";
    host.advance(1000);
    EXPECT_EQ(state().noOperationTimes, 179);
}

TEST_F(BRNNQueue, ARefusedDeferredGiveUpLeavesTheBankersButtonToGiveItUpAgain) {
    auto view = atTable();
    gameStart(kMe);
    bare(101);
    tapBankerButton(*view);
    bare(105);
    push(6, "ServerMessageReplyGiveupBanker", {{"ErrorCode", 1}});
    // The round's end had already switched the caption to the call, so the refusal has to put the
    // give-up back.
    EXPECT_EQ(text(*view, "brnn_btn_shangzhuang_txt"), "我要下庄");
    EXPECT_TRUE(bankerButtonOn(*view));
    EXPECT_TRUE(state().isMyBanker);
    EXPECT_EQ(toast(*view), "");
    // The deferred request is still in the list and would make the count below 2.
    host.clearSent();
    tapBankerButton(*view);
    EXPECT_EQ(sent(6), 1u) << "in the free time it asks again at once";
}

TEST_F(BRNNQueue, ARefusedCallToastsItsReasonAndAnAcceptedOneRebuildsTheRows) {
    auto view = atTable();
    tapBankerButton(*view);
    ASSERT_TRUE(popup());
    EXPECT_TRUE(spinnerUp());
    push(5, "ServerMessageReplyCallBanker", {{"ErrorCode", 1}});
    EXPECT_EQ(toast(*view), "上庄失败,人满了");
    EXPECT_FALSE(state().applyBankerSuccess);
    // Longer than the toast's 2 s, so the first reason is gone and cannot be mistaken for an
    // answer to the next code.
    host.advance(2100);
    // A code without a text of its own shows no toast.
    push(5, "ServerMessageReplyCallBanker", {{"ErrorCode", 7}});
    EXPECT_EQ(toast(*view), "");

    push(5, "ServerMessageReplyCallBanker",
         {{"ErrorCode", 0}, {"IsSystemBanker", true}, {"BankersInfo", {someone(kMe, 9000000)}}});
    host.advanceFrames(1);
    EXPECT_TRUE(state().applyBankerSuccess);
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(text(*popup(), "brnn_call_banker_text"), "取消上庄");
    // The system banker's row and mine.
    EXPECT_EQ(popup()->dataArray.size(), 2u);

    push(6, "ServerMessageReplyGiveupBanker", {{"ErrorCode", 0}});
    EXPECT_FALSE(state().applyBankerSuccess);
    EXPECT_EQ(text(*popup(), "brnn_call_banker_text"), "我要上庄");
    ASSERT_EQ(popup()->dataArray.size(), 1u) << "my row leaves";
    EXPECT_EQ(text(*view, "brnn_Text_zj_name"), "萌萌哒庄家");

    tapAt(centreOf(popup()->getResourceNode()->getChildByName("btnClose")));
    host.advanceFrames(30);
    // The table holds the popup weakly, so the lock fails once the closed popup has been released.
    EXPECT_FALSE(view->bankerBlock.bankerListLayer.lock()) << "the table forgets the closed popup";
    push(7, "ServerMessageReplyBankersInfo", {{"IsSystemBanker", true}});  // finds no popup
}

TEST_F(BRNNQueue, UnderTheSystemBankerTheRowsShowItsIconThenTwoAndThree) {
    auto view = atTable();
    tapBankerButton(*view);
    push(7, "ServerMessageReplyBankersInfo",
         {{"IsSystemBanker", true}, {"BankersInfo", {someone(5, 6000000), someone(6, 7000000)}}});
    auto list = popup();
    ASSERT_TRUE(list && list->tableView);
    ASSERT_EQ(list->tableView->numberOfCells(), 3u);
    // Goes from the cell's first child to its background and then to the named part. A missing
    // cell or background gives null.
    auto part = [&](std::size_t index, const char* name) {
        auto cell = list->tableView->cellAtIndex(index);
        auto bg = cell ? cell->children().at(0)->getChildByName("brnn_item_bg") : nullptr;
        return bg ? bg->getChildByName(name) : nullptr;
    };
    // "?" matches none of the expected texts, so a missing label fails the comparison and does not
    // crash.
    auto label = [&](std::size_t index, const char* name) {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(part(index, name));
        return t ? t->string() : "?";
    };
    EXPECT_TRUE(part(0, "brnn_banker_icon")->isVisible());
    // The system banker's number 1 stays hidden behind its icon, so the visible numbers begin with
    // 2.
    EXPECT_FALSE(part(0, "brnn_wait_text")->isVisible());
    EXPECT_EQ(label(0, "brnn_name"), "萌萌哒庄家");
    EXPECT_EQ(label(0, "brnn_score"), "8888万");
    EXPECT_FALSE(part(1, "brnn_banker_icon")->isVisible());
    EXPECT_EQ(label(1, "brnn_wait_text"), "2");
    EXPECT_EQ(label(2, "brnn_wait_text"), "3");
    EXPECT_EQ(label(2, "brnn_name"), "玩家6");
    // 万 is ten thousand: 7000000 / 10000 = 700.
    EXPECT_EQ(label(2, "brnn_score"), "700万");
}

TEST_F(BRNNQueue, AChangeBankerPushShowsOnlyTheSystemBanker) {
    auto view = atTable();
    gameStart(kMe);
    // With IsSystemBanker false the push leaves the name and caption from the round's start as
    // they were.
    push(108, "ServerMessageChangeBanker", {{"IsSystemBanker", false}});
    EXPECT_EQ(text(*view, "brnn_Text_zj_name"), "玩家100001");
    EXPECT_EQ(text(*view, "brnn_btn_shangzhuang_txt"), "我要下庄");
    // Now the name, score and caption change, but the state still has this client as banker.
    push(108, "ServerMessageChangeBanker", {{"IsSystemBanker", true}});
    EXPECT_EQ(text(*view, "brnn_Text_zj_name"), "萌萌哒庄家");
    EXPECT_EQ(text(*view, "brnn_Text_zj_score"), "8888万");
    EXPECT_EQ(text(*view, "brnn_btn_shangzhuang_txt"), "我要上庄");
    EXPECT_TRUE(state().isMyBanker) << "until the next round's start";
}

TEST_F(BRNNQueue, TheBankersHeadShowsTheSystemBankersCard) {
    auto view = atTable();
    host.advance(600);
    // A tap on the head, with the system banker in place since the table was opened, brings up the
    // small card as the top node.
    tapAt(centreOf(view->field("brnn_Image_zj_head")));
    host.advanceFrames(2);
    auto card = std::dynamic_pointer_cast<SmallPersonalView>(ui().HCCurrentNode());
    // The cast gives null for any other node, and the texts below are read through this pointer.
    ASSERT_TRUE(card);
    EXPECT_EQ(text(*card, "Small_nick"), "萌萌哒庄家");
    EXPECT_EQ(text(*card, "Small_idText"), "ID:88888888");
    EXPECT_EQ(text(*card, "Small_score"), "8888万");
}

}  // namespace
