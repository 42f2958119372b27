/*
 * Hears the answers to the dialog's two requests, shows a toast for each and passes a successful
 * take-in on to the table. NET_CALLBACK ties each message to its handler.
 */
#include "app/games/dz/DZAddScoreModel.h"

#include "app/HCServices.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/games/dz/DZTakeInTable.h"
#include "app/games/dz/proto/TexasMsgDefine.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

HC_MODEL(DZAddScoreModel, ModelBase, "app.games", "dz.DZAddScoreModel", &DZAddScoreModel::NET_CALLBACK);

std::vector<NetCallbackEntry> DZAddScoreModel::NET_CALLBACK() {
    // The hold'em messages are registered by the table's model.
    using M = DZAddScoreModel;
    return {
        on<M>(TexasMsgDefine::BuyChipsSetting_150_4, &M::buychipSettingBack),
        on<M>(TexasMsgDefine::BuyChipsToServer_150_5, &M::buyChipBack),
    };
}

// Takes no message, so the same toast shows whatever the answer holds.
void DZAddScoreModel::buychipSettingBack() {
    services().HCPromptCtrl().showTipToastWithInfo(services().Language().text("autoBuyChip"));
}

void DZAddScoreModel::buyChipBack(const NetMessage& message) {
    const auto& reply = message.record();
    // A Code of 1 or more is a failure and stops before the table is told; a missing Code reads as
    // 0 and counts as success.
    if (HCFields::integer<std::int64_t>(reply, "Code", 0) >= 1) {
        services().HCPromptCtrl().showTipToastWithInfo(services().Language().text("buyChipFail"));
        return;
    }
    services().HCPromptCtrl().showTipToastWithInfo(services().Language().text("buyChipSuccess"));
    // If the current scene is not a take-in table, the cast gives null and only the toast remains.
    if (auto* table = dynamic_cast<DZTakeInTable*>(services().HCUIManager().HCCurrentScene().get()))
        table->chipsTakenIn(reply);
}
