// 捕鱼 (fishing, key "by") in the hall: its key, table, help popup, room cards and task code; its table opens
// through its loader, and its rooms also refuse from their maximum on.
#include "app/games/vuda/modules/component/VUDALoad.h"
#include "app/games/vuda/types/VUDAClassicView.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/help/HCVudaHelpView.h"
#include "app/utils/HCUtilsAide.h"

HC_GAME(VUDA, {.gameKey = "by",
               .scene = VUDAClassicView::viewClass().viewName(),
               .helpView = HCVudaHelpView::viewClass().viewName(),
               .hallButton = "Hall_VUDA",
               .taskAct = 6,
               .look = {.roomListItemRes = "Modules.RoomList.RoomListItemBY",
                        .roomItemImage = "RoomList/Source/BYImage/byRoomImg_%d.png",
                        .cellSize = {275, 389},
                        .roomListItemPos = {137.5f, 344.0f / 3},
                        .background = "ClAnim/buyu_dt",
                        .backgroundLastFrame = 450,
                        .sweep = "ClAnim/buyu_dt_fangjian",
                        .sweepPos = {137.5f, 344.0f / 3},
                        .sweepLastFrame = 16},
               .cardTexts =
                   [](const RoomEntry& room) {
                       return HCGameEntry::RoomCardTexts{
                           std::nullopt, "大于" + HCUtilsAide::numberToKW(room.MinEnterScoreLimit) + "进入"};
                   },
               .coinCheck = HCGameEntry::CoinCheck::MinimumAndMaximum,
               .enter = [](const RoomEntry&) { VUDALoad::startVUDA(); }});
