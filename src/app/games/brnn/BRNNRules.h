#pragma once
// What each message of the bull table does to the table's state, as plain functions of the state and the
// decoded body: no node, no service. The model applies them and tells its view what to show; tests run
// them on tables of cases.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/games/brnn/BRNNTableState.h"

class HCTextTable;

namespace BRNNRules {

using Json = nlohmann::ordered_json;

// The players' avatar picture of a face number (0 is the system banker's).
std::string avatarOf(int face);
// A record's face: FaceId (else FaceID) when above 0, else 1.
int faceOf(const Json& record);

// How many chip buttons the coins offer: the leading chip values of which the player holds three
// times; none offered still leaves the first button in use.
int offeredChips(std::int64_t coins);

// (151, 0) answered with ErrorCode 0: my record and coins, the chips chosen anew.
BRNNTableState loginSucceeded(BRNNTableState state, const Json& reply);

// The part every entry snapshot sets.
BRNNTableState sceneCommon(BRNNTableState state, const Json& snapshot);
BRNNTableState sceneFree(BRNNTableState state, const Json& snapshot);

// The betting snapshot; `countdown` is false when its remaining time is out of range (downTime 0).
struct SceneAddBet {
    BRNNTableState state;
    bool countdown = false;
};
SceneAddBet sceneAddBet(BRNNTableState state, const Json& snapshot, const HCTextTable& texts);

// The dealing and settlement snapshots and the deal push: the hands into their slots. The dealing
// snapshot and the deal push list the banker last, the settlement snapshot first.
enum class HandOrder { BankerLast, BankerFirst };
BRNNTableState fillHands(BRNNTableState state, const Json& body, HandOrder order);

// (150, 100). What the start asks for besides the state.
struct GameStart {
    BRNNTableState state;
    bool standUp = false;   // I became banker while seated: the stand-up request goes out
    bool stopIdle = false;  // I am the banker: no idle exit
    bool noCoins = false;   // the round starts with no coins: the chip glow leaves the buttons
};
GameStart gameStart(BRNNTableState state, const Json& body);

// (150, 101) for a player who is not the banker: the betting countdown.
BRNNTableState startAddBet(BRNNTableState state, const HCTextTable& texts);

// (150, 105). `giveUpBank` is set when a give-up of the bank waited for the round's end.
struct GameEnd {
    BRNNTableState state;
    bool giveUpBank = false;
};
GameEnd gameEnd(BRNNTableState state, const HCTextTable& texts);

// (150, 102): the last broadcast closes betting; a broadcast before any start opens it.
BRNNTableState betBroadcast(BRNNTableState state, const Json& body, bool opensBetting,
                            const HCTextTable& texts);

// (150, 104): my coins after the round and the pool.
BRNNTableState settlement(BRNNTableState state, const Json& body);

// One run of the countdown: the tip line's text, or none when the countdown stops. Counts downTime
// down by one when it shows a number.
std::optional<std::string> countdownTick(BRNNTableState& state, const HCTextTable& texts);

// A table view opens on the state the last visit left: no stand players counted yet, the idle budget full.
BRNNTableState viewOpened(BRNNTableState state);
// The table clear, 5 s after a settlement: the round's bets go.
BRNNTableState clearTable(BRNNTableState state);
// The table view closes: the bets, my seat and my bank go; every other field is carried into the next
// visit until a message of that visit sets it.
BRNNTableState closeView(BRNNTableState state);

// The login error's alert: the text of the code (1-9), with the room's limit in place of %s for 3
// (its minimum) and 4 (its maximum); an unknown code gets the last text.
std::string loginErrorText(int code, const HCTextTable& texts, std::optional<std::int64_t> minimum,
                           std::optional<std::int64_t> maximum);

}  // namespace BRNNRules
