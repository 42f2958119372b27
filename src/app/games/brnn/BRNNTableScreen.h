#pragma once
// The bull table's screen as its model sees it: BRNNTablePage and BRNNBetPage told to the screen's
// parts. It shows what the model passes in and what it reads of the table's state (handed to it as a
// const reference when the table opens); it never calls the model or the view. What its own touches
// and timers report (a chip chosen, a second of a count, the table cleared) goes to the callbacks the
// view wires to the model. The view owns it beside the parts, declared after them, and hands the model
// its pages weakly: nothing outlives what it points at.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNBets.h"
#include "app/games/brnn/BRNNTablePage.h"
#include "app/games/brnn/BRNNTableState.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

class BRNNBankerBlock;
class BRNNChips;
class BRNNHands;
class BRNNIdleExit;
class BRNNRecordPool;
class BRNNSeats;
class BRNNSettlementSteps;
class BRNNTipLine;
class ViewBase;

class BRNNTableScreen final : public BRNNTablePage, public BRNNBetPage {
public:
    // The parts of the table screen, owned by the view.
    struct Parts {
        BRNNSeats& seats;
        BRNNBankerBlock& bankerBlock;
        BRNNTipLine& tipLine;
        BRNNIdleExit& idleExit;
        BRNNRecordPool& recordPool;
        BRNNChips& chips;
        BRNNHands& hands;
        BRNNSettlementSteps& settlement;
    };
    // What the screen's touches and timers report. The timers report only while the table is open.
    struct Reports {
        // A chip button was chosen (1-5): touched, or the fallback when the coins no longer offer it.
        std::function<void(int)> chipPicked;
        // A second of the tip line's countdown: its text, or none to stop.
        std::function<std::optional<std::string>()> countdownSecond;
        std::function<void()> idleSecond;
        // The idle budget ran out (reported even after the table closed: the hall comes back anyway).
        std::function<void()> idleRanOut;
        // The table cleared itself, 5 s after a settlement.
        std::function<void()> tableEmptied;
    };

    // `scene` is the table view: the screen's nodes are found under it.
    BRNNTableScreen(ViewBase& scene, Parts parts);
    BRNNTableScreen(const BRNNTableScreen&) = delete;
    BRNNTableScreen& operator=(const BRNNTableScreen&) = delete;
    ~BRNNTableScreen() override;

    // The table opened with the model's state (it outlives the screen) and the view's wiring.
    void opened(const BRNNTableState& state, Reports reports);
    // The table closed: no timer of the screen does anything again.
    void closed();
    // The table clear waiting for its 5 s stops.
    void clearCancelled();

    // BRNNTablePage.
    void initBottomButton() override;
    void initData(const nlohmann::ordered_json& snapshot) override;
    void showAreaNames(bool lit) override;
    void enabledAllArea(bool on) override;
    void enabledAllButton(bool on) override;
    void updateTipWord(const std::string& text) override;
    void scheduleCountDown() override;
    void stopCountDown() override;
    void sceneAddBet(const std::array<std::int64_t, 4>& totals) override;
    void showAllCard() override;
    void runActionSendCard() override;
    void clearCardAndCowInfo() override;
    void showGameStart(std::int64_t myScore, bool noCoins) override;
    void stopSchedulerWhenBanker() override;
    void showBankerCaption(const std::string& caption, bool enabled) override;
    void showStandCount(int count) override;
    void showMyScore() override;
    void showPool() override;
    void userHonoredSite(bool mine, int seat, const nlohmann::ordered_json& player) override;
    void userGaveUpSite(int seat) override;
    void playSitDown(int seat) override;
    void showToast(const std::string& text) override;
    void showSystemBanker() override;
    // Also the first start of the idle count, when the table opens.
    void restartIdleExit() override;
    BRNNBankerListPage* bankerListPage() override;
    void showBetTotals(const std::array<std::int64_t, 4>& tableTotals) override;
    void reopenBetLock() override;
    void bankerSettlement(int area, std::int64_t result) override;
    // Dims the chip buttons the coins do not offer (three times a chip's value); a chosen chip no longer
    // offered falls back to the highest offered one.
    void getEnabledButtonArray(std::int64_t coins) override;
    void schedulePoolGlow() override;
    void showBankerScore(std::int64_t coins) override;
    void showSeatScore(int seat, std::int64_t coins) override;
    void scheduleCoinToPlayer(const BRNNSettlement::Round& round) override;
    void showRecords(const nlohmann::ordered_json& items) override;

    // BRNNBetPage.
    void flyMyBet(int area, std::int64_t tableTotal, int chips) override;
    void flySeatBet(const BRNNBets::SeatBets& bets) override;
    void flyStandBet(int area, int chips) override;
    void upVibrate() override;
    void showMySeatScore() override;
    void showBetToast(const std::string& text) override;

    // A touch on an area may send a bet (no bet waits for its answer); a touch that sends one closes it.
    bool betLockOpen() const { return betLock_; }
    void betSent() { betLock_ = false; }

    void showBtnEffect();
    // The chips of the areas the banker lost to their winners; the glows and the panel 1 s later.
    void coinToPlayer(const BRNNSettlement::Round& round);
    // One area's (1-4) chips split among its recipients (chairs).
    void areaToCoinPlayer(int area, const std::vector<int>& recipients);
    // A timeline module played once at a point of the table (see BRNNSettlementSteps::effectPlayed).
    engine::NodePtr playTimelineAnimation(engine::Vec2 position, const std::string& module, int lastFrame,
                                          bool loop);
    // The panel my total calls for, if any; or a given panel.
    engine::NodePtr showResultPanel(std::int64_t myTotal, const nlohmann::ordered_json& top,
                                    std::int64_t bankerTotal);
    engine::NodePtr resultPanelShown(BRNNSettlement::Panel panel, std::int64_t myTotal,
                                     const nlohmann::ordered_json& top, std::int64_t bankerTotal);
    void handleTopThreeInfo(const engine::NodePtr& strip, const nlohmann::ordered_json& top,
                            std::int64_t bankerTotal);

    // The seconds between successive chips of a settlement flight.
    static constexpr double coin_delay = 0.015;

    // The table clear's step, held while it waits.
    std::optional<engine::TimerId> clearCardFuncId;

private:
    const BRNNTableState& table() const { return *state_; }
    void chooseChip(int index);
    void showBanker();
    // The banker's face on the table: 0 for the system banker.
    int bankerFace() const;
    void setAvatar(const char* node, int face);
    void clearTableNow();
    // A one-shot step of the settlement `delay` seconds from now, which does nothing once the table closed.
    void settlementStep(double delay, std::function<void(BRNNTableScreen&)> step);

    ViewBase& scene_;
    Parts parts_;
    const BRNNTableState* state_;
    Reports reports_;
    bool open_ = false;
    bool betLock_ = true;
};
