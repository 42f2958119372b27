/*
 * Turns each gate record into a RoomEntry and files it in a two-level map, by game name and then
 * by level. Lookups return pointers into that map: a later record for the same room overwrites the
 * object behind the pointer, and clear() ends its life.
 */
#include "app/core/HCRoomTable.h"

#include <algorithm>
#include <limits>

#include "app/core/HCFields.h"


// An element that is not an object yields the defaults: empty name, level 1.
RoomEntry RoomEntry::fromRecord(const nlohmann::ordered_json& option) {
    RoomEntry room;
    if (!option.is_object()) return room;
    room.record = option;
    if (auto name = option.find("GameName"); name != option.end() && name->is_string())
        room.GameName = name->get<std::string>();
    // Held in 64 bits so that the clamp below sees the full value: 5000000000 becomes 2147483647
    // instead of wrapping.
    const std::int64_t level = HCFields::integer(option, "Level");
    // A level the gate leaves at 0 is the first one.
    room.Level = level == 0 ? 1
                            : static_cast<int>(std::clamp<std::int64_t>(
                                  level, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // Written back so that readers of the record and of the Level field see the same number.
    room.record["Level"] = room.Level;
    room.BaseBet = HCFields::integer(option, "BaseBet");
    room.MinEnterScoreLimit = HCFields::integer(option, "MinEnterScoreLimit");
    room.MaxEnterScoreLimit = HCFields::integer(option, "MaxEnterScoreLimit");
    room.GameTypeID = HCFields::integer(option, "GameTypeID");
    room.ServerID = HCFields::integer(option, "ServerID");
    return room;
}

void HCRoomTable::addGameServerInfo(const nlohmann::ordered_json& options) {
    if (!options.is_array()) return;
    for (const auto& option : options)
        add(RoomEntry::fromRecord(option));
}

void HCRoomTable::add(RoomEntry room) {
    const int level = room.Level;
    // std::move only casts here; the name still serves as key before the assignment empties the
    // entry.
    games_[room.GameName][level] = std::move(room);
}

const HCRoomTable::Levels* HCRoomTable::rooms(const std::string& gameKey) const {
    auto it = games_.find(gameKey);
    return it == games_.end() || it->second.empty() ? nullptr : &it->second;
}

const RoomEntry* HCRoomTable::room(const std::string& gameKey, int level) const {
    const Levels* levels = rooms(gameKey);
    if (!levels) return nullptr;
    auto it = levels->find(level);
    return it == levels->end() ? nullptr : &it->second;
}
