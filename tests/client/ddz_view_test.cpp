// The landlord table view on a started client with its own layout: the hand row's spacing and touches,
// the seats drawn from handed records, and a dealt table drawn headless into the build folder
// (ddz-shots/) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <filesystem>

#include "app/games/ddz/DDZRules.h"
#include "app/games/ddz/modules/components/DDZGamePanel.h"
#include "ddz_view_fixture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/ImageView.h"

namespace {

using namespace ddztest;

// --- spacing

struct SpacingCase {
    const char* name;
    int count;
    float width;
    // The gap is the width less 122, shared among the cards, with a ceiling of 80. Twenty cards in
    // 1000 give 878 / 20 = 43.9; three would get 292.7, so they stop at 80. With no card there is
    // nothing to divide by, and the answer is 80 as well.
    float spacing;
};
void PrintTo(const SpacingCase& c, std::ostream* os) {
    *os << c.name;
}
class HandSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(HandSpacing, SpreadsTheRowAtMost80Apart) {
    EXPECT_FLOAT_EQ(DDZRules::getSpacing(GetParam().count, GetParam().width), GetParam().spacing);
}
INSTANTIATE_TEST_SUITE_P(Rows, HandSpacing,
                         ::testing::Values(SpacingCase{"SeventeenInANarrowRow", 17, 1000, 878.0f / 17},
                                           SpacingCase{"TwentyInANarrowRow", 20, 1000, 43.9f},
                                           SpacingCase{"FewCards", 3, 1000, 80},
                                           SpacingCase{"SeventeenInAWideRow", 17, 1600, 80},
                                           SpacingCase{"NoCard", 0, 1000, 80}),
                         [](const auto& test) { return std::string(test.param.name); });

// Seventeen cards, with pairs of fours, sixes and nines. A card's number is its rank counted from
// the 3, plus 13 for each further suit, so the fours are 1 and 14 and the sixes 3 and 16.
const std::vector<int> kHand = cards("3 44 5 66 7 8 99 T J Q K A 2 x");

TEST_F(DDZViewTest, TheDealLaysSeventeenCardsStrongestLeftCentredAlongTheBottom) {
    seatUserAt(0);
    deal(kHand);
    const auto& children = row()->children();
    ASSERT_EQ(children.size(), 17u);
    // This is the gap without its ceiling of 80, so the check holds while the row is narrower than
    // 1482 (122 + 17 x 80).
    const float spacing = (row()->contentSize().width - 122) / 17;
    EXPECT_EQ(children.front()->name(), "52");  // the small joker
    EXPECT_EQ(children.back()->name(), "0");    // the 3
    for (std::size_t i = 1; i < children.size(); ++i) {
        EXPECT_NEAR(children[i]->position().x - children[i - 1]->position().x, spacing, 0.01) << i;
        EXPECT_FLOAT_EQ(children[i]->position().y, 0);
    }
    const float left = children.front()->position().x;
    const float right = row()->contentSize().width - (children.back()->position().x + 116);
    EXPECT_NEAR(left, right, 0.5) << "centred";
}

// The first tap raises the card, selects it and enables play; the second must undo all three, and
// the grey of the press must be gone as well.
TEST_F(DDZViewTest, TwoTouchesLeaveACardDownAndPlayDisabled) {
    seatUserAt(0);
    deal(kHand);
    const int seven = 5;
    tapAt(onCard(seven));
    EXPECT_FLOAT_EQ(card(seven)->position().y, DDZPokerHand::kRaised);
    EXPECT_EQ(view->userPokerHand.selectPokers, std::vector<int>{seven});
    EXPECT_TRUE(playEnabled());

    tapAt(onCard(seven));
    EXPECT_FLOAT_EQ(card(seven)->position().y, 0);
    EXPECT_TRUE(view->userPokerHand.selectPokers.empty());
    EXPECT_FALSE(playEnabled());
    EXPECT_EQ(card(seven)->color(), engine::Color3B::white());
}

// The card greys on Began, before anything is chosen. The touch then ends at height 500, far above
// the row along the bottom, so it must not count as a tap.
TEST_F(DDZViewTest, APressGreysTheCardAndASlideOffLeavesItWhiteAndDown) {
    seatUserAt(0);
    deal(kHand);
    const int queen = 9;
    touch(engine::TouchPhase::Began, onCard(queen));
    // The braces sit in parentheses because the macro would otherwise split its arguments at the
    // commas inside them.
    EXPECT_EQ(card(queen)->color(), (engine::Color3B{200, 200, 200}));
    touch(engine::TouchPhase::Moved, {568, 500});
    touch(engine::TouchPhase::Ended, {568, 500});

    EXPECT_EQ(card(queen)->color(), engine::Color3B::white());
    EXPECT_FLOAT_EQ(card(queen)->position().y, 0);
    EXPECT_TRUE(view->userPokerHand.selectPokers.empty());
}

TEST_F(DDZViewTest, UpdateSelectRaisesExactlyTheGivenCards) {
    seatUserAt(0);
    deal(kHand);
    // Three other cards are raised first, to show that updateSelect replaces the selection and
    // does not add to it: 0, 1 and 14 must come down while 3 and 16 go up.
    for (int n : {0, 1, 14})
        tapAt(onCard(n));
    ASSERT_EQ(view->userPokerHand.selectPokers.size(), 3u);

    view->userPokerHand.updateSelect({3, 16});

    EXPECT_EQ(view->userPokerHand.selectPokers, (std::vector<int>{3, 16}));
    // Walking the whole hand also catches a card that left selectPokers but still stands raised.
    for (const auto& [n, weak] : view->userPokerHand.pokers) {
        const bool raised = n == 3 || n == 16;
        EXPECT_FLOAT_EQ(weak.lock()->position().y, raised ? DDZPokerHand::kRaised : 0) << n;
    }
}

TEST_F(DDZViewTest, SeatsShowNamesMoneyAndAvatarsAndTheUsersPlayShowsAtItsSeat) {
    seatUserAt(1);
    EXPECT_EQ(seatText("Left", "Infos/Text_Nickname"), "左家小妹");
    EXPECT_EQ(seatText("Left", "Infos/View_Money/Text_Money"), "26.8万");
    EXPECT_TRUE(seatNode("Left", "Infos/View_Money")->isVisible());
    EXPECT_FALSE(seatNode("User", "Infos/View_Money")->isVisible());
    auto avatar = std::dynamic_pointer_cast<engine::ui::ImageView>(
        seatNode("Left", "Infos/Button_Avatar/Image_Avatar"));
    ASSERT_TRUE(avatar);
    EXPECT_NE(avatar->textureName().find("ddz_avatar_girl"), std::string::npos) << avatar->textureName();

    deal(kHand);
    // The user at chair 1 becomes the landlord: the three bottom cards join the hand, 17 + 3 = 20,
    // and 53 outranks the small joker, so it takes the leftmost place. The left seat's count stays
    // at 17.
    model->processStart(
        message(304, 204, {{"currentuser", 1}, {"carddata", bytes({53, 39, 36})}, {"bottomdouble", 1}}));
    EXPECT_EQ(row()->children().size(), 20u);
    EXPECT_EQ(row()->children().front()->name(), "53");
    EXPECT_TRUE(seatNode("Left", "Infos/View_Poker")->isVisible());
    EXPECT_EQ(seatText("Left", "Infos/View_Poker/TextAtlas_Poker"), "17");

    // The user plays the pair of nines, 6 and 19. They leave the row, 20 - 2 = 18, and appear in
    // the user's own grid; the model's count must agree with the row.
    model->processPlay(
        message(304, 102, {{"outcarduser", 1}, {"currentuser", 2}, {"carddata", bytes({6, 19})}}));
    EXPECT_EQ(row()->children().size(), 18u);
    const auto played = seatNode("User", "Grid_Pokers")->children();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_FLOAT_EQ(played[0]->scaleX(), DDZPlayerNodes::kTableScale);
    EXPECT_EQ(model->state().playerUser().pokerSize, 18);
}

TEST_F(DDZViewTest, TheTwelveComponentsAreMadeInTheTablesOrderWithThePanelOverTheTable) {
    const auto& calls = view->modules().calls;
    const std::vector<std::string> order{"luckbox.preInit",   "clock.preInit",      "gamePanel.preInit",
                                         "userPanel.preInit", "settings.preInit",   "talk.preInit",
                                         "counter.preInit",   "gameresult.preInit", "playerinfo.preInit",
                                         "robot.preInit",     "animator.preInit",   "sound.init"};
    // Entries before luckbox.preInit are passed over. If it is absent, first is the end, the
    // distance is 0 and the assertion stops the test before a range past the end is formed.
    const auto first = std::find(calls.begin(), calls.end(), order.front());
    ASSERT_GE(std::distance(first, calls.end()), static_cast<std::ptrdiff_t>(order.size()));
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(order.size())), order);
    EXPECT_FALSE(view->modules().robot.isRobot);
    auto panel = view->modules().gamePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parent().get(), static_cast<engine::Node*>(view.get()));
    EXPECT_EQ(view->sortedChildren().back(), panel) << "drawn over the seats, the hand row and the buttons";

    // A table built again makes new components and a single panel.
    view->screen().loadGameModules();
    int panels = 0;
    for (const auto& child : view->children())
        panels += std::dynamic_pointer_cast<DDZGamePanel>(child) != nullptr;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(view->modules().calls.front(), "luckbox.preInit");
}

// --- a dealt table, drawn

class DDZShots : public DDZViewTest {
protected:
    // The base set-up runs first, as it starts the client that is to be drawn. A fatal failure
    // here makes gtest skip the test body.
    void SetUp() override {
        DDZViewTest::SetUp();
        auto renderer = engine::SdlRenderer::createHeadless();
        ASSERT_TRUE(renderer);
        engine::Director::get().setRenderer(std::move(renderer));
    }
    // Two frames run before the scene is drawn and its pixels are read back. A failed save is
    // reported with EXPECT, since ASSERT needs a function that returns void.
    engine::Image shoot(const std::string& name) {
        runFrames(2);
        engine::Director::get().drawScene();
        const engine::Image picture = engine::Director::get().renderer().readPixels();
        const auto folder = std::filesystem::path(HC_BINARY_DIR) / "ddz-shots";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(picture.savePng((folder / (name + ".png")).string(), &error)) << error;
        return picture;
    }
};

// The calling ends without a start message: chair 1 calls 0, chair 2 calls 3 and the turn passes
// to the user. The bottom cards are therefore not handed out, and the row still has 17.
TEST_F(DDZShots, ADealtTableShowsThreeSeatsSeventeenCardsAndTheCalls) {
    seatUserAt(0);
    deal(kHand);
    model->processStartCall(message(304, 203, {{"uid", 1}}));
    model->processCall(message(
        304, 101, {{"callscoreuser", 1}, {"currentuser", 2}, {"usercallscore", 0}, {"currentscore", 0}}));
    model->processCall(message(
        304, 101, {{"callscoreuser", 2}, {"currentuser", 0}, {"usercallscore", 3}, {"currentscore", 3}}));
    tapAt(onCard(52));  // the small joker stands raised
    const engine::Image picture = shoot("dealt-table");
    ASSERT_EQ(picture.width(), 1136);
    EXPECT_EQ(row()->children().size(), 17u);
    EXPECT_EQ(seatText("Right", "Infos/Text_Nickname"), "右家老王");
}

TEST_F(DDZShots, APlayedTableShowsTitlesCountsAndEachSeatsPlay) {
    seatUserAt(0);  // Left at chair 2, Right at chair 1
    deal(kHand);
    // Chair 2 becomes the landlord with 20 cards and plays five, which leaves the 15 checked
    // below. The user answers with 8 to Q, the higher straight, so 17 - 5 = 12 remain; the right
    // seat has not played and keeps 17.
    model->processStart(
        message(304, 204, {{"currentuser", 2}, {"carddata", bytes({53, 39, 36})}, {"bottomdouble", 1}}));
    const std::vector<int> lowStraight = {26, 27, 28, 29, 30};  // 3 to 7
    model->processPlay(
        message(304, 102, {{"outcarduser", 2}, {"currentuser", 0}, {"carddata", bytes(lowStraight)}}));
    model->processPlay(
        message(304, 102, {{"outcarduser", 0}, {"currentuser", 1}, {"carddata", bytes({5, 6, 7, 8, 9})}}));
    tapAt(onCard(52));
    const engine::Image picture = shoot("played-table");
    ASSERT_EQ(picture.width(), 1136);
    EXPECT_EQ(seatText("Left", "Infos/View_Poker/TextAtlas_Poker"), "15");
    EXPECT_EQ(seatText("Right", "Infos/View_Poker/TextAtlas_Poker"), "17");
    EXPECT_EQ(seatNode("Left", "Grid_Pokers")->children().size(), 5u);
    EXPECT_EQ(seatNode("User", "Grid_Pokers")->children().size(), 5u);
    EXPECT_EQ(row()->children().size(), 12u);
}

}  // namespace
