#pragma once
// The room list's look per game and its cards' texts, apart from its nodes: each game registers its
// own (HCGameEntry::Game).
#include <optional>
#include <string>

#include "app/core/HCRoomTable.h"
#include "app/modules/game/HCGameEntry.h"

namespace HCRoomListRules {

// How one game's list looks, as the game registers it.
using Look = HCGameEntry::RoomListLook;
// Null for a key of no registered game: no cards.
const Look* lookOf(const std::string& gameKey);

// The card picture of a level.
std::string cardImage(const Look& look, int level);

// The texts of a card with a room, as its game writes them (none for a game without texts).
using CardTexts = HCGameEntry::RoomCardTexts;
CardTexts cardTexts(const RoomEntry& room);

// The cards shown: levels 1 to the highest present, at most 4; a gap shows a card without a room.
int cardCount(const HCRoomTable& rooms, const std::string& gameKey);

}  // namespace HCRoomListRules
