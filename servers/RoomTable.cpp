/*
 * Expands a fixed table of four games into sixteen rooms, one for each game and level, when a
 * RoomTable is built. Lookups then scan that list, while the game key lookup reads the fixed table
 * directly and needs no object.
 */
#include "servers/RoomTable.h"

#include <array>

namespace servers {
namespace {

// Index 0 to 3 of each array holds the values of level 1 to 4.
struct GameRooms {
    const char* name;
    int gameTypeId;
    std::array<std::int64_t, 4> baseBet;
    std::array<std::int64_t, 4> minEnter;
    std::array<std::int64_t, 4> maxEnter;
};

const std::array<GameRooms, 4> kGames{{
    {"brnn", 1, {100, 1000, 10000, 100000}, {1000, 100000, 1000000, 10000000}, {0, 0, 0, 0}},
    {"texas", 2, {50, 500, 5000, 50000}, {2000, 20000, 200000, 2000000}, {0, 0, 0, 0}},
    {"by", 3, {1, 10, 100, 1000}, {100, 10000, 100000, 1000000}, {100000, 1000000, 10000000, 0}},
    {"shz", 4, {10, 100, 1000, 10000}, {100, 10000, 100000, 1000000}, {0, 0, 0, 0}},
}};

}  // namespace

RoomTable::RoomTable() {
    for (const auto& game : kGames) {
        for (int level = 1; level <= 4; ++level) {
            const auto i = static_cast<std::size_t>(level - 1);
            // The server id joins kind and level: texas (2) at level 3 is 203, with base bet 5000
            // and minimum 200000.
            rooms_.push_back({game.name, level, game.gameTypeId, game.gameTypeId * 100 + level,
                              game.baseBet[i], game.minEnter[i], game.maxEnter[i]});
        }
    }
}

const Room* RoomTable::find(int gameTypeId, int serverId) const {
    for (const auto& room : rooms_) {
        if (room.gameTypeId == gameTypeId && room.serverId == serverId) return &room;
    }
    return nullptr;
}

int RoomTable::gameTypeIdOf(const std::string& gameName) {
    for (const auto& game : kGames) {
        if (gameName == game.name) return game.gameTypeId;
    }
    return 0;
}

}  // namespace servers
