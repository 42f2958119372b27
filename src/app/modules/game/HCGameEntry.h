#pragma once
// What every way into a game shares: the four games' tables and help popups, the direct entry's choice
// of room, the room list's coin checks, the game-server login body and opening a game's table.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/HCRoomTable.h"

class HCTextTable;

namespace HCGameEntry {

// A game key's table scene and its help popup.
struct GameTable {
    const char* gameKey;
    const char* scene;
    const char* helpView;
};
// Null for a key that names no game of the hall.
const GameTable* tableOf(const std::string& gameKey);

// "初级场" ... "VIP场" for levels 1 to 4; "" for any other level.
std::string levelName(int level, const HCTextTable& language);

// The direct entry's room: walking the levels from 1 up to the first missing one, the last room whose
// minimum the coins reach. A game without a level-1 room cannot be entered at all (NoRooms).
struct DirectChoice {
    enum class Kind { NoRooms, TooFewCoins, Room };
    Kind kind = Kind::NoRooms;
    const RoomEntry* room = nullptr;  // Room: the chosen one; TooFewCoins: the level-1 room
};
DirectChoice chooseDirectRoom(const HCRoomTable& rooms, const std::string& gameKey, std::int64_t coins);

// The room list's check of one room: the alert text when the coins do not let the player in, nothing
// when they do. Bull rooms always let the player in; fishing rooms also refuse from their maximum on.
std::optional<std::string> entryRefusal(const std::string& gameKey, const RoomEntry& room, std::int64_t coins,
                                        const HCTextTable& language);

// The alert of a room whose minimum the coins do not reach.
std::string tooFewCoins(std::int64_t minimum, const HCTextTable& language);

// The body of the game-server login for a room.
nlohmann::ordered_json loginBody(const RoomEntry& room, std::int64_t userId, const std::string& machineId,
                                 const std::string& password);

// Registers the common game-server messages and presets the game-server login for the room; the table
// sends it when it opens.
void gameLogin(const RoomEntry& room);

// The last step of every entry: the slot game takes the room's row of bets, then the table opens (the
// fishing table through its loader). A key without a table opens nothing.
void openTable(const RoomEntry& room);

}  // namespace HCGameEntry
