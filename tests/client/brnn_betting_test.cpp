// Betting at the bull table against the test host: the chips the coins offer and the relief query below
// 300, the bet lock and its reopening, the chips that fly for my answered bet and for a seat that grew, the
// entry redraw, and the chip glow that comes back once the coins do.
#include "app/games/brnn/BRNNActionUtil.h"
#include "app/games/brnn/custom/BRNNCoinSprite.h"
#include "app/utils/HCUtilsAide.h"
#include "brnn_fixture.h"
#include "engine/text/Label.h"
#include "support/CaseNames.h"

namespace {

using namespace brnntest;

// The helpers play the server by pushing messages and play the user by touching areas, then read
// the results back from the view's nodes. The tests start from betting(), which leaves the table
// open for bets with nothing on it.
class BRNNBetting : public BRNNTable {
protected:
    // A betting table: the login with these coins and the betting snapshot.
    std::shared_ptr<BRNNView> betting(std::int64_t coins = 50000) {
        auto view = open();
        loginReply(0, coins);
        Json body = snapshot(coins);
        body["BetTimeRemaining"] = 10;
        // Zero totals mean that no chips are placed on entry, so the counts from chips() start at
        // none.
        body["TotalBetInfo"] = {0, 0, 0, 0};
        push(152, "ServerScenceMessageAddBet", body);
        host.advanceFrames(1);
        // What entering the table sent is dropped last, so that the tests count only the messages
        // their own touches cause.
        host.clearSent();
        return view;
    }
    // Calls the click handler directly instead of tapping a point, so hit testing plays no part
    // and a second touch really reaches the betting code.
    void touch(BRNNView& view, const char* area = "brnn_Image_tian") {
        view.areaImageClick(view.field(area));
    }
    // The area counts from 0 in the order tian, di, xuan, and the totals follow the same order. A
    // code other than 0 is a refusal.
    void answer(int code, std::int64_t amount, int area, std::array<std::int64_t, 4> totals) {
        push(1, "ServerMessageReplyAddBet",
             {{"ErrorCode", code}, {"SingleScore", amount}, {"BetArea", area}, {"TotalBetScore", totals}});
    }
    // The chips come back in the order of the node's children. The seat test depends on this when
    // it takes the entries from index 2 on as the newest.
    static std::vector<std::shared_ptr<BRNNCoinSprite>> chips(const BRNNView& view) {
        std::vector<std::shared_ptr<BRNNCoinSprite>> found;
        for (const auto& child : view.field("brnn_card_node")->children()) {
            if (auto chip = std::dynamic_pointer_cast<BRNNCoinSprite>(child)) found.push_back(chip);
        }
        return found;
    }
    // Gives an empty string when there is no toast, when it has no child or when its first child
    // is not a label, so a missing toast fails the comparison instead of crashing.
    static std::string toast(const BRNNView& view) {
        auto shown = view.getChildByTag(HCUtilsAide::kAutoToastTag);
        auto label = shown && !shown->children().empty()
                         ? std::dynamic_pointer_cast<engine::Label>(shown->children().front())
                         : nullptr;
        return label ? label->string() : "";
    }
    // The area's rectangle shrunk by 21 px, in the card node's space (the layout's root space).
    static engine::Rect inner(const BRNNView& view, const char* area) {
        const engine::Rect box = view.field(area)->boundingBox();
        // Both sides lose 21 px, so the width and the height shrink by 42.
        return {box.origin.x + 21, box.origin.y + 21, box.size.width - 42, box.size.height - 42};
    }
    static bool inside(const engine::Rect& r, engine::Vec2 p) {
        return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.origin.y && p.y <= r.origin.y + r.size.height;
    }
};

struct OfferCase {
    const char* name;
    std::int64_t coins;
    // How many buttons are lit, counted from the first.
    int offered;
    bool relief;  // a touch on an area asks for relief money instead of betting
};
void PrintTo(const OfferCase& c, std::ostream* out) {
    *out << c.name;
}

class BRNNOffer : public BRNNBetting, public ::testing::WithParamInterface<OfferCase> {};

// The second chip is 1000, so 2999 coins leave it dimmed and 3000 light it. 50000 covers the 10000
// chip three times and lights the third. The first button stays lit even with 299, where a touch
// asks for relief money.
TEST_P(BRNNOffer, TheCoinsOfferTheChipsTheyCoverThreeTimes) {
    const OfferCase& c = GetParam();
    auto view = betting(c.coins);
    const char* names[] = {"brnn_Button_one", "brnn_Button_two", "brnn_Button_three", "brnn_Button_four",
                           "brnn_Button_five"};
    for (int i = 0; i < 5; ++i) {
        auto button = node<engine::ui::Button>(*view, names[i]);
        // A lit button must be both touchable and bright; one without the other counts as not
        // offered.
        EXPECT_EQ(button->isTouchEnabled() && button->isBright(), i < c.offered) << names[i];
        auto label = button->getChildByTag(9);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->opacity(), i < c.offered ? 255 : 100);
    }
    touch(*view);
    // One touch sends exactly one of the two messages, the relief query (151, 16) or the bet (150,
    // 1).
    EXPECT_EQ(host.sentTo(151, 16).size(), c.relief ? 1u : 0u);
    EXPECT_EQ(host.sentTo(150, 1).size(), c.relief ? 0u : 1u);
    // A bet keeps the lock closed until something reopens it, so here the lock is open only in the
    // relief case.
    EXPECT_EQ(view->betLockOpen(), c.relief) << "the relief query holds no bet lock";
}

INSTANTIATE_TEST_SUITE_P(Coins, BRNNOffer,
                         ::testing::Values(OfferCase{"Below300", 299, 1, true},
                                           OfferCase{"Below3000", 2999, 1, false},
                                           OfferCase{"Exactly3000", 3000, 2, false},
                                           OfferCase{"Fifty000", 50000, 3, false}),
                         casenames::ByPrint());

TEST_F(BRNNBetting, OneBetWaitsForItsAnswerAndALostAnswerBlocksNoLaterBetting) {
    auto view = betting();
    tapAt(centreOf(view->field("brnn_Button_two")));  // the 1000 chip
    touch(*view);
    // The second touch goes to another area on purpose: the lock holds for the whole table, not
    // for one area.
    touch(*view, "brnn_Image_di");
    const auto sent = host.sentTo(150, 1);
    ASSERT_EQ(sent.size(), 1u) << "a second touch before the answer sends nothing";
    EXPECT_EQ(host.decodeSent(sent.front(), "brnn.message.ClientMessageRequestAddBet"),
              (Json{{"BetArea", "0"}, {"SingleScore", 1000}}));

    // The answer never comes; the round ends and the next one opens betting.
    push(104, "ServerMessageSettlementResult", {{"Score", 49000}, {"PrizePoolScore", 9}});
    bare(105);
    push(100, "ServerMessageGameStart",
         {{"Score", 49000}, {"CurrentPlayerCount", 3}, {"IsSystemBanker", true}});
    bare(101);
    touch(*view, "brnn_Image_di");
    EXPECT_EQ(host.sentTo(150, 1).size(), 2u) << "betting opened again";

    // A refusal opens the lock too and shows its toast; the next touch sends again.
    answer(2, 0, 0, {0, 0, 0, 0});
    EXPECT_EQ(toast(*view), "下注时间结束");
    // The refusal costs nothing: the coins are still the 49000 that the game start brought.
    EXPECT_EQ(state().owner_score, 49000);
    touch(*view);
    EXPECT_EQ(host.sentTo(150, 1).size(), 3u);

    // Lost again: the table clear after the settlement reopens it as well.
    push(104, "ServerMessageSettlementResult", {{"Score", 49000}, {"PrizePoolScore", 9}});
    // The clear comes five seconds after the settlement. No new round is pushed this time, so the
    // lock has to open without one.
    host.advance(5100);
    EXPECT_TRUE(view->betLockOpen());
}

TEST_F(BRNNBetting, AnAnsweredBetFliesItsChipsFromMyHeadIntoTheArea) {
    auto view = betting();
    touch(*view, "brnn_Image_xuan");
    // My 1000 is all there is on xuan, so the own and the total label both read 1000.
    answer(0, 1000, 2, {0, 500, 1000, 0});
    // Read before the clock moves, while the chips are still at their starting point.
    auto flying = chips(*view);
    ASSERT_EQ(flying.size(), 2u) << "1000 shows as two chips";
    for (const auto& chip : flying) {
        EXPECT_EQ(chip->localZOrder(), 7);
        // jettonArea counts from 1, so xuan is 3 here but index 2 in areaArrayArray and in the
        // answer.
        EXPECT_EQ(chip->jettonArea, 3);
        EXPECT_EQ(chip->position(), engine::Vec2(135, 43)) << "from my head";
    }
    EXPECT_EQ(chipPart().areaArrayArray[2].size(), 2u) << "listed before they land";
    EXPECT_EQ(text(*view, "brnn_Text_my_xuan"), "1000");
    EXPECT_EQ(text(*view, "brnn_Text_other_xuan"), "1000");
    // 50000 - 1000 = 49000, shown in units of 万 (10000).
    EXPECT_EQ(text(*view, "brnn_Text_my_score"), "4.9万");
    EXPECT_TRUE(visible(*view, "brnn_Image_my_xuan_bg"));
    EXPECT_FALSE(visible(*view, "brnn_Image_my_tian_bg"));
    EXPECT_TRUE(view->betLockOpen());

    // Long enough for the flight to end, after which the chips must lie within the shrunk area.
    host.advance(1100);
    const engine::Rect area = inner(*view, "brnn_Image_xuan");
    for (const auto& chip : flying)
        EXPECT_TRUE(inside(area, chip->position())) << chip->position().x << ", " << chip->position().y;

    // The 10000 chip can be picked because 49000 still covers it three times. The two landed chips
    // stay on the node, so three more make five.
    tapAt(centreOf(view->field("brnn_Button_three")));
    touch(*view);
    answer(0, 10000, 0, {10000, 500, 1000, 0});
    EXPECT_EQ(chips(*view).size(), 5u) << "10000 adds three";
}

TEST_F(BRNNBetting, ASeatThatGrewFliesFromItsPlaceAndSpendsItsCoins) {
    auto view = betting();  // a bot sits on seat 1 with 3000000
    // The view holds its seats weakly; the locked pointer keeps this one alive for the checks
    // below.
    auto sitter = seatPart().onSeatStateArray[1].lock();
    ASSERT_TRUE(sitter);
    // Taken before the first broadcast, because the seat starts to lean when its chips fly.
    const engine::Vec2 seatAt = sitter->position();
    // The table's total equals seat 1's bet, so nothing is left for the stand players and every
    // chip comes from the seat.
    auto broadcast = [&](std::int64_t tian) {
        push(102, "ServerMessageOutGivingBetInfo",
             {{"IsLast", false},
              {"BetScore", {tian, 0, 0, 0}},
              {"HonoredBetInfo", {{{"HonoredSiteId", 1}, {"BetScore", {tian, 0, 0, 0, tian}}}}}});
    };
    broadcast(5000);
    EXPECT_EQ(chips(*view).size(), 2u);
    broadcast(15000);
    auto flying = chips(*view);
    ASSERT_EQ(flying.size(), 5u) << "5000 to 15000 flies three more";
    // Seat 1's chair is entry 2 of keyLocPos, one past the seat number.
    const HCPoint from = BRNNConfig::keyLocPos[2];
    for (std::size_t i = 2; i < flying.size(); ++i)
        EXPECT_EQ(flying[i]->position(), engine::Vec2(from.x, from.y)) << "from seat 1's chair";
    EXPECT_EQ(text(*view, "brnn_Text_other_tian"), "1.5万");
    auto coins = std::dynamic_pointer_cast<engine::ui::Text>(sitter->getChildByName("userTextScore"));
    ASSERT_TRUE(coins);
    // 3000000 - 5000 - 10000 = 2985000. Had the second broadcast taken its full 15000 instead of
    // the growth, this would read 298万.
    EXPECT_EQ(coins->string(), "298.5万");
    // A short step catches the seat on its way; the longer one below covers the way back and the
    // chips' landing.
    host.advance(60);
    EXPECT_NE(sitter->position(), seatAt) << "the seat leans towards the table";
    host.advance(1100);
    EXPECT_EQ(sitter->position(), seatAt) << "and back";
    const engine::Rect area = inner(*view, "brnn_Image_tian");
    for (const auto& chip : flying)
        EXPECT_TRUE(inside(area, chip->position()));
}

TEST_F(BRNNBetting, TheChipGlowComesBackToTheButtonsWithTheCoins) {
    auto view = betting();
    auto glow = view->chips.clipNode.lock();
    ASSERT_TRUE(glow);
    auto first = node<engine::ui::Button>(*view, "brnn_Button_one");
    EXPECT_EQ(glow->position(), first->position());
    EXPECT_EQ(glow->tag(), 2000);

    // The settlement and the game start both report 0 coins, so the new round begins with nothing
    // to bet.
    push(104, "ServerMessageSettlementResult", {{"Score", 0}, {"PrizePoolScore", 9}});
    bare(105);
    push(100, "ServerMessageGameStart", {{"Score", 0}, {"CurrentPlayerCount", 3}, {"IsSystemBanker", true}});
    // The glow is parked at a point off the table's buttons rather than removed, so the same node
    // can come back later.
    EXPECT_EQ(glow->position(), engine::Vec2(-100, -100)) << "no coins: the glow leaves the buttons";

    // The relief money arrives between the game start and 101, so the glow has to be placed anew
    // when 101 comes.
    host.inject(151, 17, "common.message.ReplyGetCharity", {{"ErrorCode", 0}, {"CharityScore", 5000}});
    bare(101);
    EXPECT_EQ(glow->position(), first->position()) << "back at the chips once the coins are";
    // The offer was computed for no coins at the settlement: button two stays dimmed until the next one.
    tapAt(centreOf(view->field("brnn_Button_two")));
    // 5000 coins would cover the 1000 chip three times, so the glow staying on button one shows
    // that the old offer still applies.
    EXPECT_EQ(glow->position(), first->position());
}

TEST_F(BRNNBetting, EnteringDuringBettingPlacesTheTablesChipsAtOnce) {
    auto view = open();
    loginReply();
    Json body = snapshot();
    body["BetTimeRemaining"] = 10;
    body["TotalBetInfo"] = {0, 10000, 0, 0};
    push(152, "ServerScenceMessageAddBet", body);
    // Read without moving the clock: on entry the chips lie in the area straight away instead of
    // flying there. The 10000 on di shows as three.
    auto placed = chips(*view);
    ASSERT_EQ(placed.size(), 3u);
    const engine::Rect area = inner(*view, "brnn_Image_di");
    for (const auto& chip : placed)
        EXPECT_TRUE(inside(area, chip->position()));
    EXPECT_EQ(text(*view, "brnn_Text_other_di"), "1万");
    // The snapshot's total says nothing of my own bets, so my label stays empty rather than
    // showing 0.
    EXPECT_EQ(text(*view, "brnn_Text_my_di"), "");
    EXPECT_FALSE(visible(*view, "brnn_Image_my_di_bg"));
}

}  // namespace
