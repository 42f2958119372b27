#pragma once
// The landlord table's model: the eleven table messages arrive here. The server decides everything at
// the table; each handler changes the table's state (DDZTableState: the phase record and the three
// seats) and tells the table view what to draw and which groups and components to call through
// DDZTablePage. It never touches a node and never judges a play itself.
//
// Online landlord play has no server: nothing registers the landlord messages, so the handlers are
// reached by handing them records (tests) or, later, by the offline table.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/ddz/DDZGameInfo.h"
#include "app/games/ddz/modules/base/DDZPrompt.h"
#include "app/games/ddz/modules/player/DDZPlayer.h"
#include "app/modules/game/HCGameModel.h"

class DDZButtons;
class DDZModules;

// The phase record and the seats User, Left and Right, in this order.
struct DDZTableState {
    using Json = nlohmann::ordered_json;

    DDZGameInfo gameInfo;
    std::array<DDZPlayer, 3> playerAll{DDZPlayer("User"), DDZPlayer("Left"), DDZPlayer("Right")};

    DDZPlayer& playerUser() { return playerAll[0]; }
    const DDZPlayer& playerUser() const { return playerAll[0]; }
    // The seat of that name, or null.
    DDZPlayer* playerBySeat(const std::string& seat);
    // The filled seat whose player has that user id (compared as text), or null.
    DDZPlayer* playerByID(const Json& userid);
    // The filled seat whose player sits at that chair, or null.
    DDZPlayer* playerByChairID(const Json& chair);

    bool operator==(const DDZTableState&) const = default;
};

// What the model tells the table view.
class DDZTablePage {
public:
    using Json = nlohmann::ordered_json;
    virtual ~DDZTablePage() = default;

    // The table's parts are built: seats, hand row, buttons, components.
    virtual void loadGameModules() = 0;
    // The seats' state changed: each seat shows what its state says.
    virtual void seatsChanged() = 0;
    // The hand row is built again from these cards (its selection goes).
    virtual void dealPokers(const std::vector<int>& dealOrder, const std::vector<int>& sorted) = 0;
    virtual void updatePokers(const std::vector<int>& cards) = 0;
    // The turn clock for a seat, or hidden when nobody is to act.
    virtual void showClock(const std::optional<std::string>& seat, int seconds) = 0;
    virtual DDZButtons& buttons() = 0;
    virtual DDZModules& modules() = 0;

    // Server card bytes to card numbers (-1 for a byte that names no card), strongest first unless the
    // order is kept; card numbers back to bytes, order kept (a number without a byte is left out).
    virtual std::vector<int> getPokerNumbers(const Json& bytes, bool keepOrder) const;
    virtual std::vector<int> getServerPokerNumbers(const std::vector<int>& numbers) const;
};

class DDZModel : public HCGameModel {
public:
    using Json = nlohmann::ordered_json;

    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // Registers the handlers, then loadGameConfig.
    void onCreate() override;
    // The view builds its parts, then the game-server login goes out.
    virtual void loadGameConfig();
    // No landlord server exists: a table request is logged (its name) and dropped.
    void sendGameMsg(const MessageEntry& entry, const nlohmann::ordered_json& body) override;

    // The table's state; a test's set-up may put the table in a given state.
    const DDZTableState& state() const { return state_; }
    DDZTableState& state() { return state_; }
    DDZGameInfo& gameInfo() { return state_.gameInfo; }
    // The user's prompt object: the user's cards and the play to beat.
    DDZPrompt promptUser;

    // The page this model tells; by default its view.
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

    // The key of the wait between the game's end and the reset; every wait of the table begins with "DDZ".
    static constexpr const char* kGameoverKey = "DDZGameover";

private:
    DDZTablePage* page() const;
    // An arrival of the user's table is seated (the steps after the hold).
    void seatArrival(const Json& record);
    // The turn clock for the player, or hidden when there is none.
    void clockFor(const DDZPlayer* player, std::optional<int> seconds);

    DDZTableState state_;
    DDZTablePage* page_ = nullptr;
};
