#pragma once
// The room list's look per game and its cards' texts, apart from its nodes.
#include <optional>
#include <string>

#include "app/core/HCRoomTable.h"
#include "engine/base/Geometry.h"

namespace HCRoomListRules {

// How one game's list looks: the card layout, the card picture name with the level - 1 in place of
// "%d", the cell size and where the card's centre stands in its cell, the background animation and its
// last frame, and the card animation (with its place, last frame and z order) or the card sweep.
struct Look {
    std::string gameKey;
    std::string roomListItemRes;
    std::string roomItemImage;
    engine::Size cellSize;
    engine::Vec2 roomListItemPos;
    std::string background;
    int backgroundLastFrame = 0;
    std::string sweep;  // the sweep played on the cards in turn ("" for none)
    engine::Vec2 sweepPos;
    int sweepLastFrame = 0;
    std::string cardAnimation;  // played on a card as its cell is built ("" for none)
    bool cardAnimationOnFourthOnly = false;
};
// Null for a key the list does not know: no cards.
const Look* lookOf(const std::string& gameKey);

// The card picture of a level.
std::string cardImage(const Look& look, int level);

// The texts of a card with a room: the blinds line (hold'em only, tag 141) and the main line (tag 31).
struct CardTexts {
    std::optional<std::string> blinds;
    std::string main;
};
CardTexts cardTexts(const RoomEntry& room);

// The cards shown: levels 1 to the highest present, at most 4; a gap shows a card without a room.
int cardCount(const HCRoomTable& rooms, const std::string& gameKey);

}  // namespace HCRoomListRules
