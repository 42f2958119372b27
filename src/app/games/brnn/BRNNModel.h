#pragma once
// The bull table's model: every message of the table arrives here. It holds the table's state
// (BRNNTableState); each handler applies the table's rules (BRNNRules, BRNNBets, BRNNBank) to it and
// tells the table view what to show through BRNNTablePage; it never touches a node. A visit's model
// starts from the state the previous visit left (the fields nobody resets are carried across visits).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNBank.h"
#include "app/games/brnn/BRNNRules.h"
#include "app/games/brnn/BRNNSettlement.h"
#include "app/games/brnn/BRNNTableState.h"
#include "app/modules/game/HCGameModel.h"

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

class BRNNModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    void onCreate() override;

    // The table's state. The handlers change it; a test's set-up may put the table in a given state.
    const BRNNTableState& state() const { return state_; }
    BRNNTableState& state() { return state_; }

    // What the table view's touches and timers change of the state.
    void chipChosen(int index);
    void waitToGiveUpBank();
    // One second of the tip line's countdown: its text, or none when the countdown stops.
    std::optional<std::string> countdownTick();
    void idleSecondPassed();
    // The table clear, 5 s after a settlement.
    void tableCleared();
    // The stand-player list counted the players without a seat.
    void standPlayersCounted(int count);
    // The table view closes: the state the next visit starts from.
    void viewClosed();
    // No visit before (tests).
    static void forgetEarlierVisits();

    // (151, 0): the game login's answer.
    void loginSuccess(const NetMessage& message);
    void receiveNotication(const NetMessage& message);
    // (151, 1) answered, or the fallback 5-10 s after the logout: the hall.
    void logoutBack();
    void backToUpScene();
    // Leaves the table: the logout and its fallback timer.
    void logOut();

    // The round.
    void handleGameStart(const NetMessage& message);
    void handleStartAddBet();
    void handleGameEnd();
    void handleGivingBetInfo(const NetMessage& message);
    void handleSendCardInfo(const NetMessage& message);
    void handleSettlementResult(const NetMessage& message);
    // The four entry snapshots.
    void handleSceneFree(const NetMessage& message);
    void handleSceneAddBet(const NetMessage& message);
    void handleSceneSendCard(const NetMessage& message);
    void handleSceneSettlement(const NetMessage& message);

    // Seats, the bank, bets, records and relief money: answered here as far as the table shows them.
    void handleRequestAddBet(const NetMessage& message);
    void handleRequestHonoredSite(const NetMessage& message);
    void handleRequestGiveupHonoredSite(const NetMessage& message);
    void handleGivingHonoredSite(const NetMessage& message);
    void handleGroupGivingUpHonoredSite(const NetMessage& message);
    void handleChangeBanker(const NetMessage& message);
    void handlePlayerCountChange(const NetMessage& message);
    void handleRequestRecords(const NetMessage& message);
    void handleRequestCallBanker(const NetMessage& message);
    void handleRequestGiveupBanker(const NetMessage& message);
    void handleRequestBankerList(const NetMessage& message);
    void receiveCharityInfo(const NetMessage& message);
    void replyGetCharity(const NetMessage& message);
    // The relief offer: its button claims (151, 17) under the spinner.
    void showCharityAlert();
    // The quick recharge of 30 through the host's payment.
    void gotoPayView();
    // The rows of a reply carrying IsSystemBanker and BankersInfo, to the open banker-queue popup.
    void updateBankerList(const nlohmann::ordered_json& reply);

    // Logs every field of a body, a nested record as its name and then its own fields.
    static void printArgs(const nlohmann::ordered_json& body, const std::string& indent = "");

    // This model has seen the start of the running round.
    bool gameStartRun = false;
    // This visit's game login succeeded: only then do the table's coins go back to the player record.
    bool loggedIn = false;
    // A snapshot has come in this visit: the table's spinner has nothing left to wait for.
    bool snapshotSeen = false;

private:
    BRNNTablePage* page() const;
    // The state the last visit left.
    static BRNNTableState& keptTable();

    BRNNTableState state_;
    // The common end of the four snapshots.
    void snapshotArrived(const nlohmann::ordered_json& snapshot);
};
