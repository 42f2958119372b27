/*
 * Plays a sound and shows the award for a fixed time, then closes itself. Two independent action
 * sequences on the resource node drive it: one hides the text band, the other closes the view. The
 * band's sequence is started just when showInfo is set, so by default the coins show alone and the
 * title and score go unused.
 */
#include "app/modules/prompt/modules/HCPromptTipAward.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(HCPromptTipAward, ViewBase, "app.modules", "prompt.modules.HCPromptTipAward",
        .RESOURCE_FILENAME = "Prompt_TipAward", .RESOURCE_PREFIX = "Prompt_TipAward_");

PromptInfo HCPromptTipAward::defaults() {
    PromptInfo d;
    d.title = "恭喜您获得奖励";
    d.score = "一堆";
    d.showInfo = false;
    return d;
}

std::string HCPromptTipAward::scoreText(const nlohmann::ordered_json& score) {
    // dump() would put quotes around a string, so text is returned directly.
    if (score.is_string()) return score.get<std::string>();
    if (score.is_null()) return "";
    return score.dump();
}

void HCPromptTipAward::onCreate() {
    HCPromptOverlayView::onCreate();
    setLocalZOrder(HCPromptCtrl::kOverlayZ);
    nodeInfo = nodeField<engine::Node>("Prompt_TipAward_Node_Info");
    nodeCoins = nodeField<engine::Node>("Prompt_TipAward_Node_Coins");
    textInfoTitle = nodeField<engine::ui::Text>("Prompt_TipAward_Text_Title");
    textInfoScore = nodeField<engine::ui::Text>("Prompt_TipAward_Text_Score");
}

void HCPromptTipAward::showWithInfo(const PromptInfo& given) {
    info = given.mergedOver(defaults());
    services().HCUtilsSound().playSound(kSound);

    // The actions hold the view weakly, so they neither keep it alive nor touch it once it has
    // gone.
    std::weak_ptr<HCPromptTipAward> self = std::static_pointer_cast<HCPromptTipAward>(shared_from_this());
    const engine::NodePtr root = getResourceNode();
    const bool showInfo = info.showInfo.value_or(false);
    if (showInfo) {
        textInfoTitle->setString(info.title.value_or(""));
        // A score of 5000 reads "5000金币" and the default "一堆金币"; a JSON null leaves just the
        // suffix.
        textInfoScore->setString(scoreText(info.score.value_or(nullptr)) + kCoinsSuffix);
        root->runAction(engine::Sequence::create(engine::DelayTime::create(infoDuration),
                                                 engine::CallFunc::create([self] {
                                                     if (auto award = self.lock()) award->hideInfo();
                                                 })));
    }
    nodeInfo->setVisible(showInfo);
    // Both delays start together, so the band goes at 3 s and the whole view at 4 s, not at 7 s.
    root->runAction(
        engine::Sequence::create(engine::DelayTime::create(coinDuration), engine::CallFunc::create([self] {
                                     if (auto award = self.lock()) award->_doClose();
                                 })));
}

void HCPromptTipAward::hideInfo() {
    nodeInfo->setVisible(false);
}
