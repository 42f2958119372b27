#pragma once
// The hundred-player bull table, "brnn.BRNNView": its screen (layout "BRNN"), its touches and its
// lifecycle. It owns the model, the screen's parts (the seats, the banker block, the tip line, the idle
// exit, the record and pool, the chips and bets, the hands and the settlement, each with its own nodes)
// and the table screen (BRNNTableScreen), which shows what the model tells it over those parts. The view
// hands the model the screen's pages and routes its touches and the screen's reports to the model; it
// implements no page. Each timed step holds the view or its part weakly and does nothing once the view
// has closed.
#include <memory>
#include <string>
#include <vector>

#include "app/games/brnn/BRNNBankerBlock.h"
#include "app/games/brnn/BRNNChips.h"
#include "app/games/brnn/BRNNConfig.h"
#include "app/games/brnn/BRNNHands.h"
#include "app/games/brnn/BRNNIdleExit.h"
#include "app/games/brnn/BRNNModel.h"
#include "app/games/brnn/BRNNPopupHost.h"
#include "app/games/brnn/BRNNRecordPool.h"
#include "app/games/brnn/BRNNSeats.h"
#include "app/games/brnn/BRNNSettlementSteps.h"
#include "app/games/brnn/BRNNTableScreen.h"
#include "app/games/brnn/BRNNTipLine.h"
#include "app/modules/game/HCGame.h"

class BRNNCardSprite;

class BRNNView : public HCGame, public BRNNPopupHost {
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
    // The idle exit counts from the budget the model holds.
    void exitScheduler();

    // (151, 16): the relief-money state, asked for instead of a bet below 300 coins.
    void queryBenefits();
    // The seat sprite of chair k (seat + 1) leans left or right.
    void leftVibrate(int chair);
    void rightVibrate(int chair);
    // A touch on an area may send a bet (no bet waits for its answer).
    bool betLockOpen() const { return screen.betLockOpen(); }

    // BRNNPopupHost.
    void popupClosed(const ViewBase& popup) override;
    void standPlayersCounted(int count) override;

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

    // Cards from the caches, on the card node at z.
    std::shared_ptr<BRNNCardSprite> createCard(int suit, int number, int z);
    std::shared_ptr<BRNNCardSprite> createBMCard(int suit, int number, int z, int dealIndex);
    // Turns the dealt hands over, one a second, each with its badge and voice.
    void showCowResult();
    // The hand sorted, its first five cards.
    static std::vector<int> getUserPokerByType(std::vector<int> hand);
    // A card's number; a missing card counts as 10.
    static int getCardRealValue(const int* byte);

    // The parts of the screen, each with its own nodes.
    BRNNSeats seats;
    BRNNBankerBlock bankerBlock;
    BRNNTipLine tipLine;
    BRNNIdleExit idleExit;
    BRNNRecordPool recordPool;
    BRNNChips chips;
    BRNNHands hands;
    BRNNSettlementSteps settlement;
    // What the model tells the screen, over the parts above (declared after them, so it goes first).
    BRNNTableScreen screen{*this, {seats, bankerBlock, tipLine, idleExit, recordPool, chips, hands, settlement}};

private:
    std::shared_ptr<BRNNModel> model() const;
    std::weak_ptr<BRNNPopupHost> host();
    // What the parts read of the table: its state while the view is open.
    BRNNTableSource tableSource();
    // The screen's reports, routed to the model.
    BRNNTableScreen::Reports reports();

    bool open_ = false;
};
