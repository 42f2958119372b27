// The task list's decisions without its nodes: the rows' order and pairing, each row's state, progress
// and reward, a paid claim, what a row's button does and the go-to button's room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/HCFields.h"
#include "app/core/HCRoomTable.h"
#include "app/modules/service/HCTaskRules.h"
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;
using HCTaskRules::RowState;

const ordered_json kDefaultInfo = {{"Taskid", 1}, {"Cnum", 0}, {"Tnum", 0}, {"Status", 0}};

ordered_json task(int id, std::int64_t need, int claims = 1, int open = 1, int act = 4) {
    return {{"Taskid", id}, {"Open", open}, {"Name", "任务" + std::to_string(id)}, {"Icon", id},
            {"Act", act},   {"Cnum", need}, {"Tnum", claims},
            {"Rewards", ordered_json::array({{{"RewardID", 99}, {"RewardCount", 100 * id}}})}};
}
ordered_json progressRecord(int id, std::int64_t reached, int taken = 0) {
    return {{"Taskid", id}, {"Cnum", reached}, {"Tnum", taken}, {"Status", 0}};
}
std::vector<std::int64_t> ids(const ordered_json& list) {
    std::vector<std::int64_t> out;
    for (const auto& record : list)
        out.push_back(HCFields::integer(record, "Taskid"));
    return out;
}

TEST(TaskList, ClaimableFirstThenInProgressThenDoneEachInReplyOrderWithoutClosedTasks) {
    const ordered_json reply = {
        {"Config", ordered_json::array({task(1, 10), task(2, 5, 1), task(3, 1, 1, 0), task(4, 3), task(5, 8, 2),
                                        task(6, 2)})},
        {"Info", ordered_json::array({progressRecord(2, 5, 1), progressRecord(3, 1), progressRecord(4, 3), progressRecord(5, 1), progressRecord(5, 9, 1),
                                      progressRecord(6, 2)})}};
    const HCTaskRules::TaskList list = HCTaskRules::buildTaskList(reply, kDefaultInfo);
    // 4, 5 (the later record: 9 of 8, one claim of two left) and 6 claimable; 1 in progress; 2 done.
    EXPECT_EQ(ids(list.configArray), (std::vector<std::int64_t>{4, 5, 6, 1, 2}));
    const ordered_json* five = HCTaskRules::progressOf(list.infoArray, 5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ((*five)["Cnum"], 9) << "the last Info entry of a task counts";
    const ordered_json* one = HCTaskRules::progressOf(list.infoArray, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(*one, (ordered_json{{"Taskid", 1}, {"Cnum", 0}, {"Tnum", 0}, {"Status", 0}}))
        << "a task without Info gets the default record with its own id";
    EXPECT_EQ(HCTaskRules::progressOf(list.infoArray, 3), nullptr) << "a closed task has no row";
}

TEST(TaskList, NoConfigGivesNoRowsWhateverInfoHolds) {
    for (const ordered_json& reply :
         {ordered_json{{"Info", ordered_json::array({progressRecord(1, 3)})}},
          ordered_json{{"Config", ordered_json::array({task(1, 1, 1, 0)})}, {"Info", ordered_json::array()}},
          ordered_json("not a reply")}) {
        const HCTaskRules::TaskList list = HCTaskRules::buildTaskList(reply, kDefaultInfo);
        EXPECT_TRUE(list.configArray.empty()) << reply.dump();
        EXPECT_TRUE(list.infoArray.empty()) << reply.dump();
    }
}

struct RowCase {
    const char* name;
    ordered_json task;
    ordered_json info;
    RowState state;
    HCTaskRules::Progress progress;
};
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}
class TaskRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(TaskRow, ShowsItsStateAndProgressCappedAtTheTarget) {
    const RowCase& c = GetParam();
    EXPECT_EQ(HCTaskRules::rowState(c.task, c.info), c.state);
    const HCTaskRules::Progress shown = HCTaskRules::progress(c.task, c.info);
    EXPECT_EQ(shown.count, c.progress.count);
    EXPECT_FLOAT_EQ(shown.percent, c.progress.percent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskRow,
    ::testing::Values(RowCase{"untouched", task(1, 10), progressRecord(1, 0), RowState::Unfinished, {0, "0/10"}},
                      RowCase{"underway", task(1, 8), progressRecord(1, 2), RowState::Unfinished, {25, "2/8"}},
                      RowCase{"reached", task(1, 10), progressRecord(1, 10), RowState::Claim, {100, "10/10"}},
                      RowCase{"beyond", task(1, 10), progressRecord(1, 12), RowState::Claim, {100, "10/10"}},
                      RowCase{"moreClaimsLeft", task(1, 10, 3), progressRecord(1, 10, 1), RowState::Claim, {100, "10/10"}},
                      RowCase{"doneWhateverReached", task(1, 10, 2), progressRecord(1, 3, 2), RowState::Done, {100, "10/10"}},
                      RowCase{"negativeCount", task(1, 10), progressRecord(1, -4), RowState::Unfinished, {0, "-4/10"}}),
    casenames::ByName());

TEST(TaskReward, ShowsTheFirstRewardAndZeroWithoutOne) {
    ordered_json diamonds = task(1, 1);
    diamonds["Rewards"] = ordered_json::array({{{"RewardID", 100}, {"RewardCount", 30}}, {{"RewardID", 99}}});
    EXPECT_EQ(HCTaskRules::rewardAmount(diamonds), "30");
    EXPECT_EQ(HCTaskRules::rewardImage(diamonds), "Public_zuanshitubiao1");
    EXPECT_EQ(HCTaskRules::rewardImage(task(2, 1)), "Public_scoretipsp");

    ordered_json ticket = task(3, 1);
    ticket["Rewards"][0]["RewardID"] = 101;
    EXPECT_EQ(HCTaskRules::rewardImage(ticket), std::nullopt) << "the row keeps its coin picture";

    ordered_json none = task(4, 1);
    none["Rewards"] = ordered_json::array();
    EXPECT_EQ(HCTaskRules::rewardAmount(none), "0");
    EXPECT_EQ(HCTaskRules::rewardImage(none), std::nullopt);
    none.erase("Rewards");
    EXPECT_EQ(HCTaskRules::rewardAmount(none), "0");
}

TEST(TaskClaim, RaisesTheClaimsOfThatTaskOnlyAndSaysWhetherARowMatched) {
    ordered_json infoArray = ordered_json::array({progressRecord(1, 10, 0), progressRecord(2, 10, 1)});
    EXPECT_TRUE(HCTaskRules::applyClaim(infoArray, 2));
    EXPECT_EQ(infoArray, ordered_json::array({progressRecord(1, 10, 0), progressRecord(2, 10, 2)}));
    EXPECT_FALSE(HCTaskRules::applyClaim(infoArray, 9));
    EXPECT_EQ(infoArray, ordered_json::array({progressRecord(1, 10, 0), progressRecord(2, 10, 2)}));
}

TEST(TaskButton, ActsByItsStateAndActionCode) {
    using HCTaskRules::GoTo;
    struct Case {
        RowState state;
        int act;
        GoTo action;
    };
    for (const Case& c : std::vector<Case>{{RowState::Claim, 1, GoTo::Claim},
                                           {RowState::Claim, 6, GoTo::Claim},
                                           {RowState::Claim, 7, GoTo::Nothing},
                                           {RowState::Claim, 0, GoTo::Nothing},
                                           {RowState::Unfinished, 1, GoTo::Shop},
                                           {RowState::Unfinished, 2, GoTo::Close},
                                           {RowState::Unfinished, 3, GoTo::Game},
                                           {RowState::Unfinished, 6, GoTo::Game},
                                           {RowState::Unfinished, 7, GoTo::Nothing},
                                           {RowState::Done, 4, GoTo::Nothing}}) {
        EXPECT_EQ(HCTaskRules::goTo(c.state, c.act), c.action) << "state " << static_cast<int>(c.state)
                                                               << ", act " << c.act;
    }
    EXPECT_EQ(HCTaskRules::gameKeyOf(3), "shz");
    EXPECT_EQ(HCTaskRules::gameKeyOf(4), "brnn");
    EXPECT_EQ(HCTaskRules::gameKeyOf(5), "texas");
    EXPECT_EQ(HCTaskRules::gameKeyOf(6), "by");
    EXPECT_EQ(HCTaskRules::gameKeyOf(1), "");
}

struct RoomCase {
    const char* name;
    std::vector<std::pair<int, std::int64_t>> levels;  // level, minimum
    std::int64_t coins;
    HCTaskRules::RoomChoice::Kind kind;
    int level;  // of the chosen room
};
void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.name;
}
class TaskRoom : public ::testing::TestWithParam<RoomCase> {};

TEST_P(TaskRoom, TakesTheLastRoomWhoseMinimumLiesStrictlyBelowTheCoins) {
    const RoomCase& c = GetParam();
    HCRoomTable rooms;
    for (const auto& [level, min] : c.levels)
        rooms.add(RoomEntry::fromRecord({{"GameName", "texas"}, {"Level", level}, {"MinEnterScoreLimit", min}}));
    const HCTaskRules::RoomChoice choice = HCTaskRules::chooseTaskRoom(rooms, "texas", c.coins);
    EXPECT_EQ(choice.kind, c.kind);
    if (c.kind == HCTaskRules::RoomChoice::Kind::Room) {
        ASSERT_NE(choice.room, nullptr);
        EXPECT_EQ(choice.room->Level, c.level);
    }
}

using Kind = HCTaskRules::RoomChoice::Kind;
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskRoom,
    ::testing::Values(RoomCase{"noRooms", {}, 5000, Kind::NoRooms, 0},
                      RoomCase{"equalToLevelOne", {{1, 2000}, {2, 20000}}, 2000, Kind::TooFewCoins, 0},
                      RoomCase{"oneAboveLevelOne", {{1, 2000}, {2, 20000}}, 2001, Kind::Room, 1},
                      RoomCase{"aboveThree", {{1, 2000}, {2, 20000}, {3, 200000}, {4, 2000000}}, 300000,
                               Kind::Room, 3},
                      RoomCase{"noLevelOne", {{2, 0}, {3, 0}}, 100000, Kind::TooFewCoins, 0},
                      RoomCase{"stopsAtAGap", {{1, 0}, {2, 10}, {4, 100}}, 1000, Kind::Room, 2}),
    casenames::ByName());

}  // namespace
