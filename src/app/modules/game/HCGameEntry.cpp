#include "app/modules/game/HCGameEntry.h"

#include <array>
#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/HCConfig.h"
#include "app/conf/HCTextTable.h"
#include "app/core/HCFields.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/games/vuda/modules/component/VUDALoad.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/proto/CommonMsgDefine.h"
#include "app/modules/proto/GameMsgDefine.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/base/Log.h"

namespace HCGameEntry {
namespace {

const std::array<GameTable, 4> kTables{{
    {"brnn", "brnn.BRNNView", "help.HCBrnnHelpView"},
    {"texas", "dz.DZGameView", "help.HCDzHelpView"},
    {"shz", "shz.mainGame.SHZMainGameLayerView", "help.HCShzHelpView"},
    {"by", "vuda.types.VUDAClassicView", "help.HCVudaHelpView"},
}};

std::string withAmount(const std::string& format, std::int64_t amount) {
    std::string text = format;
    if (auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, HCUtilsAide::numberToKW(amount));
    return text;
}

}  // namespace

const GameTable* tableOf(const std::string& gameKey) {
    for (const GameTable& table : kTables) {
        if (gameKey == table.gameKey) return &table;
    }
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
    choice.kind = DirectChoice::Kind::TooFewCoins;
    choice.room = first;
    const RoomEntry* chosen = nullptr;
    for (int level = 1;; ++level) {
        const RoomEntry* room = rooms.room(gameKey, level);
        if (!room) break;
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
    if (gameKey == "brnn") return std::nullopt;
    if (coins < room.MinEnterScoreLimit) return tooFewCoins(room.MinEnterScoreLimit, language);
    if (gameKey == "by" && room.MaxEnterScoreLimit != 0 && coins >= room.MaxEnterScoreLimit)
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
    CommonMsgDefine::LoginByUserIDRequest_151_0.proto =
        loginBody(room, HCFields::integer(session().HCUserInfo, "UserID"), services().UUID, HCConfig::defaultPassWord());
}

void openTable(const RoomEntry& room) {
    const GameTable* table = tableOf(room.GameName);
    if (!table) {
        HC_LOG(Warn) << "HCGameEntry: no table for the game \"" << room.GameName << "\"";
        return;
    }
    if (room.GameName == "shz") SHZGameNumber::instance().setHouseScore(room.Level, 1);
    if (room.GameName == "by") {
        VUDALoad::startVUDA();
        return;
    }
    services().HCUIManager().showScene(table->scene);
}

}  // namespace HCGameEntry
