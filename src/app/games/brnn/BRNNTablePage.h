#pragma once
// What the bull table's model tells the screen: the table page (the table screen, BRNNTableScreen,
// implements it over the screen's parts) and the banker-queue popup's page. The model calls these and
// nothing else of the screen.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNBank.h"
#include "app/games/brnn/BRNNSettlement.h"

// What the model tells the banker-queue popup.
class BRNNBankerListPage {
public:
    virtual ~BRNNBankerListPage() = default;
    // New rows: the spinner closes and the table of rows reloads.
    virtual void dataSetChanged(const std::vector<BRNNBankerRow>& rows, bool systemBanker) = 0;
    // My row leaves the rows; the button reads "我要上庄".
    virtual void popMe() = 0;
    virtual void showCallCaption(const std::string& caption) = 0;
};

// What the model tells the table view.
class BRNNTablePage {
public:
    virtual ~BRNNTablePage() = default;
    // The game login succeeded: the chip buttons for the coins, switched on alone (the areas stay off).
    virtual void initBottomButton() = 0;
    // A snapshot came: the opening spinner closes, and the seats, the stand badge, the banker's block,
    // my block and the pool show what the snapshot says.
    virtual void initData(const nlohmann::ordered_json& snapshot) = 0;
    // The four area names lit (betting open) or dimmed.
    virtual void showAreaNames(bool lit) = 0;
    virtual void enabledAllArea(bool on) = 0;
    // The offered chip buttons, with the areas and the chip glow.
    virtual void enabledAllButton(bool on) = 0;
    virtual void updateTipWord(const std::string& text) = 0;
    // Starts the tip line's countdown from downTime, replacing a running one; or stops it.
    virtual void scheduleCountDown() = 0;
    virtual void stopCountDown() = 0;
    // The table's totals of a snapshot, with their chips on the areas.
    virtual void sceneAddBet(const std::array<std::int64_t, 4>& totals) = 0;
    // Every hand face up with its badge, at once.
    virtual void showAllCard() = 0;
    // The deal: 25 backs fly to the hands, then the hands turn one a second with their badges.
    virtual void runActionSendCard() = 0;
    // The table clears itself 5 s later.
    virtual void clearCardAndCowInfo() = 0;
    // A round started: my coins as the start gives them, the banker's block and button, the stand badge.
    virtual void showGameStart(std::int64_t myScore, bool noCoins) = 0;
    virtual void stopSchedulerWhenBanker() = 0;
    virtual void showBankerCaption(const std::string& caption, bool enabled) = 0;
    virtual void showStandCount(int count) = 0;
    // My coins and the pool after a settlement or relief money.
    virtual void showMyScore() = 0;
    virtual void showPool() = 0;
    // A player sits on a seat (0-5), me or another, or a seat is freed.
    virtual void userHonoredSite(bool mine, int seat, const nlohmann::ordered_json& player) = 0;
    virtual void userGaveUpSite(int seat) = 0;
    // My seat request was granted: the sit-down smoke over the seat.
    virtual void playSitDown(int seat) = 0;
    // A toast on the table.
    virtual void showToast(const std::string& text) = 0;
    // The system holds the bank again: its name and coins on the banker's block.
    virtual void showSystemBanker() = 0;
    // The idle exit counts again from its full budget.
    virtual void restartIdleExit() = 0;
    // The banker-queue popup while it is open, else null.
    virtual BRNNBankerListPage* bankerListPage() = 0;
    // The table's per-area totals, and my own, after a bet or a broadcast.
    virtual void showBetTotals(const std::array<std::int64_t, 4>& tableTotals) = 0;
    // A bet's answer came, or betting opened: the next touch on an area may bet.
    virtual void reopenBetLock() = 0;
    // The settlement, told in its order: the banker collects an area (1-4) it won or pays into one it
    // lost; the pool glows 1.5 s later; the banker's coins and a seat's (0-5) coins after the round; the
    // chips go to the winners 3 s later, then the glows and the result panel.
    virtual void bankerSettlement(int area, std::int64_t result) = 0;
    // The chip buttons my coins offer after the round.
    virtual void getEnabledButtonArray(std::int64_t coins) = 0;
    virtual void schedulePoolGlow() = 0;
    virtual void showBankerScore(std::int64_t coins) = 0;
    virtual void showSeatScore(int seat, std::int64_t coins) = 0;
    virtual void scheduleCoinToPlayer(const BRNNSettlement::Round& round) = 0;
    // The trend record's items, oldest first, for the trend popup if it is open.
    virtual void showRecords(const nlohmann::ordered_json& items) = 0;
};
