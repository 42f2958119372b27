#pragma once
// Betting at the bull table: what the answer to my bet and the periodic bet broadcast do to the table's
// state, and which chips they fly, as plain functions of the state and the decoded body (no node, no
// service). BRNNBetPage is what the model then tells the table view.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNTableState.h"

namespace BRNNBets {

using Json = nlohmann::ordered_json;

// The chips an amount shows as: 1 from 100, 2 from 1000, 3 from 10000, 4 from 100000; none below 100.
int scoreToCoinNumber(std::int64_t amount);

// The toast of a refused bet's code (1-5); none for another code.
std::optional<std::string> betErrorText(std::int64_t code);

// (150, 1) answered, whatever the code: the idle budget is full again. An accepted bet adds its amount to
// my area, takes it from my coins and keeps the table's totals the answer reports.
struct BetReply {
    BRNNTableState state;
    bool accepted = false;
    int area = -1;  // 0-3
    std::int64_t amount = 0;
    int chips = 0;
    std::optional<std::string> toast;
};
BetReply betReply(BRNNTableState state, const Json& reply);

// One seat's new bets in a broadcast.
struct SeatBets {
    int seat = -1;               // 0-5
    std::array<int, 4> chips{};  // chips to fly into each area
    std::int64_t spent = 0;      // the seat's growth over all areas
    bool flown() const { return chips[0] + chips[1] + chips[2] + chips[3] > 0; }
};

// (150, 102): the table's totals, the seats that grew and the stand players' growth per area. My own
// seat flies nothing (my answers showed those bets). The stand amount of an area is its total less the
// seats' sums, less my own bets while I am not seated: each bet counts once.
struct Broadcast {
    BRNNTableState state;
    std::array<std::int64_t, 4> totals{};
    std::vector<SeatBets> seats;
    std::array<int, 4> standChips{};
    bool nudgeStand = false;  // some area's stand players grew by a chip or more
};
Broadcast betBroadcast(BRNNTableState state, const Json& body);

}  // namespace BRNNBets

// What the bull model tells the table view about bets.
class BRNNBetPage {
public:
    virtual ~BRNNBetPage() = default;
    // My accepted bet: my total on the area (0-3) and the table's (when above 0) show, its chips fly from
    // my head into the area and the plates of my areas show.
    virtual void flyMyBet(int area, std::int64_t tableTotal, int chips) = 0;
    // A seat's chips fly from its place; its player's coins go down by `spent` and, when any chip flew,
    // the bet sound plays and the player leans towards the table.
    virtual void flySeatBet(const BRNNBets::SeatBets& bets) = 0;
    // The stand players' chips into an area, from the stand-list button.
    virtual void flyStandBet(int area, int chips) = 0;
    // The stand-list button nods.
    virtual void upVibrate() = 0;
    // My coins on my seat too, while I sit.
    virtual void showMySeatScore() = 0;
    // A toast on the table.
    virtual void showBetToast(const std::string& text) = 0;
};
