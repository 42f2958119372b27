#include "app/modules/roomlist/HCRoomListRules.h"

#include <algorithm>
#include <array>

#include "app/utils/HCUtilsAide.h"

namespace HCRoomListRules {
namespace {

const std::array<Look, 4> kLooks{{
    {"texas",
     "Modules.RoomList.RoomListItemDZ",
     "RoomList/Source/DZImage/dzRoomImg_%d.png",
     {272, 350},
     {137.5f, 87},
     "ClAnim/dzpk_dt",
     125,
     "ClAnim/dzpk_dt_fangjian",
     {137.5f, 87},
     32,
     "",
     false},
    {"shz",
     "Modules.RoomList.RoomListItemSHZ",
     "RoomList/Source/SHZImage/shzRoomImg_%d.png",
     {275, 371},
     {137.5f, 341.0f / 3},
     "ClAnim/shz_dt",
     0,
     "",
     {},
     0,
     "ClAnim/shz_dt_fangjian",
     true},
    {"by",
     "Modules.RoomList.RoomListItemBY",
     "RoomList/Source/BYImage/byRoomImg_%d.png",
     {275, 389},
     {137.5f, 344.0f / 3},
     "ClAnim/buyu_dt",
     450,
     "ClAnim/buyu_dt_fangjian",
     {137.5f, 344.0f / 3},
     16,
     "",
     false},
    {"brnn",
     "Modules.RoomList.RoomListItemNiuNiu",
     "RoomList/Source/NNImage/niuniuRoomImg_%d.png",
     {365, 385},
     {182.5f, 192.5f},
     "ClAnim/dn_dt",
     125,
     "",
     {},
     0,
     "ClAnim/dn_dt_fangjian",
     false},
}};

std::string amount(std::int64_t n) {
    return HCUtilsAide::numberToKW(n);
}

}  // namespace

const Look* lookOf(const std::string& gameKey) {
    for (const Look& look : kLooks) {
        if (look.gameKey == gameKey) return &look;
    }
    return nullptr;
}

std::string cardImage(const Look& look, int level) {
    std::string name = look.roomItemImage;
    if (auto at = name.find("%d"); at != std::string::npos) name.replace(at, 2, std::to_string(level - 1));
    return name;
}

CardTexts cardTexts(const RoomEntry& room) {
    CardTexts texts;
    if (room.GameName == "texas") {
        texts.blinds = "盲注:" + amount(room.BaseBet) + "/" + amount(room.BaseBet * 2);
        texts.main = "最大携带:" + amount(room.BaseBet * 400);
    } else if (room.GameName == "shz") {
        texts.main = "押分:" + amount(room.BaseBet) + "-" + amount(room.BaseBet * 10);
    } else if (room.GameName == "by") {
        texts.main = "大于" + amount(room.MinEnterScoreLimit) + "进入";
    } else if (room.GameName == "brnn") {
        texts.main = "进房下线" + amount(room.MinEnterScoreLimit);
    }
    return texts;
}

int cardCount(const HCRoomTable& rooms, const std::string& gameKey) {
    const HCRoomTable::Levels* levels = rooms.rooms(gameKey);
    if (!levels) return 0;
    int highest = 0;
    for (const auto& [level, room] : *levels)
        highest = std::max(highest, level);
    return std::min(highest, 4);
}

}  // namespace HCRoomListRules
