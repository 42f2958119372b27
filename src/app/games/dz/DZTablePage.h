#pragma once
// What the hold'em model tells its table's screen (DZTableScreen): one operation per message, named as the
// table's screen names them. The screen decides which nodes show it; the model never touches one. Hand
// records are the model's own (DZTableState::previous2AddScoreData): a change the screen makes to one is
// seen by the model.
#include <string>

#include "app/games/dz/DZTableState.h"

class DZTablePage {
public:
    using Json = nlohmann::ordered_json;
    virtual ~DZTablePage() = default;

    // The players list came (151/2 or 151/6): its seat records, if any applied, were told one by one.
    virtual void refreshUI() = 0;
    // A seat record was applied; the model's turnMe says whether it is the user's.
    virtual void onePlayInRoomInfo(const Json& record) = 0;
    // A chair (0-8) was left by a player standing up, or by one whose connection dropped.
    virtual void onePlayerSitUp(int chair) = 0;
    virtual void onePlayerDropLine(int chair) = 0;

    // The hand: its start, the board, a fold, an action and the next turn, the showdown, its end.
    virtual void initHandCardRefresh(const DZTableState::HandRecord& start) = 0;
    virtual void refreshPublicCard(const Json& board) = 0;
    virtual void userGiveUpBack(const Json& fold) = 0;
    virtual void addScoreBack(const DZTableState::HandRecord& action) = 0;
    virtual void gameEnd(const Json& showdown) = 0;
    virtual void victoryShowEnd() = 0;

    // The table on entry: between hands, or a hand in play (its record kept like a start's).
    virtual void refreshGameFreeState(const Json& snapshot) = 0;
    virtual void refreshGameDataState(const DZTableState::HandRecord& snapshot) = 0;

    // A chair tipped the dealer; a chair's chips on the table changed.
    virtual void gameReward(const Json& tip) = 0;
    virtual void takeScoreBack(const Json& takeIn) = 0;

    // A short notice on the table (the relief money's result).
    virtual void showToast(const std::string& text) = 0;
};
