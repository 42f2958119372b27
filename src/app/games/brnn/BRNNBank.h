#pragma once
// The seats and the banker queue as the table's state and the server's answers make them: plain
// functions of the state and the decoded bodies, no node, no service. The model applies them; tests run
// them on tables of cases.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNTableState.h"

// One row of the banker-queue popup: a player of the reply's BankersInfo (or the system banker), with
// the number the popup shows for it.
struct BRNNBankerRow {
    std::string NickName;
    std::int64_t Score = 0;
    std::int64_t UserID = 0;
    int waitNum = 0;
    bool operator==(const BRNNBankerRow&) const = default;
};

namespace BRNNBank {

using Json = nlohmann::ordered_json;

inline constexpr const char* kSystemBankerName = "萌萌哒庄家";
inline constexpr std::int64_t kSystemBankerScore = 88880000;

// ---- seats

// A tap on an empty seat: the request goes out, or the refusal's toast.
enum class SitVerdict { Send, BankerCantSit, TooFewCoins };
SitVerdict sitVerdict(const BRNNTableState& state);
// The toast of a refused seat request ("" for none).
std::string seatRefusal(std::int64_t code);
// Push 107 for a seat: whether the seat is cleared, and whether it was mine, stood up for too few coins.
struct SeatFreed {
    bool clear = false;
    bool mineForCoins = false;
};
SeatFreed seatFreed(const BRNNTableState& state, int seat);

// The stand players in rows of three, in the order received: [[p1, p2, p3], [p4, ...], ...].
Json rowsOfThree(const Json& players);

// ---- the banker queue

// The rows of a reply carrying IsSystemBanker and BankersInfo: the system banker first when it holds the
// bank; numbered from the top, 1 on under the system banker, 0 on under a player banker.
std::vector<BRNNBankerRow> bankerRows(const Json& reply);
// The rows without the first one of that player; the others keep their numbers.
std::vector<BRNNBankerRow> withoutPlayer(std::vector<BRNNBankerRow> rows, std::int64_t userId);
// The toast of a refused call ("" for none).
std::string callRefusal(std::int64_t code);

// What the banker button does.
enum class BankerButton { GiveUpNow, WaitForRoundEnd, OpenQueue };
BankerButton bankerButton(const BRNNTableState& state);
// What the popup's button sends: true the give-up (150, 6), false the call (150, 5).
bool popupGivesUp(const BRNNTableState& state);

// (150, 6) answered with 0. `wasBanker`: I held the bank (the table shows the system banker again and
// the idle exit restarts).
struct GaveUp {
    BRNNTableState state;
    bool wasBanker = false;
};
GaveUp gaveUp(BRNNTableState state);

}  // namespace BRNNBank
