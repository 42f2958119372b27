/*
 * Computes everything the task list shows or does from the JSON records, without touching nodes or
 * services. A task and its progress record are matched by Taskid: buildTaskList creates the pairs,
 * progressOf finds them again, and applyClaim changes the record so that the next rowState gives a
 * new answer. In both records Cnum measures progress and Tnum counts claims, the task holding the
 * target and the progress record the value reached. Rooms and game keys come from HCRoomTable and
 * HCGameEntry.
 */
#include "app/modules/service/HCTaskRules.h"

#include <vector>

#include "app/core/HCFields.h"
#include "app/modules/game/HCGameEntry.h"


namespace HCTaskRules {

namespace {

const ordered_json& listOf(const ordered_json& reply, const char* key) {
    // Static, so that the returned reference stays valid after the call when the key is missing or
    // is not an array.
    static const ordered_json none = ordered_json::array();
    if (!reply.is_object()) return none;
    auto it = reply.find(key);
    return it != reply.end() && it->is_array() ? *it : none;
}

const ordered_json* firstReward(const ordered_json& task) {
    const ordered_json& rewards = listOf(task, "Rewards");
    return rewards.empty() || !rewards[0].is_object() ? nullptr : &rewards[0];
}

}  // namespace

const ordered_json* progressOf(const ordered_json& infoArray, std::int64_t taskId) {
    const ordered_json* found = nullptr;
    if (!infoArray.is_array()) return found;
    for (const ordered_json& record : infoArray) {
        // The loop does not stop at a match, so with duplicate records the later one wins.
        if (record.is_object() && HCFields::integer(record, "Taskid") == taskId) found = &record;
    }
    return found;
}

RowState rowState(const ordered_json& task, const ordered_json& progress) {
    // Tested first, because a claimed task usually still meets its Cnum and would otherwise be
    // offered again. With a target of Cnum 5 and Tnum 1, a record of 5 and 0 is Claim; after
    // applyClaim raises Tnum to 1 it is Done.
    if (HCFields::integer(progress, "Tnum") == HCFields::integer(task, "Tnum")) return RowState::Done;
    if (HCFields::integer(progress, "Cnum") >= HCFields::integer(task, "Cnum")) return RowState::Claim;
    return RowState::Unfinished;
}

TaskList buildTaskList(const ordered_json& reply, const ordered_json& defaultInfo) {
    const ordered_json& config = listOf(reply, "Config");
    const ordered_json& info = listOf(reply, "Info");
    // These point into the reply, which must outlive them; the tasks are copied into the list
    // before the function returns.
    std::vector<const ordered_json*> claimable, inProgress, done;
    TaskList list;
    for (const ordered_json& task : config) {
        if (!task.is_object() || HCFields::integer(task, "Open") == 0) continue;
        const std::int64_t id = HCFields::integer(task, "Taskid");
        ordered_json paired;
        if (const ordered_json* last = progressOf(info, id)) {
            paired = *last;
        } else {
            paired = defaultInfo.is_object() ? defaultInfo : ordered_json::object();
            // Written over whatever the default record carries, since progressOf could not find
            // the record under another id.
            paired["Taskid"] = id;
        }
        switch (rowState(task, paired)) {
            case RowState::Claim:
                claimable.push_back(&task);
                break;
            case RowState::Unfinished:
                inProgress.push_back(&task);
                break;
            case RowState::Done:
                done.push_back(&task);
                break;
        }
        // Records are added in the reply's order while the tasks are regrouped below, so the two
        // arrays do not line up by index; a row's record has to be looked up by Taskid.
        list.infoArray.push_back(std::move(paired));
    }
    for (const auto* group : {&claimable, &inProgress, &done}) {
        for (const ordered_json* task : *group)
            list.configArray.push_back(*task);
    }
    return list;
}

Progress progress(const ordered_json& task, const ordered_json& record) {
    const std::int64_t need = HCFields::integer(task, "Cnum");
    const std::int64_t reached = HCFields::integer(record, "Cnum");
    const std::string full = std::to_string(need) + "/" + std::to_string(need);
    // A task with all its claims taken shows a full bar even if its Cnum has fallen back, and a
    // surplus is hidden: 7 reached of 5 needed gives 100 and "5/5".
    if (HCFields::integer(record, "Tnum") == HCFields::integer(task, "Tnum") || need <= reached) return {100, full};
    // Reaching 2 of 5 gives 40 and "2/5". The checks keep the bar at 0 for a zero or negative
    // count and rule out a division by zero.
    const float percent = need > 0 && reached > 0 ? static_cast<float>(reached) * 100.0f / need : 0.0f;
    return {percent, std::to_string(reached) + "/" + std::to_string(need)};
}

std::string rewardAmount(const ordered_json& task) {
    const ordered_json* reward = firstReward(task);
    return std::to_string(reward ? HCFields::integer(*reward, "RewardCount") : 0);
}

std::optional<std::string> rewardImage(const ordered_json& task) {
    const ordered_json* reward = firstReward(task);
    if (!reward) return std::nullopt;
    switch (HCFields::integer(*reward, "RewardID")) {
        case 99:
            return "Public_scoretipsp";
        case 100:
            return "Public_zuanshitubiao1";
    }
    // No picture for other kinds; the caller then leaves the sprite's texture unchanged.
    return std::nullopt;
}

bool applyClaim(ordered_json& infoArray, std::int64_t taskId) {
    bool matched = false;
    if (!infoArray.is_array()) return matched;
    for (ordered_json& record : infoArray) {
        // Goes through all matches where progressOf takes just the last, so whichever duplicate is
        // read later has the claim counted.
        if (!record.is_object() || HCFields::integer(record, "Taskid") != taskId) continue;
        record["Tnum"] = HCFields::integer(record, "Tnum") + 1;
        matched = true;
    }
    return matched;
}

GoTo goTo(RowState state, std::int64_t act) {
    // Comes before the state, so an act of 0 or 7 does nothing even on a row that could be
    // claimed.
    if (act < 1 || act > 6) return GoTo::Nothing;
    switch (state) {
        case RowState::Done:
            return GoTo::Nothing;
        case RowState::Claim:
            return GoTo::Claim;
        case RowState::Unfinished:
            break;
    }
    if (act == 1) return GoTo::Shop;
    if (act == 2) return GoTo::Close;
    // Acts 3 to 6 are what remains here, and only for an unfinished task.
    return GoTo::Game;
}

std::string gameKeyOf(std::int64_t act) {
    const HCGameEntry::Game* game = HCGameEntry::gameOfTaskAct(act);
    return game ? game->gameKey : "";
}

RoomChoice chooseTaskRoom(const HCRoomTable& rooms, const std::string& gameKey, std::int64_t coins) {
    RoomChoice choice;
    const HCRoomTable::Levels* levels = rooms.rooms(gameKey);
    if (!levels || levels->empty()) return choice;
    // Levels exist from here on, so the answer stays TooFewCoins unless the walk finds a room that
    // can be entered.
    choice.kind = RoomChoice::Kind::TooFewCoins;
    for (int level = 1;; ++level) {
        const RoomEntry* room = rooms.room(gameKey, level);
        if (!room) break;
        // With minimums of 0, 1000 and 5000, 1000 coins take level 1 because the comparison is
        // strict, and 1001 take level 2. Later matches replace earlier ones, so the result is the
        // highest level that passes, even if a lower one did not.
        if (room->MinEnterScoreLimit < coins) {
            choice.kind = RoomChoice::Kind::Room;
            // The choice does not own the room, so it must not be used after the room table has
            // changed.
            choice.room = room;
        }
    }
    return choice;
}

}  // namespace HCTaskRules
