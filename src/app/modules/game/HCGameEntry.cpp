/*
 * Holds the list of games and the steps that lead a player into a room. Games join the list
 * through registerGame, and the lookups search it by key, hall button or task act. An entry picks
 * or checks a room against the player's coins, gameLogin then stores the login body for the
 * table's model to send, and openTable shows the table.
 */
#include "app/modules/game/HCGameEntry.h"

#include <stdexcept>
#include <utility>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/HCConfig.h"
#include "app/conf/HCTextTable.h"
#include "app/core/HCFields.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/GameMsgDefine.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/base/Log.h"

namespace HCGameEntry {
namespace {

// A static inside the function is built on first use. HC_GAME registers during static
// initialization, whose order across source files is not fixed, so a namespace-level vector might
// not exist yet.
std::vector<Game>& registered() {
    static std::vector<Game> all;
    return all;
}

// Replaces the first "%s" only; a text without one comes back unchanged.
std::string withAmount(const std::string& format, std::int64_t amount) {
    std::string text = format;
    if (auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, HCUtilsAide::numberToKW(amount));
    return text;
}

}  // namespace

void registerGame(Game game) {
    // Thrown from an HC_GAME initializer, this ends the program at start-up, before main can catch
    // it.
    if (gameOf(game.gameKey)) throw std::logic_error("HCGameEntry: the game " + game.gameKey + " is registered twice");
    registered().push_back(std::move(game));
}

const std::vector<Game>& games() {
    return registered();
}

// The pointer leads into the registry's vector, so a later registerGame may leave it dangling.
const Game* gameOf(const std::string& gameKey) {
    for (const Game& game : registered())
        if (game.gameKey == gameKey) return &game;
    return nullptr;
}

const Game* gameOfButton(const std::string& hallButton) {
    for (const Game& game : registered())
        if (game.hallButton == hallButton) return &game;
    return nullptr;
}

const Game* gameOfTaskAct(std::int64_t act) {
    // 0 marks a game without a task, so an act of 0 must not match the first such game.
    for (const Game& game : registered())
        if (game.taskAct != 0 && game.taskAct == act) return &game;
    return nullptr;
}

std::string levelName(int level, const HCTextTable& language) {
    if (level < 1 || level > 4) return "";
    return language.text("level" + std::to_string(level));
}

DirectChoice chooseDirectRoom(const HCRoomTable& rooms, const std::string& gameKey, std::int64_t coins) {
    DirectChoice choice;
    const RoomEntry* first = rooms.room(gameKey, 1);
    if (!first) return choice;
    // Preset for the case that no minimum is reached: the level-1 room goes along so that the
    // caller can name its minimum.
    choice.kind = DirectChoice::Kind::TooFewCoins;
    choice.room = first;
    const RoomEntry* chosen = nullptr;
    for (int level = 1;; ++level) {
        const RoomEntry* room = rooms.room(gameKey, level);
        if (!room) break;
        // With minimums 0, 1000 and 5000, 3000 coins pass levels 1 and 2 and fail level 3, so
        // level 2 stays chosen. The walk goes on past a room that is too dear and stops only at a
        // missing level.
        if (room->MinEnterScoreLimit <= coins) chosen = room;
    }
    if (chosen) {
        choice.kind = DirectChoice::Kind::Room;
        choice.room = chosen;
    }
    return choice;
}

std::string tooFewCoins(std::int64_t minimum, const HCTextTable& language) {
    return withAmount(language.text("loginGameError3"), minimum);
}

std::optional<std::string> entryRefusal(const std::string& gameKey, const RoomEntry& room, std::int64_t coins,
                                        const HCTextTable& language) {
    const Game* game = gameOf(gameKey);
    // A key of no registered game is still checked against the minimum.
    const CoinCheck check = game ? game->coinCheck : CoinCheck::Minimum;
    if (check == CoinCheck::None) return std::nullopt;
    if (coins < room.MinEnterScoreLimit) return tooFewCoins(room.MinEnterScoreLimit, language);
    // A maximum of 0 means no upper limit. The maximum itself is already refused: with 5000, 4999
    // coins enter and 5000 do not.
    if (check == CoinCheck::MinimumAndMaximum && room.MaxEnterScoreLimit != 0 && coins >= room.MaxEnterScoreLimit)
        return withAmount(language.text("loginGameError4"), room.MaxEnterScoreLimit);
    return std::nullopt;
}

nlohmann::ordered_json loginBody(const RoomEntry& room, std::int64_t userId, const std::string& machineId,
                                 const std::string& password) {
    return {{"ClientIP", ""},
            {"PassWord", password},
            {"UserID", userId},
            {"KindID", room.GameTypeID},
            {"ServerID", room.ServerID},
            {"MachineID", machineId}};
}

void gameLogin(const RoomEntry& room) {
    services().HCMsgManager().regMessage<GameMsgDefine>();
    // Each call overwrites the preset of the room before. HCGameModel::sendLoginMsg sends this
    // body, and puts the session ticket over the default password when there is one.
    CommonMsgDefine::LoginByUserIDRequest_151_0.proto =
        loginBody(room, HCFields::integer(session().HCUserInfo, "UserID"), services().UUID, HCConfig::defaultPassWord());
}

void openTable(const RoomEntry& room) {
    const Game* game = gameOf(room.GameName);
    if (!game) {
        HC_LOG(Warn) << "HCGameEntry: no table for the game \"" << room.GameName << "\"";
        return;
    }
    if (game->enter) {
        game->enter(room);
        return;
    }
    services().HCUIManager().showScene(game->scene);
}

}  // namespace HCGameEntry
