#pragma once
// The pots of a hand: a main pot and a side pot for each all-in level, and what each seat is paid from them.
#include <cstdint>
#include <span>
#include <vector>

#include "cards/HandEvaluator.h"

namespace cards {

struct Pot {
    std::int64_t amount = 0;
    std::vector<int> seats;  // the live seats that can win it, in seat order
};

// committed[seat]: what the seat put in this hand; folded[seat]: it can win nothing. The main pot comes
// first; a folded seat's chips count up to each level like anyone's. A hand has at least one live seat.
std::vector<Pot> buildPots(std::span<const std::int64_t> committed, std::span<const bool> folded);

// Each pot split evenly among its best hands; the odd chips go one by one to its winners in `order`
// (the seats from the dealer's left). hands[seat] is the seat's hand value.
std::vector<std::int64_t> payPots(const std::vector<Pot>& pots, std::span<const HandValue> hands,
                                  std::span<const int> order);

}  // namespace cards
