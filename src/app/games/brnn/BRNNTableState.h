#pragma once
// What the bull table knows of the round and of the player, as the table's messages set it: a plain,
// copyable and comparable struct that the table's rules (BRNNRules, BRNNBets, BRNNBank) change from
// decoded messages. BRNNModel holds it; the views read it from their model. Areas are in the order tian,
// di, xuan, huang (index 0-3); hand slots in the order banker, tian, di, xuan, huang.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct BRNNTableState {
    // Me.
    nlohmann::ordered_json userInfo;  // null until the game login answers
    std::int64_t owner_score = 100;
    std::optional<int> owner_faceId;
    int mySeatId = -1;
    int noOperationTimes = 180;

    // The banker.
    bool isSystemBanker = true;
    bool isMyBanker = false;
    nlohmann::ordered_json bankerInfo;  // null: absent
    std::int64_t bankerCurrentScore = 0;
    bool applyBankerSuccess = false;
    std::optional<bool> isWaitGiveUpBanker;

    // Phase and time.
    bool isGameFree = true;
    bool isLastAddBet = false;
    int betTotalTime = 0;
    int downTime = 0;
    std::string downTipWord = "请下注";
    std::int64_t honoredSeatScoreLimit = 100000;
    std::optional<int> CurrentStandPlayerCount;
    std::optional<std::int64_t> prizePoolScore;

    // Bets of the round.
    std::array<std::int64_t, 4> scoreArray{};
    std::array<std::int64_t, 4> otherScoreArray{};
    // 0-5: the last five amounts reported for the seat of chair 1-6 (empty while none came); 6: the
    // stand players' last four area amounts.
    std::array<std::vector<std::int64_t>, 7> historyNumberArray;
    std::int64_t betNum = 100;
    int defaultBtnIndex = 1;
    std::optional<int> enabledButtons;  // how many chip buttons the coins offer (at least the first)

    // Cards, per hand slot.
    std::array<std::vector<int>, 5> card_all;
    std::array<int, 5> card_all_ox{};
    std::array<int, 5> arrayWinRate{};
    std::array<int, 5> loseWinInfo{};

    bool operator==(const BRNNTableState&) const = default;
};

// Where a part of the table screen reads the table: its state while the table is open, else null.
using BRNNTableSource = std::function<const BRNNTableState*()>;
