#pragma once
// The rooms the gate lists, by game key and level: filled by every gate reply of the run and never
// cleared, read by every way into a game.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

// One room as the gate sends it. The fields the client reads are copied out; `record` keeps the whole
// element, with a level of 0 already stored as 1.
struct RoomEntry {
    std::string GameName;
    int Level = 1;
    std::int64_t BaseBet = 0;
    std::int64_t MinEnterScoreLimit = 0;
    std::int64_t MaxEnterScoreLimit = 0;  // 0: no upper limit
    std::int64_t GameTypeID = 0;
    std::int64_t ServerID = 0;
    nlohmann::ordered_json record = nlohmann::ordered_json::object();

    // A field that is not a whole number reads 0, a missing game name "".
    static RoomEntry fromRecord(const nlohmann::ordered_json& option);
};

class HCRoomTable {
public:
    using Levels = std::map<int, RoomEntry>;

    // Stores each element of the gate's `Options` at (GameName, Level), replacing what was there; a
    // room the reply leaves out stays. Anything but a list adds nothing.
    void addGameServerInfo(const nlohmann::ordered_json& options);
    void add(RoomEntry room);

    // Null when the game has no rooms at all.
    const Levels* rooms(const std::string& gameKey) const;
    // Null when the game has no room at that level.
    const RoomEntry* room(const std::string& gameKey, int level) const;
    bool empty() const { return games_.empty(); }
    void clear() { games_.clear(); }

private:
    std::map<std::string, Levels> games_;
};
