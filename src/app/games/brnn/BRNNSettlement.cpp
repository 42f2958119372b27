/*
 * Works out what a settlement should show without touching a node or keeping state. round() turns
 * the message body and the table's state into results per area, the chairs to be paid, new coin
 * amounts and the leading players. collection(), paidChips() and split() plan chip movements as
 * chip index, target chair and delay. The panel functions choose the closing panel from my total
 * and my bets, and give its resources and number.
 */
#include "app/games/brnn/BRNNSettlement.h"

#include "app/games/brnn/BRNNConfig.h"

#include "app/games/brnn/BRNNFields.h"

#include <algorithm>
#include <climits>

namespace BRNNSettlement {
namespace {

using BRNNFields::integer;
const auto& member = BRNNFields::field;

// The result has five places whatever comes in: missing ones stay 0, extra ones are dropped, and a
// value that is not a list gives all zeros.
std::array<std::int64_t, 5> five(const Json& list) {
    std::array<std::int64_t, 5> values{};
    if (!list.is_array()) return values;
    for (std::size_t i = 0; i < 5 && i < list.size(); ++i)
        values[i] = HCFields::integerOf<std::int64_t>(list[i], "AreaWinLost");
    return values;
}

int coinsShown(std::int64_t amount) {
    if (amount >= 100000) return 4;
    if (amount >= 10000) return 3;
    if (amount >= 1000) return 2;
    if (amount >= 100) return 1;
    return 0;
}

std::size_t ceilDiv(std::size_t a, std::size_t b) {
    return (a + b - 1) / b;
}

}  // namespace

std::vector<ChipMove> collection(std::size_t n) {
    std::vector<ChipMove> moves;
    // Above 20 chips several leave together, which keeps the longest delay within 20 steps. For 45
    // chips step is 3, so the last one waits 45 / 3 = 15 delays.
    const std::size_t step = n > 20 ? ceilDiv(n, 20) : 1;
    for (std::size_t k = 1; k <= n; ++k) {
        moves.push_back({k - 1, k == 1 ? BRNNConfig::poolID : BRNNConfig::bankerChairID,
                         kCoinDelay * static_cast<double>(k / step)});
    }
    return moves;
}

int paidChips(std::int64_t bankerResult) {
    if (bankerResult > 0) return 0;
    // The magnitude of the most negative result does not fit; it pays the most chips all the same.
    const std::int64_t loss = bankerResult == INT64_MIN ? INT64_MAX : -bankerResult;
    // A loss of 25000 falls in the 10000 band, giving 3 and so 6 chips; a loss below 100 pays
    // none.
    return 2 * coinsShown(loss);
}

std::vector<ChipMove> split(std::size_t n, const std::vector<int>& recipients) {
    std::vector<ChipMove> moves;
    const std::size_t m = recipients.size();
    if (m == 0) return moves;
    // With fewer chips than recipients there are no shares (q is 0): every chip goes the leftover way.
    const std::size_t q = n / m;
    // With 11 chips and 3 recipients q is 3 and r is 2: chips 0 to 8 form the shares, and chips 10
    // and 9 are left over.
    const std::size_t r = n - q * m;
    if (q > 0) {
        const std::size_t step = n > 50 ? ceilDiv(q, 50) : 1;
        for (std::size_t j = 0; j < m; ++j) {
            for (std::size_t i = 1; i <= q; ++i) {
                // The last chip of a share has p = 0 and leaves at once, while the first has p = 1
                // and goes to the pool. In a share of one chip p is 0, so that chip goes to its
                // recipient.
                const std::size_t p = i % q;
                const std::size_t chip = q * j + i - 1;
                if (p == 1) {
                    moves.push_back({chip, BRNNConfig::poolID, kCoinDelay});
                } else {
                    moves.push_back({chip, recipients[j], kCoinDelay * static_cast<double>(p / step)});
                }
            }
        }
    }
    // Leftovers are taken from the end of the chip list, which the shares never reach, so no chip
    // is moved twice.
    for (std::size_t i = 0; i < r; ++i)
        moves.push_back({n - 1 - i, BRNNConfig::standChairID, kCoinDelay * static_cast<double>(i)});
    return moves;
}

Round round(const BRNNTableState& state, const Json& body) {
    Round round;
    round.banker = five(member(body, "BankerWinLostScore"));
    round.mine = five(member(body, "PlayerWinLostScore"));
    // Places 0 to 3 are the areas and place 4 is the total. As banker my total comes from the
    // banker's list.
    round.myTotal = state.isMyBanker ? round.banker[4] : round.mine[4];
    for (int area = 0; area < 4; ++area) {
        if (round.mine[area] > 0) round.recipients[area].push_back(BRNNConfig::ownerChairID);
        round.anyWon = round.anyWon || round.banker[area] > 0;
        round.anyMoved = round.anyMoved || round.banker[area] != 0;
    }
    // Filled only when a player holds the bank, and never below 0: 5000 coins with a result of
    // -8000 show 0.
    if (!state.isSystemBanker)
        round.bankerCoins = std::max<std::int64_t>(0, state.bankerCurrentScore + round.banker[4]);
    const std::int64_t myCoins = integer(body, "Score", state.owner_score);

    const Json& seats = member(body, "HonoredsSettlement");
    for (const Json& record : seats.is_array() ? seats : Json::array()) {
        const std::int64_t seat = integer(record, "HonoredSiteId", -1);
        if (seat < 0 || seat > 5) continue;
        const bool mine = seat == state.mySeatId;
        // Chair numbers are the seat number plus one.
        const int chair = static_cast<int>(seat) + 1;
        const Json& results = member(record, "AreaWinLost");
        if (!results.is_array() || results.empty()) continue;
        // The last entry is the seat's total, so the loop stops before it; a list of three holds
        // two areas and a total.
        for (std::size_t i = 0; i + 1 < results.size() && i < 4; ++i) {
            const std::int64_t result = HCFields::integerOf<std::int64_t>(results[i], "AreaWinLost");
            // My own seat is passed over because my wins were already entered above under
            // ownerChairID; adding the chair too would pay me twice.
            if (result > 0 && !mine) round.recipients[i].push_back(chair);
        }
        round.seatScores.push_back({static_cast<int>(seat), mine ? myCoins : integer(record, "Score")});
        if (HCFields::integerOf<std::int64_t>(results.back(), "AreaWinLost") > 0)
            round.glows.push_back(mine ? BRNNConfig::ownerChairID : chair);
    }
    const Json& top = member(body, "Infos");
    if (top.is_array()) {
        for (std::size_t i = 0; i < top.size() && i < 3; ++i)
            round.top.push_back(top[i]);
    }
    return round;
}

Panel panelFor(std::int64_t myTotal, const std::array<std::int64_t, 4>& myBets) {
    if (myTotal > 0) return Panel::Win;
    if (myTotal < 0) return Panel::Lose;
    const bool bet = std::any_of(myBets.begin(), myBets.end(), [](std::int64_t v) { return v > 0; });
    return bet ? Panel::Zero : Panel::None;
}

PanelInfo panelInfo(Panel panel) {
    switch (panel) {
        case Panel::Win:
            return {"Games/BRNN/anim/brcshengli", "shengli", "BRNN/audio/niuniu_win"};
        case Panel::Lose:
            return {"Games/BRNN/anim/brcshibai", "last", "BRNN/audio/niuniu_lose"};
        case Panel::Zero:
            return {"Games/BRNN/anim/brcjiangyoule", "jiangyoule", "BRNN/audio/niuniu_lose"};
        case Panel::None:
            break;
    }
    return {"", "", ""};
}

std::string panelNumber(Panel panel, std::int64_t myTotal) {
    switch (panel) {
        case Panel::Win:
            return "+" + std::to_string(myTotal);
        case Panel::Lose:
            // A negative number brings its own minus sign, so only the win needs one added: 250
            // gives +250, -80 stays -80.
            return std::to_string(myTotal);
        case Panel::Zero:
        case Panel::None:
            break;
    }
    return "+0";
}

}  // namespace BRNNSettlement
