/*
 * Puts a question between the back key and leaving a table. keyHandler only opens the prompt; the
 * logout and the change of scene wait for its Done.
 */
#include "app/modules/game/HCGame.h"

#include "packages/mvc/MvcRegistry.h"

#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/conf/Language.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/game/HCGameModel.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/roomlist/HCRoomListView.h"

HC_VIEW_CLASS(HCGame, ViewBase, .keyHandler = viewMethod(&HCGame::keyHandler));

void HCGame::onCreate() {}

void HCGame::keyHandler() {
    const Language& texts = services().Language();
    PromptInfo info;
    info.title = texts.text("exitGameTitle");
    info.content = texts.text("exitGame");
    // Held weakly, so an open prompt does not keep a closed table alive; Done then does nothing.
    std::weak_ptr<HCGame> self = std::static_pointer_cast<HCGame>(shared_from_this());
    info.doneFun = [self](const std::any&) {
        if (auto game = self.lock()) game->leaveForRoomList();
    };
    services().HCPromptCtrl().showTipAlert(info);
}

void HCGame::leaveForRoomList() {
    // Set before showScene, since the closing screen reads it.
    _isBack = true;
    HCGameModel::sendLogoutMsg();
    services().HCUIManager().showScene(HCRoomListView::viewClass().viewName());
}
