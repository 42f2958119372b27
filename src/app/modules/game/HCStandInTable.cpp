#include "app/modules/game/HCStandInTable.h"

#include "app/HCGlobals.h"
#include "engine/nodes/LayerColor.h"
#include "engine/ui/Text.h"

void HCStandInTable::onCreate() {
    HCGame::onCreate();
    addChild(engine::LayerColor::create({18, 60, 40, 255}, HCScenePixWidth, HCScenePixHeight), -1);
    auto title = engine::ui::Text::create(gameTitle() + "  " + HC().HCCurrentRoomName, "", 40);
    title->setName(kTitle);
    title->setPosition(HCScenePixWidth / 2.0f, HCScenePixHeight / 2.0f);
    addChild(title);
    setField(kTitle, title);
}

void HCStandInTableModel::onCreate() {
    HCGameModel::onCreate();
    sendLoginMsg();
}
