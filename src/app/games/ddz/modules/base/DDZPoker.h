#pragma once
// The landlord's cards. A card number 0..53 names one card inside the client: suit = n / 13 and card value
// = n % 13 for 0..51 (value 0 is the 3, 11 the A, 12 the "2"), 52 the small joker, 53 the big joker; a
// negative number is a face-down card. Messages carry the server card byte instead: suit * 16 + rank
// (rank 1 = A, 2 = "2", 3..13 = 3..K), 0x4E and 0x4F for the jokers.
#include <optional>
#include <vector>

#include "engine/core/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

class DDZPoker {
public:
    // n % 13 for a card of a suit; the jokers keep 52 and 53, any other number stays as it is.
    static int getPokerValue(int n);
    // The card number of a server card byte; -1 for a byte that names no card.
    static int getPokerNumber(int byte);
    // The server card byte of card number n; none outside 0..53.
    static std::optional<int> getServerPokerNumber(int n);

    // The face of a card (the back for a negative number), 116 x 158 before scaling, named by its number;
    // its images are found in the open views' image folders.
    static std::shared_ptr<engine::Sprite> createPokerClone(int n, float scale);
    // The small face of a card of a suit; a joker or a face-down card is the full card at 0.36.
    static std::shared_ptr<engine::Sprite> createSmallPokerClone(int n, float scale);
    // Each card of the list in list order, added to the grid panel, which places it.
    static void createPokers(const std::vector<int>& list, engine::Node& grid, float scale = 1);
    static void createSmallPokers(const std::vector<int>& list, engine::Node& grid, float scale = 1);
};
