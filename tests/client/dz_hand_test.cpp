// One hold'em hand as the table view draws it, from message sequences on the test host: the deal with
// or without the user, the user's call title by blind, bets, all-ins, folds, the board and its pools,
// a tip, the showdown by winning hand type, the relief query after a hand, and the clean-up after it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/games/dz/dzutils/DZEffect.h"
#include "app/utils/HCUtilsSound.h"
#include "dz_view_fixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {

using namespace dztest;

// Stands in for the audio player and keeps the file names in the order they were asked for, so
// that a test can tell what would have been heard.
class SoundLog : public HCAudioPlayer {
public:
    int play(const std::string& file, bool, float) override {
        files.push_back(file);
        // The count after adding serves as the id, so ids start at 1 and do not repeat.
        return static_cast<int>(files.size());
    }
    void stop(int) override {}
    std::vector<std::string> files;
};

// Plays one hand by pushing the server's messages one by one and letting the host's clock run the
// animations between them. The static builders below make the messages with every field filled, so
// that a test changes only what it is about.
class DZHand : public DZViewTest {
protected:
    void SetUp() override {
        DZViewTest::SetUp();
        // Installed after the base SetUp, which has to build the services first. From here on the
        // table's sounds go to the log.
        services().installed.HCUtilsSound = std::make_shared<HCUtilsSound>(settings, "windows", sounds);
    }
    // Whether a hold'em sound of that name played since the last forget().
    bool played(const std::string& name) const {
        // The dot closes the name, so "fold" does not match a longer name that starts the same,
        // while the file's extension stays open.
        const std::string stem = "DZ/Sound/" + name + ".";
        return std::any_of(sounds->files.begin() + static_cast<std::ptrdiff_t>(from_), sounds->files.end(),
                           [&](const std::string& f) { return f.rfind(stem, 0) == 0; });
    }
    // Moves a mark instead of emptying the list, so the whole hand's sounds remain there when a
    // test fails.
    void forget() { from_ = sounds->files.size(); }
    std::string title(const std::string& button) const {
        auto b = std::dynamic_pointer_cast<engine::ui::Button>(view->node(button));
        return b ? b->titleText() : "?";
    }
    // A bet: `actor` put `count` in (status code), the turn goes to `current`.
    static Json bet(int actor, std::int64_t count, int status, int current, std::int64_t addLess,
                    std::vector<int> allIn = {}) {
        Json showHand = nine(false);
        for (int c : allIn) showHand[static_cast<std::size_t>(c)] = true;
        Json statuses = nine(0);
        // An actor outside the nine chairs, such as -1, leaves all statuses at 0 instead of
        // writing past the array.
        if (actor >= 0 && actor < 9) statuses[static_cast<std::size_t>(actor)] = status;
        // The chips left are always 15000 here, whatever the count of the bet. A test can
        // therefore tell whether a seat shows the message's chips or its own sum.
        return {{"BetScoreUser", actor},   {"BetScoreCount", count},     {"BetStatus", statuses},
                {"UserTakeScore", 15000},  {"ShowHand", showHand},       {"CurrentUser", current},
                {"AddLessScore", addLess}, {"BetMinScore", 200},         {"BetMaxScore", 20000},
                {"BottomPoolScore", 1000}, {"MainPoolScore", 1000}};
    }
    static Json board(Json cards, int current, Json sides = Json::array()) {
        return {{"PublicCardData", std::move(cards)}, {"CurrentUser", current}, {"BetMinScore", 100},
                {"BetMaxScore", 20000},  {"BottomPoolScore", 3000}, {"MainPoolScore", 3000},
                {"SidePoolScore", std::move(sides)}};
    }
    // The cards lie flat for all nine chairs: two per chair in HandCardData and five per chair in
    // LastCards. Chair c starts at 2 * c and 5 * c, and a zero means no card, so by default nobody
    // shows anything.
    static Json showdown(int winnerType, Json winners, Json scores) {
        Json last = Json::array(), shown = Json::array();
        for (int i = 0; i < 45; ++i) last.push_back(0);
        for (int i = 0; i < 18; ++i) shown.push_back(0);
        return {{"UserScore", std::move(scores)},   {"WinnerType", winnerType},
                {"MainPool", {{"ChairID", std::move(winners)}}},
                {"LastCards", last},                {"HandCardData", shown},
                {"UserTakeScore", nine(std::int64_t{20000})}, {"BottomPoolScore", 0}, {"MainPoolScore", 0}};
    }
    std::shared_ptr<SoundLog> sounds = std::make_shared<SoundLog>();

private:
    std::size_t from_ = 0;
};

// The chairs in the three roles. The user sits at chair 0, so a case gives him a blind by putting
// 0 in that field.
struct BlindCase {
    const char* name;
    int dealer, small, big;
    const char* toggle;
};

void PrintTo(const BlindCase& c, std::ostream* out) {
    *out << c.name;
}

class DZBlinds : public DZHand, public ::testing::WithParamInterface<BlindCase> {};

// The turn is given to chair 3, so the user gets the toggles, and the check/call toggle's title
// has to tell what is still missing from his own bet.
TEST_P(DZBlinds, TheDealtUserSeesHisCardsAndACallTitleByBlind) {
    const BlindCase& b = GetParam();
    seated(0, {3, 6});
    push(100, "GameStartToClient", handStart({0, 3, 6}, {0x21, 0x3D}, b.dealer, b.small, b.big, 3));
    // Long enough for the dealt cards to reach their places, which are compared exactly below.
    host.advance(600);
    const engine::NodePtr holder = view->screen.circleCard;
    ASSERT_TRUE(holder && holder->isVisible());
    const engine::NodePtr one = holder->getChildByName("tempCard1");
    const engine::NodePtr two = holder->getChildByName("tempCard2");
    // The cards are found by the names the deal gives them. The assert guards the size taken from
    // the first one.
    ASSERT_TRUE(one && two);
    const float h = holder->contentSize().height, w = one->contentSize().width;
    EXPECT_EQ(one->position(), engine::Vec2(-2, h - 10));
    // The second card covers most of the first: it starts only a third of a card's width plus 7
    // further right.
    EXPECT_EQ(two->position(), engine::Vec2(w / 3 + 7, h - 10));
    EXPECT_EQ(textOf(view->screen.cardTypeText), "单牌") << "ace and king alone";
    EXPECT_EQ(title("DZ_btnAutoLookCardFllow"), b.toggle);
    EXPECT_TRUE(view->backView()) << "the back key asks while the user holds cards";
    EXPECT_TRUE(played("fapai-shoupai"));
    EXPECT_FALSE(view->node("DZ_txtStatus")->isVisible());
    // The dealer button on the dealer's place (the user sits at place 0).
    EXPECT_TRUE(seat(b.dealer)->dealerSpot(b.dealer)->isVisible());
    EXPECT_EQ(textOf(seat(b.big)->txtName), "大盲");
    EXPECT_EQ(textOf(seat(b.small)->txtName), "小盲");
}

// Without a blind the user has 200 to call. As the small blind he has part of it in already and
// owes 100. As the big blind he owes nothing, so the title is the plain check.
INSTANTIATE_TEST_SUITE_P(AtBase100, DZBlinds,
                         ::testing::Values(BlindCase{"NeitherBlind", 3, 6, 3, "跟注:200"},
                                           BlindCase{"BigBlind", 3, 6, 0, "看牌"},
                                           BlindCase{"SmallBlind", 6, 0, 3, "跟注:100"}),
                         logintest::CaseName());

// The user sits at the table but is not among the dealt chairs. He gets the waiting text and no
// cards, and neither panel may appear, not even when the turn moves on.
TEST_F(DZHand, AUserNotDealtInWatchesAndTheTurnFollowsOnlyTheBets) {
    seated(0, {3, 6});
    push(100, "GameStartToClient", handStart({3, 6}, {0, 0}, 3, 6, 3, 6));
    EXPECT_EQ(textOf("DZ_txtStatus"), "等待游戏结束....");
    EXPECT_TRUE(view->node("DZ_txtStatus")->isVisible());
    EXPECT_FALSE(view->screen.circleCard->getChildByName("tempCard1"));
    EXPECT_FALSE(view->screen.panelTrunMe->isVisible());
    EXPECT_FALSE(view->screen.panelNoTrunMe->isVisible());
    // The table is playing, but the user holds no cards, so leaving costs him nothing and the back
    // key need not ask.
    EXPECT_FALSE(view->backView());
    EXPECT_EQ(view->screen.isPlayNow, true) << "the others play";
    host.advance(600);

    push(104, "BetScoreToClient", bet(6, 100, 3, 3, 0));
    host.advance(600);
    // Remembered after the light has settled on chair 3, to be compared once the board has been
    // dealt.
    const float towardsThree = view->screen.ImgTrunLight->rotation();
    EXPECT_TRUE(DZEffect::instance().currDrawMap()) << "the turn ring runs on chair 3";
    // This message names chair 6 as the current user. The light must stay where the last bet
    // report put it all the same.
    push(101, "SendCardToClient", board(Json::array({0x21, 0x3D, 0x0A}), 6));
    host.advance(600);
    EXPECT_EQ(view->screen.ImgTrunLight->rotation(), towardsThree) << "the board does not move the turn";
    EXPECT_FALSE(view->screen.panelTrunMe->isVisible());
    EXPECT_FALSE(view->screen.panelNoTrunMe->isVisible());
}

TEST_F(DZHand, BetsAllInsAndANamelessBet) {
    seated(0, {3, 6});
    push(100, "GameStartToClient", handStart({0, 3, 6}, {0x21, 0x3D}, 3, 6, 0, 3));
    host.advance(600);
    // The deal's own sounds are left out, so the checks below hear only what the bets cause.
    forget();
    // Nobody acted: no seat changes.
    const std::string before = textOf(seat(3)->getChildByName("txtScore"));
    // The message carries an amount and a raise code but no actor. Treating -1 as a chair would
    // change a seat or read outside the list.
    push(104, "BetScoreToClient", bet(-1, 500, 4, 3, 0));
    EXPECT_EQ(textOf(seat(3)->getChildByName("txtScore")), before);
    EXPECT_FALSE(seat(3)->imgState->isVisible());

    // Chair 3 goes all in: it takes no more turns.
    push(104, "BetScoreToClient", bet(3, 20000, 1, 6, 19900, {3}));
    const Json& plays = (*view->screen.GameHandCardBack)["PlayStatus"];
    EXPECT_FALSE(plays[3].get<bool>());
    EXPECT_TRUE(plays[0].get<bool>());
    EXPECT_TRUE(seat(3)->imgState->isVisible());
    EXPECT_FALSE(seat(3)->txtName->isVisible()) << "the picture hides the name";
    // Taken from the message's chips left, 15000, and not worked out from the 20000 that were bet.
    // From ten thousand on, amounts are shown in units of 万.
    EXPECT_EQ(textOf(seat(3)->getChildByName("txtScore")), "1.5万");
    EXPECT_TRUE(played("man-allin")) << "the voice follows the user's gender";
    EXPECT_TRUE(played("raisecall"));
    EXPECT_EQ(title("DZ_btnAutoLookCardFllow"), "跟注:1.99万");
}

// The user's 0x21 and 0x31 and the board's 0x11 and 0x01 are four cards of rank 1. The last entry,
// 0, is a place without a card and must neither be drawn nor spoil the hand type.
TEST_F(DZHand, AFourCardBoardAndTwoSidePools) {
    seated(0, {3, 6});
    push(100, "GameStartToClient", handStart({0, 3, 6}, {0x21, 0x31}, 3, 6, 0, 3));
    host.advance(600);
    forget();
    push(101, "SendCardToClient", board(Json::array({0x11, 0x3D, 0x0A, 0x01, 0}), 0, Json::array({4000, 2500})));
    host.advance(1200);
    EXPECT_TRUE(played("fapai-zhuanpa"));
    EXPECT_TRUE(played("collect"));
    EXPECT_EQ(view->screen.pubCard->children().size(), 4u);
    EXPECT_EQ(textOf(view->screen.cardTypeText), "金刚") << "four aces with the fifth place empty";
    EXPECT_TRUE(view->screen.panelTrunMe->isVisible()) << "the user acts first on the street";
    // All eight side pool places exist in the layout. Only as many as the message lists may show,
    // so the other six are checked to be hidden.
    for (int i = 0; i < 8; ++i) {
        const engine::NodePtr side = view->node("txtSide" + std::to_string(i));
        EXPECT_EQ(side->isVisible(), i < 2) << "side pool " << i;
    }
    EXPECT_EQ(textOf(view->node("txtSide0")->getChildByName("txtAddScore")), "4000");
    EXPECT_EQ(textOf(view->node("txtSide1")->getChildByName("txtAddScore")), "2500");
    EXPECT_EQ(textOf("DZ_txtPool"), "底池:3000");
}

TEST_F(DZHand, TheUsersFoldAndATip) {
    seated(0, {3, 6}, 60000);
    // The take-in has to come before the hand: it leaves 40000 of the 60000 coins off the table
    // and gives the later sums 20000 chips to take away.
    push(200, "UserTakeScore", {{"ChairID", 0}, {"TakeScore", 20000}});
    push(100, "GameStartToClient", handStart({0, 3, 6}, {0x21, 0x3D}, 3, 6, 0, 3));
    host.advance(600);
    forget();
    // The message counts all coins, chips included: 59900 less 20000 chips is 39900. Showing the
    // message's sum as it stands would count the chips twice.
    push(102, "GiveUpToClient", {{"GiveupUser", 0}, {"UserScore", 59900}});
    EXPECT_EQ(view->screen.isPlayNow, false);
    EXPECT_FALSE(view->backView());
    EXPECT_EQ(seat(0)->opacity(), 128);
    EXPECT_EQ(view->screen.inRoomData[0]["Score"], 39900) << "coins with chips less the chips";
    // The room list holds the sum without the chips, the same sum that the user's own label shows
    // further down.
    EXPECT_EQ(view->screen.maxTake, 20000) << "the limit stays under the coins";
    EXPECT_TRUE(played("fold"));

    // A tip changes the coins in the same way as a fold: 59800 less 20000 is 39800, shown as 3.98
    // in units of 万.
    push(108, "RewardDealerToClient", {{"ChairID", 0}, {"UserScore", 59800}});
    EXPECT_EQ(view->screen.inRoomData[0]["Score"], 39800);
    EXPECT_EQ(textOf("DZ_txtUserScore"), "3.98万");
    EXPECT_TRUE(played("feiwen"));
}

// One way for a hand to end. The winner type decides the picture, the banner and the special
// sound, while who wins decides only the winning sound and the seat.
struct ShowdownCase {
    const char* name;
    int winnerType;
    bool userWins;
    const char* statePicture;  // the winner's state picture, "" when the name shows
    bool banner, special;
};

void PrintTo(const ShowdownCase& c, std::ostream* out) {
    *out << c.name;
}

class DZShowdown : public DZHand, public ::testing::WithParamInterface<ShowdownCase> {};

// Chairs 0 and 8 show their cards in every case, though chair 3 may be the winner. This keeps the
// showing of cards apart from the marking of the winner.
TEST_P(DZShowdown, ShowsTheWinnersByHandType) {
    const ShowdownCase& s = GetParam();
    seated(0, {3, 8});
    push(100, "GameStartToClient", handStart({0, 3, 8}, {0x21, 0x3D}, 3, 8, 0, 3));
    host.advance(600);
    forget();
    const int winner = s.userWins ? 0 : 3;
    Json end = showdown(s.winnerType, Json::array({winner}), nine(std::int64_t{90000}));
    // Chair 8 shows its cards and its best five; so does the user.
    end["HandCardData"][16] = 0x1C;
    end["HandCardData"][17] = 0x1D;
    end["HandCardData"][0] = 0x21;
    end["HandCardData"][1] = 0x3D;
    for (int k = 0; k < 5; ++k) end["LastCards"][40 + k] = 0x11 + k;
    // Only the first of the user's best five is filled in, so just one of his two cards belongs to
    // the best hand and is lifted.
    end["LastCards"][0] = 0x21;
    push(103, "GameEndToClient", end);
    host.advance(600);

    const MPlayerPtr w = seat(winner);
    EXPECT_TRUE(w->vectory->isVisible()) << "the winner's glow";
    EXPECT_TRUE(w->vectoryAnimation && w->vectoryAnimation->isLooping());
    auto picture = std::dynamic_pointer_cast<engine::ui::ImageView>(w->imgState);
    // An empty string means that no picture is expected, as when everyone else folded and there is
    // no hand type to show. Then the winner's id stands in the name's place.
    if (*s.statePicture) {
        EXPECT_FALSE(w->txtName->isVisible()) << "the hand type's picture in the name's place";
        EXPECT_NE(picture->textureName().find(s.statePicture), std::string::npos) << picture->textureName();
    } else {
        EXPECT_EQ(textOf(w->txtName), std::to_string(s.userWins ? kMe : -13)) << "the winner's user id";
    }
    const engine::NodePtr show = view->node("DZ_WinShow");
    EXPECT_EQ(!show->children().empty(), s.banner);
    if (s.banner) {
        EXPECT_EQ(show->children().front()->position(), engine::Vec2(250, 100));
    }
    EXPECT_EQ(played("teshupaixing"), s.special);
    // Played only when the user wins, so a case lost to chair 3 also proves its absence.
    EXPECT_EQ(played("shengli-addchip"), s.userWins);
    EXPECT_FALSE(view->backView());
    EXPECT_EQ(view->screen.isPlayNow, false);
    EXPECT_FALSE(view->screen.ImgTrunLight->isVisible());
    // Chair 8's shown cards on its seat, the user's best card lifted.
    ASSERT_TRUE(seat(8)->handCard->getChildByName("tempCard1"));
    ASSERT_TRUE(seat(8)->handCard->getChildByName("tempCard2"));
    // The shown cards are still on their way after the first 600 ms; the second wait lets them
    // settle before their places are compared.
    host.advance(600);
    EXPECT_EQ(seat(8)->handCard->getChildByName("tempCard1")->position(), engine::Vec2(-27, -3));
    EXPECT_EQ(seat(8)->handCard->getChildByName("tempCard2")->position(), engine::Vec2(2, -3));
    // The deal leaves a card's centre at the holder's height less 10, so a card lifted by 10
    // stands exactly at the height.
    EXPECT_EQ(view->screen.currCard[0]->positionY(), view->screen.circleCard->contentSize().height) << "lifted by 10";
    EXPECT_TRUE(played("jiesuan"));

    if (s.banner) {
        host.advance(9000);
        EXPECT_TRUE(show->children().empty()) << "the banner leaves 3-4 s after its last frame";
    }
}

// Types 5 and 8 bring both the banner and the special sound, types 3 and 4 only a picture on the
// seat, and type 0 none of these. The pair 4 and 5 fixes the edge between a plain and a special
// win.
INSTANTIATE_TEST_SUITE_P(
    ByType, DZShowdown,
    ::testing::Values(ShowdownCase{"AStraightWonByTheUser", 5, true, "youxineitishizi2_2", true, true},
                      ShowdownCase{"FourOfAKindLost", 8, false, "youxineitishizi2_5", true, true},
                      ShowdownCase{"TwoPairsNoBanner", 3, false, "youxineitishizi1_9", false, false},
                      ShowdownCase{"ThreeOfAKind", 4, false, "youxineitishizi2_1", false, false},
                      ShowdownCase{"EveryoneElseFolded", 0, true, "", false, false}),
    logintest::CaseName());

struct ReliefCase {
    const char* name;
    std::int64_t coins;
    std::size_t queries;
};

void PrintTo(const ReliefCase& c, std::ostream* out) {
    *out << c.name;
}

class DZHandRelief : public DZHand, public ::testing::WithParamInterface<ReliefCase> {};

// The user loses to chair 3 and is left with the case's coins. The query must go out once and only
// below the bound: 39 coins ask, 40 do not.
TEST_P(DZHandRelief, AHandEndingBelowTwoFifthsOfTwoBaseBetsAsksForReliefMoney) {
    seated(0, {3});
    push(100, "GameStartToClient", handStart({0, 3}, {0x21, 0x3D}, 3, 0, 3, 3));
    // Anything sent while sitting down or dealing is dropped, so a query counted below can only
    // come from the end of the hand.
    host.clearSent();
    push(103, "GameEndToClient", showdown(0, Json::array({3}), nine(std::int64_t{0}, {{0, GetParam().coins}})));
    EXPECT_EQ(host.sentTo(151, 16).size(), GetParam().queries);
    // The session's own sum is updated in both cases, whether or not the query goes out.
    EXPECT_EQ(session().HCUserInfo["Score"], GetParam().coins);
}

INSTANTIATE_TEST_SUITE_P(AtBase100, DZHandRelief,
                         ::testing::Values(ReliefCase{"ThirtyNineCoins", 39, 1}, ReliefCase{"FortyCoins", 40, 0}),
                         logintest::CaseName());

// The chips a hand leaves with the user and the take-in limits that must follow from them.
struct LimitsAfterHandCase {
    const char* name;
    std::int64_t coins;                // at the table's entry, before 20000 are taken in
    std::int64_t chipsAfter, maxTake, minTake;
};

void PrintTo(const LimitsAfterHandCase& c, std::ostream* out) {
    *out << c.name;
}

class DZTakeInAfterHand : public DZHand, public ::testing::WithParamInterface<LimitsAfterHandCase> {};

// The take-in limits follow the chips the hand left on the table: at most 400 base bets on it, at
// least 200, no more than the coins off it.
TEST_P(DZTakeInAfterHand, TheLimitsFollowTheChipsTheHandLeft) {
    const LimitsAfterHandCase& t = GetParam();
    seated(0, {3}, t.coins);
    push(200, "UserTakeScore", {{"ChairID", 0}, {"TakeScore", 20000}});
    // Checks the start before the hand: with 20000 chips on the table at most 20000 more fit under
    // the cap of 40000, and fewer if the coins off the table do not reach that far.
    ASSERT_EQ(view->screen.maxTake, std::min<std::int64_t>(20000, t.coins - 20000));
    push(100, "GameStartToClient", handStart({0, 3}, {0x21, 0x3D}, 3, 0, 3, 3));
    const std::int64_t offTable = t.coins - 20000;
    // The score counts coins and chips together, so the chips left are added to what lies off the
    // table. The next line sends the chips again by themselves, and the two must agree.
    Json end = showdown(0, Json::array({0}), nine(std::int64_t{0}, {{0, offTable + t.chipsAfter}}));
    end["UserTakeScore"] = nine(std::int64_t{0}, {{0, t.chipsAfter}, {3, std::int64_t{9000}}});
    push(103, "GameEndToClient", end);
    EXPECT_EQ(view->screen.maxTake, t.maxTake);
    EXPECT_EQ(view->screen.minTake, t.minTake);
}

// With 26000 chips the maximum is 40000 - 26000 = 14000, and the minimum is 0 because 20000 is
// already passed. With 5000 they are 35000 and 15000. In the last case 32000 would fit on the
// table, but only 10000 coins lie off it, so the maximum is 10000; the minimum expected there is
// 0.
INSTANTIATE_TEST_SUITE_P(
    AtBase100, DZTakeInAfterHand,
    ::testing::Values(LimitsAfterHandCase{"ChipsWon", 100000, 26000, 14000, 0},
                      LimitsAfterHandCase{"ChipsLost", 100000, 5000, 35000, 15000},
                      LimitsAfterHandCase{"AllChipsLost", 100000, 0, 40000, 20000},
                      LimitsAfterHandCase{"TheCoinsOffTheTableCapTheMaximum", 30000, 8000, 10000, 0}),
    logintest::CaseName());

// Puts something in each place a hand can fill, a board, a side pool, a bet and shown cards, ends
// the hand and checks that it is all gone. The second hand then shows that nothing comes back.
TEST_F(DZHand, TheEndOfTheShowdownClearsTheTableReportsReadyAndTheNextHandStartsClean) {
    seated(0, {3, 6});
    push(100, "GameStartToClient", handStart({0, 3, 6}, {0x21, 0x3D}, 3, 6, 0, 3));
    push(101, "SendCardToClient", board(Json::array({0x11, 0x3D, 0x0A}), 0, Json::array({4000})));
    push(104, "BetScoreToClient", bet(3, 500, 4, 6, 500));
    Json end = showdown(5, Json::array({3}), nine(std::int64_t{90000}));
    // Chair 3's pair of places, 2 * 3 and the one after, so its seat has cards that the clean-up
    // must take away.
    end["HandCardData"][6] = 0x1C;
    end["HandCardData"][7] = 0x1D;
    push(103, "GameEndToClient", end);
    // Lets the showdown's animations run first, so the clean-up meets a table in its final state.
    host.advance(1500);
    host.clearSent();

    // The message that ends the showdown. One frame is enough: the clean-up and the ready report
    // are not spread over time.
    host.inject(150, 109);
    host.advanceFrames(1);
    EXPECT_EQ(readies(), 1u);
    EXPECT_TRUE(view->screen.pubCard->children().empty());
    EXPECT_FALSE(view->screen.circleCard->isVisible());
    EXPECT_FALSE(view->screen.circleCard->getChildByName("tempCard1"));
    EXPECT_FALSE(seat(3)->handCard->getChildByName("tempCard1"));
    EXPECT_FALSE(seat(3)->vectory->isVisible());
    EXPECT_FALSE(view->node("txtSide0")->isVisible());
    // Hiding the side pool is not enough; chips left in the hidden holder would show again with
    // the next side pool.
    EXPECT_TRUE(view->node("txtSide0")->getChildByName("addScore")->children().empty());
    EXPECT_FALSE(view->node("DZ_txtPool")->isVisible());
    // During the hand this label can hold a blind or an action, so it has to go back to the
    // player's id.
    EXPECT_EQ(textOf(seat(3)->txtName), "-13");
    EXPECT_TRUE(view->node("DZ_btnAddScore")->isVisible());

    // Other cards and other roles than in the first hand, so a card or blind carried over would be
    // seen.
    push(100, "GameStartToClient", handStart({0, 3, 6}, {0x0A, 0x1B}, 6, 0, 3, 6));
    host.advance(600);
    EXPECT_TRUE(view->screen.pubCard->children().empty());
    EXPECT_EQ(view->screen.BottomPoolScore, 0);
    // The 500 that chair 3 bet in the last hand must not be added to its new stake.
    EXPECT_EQ(textOf(seat(3)->addScore->getChildByName("txtAddScore")), "100") << "only this hand's blind";
    EXPECT_TRUE(view->screen.circleCard->getChildByName("tempCard1"));
}

}  // namespace
