// The fishing table against the test host: the entry through the loader, the login and its refusal, the
// seats for a user at the top of the server's table, the troop notice, shots, hits and bombs as the
// scene is told them, and the close that stops every wait of the table.
#include <gtest/gtest.h>

#include "app/HCServices.h"
#include "app/games/vuda/VUDAView.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "vuda_fixture.h"

namespace {

using namespace vudatest;

// The wait for the table is counted in coroutine ticks, not milliseconds: a counter runs beside
// the loader, and the table must become current when it stands at 20. The messages are compared as
// a whole list, so a missing, extra or swapped one fails.
TEST_F(VUDATable, EntersTwentyTicksAfterTheAskThenLogsInAndAsksForRelief) {
    enter("halltest.Before");
    const std::size_t before = host.sent().size();
    int ticks = 0;
    // A delay of 0 with a repeat of -1 keeps the callback coming until stopByKey ends it, which
    // turns the wait into a tick counter.
    services().HCUtilsCoroutine().waitByKey(
        "tick", 0, [&ticks](const std::any&) { ++ticks; }, {}, -1);
    VUDALoad::startVUDA();
    EXPECT_TRUE(spinnerUp());
    // Steps of 10 ms are finer than a tick of 50 ms, so the loop stops inside the tick that brings
    // the table. The bound of 40 ends it when no table comes, and the checks below then fail.
    while (!current() && ticks < 40)
        host.advance(10);
    services().HCUtilsCoroutine().stopByKey("tick");
    EXPECT_EQ(ticks, 20);
    ASSERT_TRUE(current());
    EXPECT_TRUE(engine::Director::get().runningScene()->physicsWorld());
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(pairsSentAfter(before), (std::vector<std::pair<int, int>>{{151, 0}, {151, 16}}));
    // The login is the fixture's preset with one field replaced, compared as a whole object, so a
    // field too many fails like a wrong one.
    Json expected = preset_;
    expected["PassWord"] = "777";
    EXPECT_EQ(host.decodeSent(host.sentTo(151, 0).front(), "common.message.LoginByUserIDRequest"), expected);
    EXPECT_TRUE(services().HCUtilsCoroutine().isWaiting(VUDAView::kLoopKey));
}

TEST_F(VUDATable, ARefusedLoginReturnsToTheRoomListWithItsText) {
    // Code 3 has a text of its own, while the text for 12 carries the number itself.
    const std::pair<int, const char*> cases[] = {{3, "你的游戏币不足10万,请补充游戏币或者选择较低场次进入"},
                                                 {12, "登录失败（12）"}};
    for (const auto& [code, text] : cases) {
        // A refusal leaves the table, so each pass opens a new one. The alerts are counted after
        // that, which ties the one new alert to this reply.
        ASSERT_TRUE(open()) << code;
        const std::size_t shown = alerts().size();
        loginReply(code);
        runFrames(2);
        EXPECT_EQ(scene(), halltest::kRoomListView) << code;
        ASSERT_EQ(alerts().size(), shown + 1) << code;
        EXPECT_EQ(alerts().back().info.content.value_or(""), text);
        EXPECT_TRUE(host.sentTo(151, 1).empty()) << "no logout after a refusal";
        // Leaving by a refusal has to stop the loop too, or it would go on stepping for a table
        // that is no longer shown.
        EXPECT_FALSE(services().HCUtilsCoroutine().isWaiting(VUDAView::kLoopKey));
    }
}

// Seen from chair 0, chair 0 is bottom left and chair 1 bottom right. For chair 2 the picture is
// flipped top to bottom: the user comes down to RD, chair 0 goes up to LU, and the fish layer gets
// a vertical scale of -1 to match.
TEST_F(VUDATable, AUserAtChairTwoSitsBottomRightAndSeesTheSeaMirrored) {
    auto view = open();
    ASSERT_TRUE(view);
    seated(2, 0);
    by(201, "ByNotifyScene", {{"PauseTime", 7}, {"CurStatus", 0}});
    EXPECT_EQ(view->getNodeByName("VUDA_Layer_Fish")->scaleY(), -1);
    EXPECT_DOUBLE_EQ(view->screen.gameInfo->DurationFreeze(), 7);

    VUDAPlayer* me = view->screen.player(VUDASeat::RD);
    VUDAPlayer* bot = view->screen.player(VUDASeat::LU);
    ASSERT_TRUE(me && bot);
    EXPECT_TRUE(me->inGame());
    EXPECT_TRUE(bot->inGame()) << "chair 0 shows top left to a user at chair 2";
    EXPECT_FALSE(view->screen.player(VUDASeat::LD)->inGame());
    // Two nested nodes are called Info: the outer one shows while the seat is taken, the inner one
    // holds the texts. Wait is the outer one's opposite and shows while the seat is free.
    auto info = view->getNodeByName("VUDA_Player_LU")->getChildByName("Info");
    EXPECT_TRUE(info->isVisible());
    auto nickname = std::dynamic_pointer_cast<engine::ui::Text>(
        info->getChildByName("Info")->getChildByName("Text_Nickname"));
    ASSERT_TRUE(nickname);
    EXPECT_EQ(nickname->string(), "机器人");
    EXPECT_FALSE(view->getNodeByName("VUDA_Player_LU")->getChildByName("Wait")->isVisible());

    // The controls sit under the user's cannon, and the seat tip shows there for 3 s.
    EXPECT_EQ(view->getNodeByName("VUDA_Buttons_Cannon")->position(), (engine::Vec2{720, 47}));
    auto tip = view->getNodeByName("VUDA_Node_Tip_Seat");
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->position(), (engine::Vec2{152, -271}));
    // The mask's offset is the tip's position negated, 152 - 152 = 0 and -271 + 271 = 0, so the
    // mask stays at the origin of the tip's parent wherever the tip moves.
    EXPECT_EQ(tip->getChildByName("Image_Mask")->position(), (engine::Vec2{-152, 271}));
    host.advance(3200);
    EXPECT_FALSE(tip->isVisible());

    // A player leaves: the seat waits again and the player's bullets are freed.
    by(101, "ByNotifyFire",
       {{"ErrorCode", 0},
        {"ChairID", 0},
        {"FishScore", 49800},
        {"BulletID", 1},
        {"CurCannon", 200},
        {"BulletAngle", 0},
        {"BulletX", 400},
        {"BulletY", 300}});
    ASSERT_EQ(view->screen.gameBullets.size(), 1u);
    push(151, 8, "game.message.ServerMessageOtherPlayerStandUp", {{"ChairID", 0}});
    EXPECT_FALSE(bot->inGame());
    EXPECT_TRUE(view->getNodeByName("VUDA_Player_LU")->getChildByName("Wait")->isVisible());
    // Ending a bullet and removing it are two steps. It is switched off at once but still sits in
    // the map, which is why begin() can be read here; the loop takes it out later.
    EXPECT_FALSE(view->screen.gameBullets.begin()->second->isActive());
    host.advance(200);
    EXPECT_TRUE(view->screen.gameBullets.empty()) << "the ended bullet leaves its map at the next loop step";
}

TEST_F(VUDATable, APassingTroopShowsItsNoticeAndKeepsFiringOffForItsTime) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    by(201, "ByNotifyScene", {{"CurStatus", 1}, {"SurplusTime", 12}});
    auto tip = view->getNodeByName("VUDA_Node_Tip_Trooping");
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(view->screen.gameAction->fireSwitch());
    EXPECT_EQ(view->getNodeByName("VUDA_Layer_Fish")->scaleY(), 1) << "chair 0 sees the sea as it is";
    // SurplusTime is in seconds: at 11.9 s the notice must still stand, and at 12.2 s it must be
    // gone with firing allowed again.
    host.advance(11900);
    EXPECT_TRUE(tip->isVisible());
    host.advance(300);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(view->screen.gameAction->fireSwitch());
}

TEST_F(VUDATable, TheUsersShotIsDrawnAtOnceAndItsAnswerOnlySetsTheCoins) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // The user's shot goes into the map under its own id before the host has answered, so the
    // player sees no delay.
    view->model()->processClientFire({.bulletID = 12, .angle = 20, .point = {500, 300}});
    ASSERT_EQ(view->screen.gameBullets.size(), 1u);
    EXPECT_EQ(view->screen.gameBullets.at(12)->record().level, 1);
    by(101, "ByNotifyFire",
       {{"ErrorCode", 0},
        {"ChairID", 0},
        {"FishScore", 99900},
        {"BulletID", 12},
        {"CurCannon", 100},
        {"BulletAngle", 20},
        {"BulletX", 500},
        {"BulletY", 300}});
    // The answer repeats id 12, which the map already holds for the user's shot. A second bullet
    // made from it would draw the same shot twice.
    EXPECT_EQ(view->screen.gameBullets.size(), 1u);
    // FishScore is the player's new total, not a change, so 99900 is stored as it comes.
    EXPECT_EQ(view->table().chairs[0].coins, 99900);
    auto coins = std::dynamic_pointer_cast<engine::ui::Text>(view->getNodeByName("VUDA_Player_LD")
                                                                 ->getChildByName("Info")
                                                                 ->getChildByName("Info")
                                                                 ->getChildByName("Text_Coin"));
    ASSERT_TRUE(coins);
    // Digits are grouped by four from the right, so 99900 reads 9,9900.
    EXPECT_EQ(coins->string(), "9,9900");

    // A refusal stops the repeat; for want of coins it offers relief.
    view->screen.gameAction->fireStart({500, 300});
    by(101, "ByNotifyFire", {{"ErrorCode", 1}, {"BulletID", 13}});
    // The fireStart above matters: without a repeat under way, this check would hold even if the
    // refusal did nothing.
    EXPECT_FALSE(view->screen.gameAction->firing());
    EXPECT_EQ(alerts().back().kind, "TipAlert") << "no relief claims counted: the recharge";

    // Leaving, the player keeps the coins the table last told.
    ui().showScene(halltest::kRoomListView);
    runFrames(2);
    // The refused shot brought no FishScore, so the total is still the 99900 of the accepted one,
    // and that is what the session gets.
    EXPECT_EQ(session().HCUserInfo["Score"], 99900);
}

TEST_F(VUDATable, ABombCatchShowsOneEffectWithTheTotalThenCoinsForEachFishThenTheShootersCoins) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    fishes({fish(5, 28), fish(6, 3), fish(8, 4), fish(9, 27)});
    // The list holds the bomb itself and the other fish, here also fish 9. It is the client's
    // proposal; what dies is decided by the list in the server's message, which leaves 9 out.
    EXPECT_EQ(view->screen.getBombFishIDs(5), (std::vector<std::int64_t>{5, 6, 8, 9}));
    by(104, "ByNotifyCrashSpecial",
       {{"ChairID", 1},
        {"FishScore", 60000},
        {"BulletID", 100000001},
        {"Fishs",
         {{{"FishID", 5}, {"FishScore", 3000}},
          {{"FishID", 6}, {"FishScore", 40}},
          {{"FishID", 8}, {"FishScore", 60}}}}});
    // Three fish are caught but one effect appears. It takes its kind, 28, from the bomb and its
    // score from the sum of the list, 3000 + 40 + 60 = 3100.
    ASSERT_EQ(view->screen.shown.effects.size(), 1u);
    const VUDAEffectInfo& effect = view->screen.shown.effects[0];
    EXPECT_EQ(effect.score, 3100);
    EXPECT_EQ(effect.fishtype, 28);
    EXPECT_EQ(effect.seat, VUDASeat::RD);
    EXPECT_FALSE(effect.user);
    EXPECT_EQ(effect.pos, (VUDAPoint{720, 49}));
    EXPECT_EQ(effect.deadFishPos.size(), 3u);
    ASSERT_EQ(view->screen.shown.coins.size(), 3u);
    for (const VUDACoinsInfo& coins : view->screen.shown.coins)
        EXPECT_EQ(coins.count, 2) << coins.fishType;
    // The coins follow the order of the message, so index 1 is fish 6 with its own 40, not a share
    // of the total.
    EXPECT_EQ(view->screen.shown.coins[1].score, 40);
    EXPECT_EQ(view->table().chairs[1].coins, 60000);
    EXPECT_FALSE(view->screen.gameFishs.at(6)->isActive());
    EXPECT_TRUE(view->screen.gameFishs.at(9)->isActive());
    // Fish 5, 6 and 8 are inactive from the message on but stay in the map until the loop runs;
    // fish 9 is the one left.
    host.advance(200);
    EXPECT_EQ(view->screen.gameFishs.size(), 1u) << "the caught fish leave the map at the next loop step";
}

TEST_F(VUDATable, AMissOpensTheNetAndLeavesTheCoins) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    by(101, "ByNotifyFire",
       {{"ErrorCode", 0},
        {"ChairID", 1},
        {"FishScore", 49800},
        {"BulletID", 100000003},
        {"CurCannon", 200},
        {"BulletAngle", -10},
        {"BulletX", 600},
        {"BulletY", 300}});
    ASSERT_EQ(view->screen.gameBullets.size(), 1u);
    by(102, "ByNotifyCrash",
       {{"ChairID", 1}, {"FishScore", 1}, {"BulletID", 100000003}, {"Fishs", Json::array()}});
    EXPECT_EQ(view->screen.shown.nets.size(), 1u);
    EXPECT_TRUE(view->screen.shown.effects.empty());
    EXPECT_TRUE(view->screen.shown.coins.empty());
    // The crash carries FishScore 1, yet the coins stay at the 49800 told with the shot: with an
    // empty Fishs list the score is not taken over.
    EXPECT_EQ(view->table().chairs[1].coins, 49800);
}

TEST_F(VUDATable, ContactsReportOnlyTheUsersHitsOnFishStillSwimming) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    // Fish 5 is an ordinary target, fish 6 needs the server's leave in two steps, and fish 7 is
    // caught halfway through the test.
    fishes({fish(5, 3), fish(6, 31), fish(7, 4)});
    view->model()->processClientFire({.bulletID = 1, .point = {400, 300}});
    view->model()->processClientFire({.bulletID = 2, .point = {400, 300}});
    view->model()->processClientFire({.bulletID = 3, .point = {400, 300}});
    by(101, "ByNotifyFire",
       {{"ErrorCode", 0},
        {"ChairID", 1},
        {"FishScore", 1},
        {"BulletID", 100000001},
        {"CurCannon", 200},
        {"BulletX", 600},
        {"BulletY", 300}});
    const std::size_t sent = host.sent().size();
    // The five contacts give two messages and four nets. Bullets 1 and 2 report and open a net,
    // 100000001 and 3 open a net without a report, and the second contact of bullet 1 does
    // neither.
    view->screen.receiveCollision(1, 5);
    view->screen.receiveCollision(2, 6);
    view->screen.receiveCollision(100000001, 7);  // another player's bullet reports nothing
    view->screen.receiveCollision(1, 7);          // a bullet already netted does nothing
    view->screen.gameFishs.at(7)->beCaptured(view->getNodeByName("VUDA_Layer_Fish"));
    view->screen.receiveCollision(3, 7);  // a fish no longer swimming: the net only
    ASSERT_EQ(pairsSentAfter(sent), (std::vector<std::pair<int, int>>{{150, 102}, {150, 106}}));
    EXPECT_EQ(host.decodeSent(host.sent()[sent], "by.message.ByCrash"),
              (Json{{"FishID", {5}}, {"BulletID", 1}}));
    EXPECT_EQ(host.decodeSent(host.sent()[sent + 1], "by.message.ByPreCrashSpecial"),
              (Json{{"SpecialFishID", 6}, {"BulletID", 2}}));
    EXPECT_EQ(view->screen.shown.nets.size(), 4u);
    EXPECT_TRUE(view->screen.gameFishs.at(5)->nodeFish->getActionByTag(VUDAFish2D::ACTION_HIT_TAG))
        << "the hit flash";
    // A reported hit does not kill: the fish flashes and swims on until the server names it as
    // caught.
    EXPECT_TRUE(view->screen.gameFishs.at(5)->isActive());

    // The server grants the bomb: the second step names the kind-3 fish on screen; a refusal sends nothing.
    by(106, "ByNotifyPreCrashSpecial", {{"BulletID", 2}, {"SpecialFishID", 0}});
    EXPECT_EQ(host.sent().size(), sent + 2);
    by(106, "ByNotifyPreCrashSpecial", {{"BulletID", 2}, {"SpecialFishID", 6}});
    ASSERT_EQ(host.sent().size(), sent + 3);
    // Bullet 2 opened its net long before the grant, but its id still links the two steps. Fish 7
    // is missing from the attached fish, being caught already and of kind 4.
    EXPECT_EQ(host.decodeSent(host.sent().back(), "by.message.ByCrashSpecial"),
              (Json{{"BulletID", 2}, {"SpecialFishID", 6}, {"AttachFishID", {5}}}));
}

TEST_F(VUDATable, ASceneTroopSweepsForASecondThenReplacesTheFishWithoutDying) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    fishes({fish(5, 3), fish(6, 4)});
    // This shared pointer keeps the fish alive for the checks after the loop has dropped it from
    // the map.
    auto fishOnScreen = view->screen.gameFishs.at(5);
    // The path is about 949 long, so at speed 90 the troop swims for some 10.5 s and fish 70 is
    // still there when the map is checked.
    const Json troop = {{"DeadFishID", 0},
                        {"FishArrays",
                         {{{"Type", 1},
                           {"Speed", 90},
                           {"Fishs", {{{"FishID", 70}, {"FishType", 2}}}},
                           {"Actions", {{{"Path", {{{"X", 0}, {"Y", 0}}, {{"X", 900}, {"Y", 300}}}}}}}}}}};
    by(203, "ByNotifyFishArray", troop);
    EXPECT_TRUE(view->getNodeByName("VUDA_Node_Tip_Troop_Come")->isVisible());
    EXPECT_FALSE(view->screen.gameAction->fireSwitch());
    host.advance(1100);
    EXPECT_FALSE(view->getNodeByName("VUDA_Node_Tip_Troop_Come")->isVisible());
    EXPECT_TRUE(view->screen.gameAction->fireSwitch());
    EXPECT_TRUE(fishOnScreen->isPurged());
    EXPECT_FALSE(fishOnScreen->node->parent()) << "gone at once, without dying";
    host.advance(200);
    ASSERT_EQ(view->screen.gameFishs.size(), 1u);
    EXPECT_EQ(view->screen.gameFishs.begin()->first, 70);
}

TEST_F(VUDATable, ClosingStopsEveryWaitOfTheTable) {
    auto view = open();
    ASSERT_TRUE(view);
    seated();
    by(201, "ByNotifyScene", {{"CurStatus", 1}, {"SurplusTime", 30}});
    by(203, "ByNotifyFishArray", {{"DeadFishID", 0}, {"FishArrays", Json::array()}});
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    // The three waits come from different places: the loop from opening the table, the notice from
    // status 1, and the clean-up from a fish array with DeadFishID 0.
    for (const char* key : {VUDAView::kLoopKey, VUDAModel::kTipTroopKey, VUDAView::kTroopCleanUpKey})
        EXPECT_TRUE(waits.isWaiting(key)) << key;
    // The table did not start this wait, so a close that stopped just its own known keys would
    // leave it running and fail below.
    waits.waitByKey("VUDA_Other", 60, [](const std::any&) {});
    waits.waitByKey("NotTheTable", 60, [](const std::any&) {});
    ui().showScene(halltest::kRoomListView);
    runFrames(2);
    for (const char* key :
         {VUDAView::kLoopKey, VUDAModel::kTipTroopKey, VUDAView::kTroopCleanUpKey, "VUDA_Other"})
        EXPECT_FALSE(waits.isWaiting(key)) << key;
    EXPECT_TRUE(waits.isWaiting("NotTheTable"));
    // The close leaves this wait alone, so the test ends it itself.
    waits.stopByKey("NotTheTable");
}

}  // namespace
