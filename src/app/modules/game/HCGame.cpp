#include "app/modules/game/HCGame.h"

#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/conf/Language.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/game/HCGameModel.h"
#include "app/modules/prompt/HCPromptCtrl.h"

namespace {
const char* const kRoomListView = "roomlist.HCRoomListView";

template <class T>
T& singleton(const std::shared_ptr<T>& held, const char* name) {
    if (!held) throw std::runtime_error(std::string("HCGame: ") + name + " is not created");
    return *held;
}
}  // namespace

const ViewClass& HCGame::viewClass() {
    static const ViewClass cls =
        ViewClass::declare<HCGame, ViewBase>("HCGame", {.keyHandler = viewMethod(&HCGame::keyHandler)});
    return cls;
}

void HCGame::onCreate() {}

void HCGame::keyHandler() {
    const Language& texts = singleton(HC().Language, "Language");
    PromptInfo info;
    info.title = texts.text("exitGameTitle");
    info.content = texts.text("exitGame");
    std::weak_ptr<HCGame> self = std::static_pointer_cast<HCGame>(shared_from_this());
    info.doneFun = [self](const std::any&) {
        if (auto game = self.lock()) game->leaveForRoomList();
    };
    singleton(HC().HCPromptCtrl, "HCPromptCtrl").showTipAlert(info);
}

void HCGame::leaveForRoomList() {
    _isBack = true;
    HCGameModel::sendLogoutMsg();
    singleton(HC().HCUIManager, "HCUIManager").showScene(kRoomListView);
}
