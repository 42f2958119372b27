/*
 * Sends the three free-gold requests and turns their replies into row data, prompts and a new coin
 * total. A free-score reply is merged into infoArray, written into the shared rows of
 * LocalDataSystem, and then handed to the view, which builds its table from those rows. Relief
 * money takes two round trips: the reply about claims left either triggers the claim itself or
 * ends in an alert. Every request raises the wait spinner and every reply handler lowers it first,
 * so the two must stay paired.
 */
#include "app/modules/service/HCFreeGoldLayerModel.h"

#include <array>

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/modules/service/HCFreeGoldRules.h"
#include "app/utils/HCUtilsEffect.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace {

// Gives an empty string for a null record, a non-object, a missing field or a non-string value;
// get<std::string> would throw on the last of these.
std::string textOf(const nlohmann::ordered_json* record, const char* name) {
    if (!record || !record->is_object()) return "";
    auto it = record->find(name);
    return it != record->end() && it->is_string() ? it->get<std::string>() : "";
}

void tipAlert(const std::string& content) {
    PromptInfo info;
    info.title = LocalDataSystem::instance().localLanguage()->text("rewardPrompt");
    info.content = content;
    services().HCPromptCtrl().showTipAlert(info);
}

}  // namespace

HC_MODEL(HCFreeGoldLayerModel, ModelBase, "app.modules", "service.HCFreeGoldLayerModel",
         &HCFreeGoldLayerModel::NET_CALLBACK);

// These are the same entries that sendMessageMyGame sends, so a new kind of request needs a line
// in both places.
std::vector<NetCallbackEntry> HCFreeGoldLayerModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<CommonMsgDefine, LogonMsgDefine>();
    return {
        on<HCFreeGoldLayerModel>(CommonMsgDefine::CallReplyCharityInfo_2_4, &HCFreeGoldLayerModel::queryBenefits),
        on<HCFreeGoldLayerModel>(CommonMsgDefine::CallReplyGetCharity_2_5, &HCFreeGoldLayerModel::receiveBenefits),
        on<HCFreeGoldLayerModel>(LogonMsgDefine::CallReplyFreeScoreInfo_2_0, &HCFreeGoldLayerModel::queryFreeGlod),
    };
}

void HCFreeGoldLayerModel::sendMessageMyGame(int kind) {
    const MessageEntry* entry = kind == 0   ? &LogonMsgDefine::CallReplyFreeScoreInfo_2_0
                                : kind == 1 ? &CommonMsgDefine::CallReplyCharityInfo_2_4
                                : kind == 2 ? &CommonMsgDefine::CallReplyGetCharity_2_5
                                            : nullptr;
    // An unknown kind leaves before the spinner goes up, since no reply would come to take it
    // down.
    if (!entry) return;
    services().HCUtilsEffect().waitLoad();
    services().HCSocketManager().sendMessage(*entry);
}

void HCFreeGoldLayerModel::queryFreeGlod(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    // A reply without entries leaves the earlier ones in place, so the rows are still filled and
    // the table still built.
    infoArray = HCFreeGoldRules::infoArrayAfter(infoArray, message.record());
    modifyCellData();
    // The rows must be filled before this call, because the table reads them while it loads. With
    // no view, or one that is not an HCFreeGoldPage, the cast gives null and only the data is
    // updated.
    if (auto* page = dynamic_cast<HCFreeGoldPage*>(getView().get())) page->createTableView();
}

void HCFreeGoldLayerModel::modifyCellData() {
    LocalDataSystem& data = LocalDataSystem::instance();
    std::array<HCFreeGoldRules::RowFigures, 3> rows;
    std::array<std::string, 3> templates;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const nlohmann::ordered_json* boby = data.boby(data.freeGoldCell[i]);
        // Rows start from their present values, so one that no entry names is written back
        // unchanged.
        rows[i] = {data.freeGoldCell[i].iconIdx, textOf(boby, "textString")};
        // The template is read from "text" and the result stored in "textString", which keeps the
        // placeholders intact for the next reply.
        templates[i] = textOf(boby, "text");
    }
    HCFreeGoldRules::modifyCellData(rows, templates, infoArray);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        data.freeGoldCell[i].iconIdx = rows[i].iconIdx;
        if (nlohmann::ordered_json* boby = data.boby(data.freeGoldCell[i])) (*boby)["textString"] = rows[i].textString;
    }
}

void HCFreeGoldLayerModel::queryBenefits(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    if (HCFields::integer(message.record(), "LeftCounts") > 0) {
        // Sending the claim raises the spinner again, just after this reply has lowered it.
        sendMessageMyGame(2);
    } else {
        tipAlert(LocalDataSystem::instance().localLanguage()->text("haveReceive"));
    }
}

void HCFreeGoldLayerModel::receiveBenefits(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    const nlohmann::ordered_json& reply = message.record();
    // A reply without a code counts as -1, so it is neither taken for a payment nor given a
    // refusal text.
    const int code = static_cast<int>(HCFields::integer(reply, "ErrorCode", -1));
    const LocalLanguage& texts = *LocalDataSystem::instance().localLanguage();
    if (code == 0) {
        const std::int64_t paid = HCFields::integer(reply, "CharityScore");
        PromptInfo info;
        info.showInfo = true;
        info.title = texts.text("goldSuccess");
        info.score = paid;
        services().HCPromptCtrl().showTipAward(info);
        nlohmann::ordered_json& user = LocalDataSystem::userInfo();
        // Indexing by key throws on a JSON value that is neither an object nor null, so anything
        // else is replaced by an empty object first.
        if (!user.is_object()) user = nlohmann::ordered_json::object();
        // The payment is added to the local total: 400 coins and a payment of 1000 leave 1400.
        user["Score"] = HCFields::integer(user, "Score") + paid;
        return;
    }
    if (auto refusal = HCFreeGoldRules::charityRefusal(code, texts)) tipAlert(*refusal);
}

