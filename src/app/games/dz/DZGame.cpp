// 德州扑克 (hold'em) in the hall: its key, table, room cards and task code.
#include "app/games/dz/DZGameView.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/help/HCDzHelpView.h"
#include "app/utils/HCUtilsAide.h"

// Scene and help view are named through their view classes, so the entry follows those classes if
// their registered names change. The coin check used for this game is the Minimum kind.
HC_GAME(DZ, {.gameKey = "texas",
             .scene = DZGameView::viewClass().viewName(),
             .helpView = HCDzHelpView::viewClass().viewName(),
             .hallButton = "Hall_DZPK",
             .taskAct = 5,
             .look = {.roomListItemRes = "Modules.RoomList.RoomListItemDZ",
                      .roomItemImage = "RoomList/Source/DZImage/dzRoomImg_%d.png",
                      .cellSize = {272, 350},
                      .roomListItemPos = {137.5f, 87},
                      .background = "ClAnim/dzpk_dt",
                      .backgroundLastFrame = 125,
                      .sweep = "ClAnim/dzpk_dt_fangjian",
                      .sweepPos = {137.5f, 87},
                      .sweepLastFrame = 32},
             .cardTexts =
                 [](const RoomEntry& room) {
                     const auto amount = [](std::int64_t n) { return HCUtilsAide::numberToKW(n); };
                     // Both texts derive from the room's BaseBet, taken as the small blind: with
                     // 50 the card shows blinds of 50 and 100 and a largest carry of 20000, which
                     // is 200 big blinds. Each number passes through numberToKW for display.
                     return HCGameEntry::RoomCardTexts{
                         "盲注:" + amount(room.BaseBet) + "/" + amount(room.BaseBet * 2),
                         "最大携带:" + amount(room.BaseBet * 400)};
                 },
             .coinCheck = HCGameEntry::CoinCheck::Minimum});
