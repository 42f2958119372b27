#pragma once
// The bull table's model: every message of the table arrives here. It holds the table's state
// (BRNNTableState); each handler applies the table's rules (BRNNRules, BRNNBets, BRNNBank) to it and
// tells the table screen what to show through its pages (BRNNTablePage, BRNNBetPage); it never touches
// a node and never calls the view. A visit's model starts from the state the previous visit left (the
// fields nobody resets are carried across visits).
#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNBank.h"
#include "app/games/brnn/BRNNBets.h"
#include "app/games/brnn/BRNNRules.h"
#include "app/games/brnn/BRNNSettlement.h"
#include "app/games/brnn/BRNNTablePage.h"
#include "app/games/brnn/BRNNTableState.h"
#include "app/modules/game/HCGameModel.h"

class BRNNModel : public HCGameModel {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    void onCreate() override;
    // The table screen's pages, handed by the table view when it opens. They live as long as the view;
    // a model whose view has gone tells nobody.
    void pagesAttached(std::weak_ptr<BRNNTablePage> table, std::weak_ptr<BRNNBetPage> bets);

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
    std::shared_ptr<BRNNTablePage> page() const;
    std::shared_ptr<BRNNBetPage> betPage() const;
    // The state the last visit left.
    static BRNNTableState& keptTable();

    BRNNTableState state_;
    std::weak_ptr<BRNNTablePage> page_;
    std::weak_ptr<BRNNBetPage> betPage_;
    // The common end of the four snapshots.
    void snapshotArrived(const nlohmann::ordered_json& snapshot);
};
