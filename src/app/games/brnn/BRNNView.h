#pragma once
// The hundred-player bull table, "brnn.BRNNView": its screen (layout "BRNN"), what its model tells it
// (BRNNTablePage), its touches and the table clear 5 s after a settlement. It reads the table's state
// from its model and tells the screen's parts what happened: the seats, the banker block, the tip line,
// the idle exit, the record and pool, the chips and bets, the hands and the settlement, each with its
// own nodes (the view keeps only my own block's and the card node the chips and hands lie in). Each timed
// step holds the view or its part weakly and does nothing once the view has closed.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/brnn/BRNNBankerBlock.h"
#include "app/games/brnn/BRNNBets.h"
#include "app/games/brnn/BRNNChips.h"
#include "app/games/brnn/BRNNConfig.h"
#include "app/games/brnn/BRNNHands.h"
#include "app/games/brnn/BRNNIdleExit.h"
#include "app/games/brnn/BRNNModel.h"
#include "app/games/brnn/BRNNPopupHost.h"
#include "app/games/brnn/BRNNRecordPool.h"
#include "app/games/brnn/BRNNSeats.h"
#include "app/games/brnn/BRNNSettlementSteps.h"
#include "app/games/brnn/BRNNTipLine.h"
#include "app/modules/game/HCGame.h"
#include "engine/core/Scheduler.h"

class BRNNCardSprite;

class BRNNView : public HCGame, public BRNNTablePage, public BRNNBetPage, public BRNNPopupHost {
public:
    static const ViewClass& viewClass();

    // The table's state, as the model holds it.
    const BRNNTableState& table() const override;
    // From onCreate until onClose: every delayed step asks first.
    bool isOpen() const { return open_; }

    void onCreate() override;
    void onShow() override;
    void onClose() override;

    // Touches.
    void touchUp(const engine::NodePtr& node) override;
    void keyHandler();
    void backEvent(const engine::NodePtr& sender);
    void logOutEvent();
    void showUserInfo();
    void areaImageClick(const engine::NodePtr& area);
    void rechargeEvent();
    void requestGameRecord();
    void bankerListEvent();
    void standPlayerListEvent();
    void rewardPoolEvent();
    void showShopEvent();
    void applyForSitEvent(const engine::NodePtr& seat);
    void bankerInfoEvent();

    // Set-up.
    void initFour();
    void initJettonScore();
    void exitScheduler();

    // Chips and bets.
    // Dims the chip buttons the coins do not offer (three times a chip's value); a chosen chip no longer
    // offered falls back to the highest offered one.
    void getEnabledButtonArray(std::int64_t coins) override;
    void showBtnEffect();
    // (151, 16): the relief-money state, asked for instead of a bet below 300 coins.
    void queryBenefits();
    // The seat sprite of chair k (seat + 1) leans left or right.
    void leftVibrate(int chair);
    void rightVibrate(int chair);
    // A touch on an area may send a bet (no bet waits for its answer).
    bool betLockOpen() const { return betLock_; }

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
    void restartIdleExit() override;
    BRNNBankerListPage* bankerListPage() override;
    void showBetTotals(const std::array<std::int64_t, 4>& tableTotals) override;
    void reopenBetLock() override;
    void showRecords(const nlohmann::ordered_json& items) override;

    // BRNNPopupHost.
    void popupClosed(const ViewBase& popup) override;
    void standPlayersCounted(int count) override;

    // BRNNBetPage.
    void flyMyBet(int area, std::int64_t tableTotal, int chips) override;
    void flySeatBet(const BRNNBets::SeatBets& bets) override;
    void flyStandBet(int area, int chips) override;
    void upVibrate() override;
    void showMySeatScore() override;
    void showBetToast(const std::string& text) override;

    // The settlement's steps on the table.
    void bankerSettlement(int area, std::int64_t result) override;
    void schedulePoolGlow() override;
    void showBankerScore(std::int64_t coins) override;
    void showSeatScore(int seat, std::int64_t coins) override;
    void scheduleCoinToPlayer(const BRNNSettlement::Round& round) override;
    // The chips of the areas the banker lost to their winners; the glows and the panel 1 s later.
    void coinToPlayer(const BRNNSettlement::Round& round);
    // One area's (1-4) chips split among its recipients (chairs).
    void areaToCoinPlayer(int area, const std::vector<int>& recipients);

    // Result popups: a timeline module played once at a point of the table, removed at its event "last"
    // or at the latest when the play reaches its last frame (a looping play stays); the result panels.
    engine::NodePtr playTimelineAnimation(engine::Vec2 position, const std::string& module, int lastFrame,
                                          bool loop);
    engine::NodePtr playWinAnimation(std::int64_t myTotal, const nlohmann::ordered_json& top,
                                     std::int64_t bankerTotal);
    engine::NodePtr playLoseAnimation(std::int64_t myTotal, const nlohmann::ordered_json& top,
                                      std::int64_t bankerTotal);
    engine::NodePtr playZeroAnimation(std::int64_t myTotal, const nlohmann::ordered_json& top,
                                      std::int64_t bankerTotal);
    // The panel my total calls for, if any.
    engine::NodePtr showResultPanel(std::int64_t myTotal, const nlohmann::ordered_json& top,
                                    std::int64_t bankerTotal);
    void handleTopThreeInfo(const engine::NodePtr& strip, const nlohmann::ordered_json& top,
                            std::int64_t bankerTotal);

    // Cards from the caches, on the card node at z.
    std::shared_ptr<BRNNCardSprite> createCard(int suit, int number, int z);
    std::shared_ptr<BRNNCardSprite> createBMCard(int suit, int number, int z, int dealIndex);
    // Turns the dealt hands over, one a second, each with its badge and voice.
    void showCowResult();
    // The hand sorted, its first five cards.
    static std::vector<int> getUserPokerByType(std::vector<int> hand);
    // A card's number; a missing card counts as 10.
    static int getCardRealValue(const int* byte);

    // The parts of the screen, each with its own nodes; the view wires them.
    BRNNSeats seats;
    BRNNBankerBlock bankerBlock;
    BRNNTipLine tipLine;
    BRNNIdleExit idleExit;
    BRNNRecordPool recordPool;
    BRNNChips chips;
    BRNNHands hands;
    BRNNSettlementSteps settlement;

    // The seconds between successive chips of a settlement flight.
    static constexpr double coin_delay = 0.015;

    // The table clear's step, held while it waits.
    std::optional<engine::TimerId> clearCardFuncId;

private:
    std::shared_ptr<BRNNModel> model() const;
    std::weak_ptr<BRNNPopupHost> host();
    // What the parts read of the table: its state while the view is open.
    BRNNTableSource tableSource();
    // The card node: the container the chips and the hands lie in, emptied by the table clear.
    engine::NodePtr cardNode() const;
    void chooseChip(int index);
    void showBanker();
    // The banker's face on the table: 0 for the system banker.
    int bankerFace() const;
    void setAvatar(const char* node, int face);
    void clearTableNow();
    // A one-shot step of the settlement `delay` seconds from now, which does nothing once the table closed.
    void settlementStep(double delay, std::function<void(BRNNView&)> step);

    bool betLock_ = true;
    bool open_ = false;
};
