// The landlord table against two robots: the offline server inside the table's model deals, runs the
// calls, plays the robots from their prompt objects and ends the hand; its replies reach the table's own
// handlers 0.2 s after the request, one chain per request. The client's random generator is seeded, so
// a run deals the same; where a test needs a first caller or a robot's call it seeds for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <ostream>
#include <set>

#include "app/core/HCRandom.h"
#include "app/games/ddz/proto/DDZMsgDefine.h"
#include "app/games/ddz/types/DDZOfflineModel.h"
#include "app/games/ddz/types/DDZOfflineView.h"
#include "ddz_view_fixture.h"
#include "engine/render/SdlRenderer.h"

namespace {

using namespace ddztest;

// A seed under which the next draws of the generator are these (each drawn from low to high).
std::uint32_t seedFor(const std::vector<std::pair<int, int>>& ranges, const std::vector<int>& wanted) {
    // Tries seeds 1 to 99999 in turn, drawing in the order given and leaving a seed at its first
    // wrong draw. The order and the ranges must be those of the code under test, or the seed found
    // gives other results there.
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
        HCRandom::seed(seed);
        bool all = true;
        for (std::size_t i = 0; i < wanted.size() && all; ++i)
            all = HCRandom::between(ranges[i].first, ranges[i].second) == wanted[i];
        // The trial has already used up the draws, so the caller must seed the generator again
        // with the result.
        if (all) return seed;
    }
    // The failure is recorded without stopping the test, which goes on with seed 1.
    ADD_FAILURE() << "no seed gives those draws";
    return 1;
}

// --- the robots' leads

struct LeadCase {
    const char* name;
    const char* hand;
    const char* lead;  // its ranks, strongest first
};
void PrintTo(const LeadCase& c, std::ostream* os) {
    *os << c.name;
}
class RobotLead : public ::testing::TestWithParam<LeadCase> {};

TEST_P(RobotLead, LeadsTheLowestOfTheFirstShapeItHolds) {
    auto server = std::make_shared<DDZOfflineModel>();
    // The hand is written straight into the server's map, so updatePokers has to follow before
    // tipPlay is asked for a lead.
    server->offlinePokers["Left"] = cards(GetParam().hand);
    server->updatePokers("Left");
    std::vector<int> lead = server->tipPlay("Left");
    // Sorting and comparing ranks leaves the tip's card order and the suits out of the test.
    DDZPrompt::sortPokers(lead);
    EXPECT_EQ(ranks(lead), GetParam().lead);
}
// A run leads with its lowest five cards even when it could be longer: 3 to 9 is held in the first
// case, but 76543 is led. In the sixth case the run needs a 7, so one is taken out of the four and
// the bomb is broken.
INSTANTIATE_TEST_SUITE_P(Hands, RobotLead,
                         ::testing::Values(LeadCase{"AStraightBeforeTheRest", "3 4 5 6 7 8 9 9 K", "76543"},
                                           LeadCase{"PairsInARunBeforeSingles", "33 44 55 77 9", "554433"},
                                           LeadCase{"ATripleWithAPair", "666 99 K 2", "99666"},
                                           LeadCase{"NeverABombWhenASingleIsLeft", "6666 9", "9"},
                                           LeadCase{"TheWholeHandWhenItIsOneHand", "5555 xX", "Xx5555"},
                                           LeadCase{"ARunTakesACardOutOfABomb", "3 4 5 6 7777", "76543"},
                                           LeadCase{"OnlyBombsLeadTheLowestBomb", "3333 5555 7777", "3333"}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- the table against the robots

class DDZOffline : public DDZViewTest {
protected:
    DDZOffline() : DDZViewTest("ddz.types.DDZOfflineView") {}

    void SetUp() override {
        DDZViewTest::SetUp();
        // Seeding after the base SetUp replaces whatever state building the table left in the
        // generator.
        HCRandom::seed(7);
        server = std::dynamic_pointer_cast<DDZOfflineModel>(model);
        ASSERT_TRUE(server);
        host.advance(300);  // the three seats and the settings arrive
    }
    // Ready, with the generator seeded so that the first caller is that seat.
    void readyWithFirstCaller(int seat) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(shown("DDZ_Buttons_Wait"));
        // Seat 0 is the user and 2 the right robot. The generator is seeded directly before the
        // tap because the wanted value must be the first draw, from 0 to 2, that Ready causes.
        HCRandom::seed(seedFor({{0, 2}}, {seat}));
        tap("DDZ_Buttons_Wait", "Button_Ready");
    }
    // The robots' next calls are these.
    void robotsWillCall(const std::vector<int>& calls) {
        // One draw from 0 to 1 is expected per call, 1 to call and 0 to decline; {1, 0} makes the
        // next robot call and the one after it decline. Use it after Ready, since Ready draws from
        // the same generator for the first caller.
        HCRandom::seed(seedFor(std::vector<std::pair<int, int>>(calls.size(), {0, 1}), calls));
    }
    // Five host ticks of 50 ms, enough to pass the 0.2 s delay of the replies.
    void replies() { host.advance(250); }
    std::shared_ptr<DDZOfflineModel> server;
};

TEST_F(DDZOffline, TheSeatsAndSettingsArriveAndReadyIsOffered) {
    EXPECT_EQ(seatText("User", "Infos/Text_Nickname"), "Player");
    EXPECT_EQ(seatText("Left", "Infos/Text_Nickname"), "LeftRobot");
    EXPECT_EQ(seatText("Right", "Infos/Text_Nickname"), "RightRobot");
    EXPECT_EQ(model->state().playerBySeat("Left")->shown.status, "ddz_statu_ready");
    EXPECT_TRUE(model->gameInfo().callGrabMode());
    EXPECT_TRUE(shown("DDZ_Buttons_Wait"));
    EXPECT_TRUE(enabled("DDZ_Buttons_Wait", "Button_Ready"));
}

TEST_F(DDZOffline, ADealGivesEverySeatSeventeenAndTheBottomThreeOfTheWholeDeck) {
    readyWithFirstCaller(0);
    // The server's own hands are already set when Ready has been sent, so they are read here
    // without waiting for the replies.
    std::vector<int> all = server->pokersLandlord;
    EXPECT_EQ(all.size(), 3u);
    for (const char* seat : {"User", "Left", "Right"}) {
        EXPECT_EQ(server->offlinePokers[seat].size(), 17u) << seat;
        all.insert(all.end(), server->offlinePokers[seat].begin(), server->offlinePokers[seat].end());
    }
    std::sort(all.begin(), all.end());
    std::vector<int> deck(54);
    std::iota(deck.begin(), deck.end(), 0);
    // Three hands of 17 and the bottom three make 54 cards; once sorted they must equal 0 to 53,
    // so a duplicate or a missing card fails as well as a wrong count.
    EXPECT_EQ(all, deck);
}

TEST_F(DDZOffline, TheBottomCardsComeFromTheWholeDeck) {
    // 100 seeded deals: a fair deal puts about 39 of every 54 bottom cards below the spades.
    int belowTheSpades = 0;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        HCRandom::seed(seed);
        // Each request makes the server deal again at once. The host is not advanced in between,
        // so the loop reads the server's cards and not the table's.
        server->sendGameMsg(DDZMsgDefine::PLAYER_READY, Json(DDZMsgBody::empty()));
        ASSERT_EQ(server->pokersLandlord.size(), 3u);
        belowTheSpades += static_cast<int>(std::count_if(
            server->pokersLandlord.begin(), server->pokersLandlord.end(), [](int n) { return n < 39; }));
    }
    // About 217 of the 300 are expected (300 × 39 / 54). The limit of 150 is far enough below that
    // for chance, while bottom cards taken only from 39 upwards would give 0.
    EXPECT_GT(belowTheSpades, 150) << "of 300 bottom cards";
}

TEST_F(DDZOffline, WithTheRightRobotFirstFourRepliesArriveTogetherAndEndAtTheUsersCall) {
    readyWithFirstCaller(2);
    // Three ticks stop short of the 0.2 s delay; the two that follow bring the total to 250 ms.
    host.advance(150);
    EXPECT_TRUE(row()->children().empty()) << "nothing before 0.2 s";
    host.advance(100);
    EXPECT_EQ(row()->children().size(), 17u);
    EXPECT_TRUE(model->state().playerBySeat("Right")->shown.status);
    EXPECT_TRUE(model->state().playerBySeat("Left")->shown.status);
    // The seed was chosen for the first caller alone, so the test leaves open whether a robot has
    // called, and accepts either group of buttons.
    EXPECT_TRUE(shown("DDZ_Buttons_Call") || shown("DDZ_Buttons_Grab"));
    EXPECT_EQ(server->waitPlayerID, "User");
    // Both robots have had their turn and the user is the third to be asked.
    EXPECT_EQ(server->grabTimes, 2);
}

TEST_F(DDZOffline, TheSeedSettingMakesEveryTableDealTheSameHandWhateverTheGeneratorWasAt) {
    // The destructor removes the variable even when an ASSERT returns early, so later tests in
    // this process do not inherit the fixed deal.
    struct Setting {
        Setting() { ::setenv(DDZOfflineModel::kSeedSetting, "20261227", 1); }
        ~Setting() { ::unsetenv(DDZOfflineModel::kSeedSetting); }
    } setting;
    std::vector<std::vector<int>> hands;
    std::vector<std::string> firstCallers;
    // Two different states of the generator beforehand show that the equal hands come from the
    // setting.
    for (std::uint32_t before : {11u, 12u}) {
        HCRandom::seed(before);
        enter("ddz.DDZView");  // another scene first, so the offline table is built anew
        view = std::dynamic_pointer_cast<DDZView>(enter("ddz.types.DDZOfflineView"));
        ASSERT_TRUE(view);
        model = std::dynamic_pointer_cast<DDZModel>(view->getMod());
        server = std::dynamic_pointer_cast<DDZOfflineModel>(model);
        ASSERT_TRUE(server);
        host.advance(300);
        // Ready is tapped directly, because readyWithFirstCaller would seed the generator itself
        // and hide what the setting does.
        tap("DDZ_Buttons_Wait", "Button_Ready");
        hands.push_back(server->offlinePokers["User"]);
        firstCallers.push_back(server->waitPlayerID);
    }
    EXPECT_EQ(hands[0].size(), 17u);
    EXPECT_EQ(hands[0], hands[1]);
    EXPECT_EQ(firstCallers[0], firstCallers[1]);
    // The setting is read again on each call: the same function gives 20261227 here and nullopt
    // once the variable has been changed below.
    EXPECT_EQ(DDZOfflineModel::dealSeed(), std::optional<std::uint32_t>(20261227));
    ::setenv(DDZOfflineModel::kSeedSetting, "12x", 1);
    // The whole text must be a number; the digits before the x are not used on their own.
    EXPECT_EQ(DDZOfflineModel::dealSeed(), std::nullopt) << "not a number: the time seed stays";
}

struct CallRoundCase {
    const char* name;
    int userFirst;                // the user calls first
    std::vector<int> robots;      // then Right, then Left
    std::optional<int> userLast;  // the user's fourth call, when there is one
    const char* landlord;         // "" for a new deal
    // The expected highest call; it is not looked at when the case ends in a new deal.
    int standing;
};
void PrintTo(const CallRoundCase& c, std::ostream* os) {
    *os << c.name;
}
// The fixture is already a GoogleTest test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class OfflineCalls : public DDZOffline, public ::testing::WithParamInterface<CallRoundCase> {};

TEST_P(OfflineCalls, TheFirstCallerCallsAFourthTimeUnlessTheOthersDeclined) {
    const CallRoundCase& c = GetParam();
    readyWithFirstCaller(0);
    replies();
    // Seeded after the deal has arrived and before the user's tap, because the server runs the
    // robots' calls in answer to that tap.
    robotsWillCall(c.robots);
    tap(shown("DDZ_Buttons_Call") ? "DDZ_Buttons_Call" : "DDZ_Buttons_Grab",
        c.userFirst ? "Button_Call" : "Button_UnCall");
    replies();
    // This asks whether there is a fourth call at all; a value of 0 still enters the branch and
    // declines.
    if (c.userLast) {
        ASSERT_EQ(server->waitPlayerID, "User");
        const char* group = shown("DDZ_Buttons_Call") ? "DDZ_Buttons_Call" : "DDZ_Buttons_Grab";
        // The two groups name their buttons differently, so the button has to be chosen from the
        // group that is showing.
        tap(group, *c.userLast
                       ? (std::string(group) == "DDZ_Buttons_Call" ? "Button_Call" : "Button_Grab")
                       : (std::string(group) == "DDZ_Buttons_Call" ? "Button_UnCall" : "Button_UnGrab"));
        replies();
    }
    if (*c.landlord) {
        EXPECT_EQ(server->landlordPlayerID, c.landlord);
        EXPECT_EQ(server->grabScore, c.standing);
        EXPECT_EQ(model->gameInfo().scoreCall, c.standing);
        EXPECT_EQ(model->gameInfo().playerLastPlay.has_value(), true);
        const DDZPlayer& landlord = *model->state().playerBySeat(c.landlord);
        // The landlord has 17 cards and the bottom 3. A robot may already have led by now, so the
        // cards on the table are added to those still in hand: a lead of five leaves 15 + 5.
        EXPECT_EQ(landlord.pokerSize + static_cast<int>(landlord.shown.table.size()), 20) << "its lead shown";
        EXPECT_TRUE(model->state().playerBySeat("Left")->isShowdown);
    } else {
        const auto& calls = view->modules().calls;
        // The sound is counted once for the first deal and once for the new one.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "sound.playSound Audio_Step_Deal_Card"), 2)
            << "a new deal";
        EXPECT_EQ(row()->children().size(), 17u);
        std::vector<int> shownHand = model->state().playerUser().pokers;
        std::vector<int> dealt = server->offlinePokers["User"];
        // Both are sorted because the order in the row need not be the order dealt.
        std::sort(shownHand.begin(), shownHand.end());
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(shownHand, dealt) << "the row shows the new deal";
    }
}
// In the first case nobody answers the user's call, so no fourth is asked for. In the second the
// user is asked again although everyone declined, and a second decline brings the new deal. In the
// third the right robot raises the standing call from 1 to 2, and it stays there when the user
// gives up.
INSTANTIATE_TEST_SUITE_P(
    Rounds, OfflineCalls,
    ::testing::Values(
        CallRoundCase{"OneThenTwoDeclinesMakeTheFirstLandlord", 1, {0, 0}, std::nullopt, "User", 1},
        CallRoundCase{"NobodyCallsAndANewDealFollows", 0, {0, 0}, 0, "", 0},
        CallRoundCase{"AFourthDeclineLeavesTheSecondCaller", 1, {1, 0}, 0, "Right", 2}),
    [](const auto& test) { return std::string(test.param.name); });

// Plays the user's turns with Prompt and Play (the weakest card when leading) until the hand ends.
class OfflineGame : public DDZOffline {
protected:
    bool gameOverShown() const {
        const auto& calls = view->modules().calls;
        // Only the start is compared, because the recorded call carries the result record after
        // its name.
        return std::any_of(calls.begin(), calls.end(),
                           [](const std::string& c) { return c.starts_with("gameresult.showWithInfo"); });
    }
    void playUntilTheEnd(const std::function<void(int turn)>& everyTurn = {}) {
        // The limit of 200 turns ends the loop when the table is stuck; callers check
        // gameOverShown afterwards to tell that from a finished hand.
        for (int turn = 0; turn < 200 && !gameOverShown(); ++turn) {
            if (everyTurn) everyTurn(turn);
            if (shown("DDZ_Buttons_Call")) {
                tap("DDZ_Buttons_Call", "Button_Call");
            } else if (shown("DDZ_Buttons_Grab")) {
                tap("DDZ_Buttons_Grab", "Button_UnGrab");
            } else if (shown("DDZ_Buttons_Play")) {
                if (enabled("DDZ_Buttons_Play", "Button_Prompt")) {
                    tap("DDZ_Buttons_Play", "Button_Prompt");
                    // The tap on Prompt can change the buttons, so both conditions are looked up
                    // again before Play is tapped.
                    if (shown("DDZ_Buttons_Play") && enabled("DDZ_Buttons_Play", "Button_Play"))
                        tap("DDZ_Buttons_Play", "Button_Play");
                } else {
                    // With Prompt disabled nothing is selected yet, so the automatic choice
                    // selects a card before Play is tapped.
                    view->gameButtons.onAutoActionPoker();
                    tap("DDZ_Buttons_Play", "Button_Play");
                }
            }
            // Time also moves on when no buttons are showing, which lets replies still under way
            // arrive.
            replies();
        }
    }
};

TEST_F(OfflineGame, AWholeHandEndsWithItsScoreAndReadyDealsAgain) {
    readyWithFirstCaller(0);
    replies();
    playUntilTheEnd();
    ASSERT_TRUE(gameOverShown());
    const auto& calls = view->modules().calls;
    const auto result = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.starts_with("gameresult.showWithInfo");
    });
    // The prefix is cut off together with its trailing space, which leaves just the JSON record to
    // parse.
    const Json record = Json::parse(result->substr(std::string("gameresult.showWithInfo ").size()));
    const bool userOut = model->state().playerUser().pokers.empty();
    // The user wins by running out of cards or as the partner of the one who did. With Left as
    // landlord, a last card from Right is a win for the user and a last card from Left is a loss.
    const bool userWins =
        userOut || (server->lastPlayerID != server->landlordPlayerID && server->landlordPlayerID != "User");
    EXPECT_EQ(record["overScores"], Json({0, userWins ? 1 : 0, 0}));
    EXPECT_EQ(record["score"], userWins ? 1 : 0);

    host.advance(1200);  // the reset
    EXPECT_TRUE(shown("DDZ_Buttons_Wait"));
    EXPECT_EQ(model->state().playerBySeat("Left")->shown.status, "ddz_statu_ready");
    tap("DDZ_Buttons_Wait", "Button_Ready");
    replies();
    EXPECT_EQ(row()->children().size(), 17u);
}

TEST_F(DDZOffline, AtTheEndTheUsersCardsLeftShowAtItsSeatLikeTheRobots) {
    readyWithFirstCaller(0);
    replies();
    // Both robots decline, so the user becomes landlord with 17 + 3 = 20 cards.
    robotsWillCall({0, 0});
    tap(shown("DDZ_Buttons_Call") ? "DDZ_Buttons_Call" : "DDZ_Buttons_Grab", "Button_Call");
    replies();
    ASSERT_EQ(server->landlordPlayerID, "User");
    // A copy taken before the hand ends, sorted strongest first like the cards shown at the seat,
    // so the two can be compared directly.
    std::vector<int> left = server->offlinePokers["User"];
    DDZPrompt::sortPokers(left);
    ASSERT_EQ(left.size(), 20u);
    // The left robot is down to one card and plays it out.
    server->waitPlayerID = "Left";
    server->offlinePokers["Left"] = {server->offlinePokers["Left"].front()};
    server->sendGameMsg(DDZMsgDefine::OUT_POKER,
                        Json(DDZMsgBody::cardData({server->offlinePokers["Left"].front()})));
    replies();
    EXPECT_TRUE(row()->children().empty());
    EXPECT_EQ(model->state().playerUser().shown.table, left);
    // The right robot has not played, so its full hand of 17 is shown.
    EXPECT_EQ(model->state().playerBySeat("Right")->shown.table.size(), 17u);
    host.advance(1200);  // the reset clears every seat's table area
    EXPECT_TRUE(model->state().playerUser().shown.table.empty());
}

class OfflineShots : public OfflineGame {
protected:
    void SetUp() override {
        OfflineGame::SetUp();
        auto renderer = engine::SdlRenderer::createHeadless();
        // Checked before the renderer is handed to the director, so a failed creation stops the
        // set-up here.
        ASSERT_TRUE(renderer);
        engine::Director::get().setRenderer(std::move(renderer));
    }
    void shoot(const std::string& name) {
        // Two frames run first so that changes just made are in the scene before it is drawn and
        // read back.
        runFrames(2);
        engine::Director::get().drawScene();
        const engine::Image picture = engine::Director::get().renderer().readPixels();
        const auto folder = std::filesystem::path(HC_BINARY_DIR) / "ddz-shots";
        std::filesystem::create_directories(folder);
        std::string error;
        // The picture is not compared with another; the test fails only if it cannot be saved. A
        // later run overwrites the file of the same name.
        EXPECT_TRUE(picture.savePng((folder / (name + ".png")).string(), &error)) << error;
    }
};

TEST_F(OfflineShots, MidHandAndAtTheEnd) {
    readyWithFirstCaller(0);
    replies();
    bool midShot = false;
    // The callback runs before the user's move in each turn, so the flag keeps the first turn that
    // fits and later ones do not replace the picture.
    playUntilTheEnd([&](int) {
        DDZTableState& table = model->state();
        // Both robots have played, so both open hands are drawn.
        if (!midShot && !table.playerBySeat("Left")->shown.showdown.empty() &&
            !table.playerBySeat("Right")->shown.showdown.empty() && shown("DDZ_Buttons_Play")) {
            shoot("offline-mid-hand");
            midShot = true;
        }
    });
    // Fails when no turn had both open hands and the play buttons showing at once, so a missing
    // picture is noticed.
    EXPECT_TRUE(midShot);
    ASSERT_TRUE(gameOverShown());
    host.advance(100);
    shoot("offline-game-over");
}

}  // namespace
