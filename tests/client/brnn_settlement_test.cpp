// The bull table's settlement: where each chip of an area goes (the banker's collection, the split among
// the winners), how many chips the banker pays, what a settlement push makes of the round (recipients,
// glows, seat coins, the banker's text) and which panel opens; then on the table, the steps at their
// times, the players without a seat sharing an area's winnings only while there are any, a round with
// nothing to move, and leaving in the middle.
#include "app/games/brnn/BRNNSettlement.h"
#include "brnn_fixture.h"
#include "engine/nodes/Sprite.h"

namespace {

using namespace brnntest;
using BRNNSettlement::ChipMove;
using BRNNSettlement::Panel;

constexpr int kPool = BRNNConfig::poolID;
constexpr int kBanker = BRNNConfig::bankerChairID;
constexpr int kStand = BRNNConfig::standChairID;
constexpr int kMine = BRNNConfig::ownerChairID;

std::vector<int> chairsByChip(const std::vector<ChipMove>& moves, std::size_t n) {
    std::vector<int> chairs(n, 0);
    for (const ChipMove& move : moves)
        chairs.at(move.chip) = move.chair;
    return chairs;
}

double latest(const std::vector<ChipMove>& moves) {
    double most = 0;
    for (const ChipMove& move : moves)
        most = std::max(most, move.delayFactor);
    return most;
}

struct SplitCase {
    const char* name;
    std::size_t chips;
    std::vector<int> recipients;
    std::vector<int> chairs;  // where chip 1, 2, ... goes
};
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, SendsEachChipWhereItsShareGoes) {
    const SplitCase& c = GetParam();
    const auto moves = BRNNSettlement::split(c.chips, c.recipients);
    const auto moving = static_cast<std::size_t>(std::count_if(c.chairs.begin(), c.chairs.end(), [](int chair) { return chair > 0; }));
    EXPECT_EQ(moves.size(), moving) << "every chip moves once, or none when nobody receives";
    EXPECT_EQ(chairsByChip(moves, c.chips), c.chairs);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, Split,
    ::testing::Values(
        // Shares of 5: the first of each to the pool, the leftover chip to the stand players.
        SplitCase{"ElevenToMeAndTheStand", 11, {kMine, kStand}, {kPool, 8, 8, 8, 8, kPool, 7, 7, 7, 7, 7}},
        SplitCase{"SevenToMeAndTheStand", 7, {kMine, kStand}, {kPool, 8, 8, kPool, 7, 7, 7}},
        // Shares of one chip: no pool chip.
        SplitCase{"ThreeToThreeChairs", 3, {kMine, 3, kStand}, {8, 3, 7}},
        // Fewer chips than recipients: every chip to the stand players, whoever won.
        SplitCase{"TwoToThreeRecipients", 2, {kMine, 3, 5}, {7, 7}},
        SplitCase{"NoRecipient", 4, {}, {0, 0, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SplitTiming, SharesOfOneGoAtOnceAndManyChipsStayWithinFiftySteps) {
    for (const ChipMove& move : BRNNSettlement::split(3, {kMine, 3, kStand}))
        EXPECT_EQ(move.delayFactor, 0);
    const auto seven = BRNNSettlement::split(7, {kMine, kStand});
    EXPECT_DOUBLE_EQ(seven[0].delayFactor, 0.015) << "the pool chip";
    EXPECT_DOUBLE_EQ(seven[1].delayFactor, 0.015 * 2);
    EXPECT_DOUBLE_EQ(seven[2].delayFactor, 0) << "the last chip of a share";
    EXPECT_DOUBLE_EQ(seven[6].delayFactor, 0) << "the first leftover chip";
    // 300 chips to two chairs: shares of 150, steps divided by 3.
    EXPECT_LE(latest(BRNNSettlement::split(300, {kMine, kStand})), 0.015 * 50 + 1e-9);
    // Fewer chips than recipients, far more than 50: still no division by an empty share.
    const auto leftovers = BRNNSettlement::split(60, std::vector<int>(61, kMine));
    EXPECT_EQ(leftovers.size(), 60u);
    EXPECT_EQ(chairsByChip(leftovers, 60), std::vector<int>(60, kStand));
}

TEST(Collection, TheFirstChipGoesToThePoolAndTheStaggerStaysWithinTwentySteps) {
    EXPECT_TRUE(BRNNSettlement::collection(0).empty());
    EXPECT_EQ(chairsByChip(BRNNSettlement::collection(1), 1), (std::vector<int>{kPool}));
    const auto five = BRNNSettlement::collection(5);
    EXPECT_EQ(chairsByChip(five, 5), (std::vector<int>{kPool, kBanker, kBanker, kBanker, kBanker}));
    EXPECT_DOUBLE_EQ(five[4].delayFactor, 0.015 * 5);
    EXPECT_DOUBLE_EQ(latest(BRNNSettlement::collection(100)), 0.015 * 20);
    EXPECT_LE(latest(BRNNSettlement::collection(1999)), 0.015 * 20 + 1e-9);
}

TEST(PaidChips, TwiceTheChipsTheLossShowsAs) {
    EXPECT_EQ(BRNNSettlement::paidChips(-150000), 8);
    EXPECT_EQ(BRNNSettlement::paidChips(-20000), 6);
    EXPECT_EQ(BRNNSettlement::paidChips(-1000), 4);
    EXPECT_EQ(BRNNSettlement::paidChips(-999), 2);
    EXPECT_EQ(BRNNSettlement::paidChips(-50), 0);
    EXPECT_EQ(BRNNSettlement::paidChips(0), 0);
    EXPECT_EQ(BRNNSettlement::paidChips(INT64_MIN), 8);
}

struct PanelCase {
    const char* name;
    std::int64_t total;
    std::array<std::int64_t, 4> bets;
    Panel panel;
    const char* number;
};
void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.name;
}

class PanelChoice : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelChoice, FollowsMyTotalAndMyBets) {
    const PanelCase& c = GetParam();
    const Panel panel = BRNNSettlement::panelFor(c.total, c.bets);
    EXPECT_EQ(panel, c.panel);
    if (panel != Panel::None) {
        EXPECT_EQ(BRNNSettlement::panelNumber(panel, c.total), c.number);
    }
}

INSTANTIATE_TEST_SUITE_P(Totals, PanelChoice,
                         ::testing::Values(PanelCase{"Win", 100000, {}, Panel::Win, "+100000"},
                                           PanelCase{"Lose", -5000, {0, 5000, 0, 0}, Panel::Lose, "-5000"},
                                           PanelCase{"ZeroWithABet", 0, {0, 0, 0, 100}, Panel::Zero, "+0"},
                                           PanelCase{"ZeroWithoutABet", 0, {}, Panel::None, ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Round, ListsTheWinnersOfEachAreaTheGlowsAndTheSeatsCoins) {
    BRNNTableState state;
    state.mySeatId = 2;
    state.isSystemBanker = false;
    state.bankerCurrentScore = 4000;
    const Json body = {
        {"BankerWinLostScore", {-3000, 1000, -2000, 0, -9000}},
        {"PlayerWinLostScore", {2000, -500, 0, 0, 1500}},
        {"Score", 61500},
        {"Infos", Json::array({{{"WinLostScore", 9000}}, {{"WinLostScore", 1500}}})},
        {"HonoredsSettlement",
         {{{"HonoredSiteId", 0}, {"AreaWinLost", {1000, 0, 500, 0, 1500}}, {"Score", 20000}},
          {{"AreaWinLost", {9, 9, 9, 9, 36}}, {"Score", 1}},  // no seat: skipped
          {{"HonoredSiteId", 2}, {"AreaWinLost", {2000, -500, 0, 0, 1500}}, {"Score", 999}},
          {{"HonoredSiteId", 4}, {"AreaWinLost", {-100, 0, 0, 0, -100}}, {"Score", 300}}}}};
    const BRNNSettlement::Round round = BRNNSettlement::round(state, body);
    // My winnings go to chair 8, never to my seat (chair 3).
    EXPECT_EQ(round.recipients[0], (std::vector<int>{kMine, 1}));
    EXPECT_TRUE(round.recipients[1].empty());
    EXPECT_EQ(round.recipients[2], (std::vector<int>{1}));
    EXPECT_EQ(round.glows, (std::vector<int>{1, kMine}));
    using Seat = BRNNSettlement::Round::SeatScore;
    EXPECT_EQ(round.seatScores, (std::vector<Seat>{{0, 20000}, {2, 61500}, {4, 300}})) << "my seat shows my coins";
    EXPECT_EQ(round.myTotal, 1500);
    EXPECT_EQ(round.bankerCoins, std::optional<std::int64_t>(0)) << "never below 0";
    EXPECT_TRUE(round.anyWon);
    EXPECT_TRUE(round.anyMoved);
    EXPECT_EQ(round.top.size(), 2u);

    state.isMyBanker = true;
    state.isSystemBanker = true;
    const BRNNSettlement::Round banker = BRNNSettlement::round(state, body);
    EXPECT_EQ(banker.myTotal, -9000) << "as the banker, my total is the banker's";
    EXPECT_FALSE(banker.bankerCoins) << "the system banker's text stays";
}

// ---- on the table --------------------------------------------------------------------------------

class BRNNSettle : public BRNNTable {
protected:
    // At the table in betting, with chips on the areas as the snapshot's totals show them.
    std::shared_ptr<BRNNView> betting(const Json& totals) {
        auto view = open();
        loginReply();
        Json body = snapshot();
        body["BetTimeRemaining"] = 10;
        body["TotalBetInfo"] = totals;
        push(152, "ServerScenceMessageAddBet", body);
        host.advanceFrames(1);
        return view;
    }
    std::vector<std::shared_ptr<engine::Node>> chips(int area) {
        std::vector<std::shared_ptr<engine::Node>> list;
        for (const auto& ref : chipPart().areaArrayArray[area])
            list.push_back(ref.lock());
        return list;
    }
    static bool allMoving(const std::vector<std::shared_ptr<engine::Node>>& list) {
        return !list.empty() && std::all_of(list.begin(), list.end(), [](const auto& chip) {
                   return chip && chip->getNumberOfRunningActions() > 0;
               });
    }
    static bool allHidden(const std::vector<std::shared_ptr<engine::Node>>& list) {
        return std::none_of(list.begin(), list.end(), [](const auto& chip) { return chip && chip->isVisible(); });
    }
    // Timeline roots played on the table at a point.
    static int effectsAt(const BRNNView& view, engine::Vec2 at) {
        int count = 0;
        for (const auto& child : view.children())
            if (child->name() == "Node" && child->position() == at) ++count;
        return count;
    }
    static int effects(const BRNNView& view) {
        int count = 0;
        for (const auto& child : view.children())
            if (child->name() == "Node") ++count;
        return count;
    }
    static engine::NodePtr panel(const BRNNView& view) {
        for (const auto& child : view.children())
            if (child->localZOrder() == BRNNConfig::zorderEnum::successAnimationZorder) return child;
        return nullptr;
    }
};

TEST_F(BRNNSettle, EachStepComesAtItsTime) {
    // Four chips on tian, three on di; the banker wins tian and loses di by 20000.
    auto view = betting({100000, 15000, 0, 0});
    const auto tian = chips(0), di = chips(1);
    ASSERT_EQ(tian.size(), 4u);
    ASSERT_EQ(di.size(), 3u);
    push(104, "ServerMessageSettlementResult",
         {{"BankerWinLostScore", {5000, -20000, 0, 0, -15000}},
          {"PlayerWinLostScore", {0, 20000, 0, 0, 20000}},
          {"Score", 70000},
          {"PrizePoolScore", 1600000},
          {"Infos", Json::array({{{"WinLostScore", 20000}, {"PlayerInfo", someone(kMe, 70000, 3)}}})},
          {"HonoredsSettlement", {{{"HonoredSiteId", 1}, {"AreaWinLost", {0, 4000, 0, 0, 4000}}, {"Score", 12345}}}}});
    // At once: the scores, and tian's chips fly off.
    EXPECT_EQ(text(*view, "brnn_Text_my_score"), "7万");
    EXPECT_EQ(text(*view, "brnn_Text_jiangchi_num"), "160万");
    EXPECT_TRUE(allMoving(tian));
    EXPECT_FALSE(allMoving(di));
    host.advance(990);
    EXPECT_TRUE(allHidden(tian)) << "collected";
    EXPECT_EQ(chips(1).size(), 3u) << "the banker has not paid yet";
    host.advance(20);
    EXPECT_EQ(chips(1).size(), 3u + 6u) << "six chips for a loss of 20000";
    EXPECT_EQ(effectsAt(*view, {567, 492}), 0);
    host.advance(500);  // 1.51 s
    EXPECT_EQ(effectsAt(*view, {567, 492}), 1) << "the pool glows";
    host.advance(1280);  // 2.79 s
    EXPECT_EQ(effectsAt(*view, {567, 492}), 0) << "gone at its event, 1.25 s after it began";
    const auto paidIn = chips(1);
    EXPECT_FALSE(allMoving(paidIn));
    host.advance(230);  // 3.02 s
    EXPECT_TRUE(allMoving(paidIn)) << "di's chips, the players' and the banker's, go to the winners";
    host.advance(960);  // 3.98 s
    EXPECT_TRUE(allHidden(paidIn));
    EXPECT_FALSE(panel(*view));
    host.advance(40);  // 4.02 s
    ASSERT_TRUE(panel(*view)) << "the result panel";
    EXPECT_EQ(panel(*view)->position(), engine::Vec2(568, 320));
    EXPECT_EQ(effectsAt(*view, {64, 328}), 1) << "seat 1 won: its glow, 10 px above the seat";
    EXPECT_EQ(effectsAt(*view, {135, 43}), 0) << "I hold no seat: no glow for me";
    EXPECT_GT(onTable(*view), 0u);
    host.advance(1000);  // 5.02 s
    EXPECT_EQ(onTable(*view), 0u) << "the table clear";
}

// The players without a seat (chair 7) share an area's winnings only while there are any.
struct StandCase {
    const char* name;
    std::vector<int> counts;  // the count pushes (150, 109) before the settlement
    std::size_t toMe;
    std::size_t toStand;
};
void PrintTo(const StandCase& c, std::ostream* out) {
    *out << c.name;
}
class StandShare : public BRNNSettle, public ::testing::WithParamInterface<StandCase> {
protected:
    static std::size_t landedAt(const std::vector<std::shared_ptr<engine::Node>>& list, int chair) {
        const HCPoint to = BRNNConfig::keyLocPos[static_cast<std::size_t>(chair)];
        return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [to](const auto& chip) {
            return chip && std::abs(chip->position().x - to.x) <= 4.01f && std::abs(chip->position().y - to.y) <= 4.01f;
        }));
    }
};

TEST_P(StandShare, ChairSevenJoinsTheWinnersOnlyWhileThereArePlayersWithoutASeat) {
    const StandCase& c = GetParam();
    // Three chips on di; the banker loses di by 20000 and pays six more; I won di.
    auto view = betting({0, 15000, 0, 0});
    for (int count : c.counts) {
        push(109, "ServerMessagePlayerCountChange", {{"CurrentPlayerCount", count}});
        host.advanceFrames(1);
    }
    push(104, "ServerMessageSettlementResult",
         {{"BankerWinLostScore", {0, -20000, 0, 0, -20000}},
          {"PlayerWinLostScore", {0, 20000, 0, 0, 20000}},
          {"Score", 70000}});
    host.advance(2000);
    const auto di = chips(1);
    ASSERT_EQ(di.size(), 9u);
    host.advance(2000);  // 4 s: every chip of di has landed
    ASSERT_TRUE(allHidden(di));
    EXPECT_EQ(landedAt(di, kMine), c.toMe);
    EXPECT_EQ(landedAt(di, kStand), c.toStand);
    EXPECT_EQ(landedAt(di, kMine) + landedAt(di, kStand) + landedAt(di, kPool), 9u) << "the rest to the pool";
}

// Nine chips: alone I take eight (the first to the pool); shared, shares of four (three each, one to the
// pool) and the odd chip to chair 7.
INSTANTIATE_TEST_SUITE_P(Counts, StandShare,
                         ::testing::Values(StandCase{"SomeWithoutASeat", {12}, 3, 4},
                                           StandCase{"NoneCounted", {}, 8, 0},
                                           StandCase{"TheLastOneLeft", {12, 0}, 8, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BRNNSettle, AllFourResultsZeroMoveNothingAndOpenNoPanel) {
    auto view = betting({1000, 0, 0, 0});
    state().scoreArray = {1000, 0, 0, 0};  // I bet: a zero result would show the zero panel
    push(104, "ServerMessageSettlementResult",
         {{"BankerWinLostScore", {0, 0, 0, 0, 0}}, {"PlayerWinLostScore", {0, 0, 0, 0, 0}}, {"Score", 50000}});
    EXPECT_FALSE(allMoving(chips(0)));
    host.advance(4500);
    EXPECT_EQ(effects(*view), 0) << "no glow";
    EXPECT_FALSE(panel(*view));
    EXPECT_FALSE(allHidden(chips(0))) << "the chips lie until the table clear";
    host.advance(600);
    EXPECT_EQ(onTable(*view), 0u);
}

TEST_F(BRNNSettle, LeavingTwoSecondsInStopsTheRest) {
    auto view = betting({100000, 15000, 0, 0});
    push(104, "ServerMessageSettlementResult",
         {{"BankerWinLostScore", {5000, -20000, 0, 0, -15000}},
          {"PlayerWinLostScore", {0, 20000, 0, 0, 20000}},
          {"Score", 70000}});
    host.advance(2000);
    const auto pending = view->settlement.settlementSteps;
    EXPECT_FALSE(pending.empty()) << "the distribution is still to come";
    const int before = effects(*view);
    EXPECT_EQ(before, 1) << "the pool glow";
    ui().showScene(kHall);
    host.advanceFrames(2);
    ASSERT_EQ(scene(), kHall);
    for (engine::TimerId id : pending)
        EXPECT_FALSE(engine::Director::get().scheduler().isScheduled(id));
    host.advance(4000);
    EXPECT_EQ(effects(*view), before) << "no seat glow on the table left";
    EXPECT_FALSE(panel(*view));
}

TEST_F(BRNNSettle, TheBankersTextNeverGoesBelowZeroAndTheSystemBankersStays) {
    auto view = betting({0, 0, 0, 0});
    push(104, "ServerMessageSettlementResult", {{"BankerWinLostScore", {0, 0, 0, 0, -900000}}});
    EXPECT_EQ(text(*view, "brnn_Text_zj_score"), "8888万") << "the system banker";
    state().isSystemBanker = false;
    state().bankerCurrentScore = 500000;
    push(104, "ServerMessageSettlementResult", {{"BankerWinLostScore", {0, 0, 0, 0, -900000}}});
    EXPECT_EQ(text(*view, "brnn_Text_zj_score"), "0");
    EXPECT_EQ(state().bankerCurrentScore, 500000) << "the start score stays";
}

}  // namespace
