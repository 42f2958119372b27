#pragma once
// The task list's decisions, apart from its nodes: which tasks show and in which order, each row's state,
// progress and reward, what a claim changes, what a row's button does and which room its game entry takes.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/HCRoomTable.h"

namespace HCTaskRules {

using nlohmann::ordered_json;

// The rows of the list: the tasks in row order, and the progress record paired with each.
struct TaskList {
    ordered_json configArray = ordered_json::array();
    ordered_json infoArray = ordered_json::array();
};

// From the reply of (3, 0): the tasks whose Open is not 0, each with the last Info entry of its Taskid
// (else a copy of defaultInfo with the task's Taskid); claimable first, then in progress, then done, each
// group in the reply's order.
TaskList buildTaskList(const ordered_json& reply, const ordered_json& defaultInfo);

// The last record of infoArray with that Taskid, or null.
const ordered_json* progressOf(const ordered_json& infoArray, std::int64_t taskId);

enum class RowState { Done, Claim, Unfinished };
RowState rowState(const ordered_json& task, const ordered_json& progress);

// The bar (0 to 100) and the count "reached/needed", the reached count capped at the need.
struct Progress {
    float percent = 100;
    std::string count;
    bool operator==(const Progress&) const = default;
};
Progress progress(const ordered_json& task, const ordered_json& progress);

// The first reward's amount as a plain number; "0" for a task without rewards.
std::string rewardAmount(const ordered_json& task);
// The picture of the first reward's kind: coins and diamonds have one; other kinds keep the row's.
std::optional<std::string> rewardImage(const ordered_json& task);

// A paid claim: every progress record of the task takes one more claim. False when no record matched.
bool applyClaim(ordered_json& infoArray, std::int64_t taskId);

// What a touch on a row's button does, from the row's state and the task's action code.
enum class GoTo { Nothing, Claim, Shop, Close, Game };
GoTo goTo(RowState state, std::int64_t act);
// The game key of a go-to action code, as each game registers its code (3 slot, 4 bull, 5 hold'em,
// 6 fishing); "" for the others.
std::string gameKeyOf(std::int64_t act);

// The go-to button's room: walking the levels from 1 up to the first missing one, the last room whose
// minimum lies strictly below the coins.
struct RoomChoice {
    enum class Kind { NoRooms, TooFewCoins, Room };
    Kind kind = Kind::NoRooms;
    const RoomEntry* room = nullptr;
};
RoomChoice chooseTaskRoom(const HCRoomTable& rooms, const std::string& gameKey, std::int64_t coins);

}  // namespace HCTaskRules
