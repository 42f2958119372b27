/*
 * Cuts the committed chips into layers at each distinct amount a live seat put in, then pays every
 * layer to the best hands among the live seats that reached it. buildPots makes the layers and
 * payPots settles each one independently, so a short all-in can win the main pot while another
 * seat takes the side pot.
 */
#include "cards/Pots.h"

#include <algorithm>

namespace cards {

std::vector<Pot> buildPots(std::span<const std::int64_t> committed, std::span<const bool> folded) {
    const std::size_t seats = std::min(committed.size(), folded.size());
    std::vector<std::int64_t> levels;
    for (std::size_t seat = 0; seat < seats; ++seat)
        if (!folded[seat] && committed[seat] > 0) levels.push_back(committed[seat]);
    std::sort(levels.begin(), levels.end());
    // Equal commitments share one level; a repeated level would add a pot with no chips.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    std::vector<Pot> pots;
    std::int64_t below = 0;
    for (std::int64_t level : levels) {
        Pot pot;
        for (std::size_t seat = 0; seat < seats; ++seat) {
            // The seat's chips between the previous level and this one. With live seats at 50, 100
            // and 100 and a folded 30, the first pot gets 50 + 50 + 50 + 30 = 180 and the second
            // 50 + 50 = 100.
            std::int64_t in = std::clamp(committed[seat], std::int64_t{0}, level) -
                              std::clamp(committed[seat], std::int64_t{0}, below);
            pot.amount += in;
            if (!folded[seat] && committed[seat] >= level) pot.seats.push_back(static_cast<int>(seat));
        }
        pots.push_back(std::move(pot));
        below = level;
    }
    // Chips folded above the last live level belong to that level's pot.
    std::int64_t above = 0;
    // `below` is now the highest live level: a folded 120 over a level of 100 adds 20.
    for (std::size_t seat = 0; seat < seats; ++seat) above += std::max<std::int64_t>(committed[seat] - below, 0);
    if (above > 0 && !pots.empty()) pots.back().amount += above;
    return pots;
}

std::vector<std::int64_t> payPots(const std::vector<Pot>& pots, std::span<const HandValue> hands,
                                  std::span<const int> order) {
    std::vector<std::int64_t> paid(hands.size(), 0);
    for (const Pot& pot : pots) {
        HandValue best;
        for (int seat : pot.seats)
            if (static_cast<std::size_t>(seat) < hands.size()) best = std::max(best, hands[seat]);
        // Winners in the order given; seats the order leaves out come last, so no pot goes unpaid.
        std::vector<int> seatsInOrder;
        for (int seat : order)
            if (std::find(pot.seats.begin(), pot.seats.end(), seat) != pot.seats.end()) seatsInOrder.push_back(seat);
        for (int seat : pot.seats)
            if (std::find(seatsInOrder.begin(), seatsInOrder.end(), seat) == seatsInOrder.end())
                seatsInOrder.push_back(seat);
        std::vector<int> winners;
        for (int seat : seatsInOrder)
            if (static_cast<std::size_t>(seat) < hands.size() && hands[seat] == best) winners.push_back(seat);
        if (winners.empty()) continue;
        const auto share = pot.amount / static_cast<std::int64_t>(winners.size());
        // The remainder goes out one chip per winner: 101 among three pays 34, 34 and 33.
        auto odd = pot.amount % static_cast<std::int64_t>(winners.size());
        for (int seat : winners) paid[seat] += share + (odd-- > 0 ? 1 : 0);
    }
    return paid;
}

}  // namespace cards
