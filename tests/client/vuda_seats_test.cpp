// The fishing table's seats, firing, leaving, relief money and surf against the test host: shot ids and
// the refusals that give their count back, a held touch that fires every fifth tick within its angle, the
// seat's coins, barrel and turns, the cannon's fire animation, the exit confirmation, the relief and
// recharge offers one at a time, and the surf's sweep over thirty ticks.
#include <gtest/gtest.h>

#include "app/HCServices.h"
#include "app/games/vuda/VUDAView.h"
#include "app/games/vuda/modules/component/VUDASound.h"
#include "app/modules/prompt/modules/HCPromptView.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ImageView.h"
#include "layout/Timeline.h"
#include "support/CaseNames.h"
#include "vuda_fixture.h"

namespace {

using namespace vudatest;

// ---- rules -----------------------------------------------------------------------------------------

struct ShotIdCase {
    const char* name;
    int chair;
    // Counts above 99999999 are allowed and make the id longer than nine digits.
    std::int64_t count;
    // Needs 64 bits: 3123456789 is beyond a signed 32-bit integer.
    std::int64_t id;
};
void PrintTo(const ShotIdCase& c, std::ostream* out) {
    *out << c.name;
}
class VUDAShotIds : public ::testing::TestWithParam<ShotIdCase> {};

// The id is joined from digits, not added up: chair 2 with count 17 gives 2 and 00000017. The row
// with nine digits shows the difference, since 3 * 100000000 + 123456789 would be 423456789, not
// 3123456789. For chair 0 the leading zeros vanish and the id is the count.
TEST_P(VUDAShotIds, AreTheChairDigitThenTheCountInEightDigits) {
    EXPECT_EQ(VUDARules::shotID(GetParam().chair, GetParam().count), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(Chairs, VUDAShotIds,
                         ::testing::Values(ShotIdCase{"chairZeroIsTheCount", 0, 1, 1},
                                           ShotIdCase{"chairTwoSeventeenth", 2, 17, 200000017},
                                           ShotIdCase{"chairOneLastOfEightDigits", 1, 99999999, 199999999},
                                           ShotIdCase{"chairThreeNineDigits", 3, 123456789, 3123456789}),
                         casenames::ByName());

TEST(VUDARefusals, NameTheirShotByTheEchoedIdElseTheOldestWaiting) {
    VUDATableState table;
    // The ids wait in the order they were sent, so 1 is the oldest.
    for (const std::int64_t id : {1, 2, 3, 4})
        table = VUDARules::shotSent(std::move(table), id);
    // The second argument says whether the shot was accepted. A refusal returns the id whose count
    // is to be given back, and it may come from the middle of the queue: 1, 2 and 4 still wait.
    EXPECT_EQ(VUDARules::shotAnswered(table, false, 3), 3);
    // An accepted shot leaves the queue too but returns nothing, because no count is given back.
    // Now 2 and 4 wait.
    EXPECT_EQ(VUDARules::shotAnswered(table, true, 1), std::nullopt);
    EXPECT_EQ(VUDARules::shotAnswered(table, false, 0), 2) << "no echo: the oldest still waiting";
    // An id that no longer waits must not fall back to the oldest one, or shot 4 would be taken
    // for refused.
    EXPECT_EQ(VUDARules::shotAnswered(table, false, 3), std::nullopt) << "answered already";
    EXPECT_EQ(table.pendingShots, (std::deque<std::int64_t>{4}));
    EXPECT_EQ(VUDARules::shotAnswered(table, false, 4), 4);
    EXPECT_EQ(VUDARules::shotAnswered(table, false, 0), std::nullopt) << "nothing waits";
}

// The turn runs at 1000 degrees a second in either direction: 60 degrees take 0.06 s. 200 degrees
// would take 0.2 s and are held to 0.1 s. Exactly 30 degrees, from 10 to 40, still counts as at
// once.
TEST(VUDABarrel, TurnsAtOnceUpToThirtyDegreesElseOverAtMostATenthOfASecond) {
    EXPECT_EQ(VUDARules::barrelTurnSeconds(0, 20), 0);
    EXPECT_EQ(VUDARules::barrelTurnSeconds(10, 40), 0);
    EXPECT_DOUBLE_EQ(VUDARules::barrelTurnSeconds(0, 60), 0.06);
    EXPECT_DOUBLE_EQ(VUDARules::barrelTurnSeconds(100, 40), 0.06);
    EXPECT_DOUBLE_EQ(VUDARules::barrelTurnSeconds(0, 200), 0.1);
}

// ---- the table ---------------------------------------------------------------------------------------

class VUDASeatsTable : public VUDATable {
protected:
    void TearDown() override {
        // The repeated call holds a pointer to this fixture, so it must end before the fixture
        // goes.
        services().HCUtilsCoroutine().stopByKey("tick");
        VUDATable::TearDown();
    }
    // Counts the 50 ms runs of the keyed calls from now on.
    void countTicks() {
        // Ends a counter left from an earlier call, so that tick 1 is the first one after this
        // point.
        services().HCUtilsCoroutine().stopByKey("tick");
        ticks_ = 0;
        // The -1 repeats the call until it is stopped by its key.
        services().HCUtilsCoroutine().waitByKey(
            "tick", 0, [this](const std::any&) { ++ticks_; }, {}, -1);
    }
    // Moves the clock in steps of 10 ms, finer than a tick, so it stops soon after the wanted tick
    // and not a whole tick later. Call countTicks first: without a running counter the loop does
    // not end.
    void untilTick(int tick) {
        while (ticks_ < tick)
            host.advance(10);
    }
    // Takes an index into the host's list of sent messages, usually its size before the action,
    // and decodes the shots (150/101) from there on. Other messages are skipped.
    std::vector<Json> shotsSentAfter(std::size_t from) {
        std::vector<Json> shots;
        for (std::size_t i = from; i < host.sent().size(); ++i) {
            if (host.sent()[i].mainCmd == 150 && host.sent()[i].subCmd == 101)
                shots.push_back(host.decodeSent(host.sent()[i], "by.message.ByFire"));
        }
        return shots;
    }
    // The user's game record: coins and cannon.
    void myGame(int chair, std::int64_t coins, std::int64_t cannon) {
        by(205, "ByNotifyPlayer", {{"Players", {{{"ChairID", chair}, {"CurCannon", cannon}, {"FishScore", coins}}}}});
    }
    // With an id of 0 the field is left out, which stands for a server that refuses without naming
    // the shot.
    void refused(int code, std::int64_t bulletID) {
        Json body = {{"ErrorCode", code}};
        if (bulletID) body["BulletID"] = bulletID;
        by(101, "ByNotifyFire", body);
    }
    // The last entry of the scene's list is the alert on top. The result is null when there is no
    // scene or alert, when the popup is already gone, or when it is of another type.
    static std::shared_ptr<HCPromptView> topAlert() {
        auto scene = services().HCUIManager().HCCurrentScene();
        if (!scene || scene->nodeArray.empty()) return nullptr;
        return std::dynamic_pointer_cast<HCPromptView>(scene->nodeArray.back().popup.lock());
    }
    static std::size_t openAlerts() {
        auto scene = services().HCUIManager().HCCurrentScene();
        return scene ? scene->nodeArray.size() : 0;
    }
    // Presses the confirm button and runs 30 frames so that the alert can close. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void pressDone() {
        auto alert = std::dynamic_pointer_cast<HCPromptAlertView>(topAlert());
        ASSERT_TRUE(alert);
        alert->onClickDone();
        runFrames(30);
    }
    // Presses the other button, which leaves the table both in the exit question and in the
    // recharge offer.
    void pressBack() {
        auto alert = std::dynamic_pointer_cast<HCPromptAlertView>(topAlert());
        ASSERT_TRUE(alert);
        alert->onClickBack();
        runFrames(30);
    }

    int ticks_ = 0;
};

TEST_F(VUDASeatsTable, AHeldTouchFiresAtOnceThenEveryFifthTickWhileTheAimIsWithinAHundredDegrees) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // Started right before the touch, so the ticks counted here line up with those of the repeated
    // fire.
    countTicks();
    const std::size_t before = host.sent().size();
    // The count is static and goes on from test to test, so the expected id is worked out from its
    // present value.
    const std::int64_t count = VUDAView::BulletID;
    // The point lies straight above the LD pivot at (400, 49), hence the angle 0 in the message.
    view->screen.gameAction->fireStart({400, 300});
    std::vector<Json> shots = shotsSentAfter(before);
    ASSERT_EQ(shots.size(), 1u) << "the first shot goes at once";
    EXPECT_EQ(shots[0], (Json{{"FishID", 0},
                              {"BulletX", 400},
                              {"BulletY", 300},
                              {"BulletAngle", 0},
                              {"BulletID", VUDARules::shotID(0, count + 1)}}));
    EXPECT_EQ(view->screen.gameAction->fireCount(), 1);
    EXPECT_EQ(view->screen.shown.sounds.back(), VUDASound::Fire);
    ASSERT_EQ(view->screen.gameBullets.size(), 1u) << "drawn at once: the coins cover the cannon";

    // The repeat waits five full ticks after the first shot: nothing more at tick 4, the second
    // shot at tick 5, the third at tick 10.
    untilTick(4);
    EXPECT_EQ(shotsSentAfter(before).size(), 1u);
    untilTick(5);
    EXPECT_EQ(shotsSentAfter(before).size(), 2u);
    // Level with the pivot on the right: 90 degrees, still a shot.
    view->screen.gameAction->fireMove({500, 49});
    untilTick(10);
    shots = shotsSentAfter(before);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_DOUBLE_EQ(shots[2]["BulletAngle"].get<double>(), 90);
    // (600, 0) lies at 103.8 degrees: nothing goes, the repeat goes on.
    view->screen.gameAction->fireMove({600, 0});
    untilTick(20);
    // Ticks 15 and 20 have passed without a shot, because 103.8 degrees is beyond the limit of
    // 100.
    EXPECT_EQ(shotsSentAfter(before).size(), 3u);
    EXPECT_TRUE(services().HCUtilsCoroutine().isWaiting(VUDAAction::kFireKey));
    // A second finger only aims.
    view->screen.gameAction->fireStart({400, 500});
    // A new touch would fire at once, but the repeat is already running, so this one just moves
    // the aim. Its point is straight above the pivot again, and the next shot goes at tick 25 in
    // the old rhythm.
    EXPECT_EQ(shotsSentAfter(before).size(), 3u);
    untilTick(25);
    EXPECT_EQ(shotsSentAfter(before).size(), 4u);
    view->screen.gameAction->fireEnd();
    // Long enough for the shots that would have come at ticks 30, 35 and 40.
    untilTick(40);
    EXPECT_EQ(shotsSentAfter(before).size(), 4u);
    EXPECT_FALSE(services().HCUtilsCoroutine().isWaiting(VUDAAction::kFireKey));
}

TEST_F(VUDASeatsTable, ShotIdsCountOnAcrossVisitsAndTwentyInFlightBlockTheNext) {
    // Sets the static count so that the next shot is number 17.
    VUDAView::BulletID = 16;
    auto view = open();
    ASSERT_TRUE(view);
    seated(2, 0);
    std::size_t before = host.sent().size();
    // The user on chair 2 sits at RD, so this aims straight up. _fire is called directly and sends
    // one shot without starting the repeat.
    view->screen.gameAction->fireMove({720, 300});
    view->screen.gameAction->_fire();
    ASSERT_EQ(shotsSentAfter(before).size(), 1u);
    EXPECT_EQ(shotsSentAfter(before)[0]["BulletID"], 200000017);

    // With the first shot already in flight, 19 of these 25 calls get through and 6 are blocked.
    // The ids in flight are 17 to 36 after the chair digit.
    for (int i = 0; i < 25; ++i)
        view->screen.gameAction->_fire();
    EXPECT_EQ(shotsSentAfter(before).size(), 20u);
    EXPECT_EQ(view->screen.gameAction->fireCount(), 20);
    // A refused shot gives its count back: one more may go.
    refused(2, 200000020);
    // The refusal names shot 20, one of those in flight, and brings the count from 20 to 19.
    EXPECT_EQ(view->screen.gameAction->fireCount(), 19);
    EXPECT_FALSE(view->screen.gameBullets.at(200000020)->isActive()) << "drawn already, it flies no further";
    EXPECT_TRUE(view->screen.shown.nets.empty()) << "and opens no net";
    view->screen.gameAction->fireMove({720, 300});
    view->screen.gameAction->_fire();
    EXPECT_EQ(shotsSentAfter(before).size(), 21u);

    // The next visit continues the run's count.
    ui().showScene(halltest::kRoomListView);
    runFrames(2);
    view = open();
    ASSERT_TRUE(view);
    seated(2, 0);
    before = host.sent().size();
    view->screen.gameAction->fireMove({720, 300});
    view->screen.gameAction->_fire();
    ASSERT_EQ(shotsSentAfter(before).size(), 1u);
    // 38 follows from 17 to 36 for the first twenty shots and 37 for the one after the refusal. So
    // the blocked calls used up no id, and closing the table did not reset the count.
    EXPECT_EQ(shotsSentAfter(before)[0]["BulletID"], 200000038);
}

TEST_F(VUDASeatsTable, ShotsBeyondTheCoinsAreSentButDrawnOnlyWhenAcceptedAndARefusalGivesTheCountBack) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // 900 coins do not cover a cannon of 1000, so the client cannot draw the shot by itself.
    myGame(0, 900, 1000);
    const std::size_t before = host.sent().size();
    view->screen.gameAction->fireMove({400, 300});
    view->screen.gameAction->_fire();
    view->screen.gameAction->_fire();
    const std::vector<Json> shots = shotsSentAfter(before);
    ASSERT_EQ(shots.size(), 2u);
    // Both shots count as in flight although neither is on the screen yet.
    EXPECT_EQ(view->screen.gameAction->fireCount(), 2);
    EXPECT_TRUE(view->screen.gameBullets.empty());
    // The server takes the first (a credit came meanwhile) and refuses the second without naming it.
    by(101, "ByNotifyFire",
       {{"ErrorCode", 0},
        {"ChairID", 0},
        {"FishScore", 50},
        {"BulletID", shots[0]["BulletID"]},
        {"CurCannon", 1000},
        {"BulletAngle", 0},
        {"BulletX", 400},
        {"BulletY", 300}});
    // The answer draws the shot now. For a shot drawn when it was sent, the same answer would draw
    // nothing more.
    EXPECT_EQ(view->screen.gameBullets.size(), 1u);
    // This refusal carries no id, so it goes to the oldest shot still waiting. The first was taken
    // off the queue by its acceptance, which leaves the second.
    refused(1, 0);
    // The acceptance did not lower the count, since that bullet is still flying; the refusal alone
    // brings it from 2 to 1.
    EXPECT_EQ(view->screen.gameAction->fireCount(), 1) << "the refused one, not the accepted one";
    EXPECT_TRUE(view->screen.gameBullets.at(shots[0]["BulletID"].get<std::int64_t>())->isActive());
    EXPECT_TRUE(view->table().pendingShots.empty());
}

TEST_F(VUDASeatsTable, ASeatShowsGroupedCoinsTheBarrelOfItsLevelAndTurnsItsBarrel) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // The coins are grouped in fours from the right, which gives 1,2345,6789. A cannon of 999 is
    // the highest value of level 1.
    myGame(0, 123456789, 999);
    VUDAPlayer* me = view->screen.player(VUDASeat::LD);
    ASSERT_TRUE(me);
    auto coins = std::dynamic_pointer_cast<engine::ui::Text>(me->child("Info/Info/Text_Coin"));
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->string(), "1,2345,6789");
    EXPECT_FALSE(me->entitySwitch()) << "the record's own level plays no switch";

    auto barrel = std::dynamic_pointer_cast<engine::Sprite>(me->child("Cannon/Node_Barrel/Sprite_Barrel"));
    ASSERT_TRUE(barrel);
    const std::pair<std::int64_t, const char*> levels[] = {
        {999, "vuda_barrel_1.png"}, {1000, "vuda_barrel_2.png"}, {5000, "vuda_barrel_3.png"}};
    // Goes through the three levels in rising order. The first value repeats the cannon of the
    // record; the next two change the level.
    for (const auto& [cannon, picture] : levels) {
        by(105, "ByNotifyChangeCannon", {{"ChairID", 0}, {"Cannon", cannon}});
        ASSERT_TRUE(barrel->spriteFrame()) << cannon;
        EXPECT_EQ(barrel->spriteFrame()->name, picture) << cannon;
        EXPECT_EQ(me->getCannonType(), VUDARules::bulletLevel(cannon));
    }
    EXPECT_TRUE(me->entitySwitch()) << "a change flashes";
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(me->child("Cannon/Level/Text_Level"))->string(),
              "5000");
    // Energy at the same level: the glow, no switch.
    const auto switchTimeline = layout::animationOf(*me->entitySwitch());
    ASSERT_TRUE(switchTimeline);
    // Lets the flash of the last level change run out, so that a playing timeline after the energy
    // message could come from that message alone.
    runFrames(60);
    EXPECT_FALSE(switchTimeline->isPlaying());
    by(204, "ByNotifyEnergyCannon", {{"ChairID", 0}, {"EnergyCannon", true}});
    EXPECT_FALSE(switchTimeline->isPlaying());
    ASSERT_TRUE(me->nodeEnergy());
    EXPECT_TRUE(me->nodeEnergy()->isVisible());
    by(204, "ByNotifyEnergyCannon", {{"ChairID", 0}, {"EnergyCannon", false}});
    EXPECT_FALSE(me->nodeEnergy()->isVisible()) << "hidden, kept";

    auto node = me->child("Cannon/Node_Barrel");
    // The order matters, as each turn starts where the last one ended: 0 to 20 is at once, 20 to
    // 80 is 60 degrees and takes 0.06 s, 80 to -120 is 200 degrees and meets the limit of 0.1 s.
    const std::pair<double, double> turns[] = {{20, 0}, {80, 0.06}, {-120, 0.1}};
    for (const auto& [angle, seconds] : turns) {
        me->updateCannonAngle(angle);
        const auto action = node->getActionByTag(VUDAPlayer::kBarrelTurnAction);
        if (seconds == 0) {
            // A turn at once runs no action, and the rotation is already set when the call
            // returns.
            EXPECT_FALSE(action) << angle;
            EXPECT_FLOAT_EQ(node->rotation(), static_cast<float>(angle));
        } else {
            ASSERT_TRUE(action) << angle;
            EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<engine::ActionInterval>(action)->duration(), seconds);
        }
        // 12 frames are 0.2 s, longer than the longest turn, so the barrel has arrived before the
        // next one starts.
        runFrames(12);
    }
    // A top seat's cannon is upside down.
    VUDAPlayer* bot = view->screen.player(VUDASeat::RU);
    ASSERT_TRUE(bot);
    bot->updateCannonAngle(10);
    // The node of a top seat is turned by half a circle, so 10 degrees within it are 190 on the
    // screen.
    EXPECT_DOUBLE_EQ(bot->cannonDegrees(), 190);
    // Both places lie 2 units behind the pivot, towards the edge of the screen: 593 against 591 at
    // the top, 47 against 49 at the bottom.
    EXPECT_EQ(bot->getCannonActionPos(), (VUDAPoint{720, 593}));
    EXPECT_EQ(me->getCannonActionPos(), (VUDAPoint{400, 47}));
    // The angle given here is the one on the screen: 180 points straight down, and 591 - 90 = 501.
    const VUDAPoint muzzle = bot->getFireWorldPos(180);
    EXPECT_NEAR(muzzle.x, 720, 1e-9);
    EXPECT_NEAR(muzzle.y, 501, 1e-9);
}

TEST_F(VUDASeatsTable, TheCannonFlashesOnFramesOneToFiveOverPointFourSecondsAndRestartsWhenReplayed) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    VUDAPlayer* me = view->screen.player(VUDASeat::LD);
    auto cannon = me->child("Cannon");
    auto flash = std::dynamic_pointer_cast<engine::Sprite>(me->child("Cannon/Node_Barrel/Fire"));
    const auto timeline = layout::animationOf(*cannon);
    ASSERT_TRUE(flash && timeline);
    // A quarter of 60 frames a second makes 15 timeline frames a second, so four runs of the
    // screen move the flash by one frame.
    EXPECT_FLOAT_EQ(timeline->timeSpeed(), 0.25f);
    me->playCannonFire();
    // Frame 0 shows nothing; the flash appears from frame 1.
    EXPECT_FALSE(flash->isVisible());
    runFrames(4);  // 15 frames a second: frame 1
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(flash->spriteFrame()->name, "vuda_cannon_fire_1.png");
    runFrames(8);  // frame 3
    EXPECT_EQ(flash->spriteFrame()->name, "vuda_cannon_fire_3.png");
    // Called in the middle of the animation, at frame 3. If it went on from there, the flash would
    // end too early for the second shot.
    me->playCannonFire();
    EXPECT_EQ(timeline->currentFrame(), 0) << "a replay starts again";
    runFrames(20);  // 0.33 s: frame 5
    EXPECT_TRUE(flash->isVisible());
    runFrames(4);  // 0.4 s: frame 6
    EXPECT_FALSE(flash->isVisible());
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(VUDASeatsTable, TheExitAsksFirstAndLeavingLogsOutWithThePlayTime) {
    session().HCSMWork = true;  // the player came from the hall: buttons let one press through in 500 ms
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // Each press that gets through sends a cannon change (150/105), so those messages count the
    // presses.
    const auto add = view->getNodeByName("VUDA_Button_Cannon_Add");
    tapAt(centreOf(add));
    host.advance(300);
    tapAt(centreOf(add));
    EXPECT_EQ(host.sentTo(150, 105).size(), 1u);
    host.advance(300);
    // This press comes 600 ms after the first and gets through. The wait runs from the last press
    // that counted: the blocked one at 300 ms did not start it anew.
    tapAt(centreOf(add));
    EXPECT_EQ(host.sentTo(150, 105).size(), 2u);

    // Gives the visit some play time, so that the stored value can be seen to grow on leaving.
    host.advance(5000);
    const std::int64_t played = services().settings().getInt("byTime", 0);
    tapAt(centreOf(view->getNodeByName("VUDA_Button_Exit")));
    runFrames(30);
    ASSERT_EQ(openAlerts(), 1u);
    // Refers into the open alert, so it must not be used after the press below closes it.
    const PromptInfo& asked = topAlert()->info;
    EXPECT_EQ(asked.content, "是否确定退出游戏？");
    EXPECT_EQ(asked.backValue, "退出");
    EXPECT_EQ(asked.confirmValue, "继续游戏");
    // The confirm button means to go on playing, and the back button means to leave. Mixing the
    // two up would turn these checks round.
    pressDone();
    EXPECT_EQ(openAlerts(), 0u);
    EXPECT_EQ(current(), view) << "继续游戏 changes nothing";
    EXPECT_TRUE(host.sentTo(151, 1).empty());

    // The back key asks too; the back key again only closes the question.
    backKey();
    runFrames(30);
    ASSERT_EQ(openAlerts(), 1u);
    backKey();
    runFrames(30);
    EXPECT_EQ(openAlerts(), 0u);
    EXPECT_EQ(current(), view);

    backKey();
    runFrames(30);
    // Holds a touch while the question is open, so that leaving has a running repeat to stop.
    view->screen.gameAction->fireStart({400, 300});
    pressBack();
    runFrames(2);
    // 151/1 is the logout. It goes once, and the two earlier questions that were closed sent none.
    EXPECT_EQ(host.sentTo(151, 1).size(), 1u);
    EXPECT_GT(services().settings().getInt("byTime", 0), played);
    EXPECT_EQ(scene(), halltest::kRoomListView);
    // Both keyed calls must end with the table; otherwise they would go on running for a view that
    // has been left.
    EXPECT_FALSE(services().HCUtilsCoroutine().isWaiting(VUDAAction::kFireKey));
    EXPECT_FALSE(services().HCUtilsCoroutine().isWaiting(VUDAView::kLoopKey));
}

TEST_F(VUDASeatsTable, ReliefIsOfferedWhileClaimsAreLeftThenTheRechargeOneOfferAtATime) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    push(151, 16, "common.message.ReplyCharityInfo", {{"LeftCounts", 2}});
    for (int claim = 0; claim < 2; ++claim) {
        // Code 1 is the refusal that brings an offer; the one with code 2 in the tests above
        // stands for another reason. In the second round this also shows that a toast is not
        // counted as an open alert, or there would be two.
        refused(1, 0);
        ASSERT_EQ(openAlerts(), 1u) << claim;
        EXPECT_EQ(alerts().back().kind, "CharityAlert");
        refused(1, 0);
        EXPECT_EQ(openAlerts(), 1u) << "a second refusal opens nothing more";
        pressDone();
        // The spinner stays up from the claim until the server's answer.
        EXPECT_TRUE(spinnerUp());
        EXPECT_EQ(host.sentTo(151, 17).size(), static_cast<std::size_t>(claim + 1));
        push(151, 17, "common.message.ReplyGetCharity", {{"ErrorCode", 0}, {"CharityScore", 1000}});
        EXPECT_FALSE(spinnerUp());
        EXPECT_EQ(alerts().back().kind, "TipToast");
        EXPECT_EQ(alerts().back().info.content, "救济金领取成功");
        // The count falls with each successful claim, from 2 to 1 and then to 0.
        EXPECT_EQ(view->screen.charity->charityCount(), 1 - claim);
    }
    // A refused claim keeps the count.
    view->screen.charity->progressCheckCharity(1);
    refused(1, 0);
    pressDone();
    push(151, 17, "common.message.ReplyGetCharity", {{"ErrorCode", 2}});
    EXPECT_EQ(alerts().back().info.content, "救济金领取失败");
    EXPECT_EQ(view->screen.charity->charityCount(), 1);
    // With no claim left, the same refusal now leads to the recharge.
    view->screen.charity->progressCheckCharity(0);

    // None left: the recharge; the back key only closes it, its confirm pays, its close button leaves.
    refused(1, 0);
    ASSERT_EQ(openAlerts(), 1u);
    EXPECT_EQ(alerts().back().kind, "TipAlert");
    EXPECT_EQ(alerts().back().info.title, "提醒");
    EXPECT_EQ(alerts().back().info.content, "游戏币不足，￥30.0=33万游戏币");
    backKey();
    runFrames(30);
    EXPECT_EQ(openAlerts(), 0u);
    EXPECT_EQ(current(), view);
    refused(1, 0);
    pressDone();
    const auto pays = host.calls().to("HCHostBridge", "clPay");
    ASSERT_EQ(pays.size(), 1u) << "the desktop pays through the bridge";
    EXPECT_EQ(pays[0].args, (std::vector<host::HostValue>{host::HostValue("普通充值"), host::HostValue("30"),
                                                          host::HostValue(std::to_string(kMe)),
                                                          host::HostValue("spread_id=1"),
                                                          host::HostValue("1,2,3,4,5,6")}));
    // Paying closes the offer but keeps the player at the table, so the next refusal can open it
    // again.
    EXPECT_EQ(current(), view);
    refused(1, 0);
    ASSERT_EQ(openAlerts(), 1u);
    // This is the close button of the recharge, which goes straight to the room list and skips the
    // exit question.
    pressBack();
    runFrames(2);
    EXPECT_EQ(host.sentTo(151, 1).size(), 1u) << "left without a question";
    EXPECT_EQ(scene(), halltest::kRoomListView);
}

TEST_F(VUDASeatsTable, TheSurfSweepsTenStepsOverThirtyTicksThroughBackgroundsOneTwoZero) {
    auto view = open();
    ASSERT_TRUE(view);
    auto background = std::dynamic_pointer_cast<engine::ui::ImageView>(view->getNodeByName("VUDA_Image_Background"));
    auto layer = view->getNodeByName("VUDA_Layer_Surf");
    auto next = std::dynamic_pointer_cast<engine::ui::ImageView>(layer->getChildByName("Image_Bg"));
    ASSERT_TRUE(background && layer && next);
    // Cuts the folder off the texture's name. Without a slash rfind gives npos, and npos + 1 wraps
    // to 0, so the whole name is kept.
    auto picture = [](const engine::ui::ImageView& image) {
        const std::string& name = image.textureName();
        return name.substr(name.rfind('/') + 1);
    };
    EXPECT_EQ(picture(*background), "vuda_bg_0.jpg");
    VUDASurf& surf = *view->screen.gameSurf;
    // The table opens with background 0, so three sweeps go through 1 and 2 and come back to 0.
    for (const char* expected : {"vuda_bg_1.jpg", "vuda_bg_2.jpg", "vuda_bg_0.jpg"}) {
        // Restarted before every sweep, so that the tick numbers below count from its start.
        countTicks();
        EXPECT_EQ(surf.switchSceneBg(), 1);
        EXPECT_TRUE(layer->isVisible());
        EXPECT_EQ(picture(*next), expected);
        // The layer is visible at once but has no width, so nothing of the new picture shows until
        // the first step.
        EXPECT_EQ(layer->contentSize().width, 0);
        untilTick(3);
        // Ten steps of 113.6 make a full width of 1136. The wave's picture moves along with the
        // edge of the layer.
        EXPECT_NEAR(layer->contentSize().width, 113.6, 1e-3) << "a step every third tick";
        EXPECT_NEAR(layer->getChildByName("Image_Surf")->position().x, 113.6, 1e-3);
        // The ninth step came at tick 27. The tenth, at tick 30, hides the layer and hands its
        // picture to the background, which shows the old one until then.
        untilTick(29);
        EXPECT_TRUE(layer->isVisible());
        EXPECT_NE(picture(*background), expected);
        untilTick(30);
        EXPECT_FALSE(layer->isVisible()) << expected;
        EXPECT_EQ(picture(*background), expected);
        EXPECT_FALSE(surf.sweeping());
    }
    // A switch during a sweep completes that sweep first, then runs its own in full.
    countTicks();
    surf.switchSceneBg();
    // Three of the ten steps are done when the second switch comes.
    untilTick(9);
    surf.switchSceneBg();
    // The broken-off sweep gives its picture to the background at once. If it were dropped
    // instead, the order of the backgrounds would lose one.
    EXPECT_EQ(picture(*background), "vuda_bg_1.jpg");
    EXPECT_EQ(picture(*next), "vuda_bg_2.jpg");
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->contentSize().width, 0);
    // The second sweep started at tick 9 and takes its own 30 ticks, so it ends at 39.
    untilTick(38);
    EXPECT_TRUE(layer->isVisible());
    untilTick(39);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(picture(*background), "vuda_bg_2.jpg");
}

TEST_F(VUDASeatsTable, TheMusicRunsFromTheSceneToItsCloseAndTheTableSoundsTakeTheirFolder) {
    auto view = open();
    ASSERT_TRUE(view);
    EXPECT_EQ(VUDASound::musicPath(), "VUDA/Source/Sound/music");
    // The recorder holds resolved file names, so the path has to go through fileOf before it is
    // compared.
    const std::string music = services().HCUtilsSound().fileOf("VUDA/Source/Sound/music");
    // Searches all recorded sounds, as the music need not be the last one, and asks for loop
    // because it has to go on playing.
    EXPECT_TRUE(std::any_of(audio->played.begin(), audio->played.end(),
                            [&music](const auto& played) { return played.file == music && played.loop; }));
    // The list starts at index 0, so index 2 is fish3. playFishSound takes the number in the file
    // name itself: 4 plays fish4.
    EXPECT_EQ(VUDASound::getPath(VUDASound::FishNormal[2]), "VUDA/Source/Sound/fish3");
    VUDASound::playFishSound(4);
    EXPECT_EQ(audio->played.back().file, services().HCUtilsSound().fileOf("VUDA/Source/Sound/fish4"));
    ui().showScene(halltest::kRoomListView);
    runFrames(2);
    // Closing the table clears the path, so an empty value means that no table music is set.
    EXPECT_EQ(VUDASound::musicPath(), std::nullopt);
}

}  // namespace
