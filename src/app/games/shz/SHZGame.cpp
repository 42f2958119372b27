// 水浒传 (the slot) in the hall: its key, table, room cards and task code; a room entry sets its bets.
#include "app/games/shz/mainGame/SHZMainGameLayerView.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/help/HCShzHelpView.h"
#include "app/utils/HCUtilsAide.h"

// Connects the slot with the hall. The scene and help names come from the view classes themselves,
// so a renamed view needs no change here, and .scene names the same screen that .enter opens.
HC_GAME(SHZ, {.gameKey = "shz",
              .scene = SHZMainGameLayerView::viewClass().viewName(),
              .helpView = HCShzHelpView::viewClass().viewName(),
              .hallButton = "Hall_SHZ",
              .taskAct = 3,
              .look = {.roomListItemRes = "Modules.RoomList.RoomListItemSHZ",
                       .roomItemImage = "RoomList/Source/SHZImage/shzRoomImg_%d.png",
                       .cellSize = {275, 371},
                       .roomListItemPos = {137.5f, 341.0f / 3},
                       .background = "ClAnim/shz_dt",
                       .cardAnimation = "ClAnim/shz_dt_fangjian",
                       .cardAnimationOnFourthOnly = true},
              .cardTexts =
                  [](const RoomEntry& room) {
                      // The room card shows the bet range from BaseBet to ten times it: a BaseBet
                      // of 1000 spans 1000 to 10000, each shortened by numberToKW. The first text
                      // is left unset.
                      return HCGameEntry::RoomCardTexts{std::nullopt,
                                                        "押分:" + HCUtilsAide::numberToKW(room.BaseBet) + "-" +
                                                            HCUtilsAide::numberToKW(room.BaseBet * 10)};
                  },
              .coinCheck = HCGameEntry::CoinCheck::Minimum,
              .enter =
                  [](const RoomEntry& room) {
                      // The room's level goes into the shared SHZGameNumber before the scene
                      // opens, so the screen never starts with the bets of a room entered earlier.
                      SHZGameNumber::instance().setHouseScore(room.Level, 1);
                      services().HCUIManager().showScene(SHZMainGameLayerView::viewClass().viewName());
                  }});
