#pragma once
// The hold'em table's rules as pure functions of decoded messages: the seat map, the hand records the
// model keeps, and the readers that bound every list and chair the server sends before the table uses
// it. No node, no service.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/HCBody.h"
#include "app/games/dz/DZTableState.h"

class HCTextTable;

namespace DZRules {

using Json = nlohmann::ordered_json;

inline constexpr int kChairs = 9;
inline constexpr std::size_t kBoardCards = 5;
inline constexpr std::size_t kLastCards = 45;  // five per chair
inline constexpr std::size_t kShownCards = 18;  // two hole cards per chair
inline constexpr std::size_t kSidePools = 8;

// A chair the server names, when it is one of 0-8.
std::optional<int> chair(std::int64_t value);

// A per-chair list as nine values: a short list reads as 0 for the chairs it leaves out, a long one is
// cut; an element of another type reads as 0.
std::array<std::int64_t, kChairs> perChair(const Json& list);
std::array<bool, kChairs> perChairFlags(const Json& list);
// The first `count` elements of a list of integers, short ones filled with 0.
std::vector<std::int64_t> firstOf(const Json& list, std::size_t count);
// The board cards in dealing order: up to five, the first 0 ends them.
std::vector<int> boardCards(const Json& list);
// The side pools sent, at most eight.
std::vector<std::int64_t> sidePools(const Json& list);

// The seat map empties (a full players list follows).
DZTableState clearSeats(DZTableState table);
// One seat record applied, in the order: whether it is the user's, the user's own record, the chair.
// A record whose chair is not 0-8 is the user's or not as before, but takes no chair.
DZTableState applySeat(DZTableState table, const Json& record, std::int64_t myUserId);
// A chair left (stood up or dropped).
DZTableState seatLeft(DZTableState table, std::int64_t chair);

// A hand starts (150/100) or the snapshot of one in play arrives (150/107): the records restart with it.
DZTableState handStarted(DZTableState table, const DZTableState::HandRecord& record);
// The user's turn at the start of a hand: the user's chair acts first.
bool firstTurnIsMine(const DZTableState& table, std::int64_t currentUser);
// An action (150/104): the latest record becomes the previous one; the turn is the user's when the
// chair to act next is the user's, or -1.
DZTableState actionArrived(DZTableState table, const DZTableState::HandRecord& record);

// What the user may take in now with `chips` on the table and `coins` off it: at most 400 base bets on the
// table and no more than the coins; at least 200 base bets, or nothing when that is met already or is more
// than the most.
struct TakeLimits {
    std::int64_t most = 0;
    std::int64_t least = 0;
    bool operator==(const TakeLimits&) const = default;
};
TakeLimits takeLimits(std::int64_t baseBet, std::int64_t chips, std::int64_t coins);

// The text of a refused game login: loginGameError<code>, its "%s" the room's minimum for 3 and its
// maximum for 4, dropped when the room is not known; none for a code without a text.
std::optional<std::string> loginErrorText(int code, const HCTextTable& texts, std::optional<std::int64_t> minimum,
                           std::optional<std::int64_t> maximum);

}  // namespace DZRules
