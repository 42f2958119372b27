/*
 * Decides whether the host's result means a share was made, reports it to the server and shows the
 * reply. Reporting needs no instance, while the reply arrives through the registered callback of a
 * living model. A positive reward is added to the shared player record before the award prompts
 * appear; a failure or a zero reward ends in a toast alone.
 */
#include "app/modules/service/HCFreeGoldShareModel.h"

#include <nlohmann/json.hpp>

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/service/HCFreeGoldRules.h"
#include "packages/mvc/MvcRegistry.h"

HC_MODEL(HCFreeGoldShareModel, ModelBase, "app.modules", "service.HCFreeGoldShareModel",
         &HCFreeGoldShareModel::NET_CALLBACK);

std::vector<NetCallbackEntry> HCFreeGoldShareModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<LogonMsgDefine>();
    return {on<HCFreeGoldShareModel>(LogonMsgDefine::CallReplyShareGame_2_3, &HCFreeGoldShareModel::progressShare)};
}

bool HCFreeGoldShareModel::shareMade(const std::string& resultText) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so counts as no share.
    const nlohmann::json result = nlohmann::json::parse(resultText, nullptr, false);
    if (!result.is_object()) return false;
    auto it = result.find("result");
    if (it == result.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    // The number must be an integer: 1 passes, while 1.0, 2 and the string "1" do not.
    return it->is_number_integer() && it->get<std::int64_t>() == 1;
}

void HCFreeGoldShareModel::sendShare() {
    services().HCSocketManager().sendMessage(LogonMsgDefine::CallReplyShareGame_2_3);
}

void HCFreeGoldShareModel::progressShare(const NetMessage& message) {
    const auto reply = message.as<LogonMsgDefine::ReplyShareGame>();
    HCPromptCtrl& prompts = services().HCPromptCtrl();
    // A reply without a code reads as -1 and is treated as a failure.
    if (reply.ErrorCode(-1) != 0) {
        prompts.showTipToastWithInfo(kFailedText);
        return;
    }
    const std::int64_t score = reply.ShareScore();
    // A share can succeed without a reward; the player then gets the plain success text and the
    // coin total stays as it was.
    if (score <= 0) {
        prompts.showTipToastWithInfo(kSharedText);
        return;
    }
    // The server has credited the reward: the hall's card shows it once the free-gold list closes.
    nlohmann::ordered_json& user = LocalDataSystem::userInfo();
    if (!user.is_object()) user = nlohmann::ordered_json::object();
    user["Score"] = HCFields::integer(user, "Score", 0) + score;
    prompts.showTipAward();
    // The reward text has one placeholder, so a score of 50 puts "50" in front of the word for
    // coins.
    prompts.showTipToastWithInfo(HCFreeGoldRules::fillPlaceholders(kRewardText, {std::to_string(score)}));
}

