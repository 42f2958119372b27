#pragma once
// The landlord table's model: the eleven table messages arrive here. The server decides everything at
// the table; each handler changes the table's state (DDZTableState: the phase record and the three
// seats) and tells the table screen what to draw and which groups and components to call through
// DDZTablePage. It never touches a node, never calls the view and never judges a play itself.
//
// Online landlord play has no server: nothing registers the landlord messages, so the handlers are
// reached by handing them records (tests) or, later, by the offline table.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/ddz/DDZGameInfo.h"
#include "app/games/ddz/DDZTablePage.h"
#include "app/games/ddz/DDZTableState.h"
#include "app/games/ddz/modules/base/DDZPrompt.h"
#include "app/games/ddz/modules/player/DDZPlayer.h"
#include "app/modules/game/HCGameModel.h"

class DDZModel : public HCGameModel {
public:
    using Json = nlohmann::ordered_json;

    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // The screen builds its parts, then the game-server login goes out. The table view calls it when it
    // opens, once it has handed the model its screen.
    virtual void loadGameConfig();
    // No landlord server exists: a table request is logged (its name) and dropped.
    void sendGameMsg(const MessageEntry& entry, const nlohmann::ordered_json& body) override;

    // The table's state; a test's set-up may put the table in a given state.
    const DDZTableState& state() const { return state_; }
    DDZTableState& state() { return state_; }
    DDZGameInfo& gameInfo() { return state_.gameInfo; }
    // The user's prompt object: the user's cards and the play to beat.
    DDZPrompt promptUser;

    // The table screen this model tells, handed by the table view when it opens. It lives as long as the
    // view; a model whose view has gone tells nobody.
    void pageAttached(std::weak_ptr<DDZTablePage> page);
    // A page of a test's own, which outlives the model; it is told instead of the screen.
    void setPage(DDZTablePage* page) { page_ = page; }

    // The user leads: the last play is the user's own.
    bool isUserPlayAction() const;
    // The record is the user's own: its `userid` equals the logged-in player's UserID, both as text.
    virtual bool playerIsUser(const Json& record) const;
    // The filled seat a message's chair reference names, or null.
    virtual DDZPlayer* playerByChairID(const Json& chair);

    // The handlers.
    void processCheckin(const NetMessage& message);
    void processCome(const NetMessage& message);
    void processStatu(const NetMessage& message);
    void processDeal(const NetMessage& message);
    void processStartCall(const NetMessage& message);
    void processCall(const NetMessage& message);
    void processStart(const NetMessage& message);
    void processPlay(const NetMessage& message);
    void processPass(const NetMessage& message);
    void processShowdown(const NetMessage& message);
    void processGameover(const NetMessage& message);

    // A seat shows its stored status (0 or 1: the player left; 3: ready).
    void updatePlayerStatu(DDZPlayer& player);
    // Takes the user's play out of the hand: the cards still held leave it, show at the user's seat and
    // the hand row is built again. True when any card was taken.
    bool updateUserShowPokers(const std::vector<int>& cards, int type, int mainValue);
    // Back to waiting, 1 s after the game's end.
    void resetScene();
    // The buttons' touches: the user's status image goes (Change desk); the user no longer stands up
    // (Ready after standing up).
    void hideUserStatu();
    void clearUserStandUp();

    // The key of the wait between the game's end and the reset; every wait of the table begins with "DDZ".
    static constexpr const char* kGameoverKey = "DDZGameover";

private:
    std::shared_ptr<DDZTablePage> page() const;
    // An arrival of the user's table is seated (the steps after the hold).
    void seatArrival(const Json& record);
    // The turn clock for the player, or hidden when there is none.
    void clockFor(const DDZPlayer* player, std::optional<int> seconds);

    DDZTableState state_;
    DDZTablePage* page_ = nullptr;
    std::weak_ptr<DDZTablePage> screen_;
};
