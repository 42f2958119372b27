// The bull table's seats and stand players: who may ask for a seat, the seat reply's codes, my own seat
// sprite with its 30 s guard on the device clock, the stand-up pushes, and the stand-player popup with
// its rows of three and the badge.
#include "app/core/HCDeviceClock.h"
#include "app/games/brnn/BRNNBank.h"
#include "app/games/brnn/BRNNStandListView.h"
#include "app/games/brnn/custom/BRNNSeatUserSprite.h"
#include "app/utils/HCUtilsAide.h"
#include "brnn_fixture.h"
#include "engine/text/Label.h"
#include "engine/ui/TableView.h"

namespace {

using namespace brnntest;

// Here the device clock reads clock_, while host.advance moves the timers, so a test can stand at
// the exact edge of the 30 s guard without letting toasts and animations run on.
class BRNNSeats : public BRNNTable {
protected:
    void SetUp() override {
        BRNNTable::SetUp();
        HCDeviceClock::install([this] { return clock_; });
    }
    void TearDown() override {
        // The installed function captures this fixture, so an empty one replaces it before the
        // base teardown; otherwise a later read of the clock could reach a destroyed fixture.
        HCDeviceClock::install({});
        BRNNTable::TearDown();
    }

    // The table after a free snapshot, with my coins.
    std::shared_ptr<BRNNView> seated(std::int64_t coins) {
        auto view = open();
        loginReply(0, coins);
        push(151, "ServerScenceMessageFree", snapshot(coins));
        host.advanceFrames(2);
        host.clearSent();
        return view;
    }
    static std::string toast(const BRNNView& view) {
        auto shown = view.getChildByTag(HCUtilsAide::kAutoToastTag);
        auto label = shown ? std::dynamic_pointer_cast<engine::Label>(shown->children().at(0)) : nullptr;
        return label ? label->string() : "";
    }
    // Timeline roots played on the table at a point.
    static int effectsAt(const BRNNView& view, engine::Vec2 at) {
        int count = 0;
        for (const auto& child : view.children())
            if (child->name() == "Node" && child->position() == at) ++count;
        return count;
    }
    // Lets a toast go, so the next one shows.
    void toastGone() { host.advance(2100); }
    void tapSeat(const BRNNView& view, const char* button) {
        host.advance(600);  // beyond the click binding's repeat guard
        tapAt(centreOf(view.field(button)));
    }
    std::shared_ptr<BRNNSeatUserSprite> sprite(int seat) {
        // The slots hold weak references, so null means an empty seat or a destroyed sprite; this
        // is how the tests see a stand-up.
        return std::dynamic_pointer_cast<BRNNSeatUserSprite>(
            seatPart().onSeatStateArray[seat].lock());
    }
    int requestedSeat() {
        const auto sent = host.sentTo(150, 2);
        // Anything but exactly one request gives -1, so a tap that sends twice fails as well. Seat
        // ids count from 0, so 0 cannot stand for none.
        if (sent.size() != 1) return -1;
        return host.decodeSent(sent.front(), "brnn.message.ClientMessageRequestHonoredSite")["HonoredSiteId"];
    }

    std::int64_t clock_ = 1700000000;
};

struct SitCase {
    const char* name;
    std::int64_t coins;
    bool banker;
    const char* toast;  // "" when the request goes out
};
void PrintTo(const SitCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNSitting : public BRNNSeats, public ::testing::WithParamInterface<SitCase> {};

TEST_P(BRNNSitting, SendsTheRequestOrToastsWhy) {
    const SitCase& c = GetParam();
    auto view = seated(c.coins);
    state().isMyBanker = c.banker;
    tapSeat(*view, "brnn_Button_user_right2");
    EXPECT_EQ(toast(*view), c.toast);
    EXPECT_EQ(requestedSeat(), *c.toast ? -1 : 4);
}

// The limit is inclusive: 100000 coins may sit, 99999 may not. The third case breaks both rules at
// once, and its toast shows that the banker check comes before the coin check.
INSTANTIATE_TEST_SUITE_P(Coins, BRNNSitting,
                         ::testing::Values(SitCase{"AtTheLimit", 100000, false, ""},
                                           SitCase{"OneBelow", 99999, false, "资金不足不能上座"},
                                           SitCase{"BankerFirstEvenWithoutCoins", 99999, true,
                                                   "牛仔，上座需要先下庄哦~"}),
                         logintest::CaseName());

TEST_F(BRNNSeats, TheSeatReplySeatsMeOrToastsItsCode) {
    auto view = seated(200000);
    const std::pair<int, const char*> refusals[] = {
        {1, "晚一步"}, {2, "钱不够"}, {3, "重复上座"}, {4, "未知错误"}, {5, ""}};
    for (const auto& [code, text] : refusals) {
        // Each refusal names seat 0, a real seat, so the test shows that ErrorCode decides:
        // mySeatId stays -1 and the seat's button stays visible.
        push(2, "ServerMessageReplyHonoredSite", {{"ErrorCode", code}, {"HonoredSiteId", 0}});
        EXPECT_EQ(toast(*view), text) << code;
        EXPECT_EQ(state().mySeatId, -1);
        EXPECT_TRUE(visible(*view, "brnn_Button_user_left1"));
        toastGone();
    }

    // Set apart from the snapshot's 200000 to tell the two sources apart: 180000 / 10000 gives the
    // expected 18万, where the snapshot's coins would give 20万.
    state().owner_score = 180000;
    push(2, "ServerMessageReplyHonoredSite", {{"ErrorCode", 0}, {"HonoredSiteId", 0}});
    EXPECT_EQ(state().mySeatId, 0);
    EXPECT_FALSE(visible(*view, "brnn_Button_user_left1"));
    auto mine = sprite(0);
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->mine);
    EXPECT_EQ(mine->position(), engine::Vec2(100, 463));
    EXPECT_EQ(mine->parent().get(), static_cast<engine::Node*>(view.get()));
    // A seat's sprite is tagged 300 plus its seat id, so seat 0 is 300 here, and seats 2 and 3 are
    // looked up below as 302 and 303.
    EXPECT_EQ(view->getChildByTag(300), mine);
    EXPECT_EQ(mine->userTextScore->string(), "18万") << "my coins at the table, not the snapshot's";
    EXPECT_EQ(state().userInfo["Score"], 180000);
    EXPECT_EQ(effectsAt(*view, {100, 473}), 1) << "the smoke, 10 px above the seat";
    host.advance(500);
    EXPECT_EQ(effectsAt(*view, {100, 473}), 0) << "gone when its play ends";
}

TEST_F(BRNNSeats, ASeatedWinSendsChipsAndTheGlowToTheSeatAndMyCoinsToMySeat) {
    auto view = open();
    loginReply(0, 200000);
    Json body = snapshot(200000);
    body["BetTimeRemaining"] = 10;
    body["TotalBetInfo"] = {0, 15000, 0, 0};
    body["HonoredInfo"] = Json::array();
    push(152, "ServerScenceMessageAddBet", body);
    push(2, "ServerMessageReplyHonoredSite", {{"ErrorCode", 0}, {"HonoredSiteId", 0}});
    push(106, "ServerMessageOutGivingHonoredSite", {{"HonoredSiteId", 2}, {"PlayerInfo", someone(7, 300000)}});
    std::vector<std::shared_ptr<engine::Node>> di;
    for (const auto& chip : chipPart().areaArrayArray[1])
        di.push_back(chip.lock());
    // 15000 on di lies as three chips before the settlement. The banker's loss of 20000 adds six
    // more, so the loop after the wait reads the area's list again.
    ASSERT_EQ(di.size(), 3u);

    // My win comes twice in this push, in PlayerWinLostScore and in the record for seat 0, but its
    // chips must go to chair 8. The record's Score of 1 cannot be mistaken for the top-level
    // 210000.
    push(104, "ServerMessageSettlementResult",
         {{"BankerWinLostScore", {0, -20000, 0, 0, -20000}},
          {"PlayerWinLostScore", {0, 10000, 0, 0, 10000}},
          {"Score", 210000},
          {"PrizePoolScore", 1600000},
          {"HonoredsSettlement",
           {{{"HonoredSiteId", 0}, {"AreaWinLost", {0, 10000, 0, 0, 10000}}, {"Score", 1}},
            {{"HonoredSiteId", 2}, {"AreaWinLost", {0, 10000, 0, 0, 10000}}, {"Score", 310000}}}}});
    EXPECT_EQ(sprite(0)->userTextScore->string(), "21万") << "my seat shows my coins, not the record's";
    EXPECT_EQ(sprite(2)->userTextScore->string(), "31万");
    // Just past 4 s the chips have landed and the seat glows have begun, while the table clear at
    // 5 s has not yet emptied the area's list.
    host.advance(4020);
    // Di's chips went to me (chair 8) and to seat 2 (chair 3), the glows with them.
    int toMe = 0, toSeat = 0;
    for (const auto& chip : chipPart().areaArrayArray[1]) {
        auto node = chip.lock();
        ASSERT_TRUE(node);
        const engine::Vec2 at = node->position();
        // Each axis allows 4 units round the chair's point. Nine chips between two winners make
        // shares of four; the first chip of each share goes to the pool, which leaves three for me
        // and three for seat 2, and the odd one goes to chair 7.
        if (std::abs(at.x - 135) <= 4 && std::abs(at.y - 43) <= 4) ++toMe;
        if (std::abs(at.x - 100) <= 4 && std::abs(at.y - 187) <= 4) ++toSeat;
    }
    EXPECT_GT(toMe, 0);
    EXPECT_GT(toSeat, 0);
    EXPECT_EQ(effectsAt(*view, {100, 197}), 1) << "seat 2's glow";
    EXPECT_EQ(effectsAt(*view, {135, 43}), 1) << "my own seat's win glows at my place";
}

TEST_F(BRNNSeats, MyOwnSeatStandsUpOnlyAfterThirtySeconds) {
    auto view = seated(200000);
    // The guard's 30 s count from this reply, which arrives while clock_ is still at its start.
    push(2, "ServerMessageReplyHonoredSite", {{"ErrorCode", 0}, {"HonoredSiteId", 3}});
    auto mine = sprite(3);
    ASSERT_TRUE(mine);

    clock_ += 29;
    tapAt(centreOf(mine));
    EXPECT_EQ(toast(*view), "刚上座，先坐一会儿再下去吧^_^");
    EXPECT_TRUE(host.sentTo(150, 3).empty());

    clock_ += 1;
    tapAt(centreOf(mine));
    tapAt(centreOf(mine));
    const auto up = host.sentTo(150, 3);
    ASSERT_EQ(up.size(), 2u) << "each tap asks again until the reply comes";
    EXPECT_EQ(
        host.decodeSent(up.front(), "brnn.message.ClientMessageRequestGiveupHonoredSite")["HonoredSiteId"],
        3);

    // The reply carries no seat id, so the seat to clear has to come from mySeatId, read before it
    // goes back to -1.
    push(3, "ServerMessageReplyGiveupHonoredSite", Json::object());
    EXPECT_EQ(state().mySeatId, -1);
    EXPECT_FALSE(sprite(3));
    EXPECT_FALSE(view->getChildByTag(303));
    EXPECT_TRUE(visible(*view, "brnn_Button_user_right1"));
}

TEST_F(BRNNSeats, TheFreedSeatPushStandsMeUpOnlyWhenMyCoinsFellBelowTheLimit) {
    auto view = seated(200000);
    push(2, "ServerMessageReplyHonoredSite", {{"ErrorCode", 0}, {"HonoredSiteId", 5}});
    push(106, "ServerMessageOutGivingHonoredSite", {{"HonoredSiteId", 5}, {"PlayerInfo", someone(7, 1)}});
    EXPECT_TRUE(sprite(5)->mine) << "a push for my own seat changes nothing";
    push(106, "ServerMessageOutGivingHonoredSite",
         {{"HonoredSiteId", 2}, {"PlayerInfo", someone(7, 300000)}});
    ASSERT_TRUE(sprite(2));
    EXPECT_FALSE(sprite(2)->mine);
    EXPECT_EQ(sprite(2)->userTextScore->string(), "30万");

    // Exactly at the limit is still enough to sit, so this push must leave my sprite alone and
    // show no toast; the reply with sub 3 does the clearing.
    state().owner_score = 100000;
    push(107, "ServerMessageOutGivingGiveUpHonoredSite", {{"HonoredSiteId", 5}});
    EXPECT_TRUE(sprite(5)) << "with coins at the limit the stand-up reply clears it";
    EXPECT_EQ(toast(*view), "");

    state().owner_score = 99999;
    push(107, "ServerMessageOutGivingGiveUpHonoredSite", {{"HonoredSiteId", 5}});
    EXPECT_FALSE(sprite(5));
    EXPECT_EQ(state().mySeatId, -1);
    EXPECT_EQ(toast(*view), "您的金币不足，自动下座");
    EXPECT_TRUE(visible(*view, "brnn_Button_user_right3"));
    // mySeatId is already -1 and the reply names no seat, so the handler must cope with having
    // nothing to clear and leave seat 2 alone.
    push(3, "ServerMessageReplyGiveupHonoredSite", Json::object());
    EXPECT_TRUE(sprite(2)) << "a late stand-up reply clears nothing more";

    push(107, "ServerMessageOutGivingGiveUpHonoredSite", {{"HonoredSiteId", 2}});
    EXPECT_FALSE(sprite(2));
    EXPECT_FALSE(view->getChildByTag(302));
}

TEST_F(BRNNSeats, SevenStandPlayersMakeRowsOfThreeThreeAndOneAndTheBadge) {
    auto view = seated(200000);
    host.advance(600);
    tapAt(centreOf(view->field("brnn_btn_wuzuo")));
    host.advanceFrames(2);
    auto popup = std::dynamic_pointer_cast<BRNNStandListView>(ui().HCCurrentNode());
    ASSERT_TRUE(popup);
    EXPECT_TRUE(spinnerUp());
    ASSERT_EQ(host.sentTo(150, 8).size(), 1u);

    Json players = Json::array();
    for (int i = 1; i <= 7; ++i)
        players.push_back(someone(i, i * 10000, i % 4 + 1));
    push(8, "ServerMessageAllPlayerInfo", {{"PlayersInfo", players}});
    host.advanceFrames(1);
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(text(*view, "brnn_badgeNumber"), "7") << "the list's count, not the snapshot's 8";
    EXPECT_EQ(state().CurrentStandPlayerCount, 7);
    EXPECT_EQ(text(*popup, "brnn_stand_count"), "当前无座玩家数量      7人");

    // The popup keeps its table view as a weak pointer inside a std::any; any_cast throws on any
    // other type, and lock gives null once the view is gone.
    auto table = std::dynamic_pointer_cast<engine::ui::TableView>(
        std::any_cast<std::weak_ptr<engine::ui::TableView>>(
            popup->field("brnn_stand_listview")->userData()["tableView"])
            .lock());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfCells(), 3u);
    // The named items hang under the cell's first child, not under the cell itself. A row without
    // a cell gives null, which the ASSERT below reports.
    auto cellOf = [&](std::size_t row, const char* name) {
        auto cell = table->cellAtIndex(row);
        return cell ? cell->children().at(0)->getChildByName(name) : nullptr;
    };
    for (std::size_t row = 0; row < 3; ++row) {
        for (int k = 0; k < 3; ++k) {
            const char* cellName[] = {"item1", "item2", "item3"};
            auto cell = cellOf(row, cellName[k]);
            ASSERT_TRUE(cell);
            // Seven players fill rows of 3, 3 and 1. The last row still holds all three items,
            // with item2 and item3 hidden rather than missing.
            EXPECT_EQ(cell->isVisible(), row < 2 || k == 0) << row << " " << k;
        }
    }
    // Player n is at row (n - 1) / 3, item (n - 1) % 3 + 1: player 7 at row 2, item1, and player 5
    // at row 1, item2, whose 50000 coins show as 5万.
    auto seventh =
        std::dynamic_pointer_cast<engine::ui::Text>(cellOf(2, "item1")->getChildByName("nick_name"));
    EXPECT_EQ(seventh->string(), "玩家7");
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(cellOf(1, "item2")->getChildByName("score_text"))
                  ->string(),
              "5万");
}

TEST(BRNNBankRows, TheStandPlayersGoThreeToARowInTheirOrder) {
    EXPECT_EQ(BRNNBank::rowsOfThree(Json::array()), Json::array());
    EXPECT_EQ(BRNNBank::rowsOfThree(Json{1, 2, 3, 4}), (Json{{1, 2, 3}, {4}}));
    EXPECT_EQ(BRNNBank::rowsOfThree(nullptr), Json::array());
}

}  // namespace
