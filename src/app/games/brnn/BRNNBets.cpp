/*
 * Works out what a bet reply or a bet broadcast changes, without touching nodes or services. Each
 * function takes the table's state by value, edits that copy and returns it in its result, so
 * nothing takes effect until the caller stores result.state. Broadcasts carry running sums, and
 * the growth since the last one is found against historyNumberArray: entries 0-5 for the seats, 6
 * for the standing players. Storing the returned state between broadcasts is therefore required,
 * or old bets would fly again.
 */
#include "app/games/brnn/BRNNBets.h"

#include "app/games/brnn/BRNNConfig.h"

#include "app/games/brnn/BRNNFields.h"

#include <algorithm>

namespace BRNNBets {

namespace {

using BRNNFields::field;
using BRNNFields::integer;

// The first `count` numbers of a list, 0 where one is missing or not a number.
std::vector<std::int64_t> numbers(const Json& list, std::size_t count) {
    // Filled to the full count up front, so callers can index the result even when the list is
    // short or absent.
    std::vector<std::int64_t> values(count, 0);
    if (!list.is_array()) return values;
    for (std::size_t i = 0; i < count && i < list.size(); ++i)
        values[i] = HCFields::integerOf<std::int64_t>(list[i], "BetScore");
    return values;
}

}  // namespace

// Tested from the largest step down, so the first match wins: 12500 fails 100000, passes 10000 and
// gives 3. Negative amounts give 0.
int scoreToCoinNumber(std::int64_t amount) {
    if (amount >= 100000) return 4;
    if (amount >= 10000) return 3;
    if (amount >= 1000) return 2;
    if (amount >= 100) return 1;
    return 0;
}

std::optional<std::string> betErrorText(std::int64_t code) {
    // In order: not enough coins, betting time over, total bets at their cap, player limit
    // reached, limit set by the player's own money.
    switch (code) {
        case 1:
            return "牛币不够";
        case 2:
            return "下注时间结束";
        case 3:
            return "下注总数到达上限";
        case 4:
            return "达到玩家限制";
        case 5:
            return "达到玩家自身钱数限制";
        default:
            return std::nullopt;
    }
}

BetReply betReply(BRNNTableState state, const Json& reply) {
    BetReply result;
    state.noOperationTimes = BRNNConfig::noOperationSeconds;
    // A reply without a code reads as -1, so it counts as refused, and with no toast.
    const std::int64_t code = integer(reply, "ErrorCode", -1);
    const std::int64_t area = integer(reply, "BetArea", -1);
    const std::int64_t amount = integer(reply, "SingleScore");
    if (code != 0) {
        result.toast = betErrorText(code);
    } else if (area >= 0 && area <= 3 && amount > 0) {
        const auto totals = numbers(field(reply, "TotalBetScore"), 4);
        // A bet of 1000 on area 2 adds 1000 to scoreArray[2], takes 1000 from owner_score and
        // flies 2 chips. The table's total is replaced by the reported one, not added to.
        state.scoreArray[area] += amount;
        state.owner_score -= amount;
        state.otherScoreArray[area] = totals[area];
        result.accepted = true;
        result.area = static_cast<int>(area);
        result.amount = amount;
        result.chips = scoreToCoinNumber(amount);
    }
    result.state = std::move(state);
    return result;
}

Broadcast betBroadcast(BRNNTableState state, const Json& body) {
    Broadcast result;
    const auto totals = numbers(field(body, "BetScore"), 4);
    std::copy(totals.begin(), totals.end(), result.totals.begin());

    std::array<std::int64_t, 4> seatSums{};
    const Json& seats = field(body, "HonoredBetInfo");
    if (seats.is_array()) {
        for (const Json& record : seats) {
            const std::int64_t seat = integer(record, "HonoredSiteId", -1);
            if (seat < 0 || seat > 5) continue;
            // Four area sums and, at index 4, the seat's sum over all areas.
            const auto amounts = numbers(field(record, "BetScore"), 5);
            for (int i = 0; i < 4; ++i)
                seatSums[i] += amounts[i];
            // Skipped only after seatSums has taken the amounts: my seat flies nothing, yet its
            // bets must still come off the standing players' share.
            if (state.mySeatId >= 0 && seat == state.mySeatId) continue;

            std::vector<std::int64_t>& before = state.historyNumberArray[seat];
            const bool first = before.empty();
            SeatBets bets;
            bets.seat = static_cast<int>(seat);
            for (int i = 0; i < 4; ++i) {
                if (amounts[i] <= 0) continue;
                // From 300 to 1500 the growth is 1200, so 2 chips fly. With no history the whole
                // amount counts as growth.
                bets.chips[i] = scoreToCoinNumber(first ? amounts[i] : amounts[i] - before[i]);
            }
            bets.spent = first ? amounts[4] : amounts[4] - before[4];
            // Must follow the differences above, because before refers to the stored history
            // itself.
            before = amounts;
            result.seats.push_back(bets);
        }
    }

    std::vector<std::int64_t>& standBefore = state.historyNumberArray[6];
    const bool first = standBefore.empty();
    std::vector<std::int64_t> stand(4, 0);
    for (int i = 0; i < 4; ++i) {
        const std::int64_t total = totals[i];
        stand[i] = total - seatSums[i] - (state.mySeatId < 0 ? state.scoreArray[i] : 0);
        const std::int64_t grown = first ? stand[i] : stand[i] - standBefore[i];
        // No chips fly when the kept total already covers the broadcast one. The stand share was
        // stored above this check, so the next growth is still measured from the right amount.
        if (state.otherScoreArray[i] >= total) continue;
        result.standChips[i] = scoreToCoinNumber(grown);
        if (result.standChips[i] > 0) result.nudgeStand = true;
    }
    standBefore = stand;
    result.state = std::move(state);
    return result;
}

}  // namespace BRNNBets
