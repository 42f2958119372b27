#pragma once
// The settlement of a bull round as plain data: where each chip of an area goes, how many chips the banker
// pays, who receives an area's chips, whose seat glows and which result panel opens. No node, no service:
// the table view moves the chips and plays the panels these functions describe.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNTableState.h"

namespace BRNNSettlement {

using Json = nlohmann::ordered_json;

// One chip of an area's list (by its place, from 0) sent to a chair, after a random wait below
// `delayFactor` seconds.
struct ChipMove {
    std::size_t chip = 0;
    int chair = 0;
    double delayFactor = 0;
    bool operator==(const ChipMove&) const = default;
};

// The seconds between two chips of a settlement flight.
inline constexpr double kCoinDelay = 0.015;

// The banker collects an area of n chips: the first to the pool, the rest to the banker, the stagger
// bounded to 20 steps however many chips lie there.
std::vector<ChipMove> collection(std::size_t n);

// The chips the banker pays into an area on a result of 0 or below: two for each chip the loss shows as.
int paidChips(std::int64_t bankerResult);

// An area's n chips split among its recipients (chairs, in order): equal shares, the first chip of a
// share of two or more to the pool, the chips left over (all of them when there are fewer chips than
// recipients) to the stand players. No recipient: nothing moves.
std::vector<ChipMove> split(std::size_t n, const std::vector<int>& recipients);

// What a settlement push (150, 104) makes of the table.
struct Round {
    std::array<std::int64_t, 5> banker{};  // the banker's result on areas 1-4, then its total
    std::array<std::int64_t, 5> mine{};    // mine likewise
    std::int64_t myTotal = 0;              // mine, or the banker's total when I am the banker
    std::array<std::vector<int>, 4> recipients;  // per area, the chairs that won on it (chair 7 not yet)
    std::vector<int> glows;                      // the chairs that glow: my seat as chair 8
    struct SeatScore {
        int seat = 0;  // 0-5
        std::int64_t coins = 0;
        bool operator==(const SeatScore&) const = default;
    };
    std::vector<SeatScore> seatScores;  // the seated players' coins after the round
    Json top = Json::array();           // the round's top three, as the push lists them
    std::optional<std::int64_t> bankerCoins;  // the banker's text, none for the system banker
    bool anyWon = false;    // the banker won an area: the collection sound
    bool anyMoved = false;  // some area's result is not 0: the glows, the distribution and the panel
    bool operator==(const Round&) const = default;
};
// `state` is the table before the push's scores are applied (my seat, the bank, the banker's coins).
Round round(const BRNNTableState& state, const Json& body);

// The result panel for my total: a win, a loss, a zero after a bet, or none.
enum class Panel { None, Win, Lose, Zero };
Panel panelFor(std::int64_t myTotal, const std::array<std::int64_t, 4>& myBets);
// The panel's module, the event that ends it and its sound.
struct PanelInfo {
    const char* module;
    const char* endEvent;
    const char* sound;
};
PanelInfo panelInfo(Panel panel);
// The figures the panel shows: "+N", "-N" or "+0".
std::string panelNumber(Panel panel, std::int64_t myTotal);

}  // namespace BRNNSettlement
