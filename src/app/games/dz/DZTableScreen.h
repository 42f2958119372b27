#pragma once
// The hold'em table's screen as its model sees it: DZTablePage told to the seats, the cards, the chips and
// the pools of the "DZ" layout, from the deal to the clean-up after the showdown. It shows what the model
// passes in and what it reads of the table's state (handed to it as a const reference when the table
// opens); it never calls the model or the view. What the screen itself decides the model must hear (the
// seats have turned, a chair kept for a dropped player, whose turn a snapshot gives, coins run short) goes
// to the callbacks the view wires to the model. The view owns it; its delayed steps hold the view's node
// weakly and stop once the table has closed. Seats turn so that the user's sits at the bottom middle;
// cards, chip stacks, the turn ring and light are drawn by DZEffect; the action panels' buttons are the
// controls' (DZTableControls), the panels' switch is the screen's.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/dz/DZTableControls.h"
#include "app/games/dz/DZTablePage.h"
#include "app/games/dz/DZTableState.h"
#include "app/games/dz/dzutils/DZCardType.h"
#include "app/widgets/MPlayer.h"
#include "engine/core/Node.h"

class HCGame;

class DZTableScreen final : public DZTablePage {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int maxUser = 9;
    // The bet spot of each place (0 bottom middle, clockwise), left or right by the seat's side.
    static constexpr std::array<int, 9> kBetSpots{2, 0, 2, 3, 1, 1, 3, 2, 0};

    // What the screen reports for the model to act on.
    struct Reports {
        // The user is ready for a hand: the seats have turned, or a showdown's show has ended.
        std::function<void()> seatsReady;
        // A player's connection dropped: the model keeps the chair taken (an empty record).
        std::function<void(int chair)> chairHeld;
        // A hand snapshot was drawn: whether its turn is the user's.
        std::function<void(bool mine)> turnSeen;
        // A showdown left the user fewer coins than the table asks: the relief money is asked for.
        std::function<void()> coinsShort;
    };

    // `scene` is the table view: the screen's nodes are found under it, and it sets its back view.
    explicit DZTableScreen(HCGame& scene);
    DZTableScreen(const DZTableScreen&) = delete;
    DZTableScreen& operator=(const DZTableScreen&) = delete;
    ~DZTableScreen() override;

    // The table opened with the model's state (it outlives the screen) and the view's wiring: the seats,
    // panels and labels are found and reset.
    void tableOpened(const DZTableState& state, Reports reports);
    // The controls (installed by the view once the panels are found); the panels start hidden.
    void controlsInstalled(std::unique_ptr<DZTableControls> installed);
    // The table shows in the room of that name.
    void tableShownIn(const std::string& roomName);
    // The table closed: no delayed step of the screen does anything again, nor do the controls.
    void tableClosed();

    // DZTablePage.
    void refreshUI() override;
    void onePlayInRoomInfo(const Json& record) override;
    void onePlayerSitUp(int chair) override;
    void onePlayerDropLine(int chair) override;
    void initHandCardRefresh(const DZTableState::HandRecord& start) override;
    void refreshPublicCard(const Json& board) override;
    void userGiveUpBack(const Json& fold) override;
    void addScoreBack(const DZTableState::HandRecord& action) override;
    void gameEnd(const Json& showdown) override;
    void victoryShowEnd() override;
    void refreshGameFreeState(const Json& snapshot) override;
    void refreshGameDataState(const DZTableState::HandRecord& snapshot) override;
    void gameReward(const Json& tip) override;
    void takeScoreBack(const Json& takeIn) override;
    void showToast(const std::string& text) override;

    // ---- seats ----
    void allPlayerRoundOver();
    void setOnePlayerHead(const MPlayerPtr& seat, std::int64_t faceId);
    void setOnePlayerTextName(const MPlayerPtr& seat, const std::string& text);
    void setOnePlayerTxtScore(const MPlayerPtr& seat, std::int64_t amount);
    void playerDisconnect(const MPlayerPtr& seat, bool flag);
    void cleanOnePlayer(int chair, bool full);
    void checkBringScore(const Json& list);

    // ---- leaving ----
    void cleanAllPlayer();
    void chairReset();

    // ---- the hand ----
    bool turnOtherPlayer(const MPlayerPtr& seat);
    void getStatus(const Json& statusList, int chair);
    void poolInfo(const Json& message);
    void setCardType(const std::vector<int>& hand, const std::vector<int>& board);
    void cleanMeEverRound();
    void cleanAllPlayerEverRound();
    void cleanSideInfo();
    void clearAllPlayerAddScore();
    void clearOnePlayerAddScore(const MPlayerPtr& seat);
    void cleanAllPlayerCircle();

    // ---- the panels (the controls' buttons live on them) ----
    // 0 both hidden, 1 the user's turn panel, 2 the automatic toggles.
    void controlPanelStatus(int n);
    void setFollowTitle(const std::string& title);
    void setAutoLookCardFllowTitle(const std::string& title);
    // A call title: "跟注:" and the amount text.
    static std::string callTitle(std::int64_t amount);

    // What the controls read of the hand: the hand record deals the user in and the user has neither
    // folded nor gone all in.
    bool userInHand() const;

    // The node of that name anywhere in the table's layout.
    engine::NodePtr nodeNamed(const std::string& name) const;
    MPlayerPtr seatOf(std::int64_t chair) const;
    // The chair of a seat node, or -1.
    int chairOf(const engine::NodePtr& seat) const;

    // ---- state ----
    std::int64_t maxTake = 3, minTake = 3;
    std::array<MPlayerPtr, 9> allPlayer{};
    std::array<engine::Vec2, 9> allPlayerOriginPos{};
    MPlayerPtr me;
    bool isRefresUI = false;
    std::optional<bool> isPlayNow;
    DZTableState::HandRecord GameHandCardBack;
    engine::Vec2 panelTrunMePos;
    engine::NodePtr circleCard, cardTypeText, pubCard, ImgTrunLight, panelTrunMe, panelNoTrunMe;
    // The faces on the table: [0], [1] the user's hole cards, [2]-[6] the board.
    std::array<engine::NodePtr, 7> currCard{};
    std::int64_t BottomPoolScore = 0, MainPoolScore = 0;
    bool canLookCard = false, isMustAllIN = false;
    std::unique_ptr<DZCardType> cardType;
    // The action controls and raise panel, when installed.
    std::unique_ptr<DZTableControls> controls;

    // Each chair's record (TablePlayerInfo, with "takeScore" added), null for an empty chair.
    std::array<Json, 9> inRoomData{};
    // The chips last reported for each chair (by a take-in or a chips list); what a take-in costs is
    // the difference.
    std::array<std::int64_t, 9> reportedChips{};

private:
    const DZTableState& tableNow() const;
    // The user's record (null until known).
    const Json& userRecord() const;
    bool myChairPlays() const;
    void addSeatBet(const MPlayerPtr& seat, std::int64_t amount);
    void setText(const std::string& name, const std::string& text) const;
    void setUserScoreText(std::int64_t score);
    std::int64_t baseBet() const;
    void takeLimitsFollow(std::int64_t chips, std::int64_t coins);

    HCGame& scene_;
    const DZTableState* state_ = nullptr;
    Reports reports_;
    bool open_ = false;
    // A hand snapshot that came before the user's record: applied after the seats have turned.
    DZTableState::HandRecord earlySnapshot_;
    bool roundDone_ = false;
};
