#pragma once
// The nine-seat hold'em table, "dz.DZGameView" (layout "DZ"): the seats (turned so that the user's seat
// sits at the bottom middle), the players shown and cleared, their chips on the table and the take-in
// limits, the snapshots on entry, the table buttons, the back key and leaving; and the hand from deal to
// showdown as the model tells it (DZTablePage). Cards, chip stacks, the turn ring and light and the seat
// rotation are drawn by DZEffect; the action panels' buttons are the controls' (DZTableControls), the
// panels' switch is the view's. Every delayed step holds the view weakly and stops once it has closed.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/dz/DZGameModel.h"
#include "app/games/dz/DZTableControls.h"
#include "app/games/dz/DZTablePage.h"
#include "app/games/dz/DZTakeInTable.h"
#include "app/games/dz/dzutils/DZCardType.h"
#include "app/modules/game/HCGame.h"
#include "app/widgets/MPlayer.h"

class DZGameView : public HCGame, public DZTablePage, public DZTakeInTable {
public:
    using Json = nlohmann::ordered_json;
    static const ViewClass& viewClass();

    static constexpr int maxUser = 9;
    static constexpr std::int64_t addScoreTimeout = 15000;
    // The bet spot of each place (0 bottom middle, clockwise), left or right by the seat's side.
    static constexpr std::array<int, 9> kBetSpots{2, 0, 2, 3, 1, 1, 3, 2, 0};
    static constexpr const char* kRoomList = "roomlist.HCRoomListView";
    static constexpr const char* kTakeInDialog = "dz.DZAddScoreView";
    static constexpr const char* kMusic = "DZ/Sound/Tex-background";

    std::shared_ptr<DZGameModel> model() const;
    const DZTableState& table() const;

    void onCreate() override;
    void onShow() override;
    void onClose() override;
    void touchUp(const engine::NodePtr& node) override;

    // ---- seats (DZTablePage and the routines they use) ----
    void refreshUI() override;
    void allPlayerRoundOver();
    void onePlayInRoomInfo(const Json& record) override;
    void setOnePlayerHead(const MPlayerPtr& seat, std::int64_t faceId);
    void setOnePlayerTextName(const MPlayerPtr& seat, const std::string& text);
    void setOnePlayerTxtScore(const MPlayerPtr& seat, std::int64_t amount);
    void onePlayerSitUp(int chair) override;
    void onePlayerDropLine(int chair) override;
    void playerDisconnect(const MPlayerPtr& seat, bool flag);
    void cleanOnePlayer(int chair, bool full);
    void refreshGameFreeState(const Json& snapshot) override;
    void refreshGameDataState(const DZTableState::HandRecord& snapshot) override;
    void checkBringScore(const Json& list);
    void takeScoreBack(const Json& takeIn) override;
    // What the take-in dialog shows: the limits, and the user's coins and table chips.
    DZTakeInLimits takeInLimits() const override;
    void showToast(const std::string& text) override;

    // ---- leaving ----
    void outRoom();
    void cleanAllPlayer();
    void chairReset();

    // ---- the hand ----
    void initHandCardRefresh(const DZTableState::HandRecord& start) override;
    bool turnOtherPlayer(const MPlayerPtr& seat);
    void addScoreBack(const DZTableState::HandRecord& action) override;
    void getStatus(const Json& statusList, int chair);
    void poolInfo(const Json& message);
    void refreshPublicCard(const Json& board) override;
    void setCardType(const std::vector<int>& hand, const std::vector<int>& board);
    void userGiveUpBack(const Json& fold) override;
    void gameReward(const Json& tip) override;
    void gameEnd(const Json& showdown) override;
    void victoryShowEnd() override;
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

    // What the controls read of the hand (the names their side asks by).
    std::shared_ptr<DZGameModel> tableModel() const { return model(); }
    // The hand record deals the user in and the user has neither folded nor gone all in.
    bool userPlaysInHand() const { return myChairPlays(); }
    bool userMayCheck() const { return canLookCard; }
    bool onlyAllInLeft() const { return isMustAllIN; }
    void onlyAllInFound() { isMustAllIN = true; }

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

    // The user's record (null until known) and chair (-1).
    const Json& GameUserInfoBack() const;
    int myChair() const;
    // The node of that name anywhere in the table's layout.
    engine::NodePtr node(const std::string& name) const;
    MPlayerPtr seatOf(std::int64_t chair) const;
    // The chair of a seat node, or -1.
    int chairOf(const engine::NodePtr& seat) const;

private:
    bool myChairPlays() const;
    void addSeatBet(const MPlayerPtr& seat, std::int64_t amount);
    void setText(const std::string& name, const std::string& text) const;
    void setUserScoreText(std::int64_t score);
    std::int64_t baseBet() const;
    std::weak_ptr<DZGameView> weakSelf();

    bool open_ = false;
    // A hand snapshot that came before the user's record: applied after the seats have turned.
    DZTableState::HandRecord earlySnapshot_;
    bool roundDone_ = false;
};
