#pragma once
// What every way into a game shares: the registry of the hall's games (each game registers itself from
// its own folder with HC_GAME), the direct entry's choice of room, the room list's coin checks, the
// game-server login body and opening a game's table. The hall, the room list and the task list enter
// any game through here and include none.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/HCRoomTable.h"
#include "engine/base/Geometry.h"

class HCTextTable;

namespace HCGameEntry {

// How the room list shows one game's rooms: the card layout, the card picture name with the level - 1
// in place of "%d", the cell size and where the card's centre stands in its cell, the background
// animation and its last frame, and the card animation (with its place, last frame and z order) or the
// card sweep.
struct RoomListLook {
    std::string roomListItemRes;
    std::string roomItemImage;
    engine::Size cellSize;
    engine::Vec2 roomListItemPos;
    std::string background;
    int backgroundLastFrame = 0;
    std::string sweep;  // the sweep played on the cards in turn ("" for none)
    engine::Vec2 sweepPos;
    int sweepLastFrame = 0;
    std::string cardAnimation;  // played on a card as its cell is built ("" for none)
    bool cardAnimationOnFourthOnly = false;
};

// The texts of a room's card: the blinds line (tag 141, when the game has one) and the main line (tag 31).
struct RoomCardTexts {
    std::optional<std::string> blinds;
    std::string main;
};

// Which of a room's coin limits the room list checks before it lets the player in.
enum class CoinCheck { None, Minimum, MinimumAndMaximum };

// One game of the hall.
struct Game {
    std::string gameKey;     // the servers' name of the game ("brnn", "texas", "shz", "by")
    std::string scene;       // the table's view name
    std::string helpView;    // the help popup's view name
    std::string hallButton;  // the hall's button of the game
    bool direct = false;     // the hall's button enters a room at once instead of opening the room list
    int taskAct = 0;         // the task list's "Act" that goes to the game (0: none)
    RoomListLook look;
    std::function<RoomCardTexts(const RoomEntry&)> cardTexts;
    CoinCheck coinCheck = CoinCheck::Minimum;
    // The game's own last step of an entry; without one the table scene opens.
    std::function<void(const RoomEntry&)> enter;
};

// Adds a game; a second game under a key already taken replaces nothing and throws.
void registerGame(Game game);
// The registered games in the order they were registered.
const std::vector<Game>& games();
// Null for a key, a button or an act that names no registered game.
const Game* gameOf(const std::string& gameKey);
const Game* gameOfButton(const std::string& hallButton);
const Game* gameOfTaskAct(std::int64_t act);

// "初级场" ... "VIP场" for levels 1 to 4; "" for any other level.
std::string levelName(int level, const HCTextTable& language);

// The direct entry's room: walking the levels from 1 up to the first missing one, the last room whose
// minimum the coins reach. A game without a level-1 room cannot be entered at all (NoRooms).
struct DirectChoice {
    enum class Kind { NoRooms, TooFewCoins, Room };
    Kind kind = Kind::NoRooms;
    const RoomEntry* room = nullptr;  // Room: the chosen one; TooFewCoins: the level-1 room
};
DirectChoice chooseDirectRoom(const HCRoomTable& rooms, const std::string& gameKey, std::int64_t coins);

// The room list's check of one room by its game's CoinCheck: the alert text when the coins do not let
// the player in, nothing when they do.
std::optional<std::string> entryRefusal(const std::string& gameKey, const RoomEntry& room, std::int64_t coins,
                                        const HCTextTable& language);

// The alert of a room whose minimum the coins do not reach.
std::string tooFewCoins(std::int64_t minimum, const HCTextTable& language);

// The body of the game-server login for a room.
nlohmann::ordered_json loginBody(const RoomEntry& room, std::int64_t userId, const std::string& machineId,
                                 const std::string& password);

// Registers the common game-server messages and presets the game-server login for the room; the table
// sends it when it opens.
void gameLogin(const RoomEntry& room);

// The last step of every entry: the game's own step when it has one (the slot game takes the room's
// row of bets, the fishing table opens through its loader), else its table opens. A key of no
// registered game opens nothing.
void openTable(const RoomEntry& room);

}  // namespace HCGameEntry

// Registers a game from its own folder: HC_GAME(SHZ, {.gameKey = "shz", ...});
#define HC_GAME(name, ...)                                                       \
    namespace {                                                                  \
    [[maybe_unused]] const bool hcGameRegistered_##name = [] {                   \
        ::HCGameEntry::registerGame(::HCGameEntry::Game __VA_ARGS__);            \
        return true;                                                             \
    }();                                                                         \
    }
