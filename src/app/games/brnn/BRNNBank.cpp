/*
 * Decides seat and banker-queue questions from the table state and reply bodies, and returns
 * verdicts, texts, rows or a changed copy. Nothing here alters the caller's state, so a result
 * takes effect just when the caller applies it.
 */
#include "app/games/brnn/BRNNBank.h"

#include "app/games/brnn/BRNNConfig.h"

#include "app/games/brnn/BRNNFields.h"

#include <algorithm>

namespace BRNNBank {

namespace {

using BRNNFields::field;
using BRNNFields::integer;

}  // namespace

SitVerdict sitVerdict(const BRNNTableState& state) {
    // Checked before the coins, so a banker who is also short of coins gets the banker refusal. A
    // score equal to the limit is enough to sit.
    if (state.isMyBanker) return SitVerdict::BankerCantSit;
    if (state.owner_score < state.honoredSeatScoreLimit) return SitVerdict::TooFewCoins;
    return SitVerdict::Send;
}

std::string seatRefusal(std::int64_t code) {
    switch (code) {
        case 1:
            return "晚一步";
        case 2:
            return "钱不够";
        case 3:
            return "重复上座";
        case 4:
            return "未知错误";
        default:
            return "";
    }
}

SeatFreed seatFreed(const BRNNTableState& state, int seat) {
    // Another player's seat is cleared without looking at coins; the score matters just for my own
    // seat.
    if (seat != state.mySeatId) return {true, false};
    if (state.owner_score < state.honoredSeatScoreLimit) return {true, true};
    // My own stand-up: its reply clears the seat.
    return {false, false};
}

Json rowsOfThree(const Json& players) {
    Json rows = Json::array();
    if (!players.is_array()) return rows;
    for (std::size_t i = 0; i < players.size(); ++i) {
        // Indexes 0, 3, 6 and so on open a new row, so seven players give rows of 3, 3 and 1.
        // Opening it first also ensures that back() has a row to return.
        if (i % 3 == 0) rows.push_back(Json::array());
        rows.back().push_back(players[i]);
    }
    return rows;
}

std::vector<BRNNBankerRow> bankerRows(const Json& reply) {
    std::vector<BRNNBankerRow> rows;
    const bool system = HCFields::flag(reply, "IsSystemBanker");
    // The system banker's row has UserID 0, so withoutPlayer called with 0 can match it.
    if (system) rows.push_back({kSystemBankerName, kSystemBankerScore, 0, 0});
    const Json& bankers = field(reply, "BankersInfo");
    if (bankers.is_array()) {
        for (const Json& player : bankers) {
            // A name that is not text becomes empty; the player still gets a row and keeps a place
            // in the numbering.
            const Json& name = field(player, "NickName");
            rows.push_back({name.is_string() ? name.get<std::string>() : std::string(),
                            integer(player, "Score"), integer(player, "UserID"), 0});
        }
    }
    // Numbered after all rows are in. Under the system banker, that row gets 1 and the first
    // player 2; otherwise the first player gets 0 and the next 1.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].waitNum = static_cast<int>(system ? i + 1 : i);
    return rows;
}

std::vector<BRNNBankerRow> withoutPlayer(std::vector<BRNNBankerRow> rows, std::int64_t userId) {
    auto it = std::find_if(rows.begin(), rows.end(),
                           [userId](const BRNNBankerRow& row) { return row.UserID == userId; });
    // An unknown player leaves the rows unchanged.
    if (it != rows.end()) rows.erase(it);
    return rows;
}

std::string callRefusal(std::int64_t code) {
    switch (code) {
        case 1:
            return "上庄失败,人满了";
        case 2:
            return "上庄失败,钱不够";
        case 3:
            return "上庄失败,重复叫庄";
        default:
            return "";
    }
}

BankerButton bankerButton(const BRNNTableState& state) {
    if (!state.isMyBanker) return BankerButton::OpenQueue;
    // The bank can be given up at once just while the game is free; during a round the button
    // waits.
    return state.isGameFree ? BankerButton::GiveUpNow : BankerButton::WaitForRoundEnd;
}

bool popupGivesUp(const BRNNTableState& state) {
    // True both for a player whose call was accepted and for the one holding the bank.
    return state.applyBankerSuccess || state.isMyBanker;
}

GaveUp gaveUp(BRNNTableState state) {
    GaveUp result;
    // Read before the block below clears the flag. A player who was merely queued skips that block
    // and loses just the accepted call.
    result.wasBanker = state.isMyBanker;
    if (state.isMyBanker) {
        state.isMyBanker = false;
        state.isSystemBanker = true;
        state.noOperationTimes = BRNNConfig::noOperationSeconds;
    }
    state.applyBankerSuccess = false;
    result.state = std::move(state);
    return result;
}

}  // namespace BRNNBank
