// The fishing table's rules without nodes: chairs on seats for each chair of the user, shots drawn once
// and mirrored between the halves of the screen, fish entering one second apart, troops moved to a dead
// fish, hit results, bombs, coins and cannons only for seats in the game, and the login's refusal texts.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "app/conf/Language.h"
#include "app/games/vuda/VUDAGameInfo.h"
#include "app/games/vuda/VUDARules.h"
#include "support/CaseNames.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace VUDARules;

// Writes the seats of chairs 0 to 3 into one string such as "LD RD RU LU", with "-" for a chair
// that has no seat, so one comparison covers the whole table.
std::string seats(int userChair) {
    std::string row;
    for (int chair = 0; chair < 4; ++chair) {
        const auto seat = seatOfChair(userChair, chair);
        row += (chair ? " " : "") + std::string(seat ? seatName(*seat) : "-");
    }
    return row;
}

struct SeatCase {
    const char* name;
    int userChair;
    const char* userSeat;
    const char* chairs;  // the seats of chairs 0-3
    // True for chairs 2 and 3, whose users see the table turned so that they too sit at the
    // bottom.
    bool mirrored;
};
void PrintTo(const SeatCase& c, std::ostream* out) {
    *out << c.name;
}

class VUDASeats : public ::testing::TestWithParam<SeatCase> {};

TEST_P(VUDASeats, PutTheUserAtTheBottomAndMirrorTopToBottom) {
    const SeatCase& c = GetParam();
    VUDATableState table;
    table.userChairID = c.userChair;
    const VUDAGameInfo info(table);
    // The user's own seat falls back to RD when the chair is unknown (-1) or outside the table
    // (4), although no chair has a seat then.
    EXPECT_STREQ(seatName(info.playerInfoByUser()), c.userSeat);
    EXPECT_EQ(seats(c.userChair), c.chairs);
    EXPECT_EQ(upForServer(c.userChair), c.mirrored);
    // With a user chair of -1 or 4 none of the four chairs matches, so not one of them may pass
    // for the user, despite the fallback seat above.
    for (int chair = 0; chair < 4; ++chair)
        EXPECT_EQ(info.isUserPlayer(info.playerInfoByChairID(chair)), chair == c.userChair) << chair;
}

INSTANTIATE_TEST_SUITE_P(Chairs, VUDASeats,
                         ::testing::Values(SeatCase{"chair0", 0, "LD", "LD RD RU LU", false},
                                           SeatCase{"chair1", 1, "RD", "LD RD RU LU", false},
                                           SeatCase{"chair2", 2, "RD", "LU RU RD LD", true},
                                           SeatCase{"chair3", 3, "LD", "LU RU RD LD", true},
                                           SeatCase{"unknownBeforeTheSeats", -1, "RD", "- - - -", false},
                                           SeatCase{"outsideTheTable", 4, "RD", "- - - -", false}),
                         casenames::ByName());

// The LD cannon turns about (400, 49). Zero degrees is straight up and angles grow to the right; a
// point below the pivot gives more than 90: (600, 0) is 200 across and 49 down, so 90 + 13.8 =
// 103.8.
TEST(VUDAAim, AnglesAndMuzzlesFromEachCannon) {
    EXPECT_DOUBLE_EQ(fireDegrees(VUDASeat::LD, {400, 300}), 0);
    EXPECT_DOUBLE_EQ(fireDegrees(VUDASeat::LD, {500, 49}), 90);
    EXPECT_NEAR(fireDegrees(VUDASeat::LD, {600, 0}), 103.8, 0.05);
    // Straight down may come out as 180 or -180, which is the same direction, so the sign is
    // dropped.
    EXPECT_DOUBLE_EQ(std::abs(fireDegrees(VUDASeat::RU, {720, 300})), 180);
    // The muzzle lies 90 from the pivot along the barrel: RD turns about (720, 49), so at 90
    // degrees it is (720 + 90, 49).
    const VUDAPoint muzzle = fireWorldPos(VUDASeat::RD, 90);
    EXPECT_NEAR(muzzle.x, 810, 1e-9);
    EXPECT_NEAR(muzzle.y, 49, 1e-9);
    // Takes the cannon values on both sides of each border: level 2 starts at 1000 and level 3 at
    // 5000.
    EXPECT_EQ((std::array{bulletLevel(999), bulletLevel(1000), bulletLevel(4999), bulletLevel(5000)}),
              (std::array{1, 2, 2, 3}));
}

// The first argument of bombTakes is the bomb's kind, the second the fish's. Kind 28 takes kind 1
// and its own kind, 31 takes 3 but not 4, and 22 does not even take its own kind.
TEST(VUDABombs, TakeTheirOwnKindsOnly) {
    EXPECT_TRUE(isBomb(28));
    EXPECT_TRUE(isBomb(31));
    EXPECT_TRUE(isBomb(45));
    EXPECT_FALSE(isBomb(27));
    EXPECT_FALSE(isBomb(39));
    EXPECT_FALSE(isBomb(40));
    EXPECT_TRUE(bombTakes(28, 1));
    EXPECT_TRUE(bombTakes(28, 28));
    EXPECT_TRUE(bombTakes(31, 3));
    EXPECT_FALSE(bombTakes(31, 4));
    EXPECT_TRUE(bombTakes(43, 3));
    EXPECT_FALSE(bombTakes(22, 22));
}

// A table on which all four chairs are sat on and in the game, since a shot needs its chair's
// seat. Coins stay at their default.
VUDATableState seated(int userChair) {
    VUDATableState table;
    table.userID = 7;
    table.userChairID = userChair;
    for (auto& chair : table.chairs) {
        chair.sat = chair.inGame = true;
        chair.cannon = 100;
    }
    return table;
}

TEST(VUDAShots, TheUsersOwnShotIsDrawnOnceAndAnotherHalfsShotIsMirrored) {
    VUDATableState table = seated(0);
    const VUDAShot own{.chair = 0, .bulletID = 12, .cannon = 1000, .angle = 10, .point = {450, 300}};
    // shotShown changes the table it is given: it notes the id of the user's own shot in
    // handleBulletIDs, and that is why the same shot gives nothing the second time.
    const auto first = shotShown(table, own);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->level, 2);
    EXPECT_DOUBLE_EQ(first->degrees, 10);
    EXPECT_EQ(first->position, fireWorldPos(VUDASeat::LD, 10));
    EXPECT_FALSE(shotShown(table, own)) << "the server's answer to the own shot draws nothing";
    EXPECT_TRUE(table.handleBulletIDs.contains(12));

    // Chair 2 is at the top for this user: it aimed at (720, 300) of its own screen, which is
    // (720, 340) here, straight below its cannon at (720, 591).
    const auto other =
        shotShown(table, {.chair = 2, .bulletID = 21, .cannon = 10, .angle = 0, .point = {720, 300}});
    ASSERT_TRUE(other);
    // The angle was sent as 0, straight up on the shooter's own screen, and is half a turn further
    // here. The muzzle then lies 90 below the pivot: 591 - 90 = 501.
    EXPECT_DOUBLE_EQ(std::abs(other->degrees), 180);
    EXPECT_NEAR(other->position.x, 720, 1e-9);
    EXPECT_NEAR(other->position.y, 501, 1e-9);
    // The same half is not mirrored, and another chair's shot is drawn even when its id came before.
    const auto beside =
        shotShown(table, {.chair = 1, .bulletID = 12, .cannon = 10, .angle = 5, .point = {1, 2}});
    ASSERT_TRUE(beside);
    // The angle is used as it was sent: aiming from chair 1's cannon at the point (1, 2) would
    // give something far from 5.
    EXPECT_DOUBLE_EQ(beside->degrees, 5);

    VUDATableState unseated;
    EXPECT_FALSE(shotShown(unseated, own)) << "no chair has a seat before 151/2";
}

// For type 1 the delay is the fish's place in the message in seconds: 0, 1, 2. For type 0 it is 0
// for the fish that are kept.
TEST(VUDAFishEntry, OneSecondApartForTypeOneAndTogetherOtherwise) {
    auto fish = [](std::int64_t id, int kind, double speed) {
        return Json{
            {"FishID", id}, {"FishPath", 3}, {"FishSpeed", speed}, {"FishType", kind}, {"FishChild", {1, 2}}};
    };
    const Json apart = {{"Type", 1}, {"Fishs", {fish(1, 5, 80), fish(2, 6, 90), fish(3, 22, 60)}}};
    const auto records = appearingFish(ByMsgDefine::ByNotifyAppearFish(apart));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ((std::array{records[0].delay, records[1].delay, records[2].delay}),
              (std::array{0.0, 1.0, 2.0}));
    EXPECT_EQ(records[2],
              (VUDAFishRecord{.id = 3, .path = 3, .speed = 60, .type = 22, .children = {1, 2}, .delay = 2}));

    const Json together = {{"Type", 0},
                           {"Fishs", {fish(1, 5, 80), fish(2, 46, 90), fish(3, 7, 0), fish(4, 8, 70)}}};
    // Of the four fish, 2 has a kind beyond the last one and 3 has speed 0. Both are left out, so
    // fish 4 moves up to index 1.
    const auto kept = appearingFish(ByMsgDefine::ByNotifyAppearFish(together));
    ASSERT_EQ(kept.size(), 2u) << "no kind 46, no fish without speed";
    EXPECT_EQ(kept[1].id, 4);
    EXPECT_EQ(kept[1].delay, 0);
}

TEST(VUDATroops, LegsMoveByTheOffsetAndFishKeepTheirPlaces) {
    const Json body = {
        {"DeadFishID", 9},
        {"FishArrays",
         {{{"Type", 2},
           {"Speed", 100},
           {"Fishs", {{{"FishID", 50}, {"FishType", 3}, {"FishAngle", 45}, {"FishX", 10}, {"FishY", 20}}}},
           {"Actions", {{{"Path", {{{"X", 1}, {"Y", 2}}, {{"X", 3}, {"Y", 4}}}}, {"Time", 1.5}}}}},
          {{"Type", 1}, {"Speed", 100}, {"Fishs", {{{"FishID", 51}}}}, {"Actions", Json::array()}}}}};
    // The second argument is where the dead fish was. It is added to the path points, so (1, 2)
    // becomes (101, 202), while the fish's own place (10, 20) is an offset within the troop and
    // stays. The second group has no actions and so no points.
    const auto groups = troopGroups(ByMsgDefine::ByNotifyFishArray(body), {100, 200});
    ASSERT_EQ(groups.size(), 1u) << "a group without a point is left out";
    EXPECT_EQ(groups[0].paths[0].path, (std::vector<VUDAPoint>{{101, 202}, {103, 204}}));
    EXPECT_DOUBLE_EQ(groups[0].paths[0].time, 1.5);
    EXPECT_EQ(groups[0].fishs[0], (VUDATroopFish{50, 3, 45, {10, 20}}));
}

TEST(VUDAHits, OneEffectWithTheTotalThenEachFishThenTheCoins) {
    const Json bomb = {{"ChairID", 1},
                       {"FishScore", 5000},
                       {"BulletID", 77},
                       {"Fishs",
                        {{{"FishID", 5}, {"FishScore", 300}},
                         {{"FishID", 6}, {"FishScore", 20}},
                         {{"FishID", 8}, {"FishScore", 30}}}}};
    const VUDAHitResult result = hitResult(ByMsgDefine::ByNotifyCrashSpecial(bomb));
    // The effect belongs to the first fish and carries the sum of the fish scores, 300 + 20 + 30 =
    // 350. The 5000 beside the chair is a separate value and becomes the coins of the seat.
    EXPECT_EQ(result.effect, (VUDAHitEffect{1, 5, 350, {5, 6, 8}}));
    EXPECT_EQ(result.fish, (std::vector<VUDAHitFish>{{1, 5, 300, true}, {1, 6, 20, true}, {1, 8, 30, true}}));
    EXPECT_EQ(result.coins, 5000);

    const Json one = {
        {"ChairID", 0}, {"FishScore", 900}, {"BulletID", 3}, {"Fishs", {{{"FishID", 4}, {"FishScore", 50}}}}};
    // The bomb mark comes from the kind of message, not from the number of fish:
    // ByNotifyCrashSpecial sets it, ByNotifyCrash does not.
    EXPECT_FALSE(hitResult(ByMsgDefine::ByNotifyCrash(one)).fish[0].bomb);

    const Json miss = {{"ChairID", 0}, {"FishScore", 900}, {"BulletID", 3}, {"Fishs", Json::array()}};
    // Without fish the result keeps just the bullet's id. The 900 in the message is not passed on,
    // so everything else must equal a default result.
    const VUDAHitResult nothing = hitResult(ByMsgDefine::ByNotifyCrash(miss));
    EXPECT_EQ(nothing, (VUDAHitResult{.bulletID = 3})) << "a miss keeps every seat's coins";
}

TEST(VUDAPlayers, TheUsersChairComesFromItsOwnRecordAndCoinsOnlyReachSeatsInTheGame) {
    VUDATableState table = loggedIn({}, 7);
    const Json everybody = {{"PlayerInfos",
                             {{{"UserID", 8}, {"ChairID", 0}, {"NickName", "甲"}},
                              {{"UserID", 7}, {"ChairID", 2}, {"NickName", "我"}},
                              {{"UserID", 9}, {"ChairID", 5}, {"NickName", "外"}}}}};
    // These functions take the table by value and return the changed one, so the result must be
    // assigned back. The user's chair is found by matching user id 7, and the record for chair 5
    // is passed over because the table has four chairs.
    table = allPlayers(std::move(table), GameMsgDefine::ServerMessageAllPlayersInfo(everybody));
    EXPECT_EQ(table.userChairID, 2);
    EXPECT_EQ(table.chairs[0].nickName, "甲");
    EXPECT_TRUE(table.chairs[2].sat);
    EXPECT_FALSE(table.chairs[0].inGame) << "a seat waits for its 150/205 record";

    // Chair 0 is sat on but not yet in the game, so these 500 coins must not reach it.
    table = coinsOf(std::move(table), 0, 500);
    EXPECT_EQ(table.chairs[0].coins, 0);
    const Json games = {{"Players",
                         {{{"ChairID", 0}, {"CurCannon", 100}, {"FishScore", 9000}, {"EnergyCannon", true}},
                          {{"ChairID", 9}, {"CurCannon", 1}, {"FishScore", 1}}}}};
    // Chair 0 enters the game here with its coins, cannon and energy, and the record for chair 9
    // is passed over.
    table = playersInGame(std::move(table), ByMsgDefine::ByNotifyPlayer(games));
    EXPECT_EQ(table.chairs[0], (VUDAChairState{true, 8, "甲", true, 9000, 100, true}));
    // The inner call sets the coins first, then the outer one sets the cannon and ends the energy
    // state.
    table = cannonOf(coinsOf(std::move(table), 0, 8900), 0, 200, false);
    EXPECT_EQ(table.chairs[0].coins, 8900);
    EXPECT_EQ(table.chairs[0].cannon, 200);
    table = playerLeft(std::move(table), 0);
    EXPECT_EQ(table.chairs[0], VUDAChairState{});

    const Json scene = {{"PauseTime", 8}};
    // The scene's PauseTime replaces the default of 5 that a new table starts with.
    EXPECT_DOUBLE_EQ(checkin({}, ByMsgDefine::ByNotifyScene(scene)).DurationFreeze, 8);
    EXPECT_DOUBLE_EQ(VUDATableState{}.DurationFreeze, 5);
}

TEST(VUDALogin, RefusalTextsNameTheRoomsLimitAndAnUnknownCode) {
    const Language texts;
    // The limit of 100000 is written in units of ten thousand, as 10万. Called without a limit, the
    // same refusal leaves the number out.
    EXPECT_EQ(loginErrorText(3, texts, 100000, 0), "你的游戏币不足10万,请补充游戏币或者选择较低场次进入");
    EXPECT_EQ(loginErrorText(3, texts), "你的游戏币不足,请补充游戏币或者选择较低场次进入");
    EXPECT_EQ(loginErrorText(5, texts), texts.text("loginGameError5"));
    // A code without a text of its own falls back to a general text with the code in it, and a
    // negative code does the same.
    EXPECT_EQ(loginErrorText(42, texts), "登录失败（42）");
    EXPECT_EQ(loginErrorText(-1, texts), "登录失败（-1）");
}

}  // namespace
