/*
 * Sends the two task requests and turns their replies into rows, credited coins and an award
 * prompt. A request opens the wait spinner and the matching reply handler closes it, then updates
 * configArray and infoArray before calling the page, because the page reads those arrays while it
 * draws. The decisions about rows and claims are left to HCTaskRules.
 */
#include "app/modules/service/HCTaskLayerModel.h"

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/modules/service/HCTaskRules.h"
#include "app/utils/HCUtilsEffect.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace {

constexpr int kRequestType = 1;

}  // namespace

HC_MODEL(HCTaskLayerModel, ModelBase, "app.modules", "service.HCTaskLayerModel",
         &HCTaskLayerModel::NET_CALLBACK);

std::vector<NetCallbackEntry> HCTaskLayerModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<CommonMsgDefine>();
    return {
        on<HCTaskLayerModel>(CommonMsgDefine::RequestTaskInfo_3_0, &HCTaskLayerModel::queryTaskData),
        on<HCTaskLayerModel>(CommonMsgDefine::RequestTaskReward_3_1, &HCTaskLayerModel::receiveTask),
    };
}

// Null when there is no view or the view does not implement HCTaskLayerPage, so each caller tests
// the result. The rows are stored either way.
HCTaskLayerPage* HCTaskLayerModel::page() const {
    return dynamic_cast<HCTaskLayerPage*>(getView().get());
}

void HCTaskLayerModel::sendMessageMyGame(int kind, std::int64_t taskId) {
    // An unknown kind must leave before the spinner opens: no request would follow, so no reply
    // would come to close it.
    if (kind != kQueryTasks && kind != kClaimReward) return;
    services().HCUtilsEffect().waitLoad();
    if (kind == kQueryTasks) {
        services().HCSocketManager().sendMessage(CommonMsgDefine::RequestTaskInfo_3_0, {{"Type", kRequestType}});
    } else {
        services().HCSocketManager().sendMessage(CommonMsgDefine::RequestTaskReward_3_1,
                                                 {{"Type", kRequestType}, {"Taskid", taskId}});
    }
}

void HCTaskLayerModel::queryTaskData(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    HCTaskRules::TaskList list = HCTaskRules::buildTaskList(message.record(), LocalDataSystem::instance().info);
    configArray = std::move(list.configArray);
    infoArray = std::move(list.infoArray);
    if (auto* view = page()) view->createTableView();
}

void HCTaskLayerModel::receiveTask(const NetMessage& message) {
    // Closed before the error check, so that a refused claim also ends the wait.
    services().HCUtilsEffect().waitClose();
    const nlohmann::ordered_json& reply = message.record();
    if (HCFields::integer(reply, "ErrorCode") != 0) return;
    // Has to come before the reload, which works out the row state from infoArray again.
    // configArray is not regrouped here, so the claimed row keeps its place until the tasks are
    // next queried.
    HCTaskRules::applyClaim(infoArray, HCFields::integer(reply, "TaskID"));
    if (auto* view = page()) view->reloadTableView();

    const std::int64_t award = HCFields::integer(reply, "TaskScore");
    nlohmann::ordered_json& user = LocalDataSystem::userInfo();
    // Writing a string key into a JSON value such as a number or an array would throw, so anything
    // but an object is replaced first.
    if (!user.is_object()) user = nlohmann::ordered_json::object();
    // The award is added to the local record: a Score of 500 and a TaskScore of 200 store 700.
    user["Score"] = HCFields::integer(user, "Score") + award;

    PromptInfo info;
    info.title = LocalDataSystem::instance().localLanguage()->text("taskPrompt");
    info.score = award;
    info.showInfo = true;
    services().HCPromptCtrl().showTipAward(info);
}

void HCTaskLayerModel::gameLogin(const RoomEntry& room) {
    HCGameEntry::gameLogin(room);
}

