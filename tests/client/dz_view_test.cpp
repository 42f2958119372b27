// The hold'em table view entering, seating and leaving, on the test host with its real layout and model:
// the seats turned so that the user sits at the bottom middle and the ready report after it, the bet
// spots by place, the take-in limits and what a take-in costs, the table's taps and menu, the back key
// by the user's part in the hand, a dropped player, a snapshot that comes before the players, and
// leaving between hands.
#include <gtest/gtest.h>

#include <cmath>

#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/SmallPersonalView.h"
#include "dz_view_fixture.h"
#include "engine/ui/Button.h"

namespace {

using namespace dztest;

class DZView : public DZViewTest {
protected:
    // The count runs over the whole alert list, so the tests compare totals: a total that stays
    // put means no new question. Toasts sit in the same list under the kind "TipToast" and are
    // passed over.
    static std::size_t questions() {
        std::size_t n = 0;
        for (const auto& shown : alerts()) n += shown.kind == "TipAlert" ? 1 : 0;
        return n;
    }
};

struct TurnCase {
    const char* name;
    int chair;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside TurnCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.name;
}

class DZSeatTurn : public DZViewTest, public ::testing::WithParamInterface<TurnCase> {
protected:
    // The curve ends on the place up to float rounding.
    static bool near(engine::Vec2 a, engine::Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }
};

// The turn is checked as a rotation of the whole ring: chair (c + p) mod 9 must end at place p.
// For c = 8 that puts chair 8 at place 0, chair 0 at place 1 and chair 7 at place 8.
TEST_P(DZSeatTurn, BringsTheUsersSeatToTheBottomMiddleThenReportsReady) {
    const int c = GetParam().chair;
    entered();
    host.clearSent();
    // The user gets a neighbour on each side. Adding 8 before the modulo steps one chair back
    // without going negative, so chair 0 has chair 8 on that side.
    players({seatRecord(-11, (c + 1) % 9), seatRecord(kMe, c), seatRecord(-13, (c + 8) % 9)});
    if (c == 0) {
        EXPECT_EQ(readies(), 1u) << "nothing moves: ready at once";
    } else {
        EXPECT_EQ(readies(), 0u) << "ready only once the user's seat has arrived";
    }
    host.advance(1500);
    EXPECT_EQ(readies(), 1u);
    // Empty chairs are checked too, because all nine seats move and not just the three that are
    // taken.
    for (int p = 0; p < 9; ++p)
        EXPECT_TRUE(near(seat((c + p) % 9)->position(), place(p))) << "chair " << (c + p) % 9 << " at place " << p;
    EXPECT_TRUE(seat(c)->isVisible());
    // The record's nickname is "p100001", yet the label is expected to show the bare user id.
    EXPECT_EQ(textOf(seat(c)->txtName), std::to_string(kMe));

    // The list again after a hand: shown again, but no turn and no ready.
    players({seatRecord(-11, (c + 1) % 9), seatRecord(kMe, c)}, 6);
    // The wait is as long as the one for the first turn, so a second turn or ready report begun by
    // this list would have shown up by now.
    host.advance(1500);
    EXPECT_EQ(readies(), 1u);
    EXPECT_TRUE(near(seat(c)->position(), place(0)));
}

// Chair 0 is the case without movement, chair 4 needs a real turn, and chair 8 makes the next
// chair wrap round to 0.
INSTANTIATE_TEST_SUITE_P(Chairs, DZSeatTurn,
                         ::testing::Values(TurnCase{"UserAtChair0", 0}, TurnCase{"UserAtChair4", 4},
                                           TurnCase{"UserAtChair8", 8}),
                         logintest::CaseName());

TEST_F(DZView, BetSpotsFollowThePlaceEachSeatEndsAt) {
    seated(4, {0, 1, 2, 3, 5, 6, 7, 8});
    // Place p holds chair (4 + p) mod 9; the spot names are the seat widget's.
    const std::vector<std::pair<int, const char*>> expected{
        {0, "addScore31"}, {1, "addScore1"}, {4, "addScore2"}, {7, "addScore31"}};
    // With the user at chair 4, places 0, 1, 4 and 7 hold chairs 4, 5, 8 and 2; the last is 11 mod
    // 9. Places 0 and 7 share one spot name, so the name alone doesn't tell the place.
    for (const auto& [p, spot] : expected) {
        const MPlayerPtr s = seat((4 + p) % 9);
        ASSERT_TRUE(s->addScore) << "place " << p;
        EXPECT_EQ(s->addScore->name(), spot) << "place " << p;
        EXPECT_FALSE(s->addScore->isVisible()) << "no hand under way: the bet display is hidden";
    }
}

struct TakeInCase {
    const char* name;
    std::int64_t coins;                // the user's coins off the table before
    std::vector<std::int64_t> takes;   // successive take-ins (TakeScore) of the user's chair
    // The limits are those left after the last take-in. The cases fit a ceiling of 40000 less the
    // chips on the table, cut to the coins left, and a floor of 20000 less those chips, not below
    // 0.
    std::int64_t coinsAfter, maxTake, minTake;
    bool toast;
};

void PrintTo(const TakeInCase& c, std::ostream* out) {
    *out << c.name;
}

class DZTakeIn : public DZViewTest, public ::testing::WithParamInterface<TakeInCase> {};

TEST_P(DZTakeIn, SetsTheChipsTheCoinsAndTheLimits) {
    const TakeInCase& t = GetParam();
    // At chair 0 the seats need no turn, so the chair number is also the place.
    seated(0, {3}, t.coins);
    // Counted after seating, so that alerts raised while entering the table are left out of the
    // search below.
    const std::size_t alertsBefore = alerts().size();
    for (std::int64_t take : t.takes) push(200, "UserTakeScore", {{"ChairID", 0}, {"TakeScore", take}});
    EXPECT_EQ(view->screen.inRoomData[0]["Score"], t.coinsAfter);
    EXPECT_EQ(view->screen.maxTake, t.maxTake);
    EXPECT_EQ(view->screen.minTake, t.minTake);
    // The seat shows the chips on the table, while DZ_txtUserScore shows the coins still off it; a
    // mix-up of the two would fail here.
    EXPECT_EQ(textOf(seat(0)->getChildByName("txtScore")), HCUtilsAide::numberToKW(t.takes.back()));
    EXPECT_EQ(textOf("DZ_txtUserScore"), HCUtilsAide::numberToKW(t.coinsAfter));
    bool toasted = false;
    // Each toast raised by the take-ins is held to the final coins, including one that an earlier
    // take-in in the list might raise.
    for (std::size_t i = alertsBefore; i < alerts().size(); ++i) {
        if (alerts()[i].kind != "TipToast") continue;
        toasted = true;
        // The position is optional, so the test has to stop here before the lines below read
        // through it.
        ASSERT_TRUE(alerts()[i].info.position);
        EXPECT_EQ(alerts()[i].info.position->x, 568);
        EXPECT_EQ(alerts()[i].info.position->y, 520);
        EXPECT_NE(alerts()[i].info.content->find(HCUtilsAide::numberToKW(t.coinsAfter)), std::string::npos);
    }
    EXPECT_EQ(toasted, t.toast);
}

// First case: 35000 - 30000 leaves 5000 coins, and these cap the 10000 chips of room. Third case:
// the first take-in leaves 30000 coins, the second raises the chips from 20000 to 30000 and costs
// 10000, which leaves 20000 coins and 10000 of room.
INSTANTIATE_TEST_SUITE_P(
    AtBase100, DZTakeIn,
    ::testing::Values(TakeInCase{"ThirtyThousandLeavingFiveThousand", 35000, {30000}, 5000, 5000, 0, true},
                      TakeInCase{"NothingWithAHundredThousand", 100000, {0}, 100000, 40000, 20000, false},
                      TakeInCase{"ATopUpCostsOnlyTheChipsAdded", 50000, {20000, 30000}, 20000, 10000, 0, true}),
    logintest::CaseName());

TEST_F(DZView, TapsOpenTheShopAPlayersCardAndNothingOnAnEmptySeat) {
    seated(0, {3});
    // The handler is called directly, so this covers what a tap on the seat leads to and not
    // whether the touch finds the seat.
    view->touchUp(seat(5));
    EXPECT_FALSE(ui().HCCurrentNode()) << "an empty seat";
    view->touchUp(seat(3));
    auto card = std::dynamic_pointer_cast<SmallPersonalView>(ui().HCCurrentNode());
    EXPECT_TRUE(card) << "the player's card";
    // The card has to go first, or it could still be the current node when the shop is looked up.
    if (card) ui().HCCurrentScene()->removeWithNode(card->getName());
    runFrames(2);
    view->touchUp(view->field("DZ_shop"));
    auto shop = std::dynamic_pointer_cast<ViewBase>(ui().HCCurrentNode());
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->getName(), LocalDataSystem::gameSmallShop);
}

TEST_F(DZView, TheMenuOpensLeftOfItsButtonAndClosesOnATapOutside) {
    seated(0, {3});
    const engine::NodePtr button = view->field("DZ_btnStop");
    const engine::NodePtr menu = view->field("DZ_panelStop");
    ASSERT_TRUE(button && menu);
    // A closed menu is one at scale 0, so the test follows the scale and not the visible flag.
    EXPECT_EQ(menu->scale(), 0);
    tapAt(button->position());
    host.advance(500);
    EXPECT_GT(menu->scale(), 0.9f);
    const engine::Rect box = menu->boundingBox();
    // The box includes the menu's scale at rest. Its width comes to 1089.76 - 888.41 = 201.35, so
    // a changed resting scale moves these numbers as well as a changed anchor.
    EXPECT_NEAR(box.origin.x, 888.41f, 0.5f);
    EXPECT_NEAR(box.origin.x + box.size.width, 1089.76f, 0.5f);
    tapAt({300, 300});
    host.advance(500);
    EXPECT_EQ(menu->scale(), 0);
}

TEST_F(DZView, OutBetweenHandsLogsOutAtOnceAndPutsTheSeatsBack) {
    // Chair 4 makes the seats turn first; from chair 0 they would already stand on their places
    // and the check below would prove nothing.
    seated(4, {1, 5});
    view->touchUp(view->field("DZ_btnOut"));
    host.advanceFrames(1);
    EXPECT_EQ(host.sentTo(151, 1).size(), 1u);
    for (int i = 0; i < 9; ++i) {
        // This compares exactly, without the rounding allowance of the turn test: the seats must
        // be back on their stored places after one frame.
        EXPECT_EQ(seat(i)->position(), place(i)) << "chair " << i;
        EXPECT_TRUE(seat(i)->isEmpty);
    }
    EXPECT_EQ(questions(), 0u) << "no question between hands";
}

TEST_F(DZView, TheTakeInButtonDoesNothingBeforeTheFirstHandRecord) {
    seated(0, {3});
    // This message gives chair 3 its chips but starts no hand, so isPlayNow stays unset while the
    // seat's score is already drawn.
    push(106, "ScenceGameFreeToClient", {{"UserTakeScore", nine(std::int64_t{0}, {{3, std::int64_t{8000}}})}});
    view->touchUp(view->field("DZ_btnSupplyScore"));
    runFrames(2);
    EXPECT_FALSE(ui().HCCurrentNode());
    EXPECT_FALSE(view->screen.isPlayNow.has_value());
    EXPECT_EQ(textOf(seat(3)->getChildByName("txtScore")), "8000");
}

TEST_F(DZView, TheBackKeyAsksOnlyWhileTheUserHoldsCards) {
    seated(0, {3});
    backKey();
    runFrames(2);
    EXPECT_EQ(questions(), 0u) << "silent between hands";

    // The user at chair 0 is dealt in but the turn is chair 3's, so the question must depend on
    // holding cards and not on having the turn.
    push(100, "GameStartToClient", handStart({0, 3}, {0x21, 0x3D}, 3, 3, 0, 3));
    backKey();
    runFrames(2);
    ASSERT_EQ(questions(), 1u);
    EXPECT_EQ(alerts().back().info.title, "退出提示");
    // The first question is closed before the fold, so that it can't be what keeps a second one
    // from appearing.
    if (auto question = std::dynamic_pointer_cast<ViewBase>(ui().HCCurrentNode()))
        ui().HCCurrentScene()->removeWithNode(question->getName());
    runFrames(2);

    push(102, "GiveUpToClient", {{"GiveupUser", 0}, {"UserScore", 99000}});
    backKey();
    runFrames(2);
    EXPECT_EQ(questions(), 1u) << "silent again after the user's fold";
    EXPECT_EQ(textOf("DZ_txtStatus"), "等待游戏结束....");
}

TEST_F(DZView, ADroppedPlayerKeepsTheSeat) {
    seated(0, {3});
    push(200, "UserTakeScore", {{"ChairID", 3}, {"TakeScore", 4000}});
    host.inject(151, 11, "game.message.ServerMessagePlayerDisconnect", {{"ChairID", 3}});
    host.advanceFrames(1);
    EXPECT_FALSE(seat(3)->isEmpty);
    // The fixture gives the bot at chair 3 the user id -10 - 3, and the label still shows it after
    // the drop.
    EXPECT_EQ(textOf(seat(3)->txtName), "-13");
    EXPECT_EQ(textOf(seat(3)->getChildByName("txtScore")), "4000");
    EXPECT_TRUE(view->screen.inRoomData[3].is_object());
    EXPECT_FALSE(view->table().playUserList[3].is_null()) << "the chair counts as taken";

    host.inject(151, 8, "game.message.ServerMessageOtherPlayerStandUp", {{"ChairID", 3}});
    host.advanceFrames(1);
    EXPECT_TRUE(seat(3)->isEmpty) << "standing up clears it";
    EXPECT_TRUE(view->screen.inRoomData[3].is_null());
}

TEST_F(DZView, ASnapshotBeforeThePlayersIsDrawnOnceTheSeatsHaveTurned) {
    entered();
    host.clearSent();
    // Chairs 1 and 5 are in the hand and the user's chair 4 is not, hence the two zero hole cards.
    // The board has three cards and two zeros for those still to come.
    Json snapshot{{"ChairID", 4},
                  {"PlayStatus", nine(false, {{1, true}, {5, true}})},
                  {"HandCardData", Json::array({0, 0})},
                  {"DUser", 1},
                  {"SmallBlindUser", 5},
                  {"BigBlindUser", 1},
                  {"CurrentUser", 5},
                  {"AddLessScore", 100},
                  {"BetMinScore", 200},
                  {"BetMaxScore", 20000},
                  {"UserTakeScore", nine(std::int64_t{0}, {{1, std::int64_t{9000}}, {5, std::int64_t{7000}}})},
                  {"TableScore", nine(std::int64_t{0})},
                  {"PublicCardData", Json::array({0x21, 0x3D, 0x0A, 0, 0})},
                  {"BottomPoolScore", 5000}};
    push(107, "ScenceGamePlayToClient", snapshot);
    EXPECT_FALSE(view->screen.GameHandCardBack) << "waits for the user's seat";
    // This list gives the user a seat at chair 4 and starts the turn; the held snapshot is drawn
    // only once that is over.
    players({seatRecord(-11, 1), seatRecord(kMe, 4), seatRecord(-15, 5)});
    host.advance(1500);
    ASSERT_TRUE(view->screen.GameHandCardBack);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->node("DZ_txtPool")->isVisible());
    EXPECT_EQ(textOf("DZ_txtPool"), "底池:5000");
    EXPECT_EQ(textOf("DZ_txtStatus"), "等待游戏结束....") << "the user is not dealt in";
    EXPECT_EQ(view->screen.pubCard->children().size(), 3u) << "the board of three";
    EXPECT_EQ(textOf(seat(1)->getChildByName("txtScore")), "9000");
    EXPECT_FALSE(view->backView()) << "the back key stays silent for a hand the user watches";
}

}  // namespace
