#pragma once
// The rooms the gate lists: four levels for each game, with entry limits that rise by level.
#include <cstdint>
#include <string>
#include <vector>

namespace servers {

struct Room {
    std::string gameName;  // "brnn", "texas", "by", "shz"
    int level = 1;
    int gameTypeId = 0;  // the game server's kind, sent back as KindID
    int serverId = 0;
    std::int64_t baseBet = 0;
    std::int64_t minEnterScore = 0;
    std::int64_t maxEnterScore = 0;  // 0 = no upper limit
};

class RoomTable {
public:
    RoomTable();

    const std::vector<Room>& rooms() const { return rooms_; }
    const Room* find(int gameTypeId, int serverId) const;
    // The kind id of a game key, 0 for an unknown key.
    static int gameTypeIdOf(const std::string& gameName);

private:
    std::vector<Room> rooms_;
};

}  // namespace servers
