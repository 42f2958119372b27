// The hold'em table view with its controls installed, driven by the table's messages: the user's turn at
// a hand start shows the buttons, which send; an armed toggle fires when a bet report gives the user the
// turn; the raise button opens the raise panel with the turn's smallest raise and sends it; and the take-in
// dialog shows the table's limits and hands a good take-in back to the table.
#include "app/games/dz/DZActionControls.h"
#include "app/games/dz/DZAddScoreView.h"
#include "app/games/dz/DZGameControls.h"
#include "app/games/dz/dzutils/DZAddScore.h"
#include "dz_view_fixture.h"
#include "engine/ui/Text.h"

namespace {

using namespace dztest;

constexpr int kChair = 4;

class DZViewControls : public DZViewTest {
protected:
    // The user at chair 4 as the big blind (nothing to call), bots at 1 and 5; the turn is `current`'s.
    void dealt(int current) {
        seated(kChair);
        push(100, "GameStartToClient", handStart({1, kChair, 5}, {0x3D, 0x21}, 5, 1, kChair, current));
        host.advance(600);
        host.clearSent();
    }
    void tap(const std::string& name) {
        auto node = view->node(name);
        ASSERT_TRUE(node) << name;
        tapAt(centreOf(node));
        host.advance(600);
    }
    std::vector<std::pair<std::int64_t, int>> bets() {
        std::vector<std::pair<std::int64_t, int>> out;
        for (const auto& sent : host.sentTo(150, 1)) {
            const Json body = host.decodeSent(sent, "texas.message.BetScoreToServer");
            out.emplace_back(body.value("BetScore", std::int64_t{0}), body.value("BetStatus", 0));
        }
        return out;
    }
    bool shown(const std::string& name) const {
        auto node = view->node(name);
        return node && node->isVisible();
    }
    DZAddScore& raise() const { return dynamic_cast<DZGameControls&>(*view->screen.controls).addScore(); }
};

TEST_F(DZViewControls, TheUsersTurnAtTheDealShowsTheButtonsThatSend) {
    dealt(kChair);
    EXPECT_TRUE(shown("panelTrunMe"));
    EXPECT_FALSE(shown("panelNoTrunMe"));
    tap("DZ_btnFollow");
    EXPECT_EQ(bets(), (std::vector<std::pair<std::int64_t, int>>{{0, 2}})) << "the big blind checks";
    EXPECT_FALSE(shown("panelTrunMe"));
}

TEST_F(DZViewControls, AnArmedToggleFiresWhenABetReportGivesTheUserTheTurn) {
    dealt(1);
    EXPECT_TRUE(shown("panelNoTrunMe"));
    tap("DZ_btnAutoLookCardFllow");
    push(104, "BetScoreToClient",
         {{"BetScoreUser", 1}, {"BetScoreCount", 100}, {"BetStatus", nine(0, {{1, 3}})}, {"UserTakeScore", 19900},
          {"ShowHand", nine(false)}, {"CurrentUser", kChair}, {"AddLessScore", 0}, {"BetMinScore", 200},
          {"BetMaxScore", 20000}, {"BottomPoolScore", 250}});
    EXPECT_EQ(bets(), (std::vector<std::pair<std::int64_t, int>>{{0, 2}}));
    EXPECT_FALSE(dynamic_cast<DZGameControls&>(*view->screen.controls).actions().autoLookCardFllow);
}

TEST_F(DZViewControls, TheRaiseButtonOpensTheTurnsSmallestRaiseAndSendsIt) {
    dealt(kChair);
    tap("DZ_btnAddScore");
    EXPECT_FLOAT_EQ(view->node("panelAddScore")->scale(), 1);
    EXPECT_EQ(raise().realValue, 200);
    tap("DZ_btnAddScore");
    EXPECT_EQ(bets(), (std::vector<std::pair<std::int64_t, int>>{{200, 4}}));
    EXPECT_FLOAT_EQ(view->node("panelAddScore")->scale(), 0);
}

TEST_F(DZViewControls, TheTakeInDialogShowsTheTablesLimitsAndGivesItTheChips) {
    seated(kChair);
    push(200, "UserTakeScore", {{"ChairID", kChair}, {"TakeScore", 20000}});
    ASSERT_EQ(view->screen.maxTake, 40000 - 20000);
    auto dialog = std::dynamic_pointer_cast<DZAddScoreView>(view->showWithNode("dz.DZAddScoreView"));
    ASSERT_TRUE(dialog);
    host.advance(600);
    auto text = [&](const char* name) {
        auto label = std::dynamic_pointer_cast<engine::ui::Text>(dialog->field(name));
        return label ? label->string() : "?";
    };
    EXPECT_EQ(text("ADDSCORE_txtMax"), "2万");
    EXPECT_EQ(text("ADDSCORE_txtMin"), "0");
    EXPECT_EQ(text("ADDSCORE_txtAll"), "10万") << "the coins off the table and the chips on it";

    host.inject(150, 5, "texas.message.BuyChipsToClient", {{"Code", 0}, {"ChairID", kChair}, {"TakeScore", 30000}});
    host.advanceFrames(1);
    EXPECT_EQ(view->screen.maxTake, 40000 - 30000);
    EXPECT_EQ(view->screen.inRoomData[kChair]["takeScore"], 30000);
}

}  // namespace
