// 百人牛牛 (the hundred-player bull) in the hall: its key, table, help, room cards and task code. The
// hall's button enters a room at once, and its rooms let any player in.
#include "app/games/brnn/BRNNView.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/help/HCBrnnHelpView.h"
#include "app/utils/HCUtilsAide.h"

HC_GAME(BRNN, {.gameKey = "brnn",
               .scene = BRNNView::viewClass().viewName(),
               .helpView = HCBrnnHelpView::viewClass().viewName(),
               .hallButton = "Hall_BRNN",
               .direct = true,
               .taskAct = 4,
               .look = {.roomListItemRes = "Modules.RoomList.RoomListItemNiuNiu",
                        .roomItemImage = "RoomList/Source/NNImage/niuniuRoomImg_%d.png",
                        .cellSize = {365, 385},
                        .roomListItemPos = {182.5f, 192.5f},
                        .background = "ClAnim/dn_dt",
                        .backgroundLastFrame = 125,
                        .cardAnimation = "ClAnim/dn_dt_fangjian"},
               .cardTexts =
                   [](const RoomEntry& room) {
                       return HCGameEntry::RoomCardTexts{
                           std::nullopt, "进房下线" + HCUtilsAide::numberToKW(room.MinEnterScoreLimit)};
                   },
               .coinCheck = HCGameEntry::CoinCheck::None});
