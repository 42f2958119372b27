/*
 * Shows a plain table with two lines of text and logs in to the game server. The model sends the
 * login as it is created, and the reply comes back to loginResult. From there the error code
 * reaches the table through HCStandInTableView, which rewrites the status line.
 */
#include "app/modules/game/HCStandInTable.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/manager/HCMsgManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "engine/nodes/LayerColor.h"
#include "engine/ui/Text.h"
#include "packages/mvc/ViewBase.h"

namespace {

// The name is set on the node and also as a field of the table; showLoginResult finds the status
// line again by that field.
engine::ui::TextPtr addLine(HCStandInTable& table, const char* name, const std::string& text, float size,
                            float y) {
    auto line = engine::ui::Text::create(text, "", size);
    line->setName(name);
    line->setPosition(HCScenePixWidth / 2.0f, y);
    table.addChild(line);
    table.setField(name, line);
    return line;
}

}  // namespace

void HCStandInTable::onCreate() {
    HCGame::onCreate();
    // At z -1 the background stays under the lines, which are added without a z of their own.
    addChild(engine::LayerColor::create({18, 60, 40, 255}, HCScenePixWidth, HCScenePixHeight), -1);
    addLine(*this, kTitle, gameTitle() + " " + session().HCCurrentRoomName, 40, HCScenePixHeight / 2.0f + 40);
    addLine(*this, kStatus, "正在登录游戏服务器…", 24, HCScenePixHeight / 2.0f - 30);
}

// 0 is success; any other code is shown in brackets after the failure text.
void HCStandInTable::showLoginResult(int errorCode) {
    if (auto status = std::dynamic_pointer_cast<engine::ui::Text>(field(kStatus)))
        status->setString(errorCode == 0 ? "已进入房间"
                                         : "进入房间失败（" + std::to_string(errorCode) + "）");
}

const ModelClass& HCStandInTableModel::modelClass() {
    static const ModelClass cls = ModelClass::declare<HCStandInTableModel, HCGameModel>(
        "HCStandInTableModel", &HCStandInTableModel::NET_CALLBACK);
    return cls;
}

std::vector<NetCallbackEntry> HCStandInTableModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<CommonMsgDefine>();
    return {on<HCStandInTableModel>(CommonMsgDefine::LoginByUserIDRequest_151_0,
                                    &HCStandInTableModel::loginResult)};
}

void HCStandInTableModel::onCreate() {
    HCGameModel::onCreate();
    // Sends the body that HCGameEntry::gameLogin preset, so the room must have been chosen before
    // this model is created.
    sendLoginMsg();
}

void HCStandInTableModel::loginResult(const NetMessage& message) {
    const nlohmann::ordered_json& reply = message.record();
    // A reply without an ErrorCode counts as -1, so it is shown as a failure and not as an entry.
    const int code = HCFields::integer<int>(reply, "ErrorCode", -1);
    // The cast gives null when there is no view or it is of another kind, and the reply is then
    // dropped.
    if (auto* table = dynamic_cast<HCStandInTableView*>(getView().get())) table->showLoginResult(code);
}
