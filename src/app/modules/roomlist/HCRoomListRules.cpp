/*
 * Answers the room list's questions about a game from its registered entry and the room table,
 * without touching nodes or keeping state.
 */
#include "app/modules/roomlist/HCRoomListRules.h"

#include <algorithm>

namespace HCRoomListRules {

const Look* lookOf(const std::string& gameKey) {
    const HCGameEntry::Game* game = HCGameEntry::gameOf(gameKey);
    return game ? &game->look : nullptr;
}

std::string cardImage(const Look& look, int level) {
    std::string name = look.roomItemImage;
    // Picture numbers start at 0 where levels start at 1: level 3 turns the first %d into 2. A
    // name without %d serves every level unchanged.
    if (auto at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(level - 1));
    return name;
}

CardTexts cardTexts(const RoomEntry& room) {
    const HCGameEntry::Game* game = HCGameEntry::gameOf(room.GameName);
    return game && game->cardTexts ? game->cardTexts(room) : CardTexts{};
}

int cardCount(const HCRoomTable& rooms, const std::string& gameKey) {
    const HCRoomTable::Levels* levels = rooms.rooms(gameKey);
    if (!levels) return 0;
    int highest = 0;
    for (const auto& [level, room] : *levels)
        highest = std::max(highest, level);
    // The highest level counts, not the number of rooms: levels 1 and 3 give three cards, and a
    // highest level of 6 gives four.
    return std::min(highest, 4);
}

}  // namespace HCRoomListRules
