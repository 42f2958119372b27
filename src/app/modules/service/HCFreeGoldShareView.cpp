/*
 * Turns a touch on one of four share buttons into a native share call and passes the host's result
 * on to the model. touchUp matches the node's name, either closing the popup or picking the share
 * type for lauchShare. That method builds the address and calls the host in the form its platform
 * expects. The server hears of the share only after the completion callback has accepted the
 * result text.
 */
#include "app/modules/service/HCFreeGoldShareView.h"

#include <array>
#include <utility>

#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/notice/HCWebApi.h"
#include "app/modules/service/HCFreeGoldShareModel.h"
#include "engine/base/Log.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

constexpr const char* kClose = "FreeGold_Share_Button_Close";
// Pairs each button's node name with the type string handed to the host. The names must match
// those in the view's resource binding, so a new target belongs in both lists.
const std::array<std::pair<const char*, const char*>, 4> kTargets{{{"FreeGold_Share_Button_QQ", "QQ"},
                                                                   {"FreeGold_Share_Button_Wechat", "Wechat"},
                                                                   {"FreeGold_Share_Button_Timeline", "Timeline"},
                                                                   {"FreeGold_Share_Button_Sina", "Sina"}}};

}  // namespace

HC_VIEW(HCFreeGoldShareView, ViewBase, "app.modules", "service.HCFreeGoldShareView",
        .RESOURCE_FILENAME = "FreeGoldShare", .RESOURCE_PREFIX = "FreeGold_Share_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"FreeGold_Share_Button_QQ", "FreeGold_Share_Button_Wechat",
                                                         "FreeGold_Share_Button_Timeline",
                                                         "FreeGold_Share_Button_Sina", kClose});

void HCFreeGoldShareView::touchUp(const engine::NodePtr& node) {
    if (!node) return;
    if (node->name() == kClose) {
        // The popup is removed by its registered name through the current scene; without a scene
        // the touch does nothing.
        if (auto scene = services().HCUIManager().HCCurrentScene()) scene->removeWithNode(viewClass().viewName());
        return;
    }
    // The button names differ, so at most one entry matches, and a node with another name starts
    // no share.
    for (const auto& [button, type] : kTargets) {
        if (node->name() == button) lauchShare(type);
    }
}

// The platform string selects the call. On a platform not named here neither call is made, so the
// completion does not run and no share is reported.
void HCFreeGoldShareView::lauchShare(const std::string& type) {
    host::HostServices& bridge = services().HCHostBridge();
    const std::string platform = bridge.platform();
    const std::string url = HCWebApi::url(HCFreeGoldShareModel::kSharePath);
    // Reported whatever is open by then: the popup may have closed before the host answers.
    auto completion = [](const std::string& resultText) {
        if (HCFreeGoldShareModel::shareMade(resultText)) HCFreeGoldShareModel::sendShare();
    };
    if (platform == "android") {
        // Android takes four separate arguments, so their order matters: type, title, content,
        // address.
        bridge.callStaticMethod("AppActivity", "umengShare",
                                {host::HostValue(type), host::HostValue(HCFreeGoldShareModel::kShareTitle),
                                 host::HostValue(HCFreeGoldShareModel::kShareContent), host::HostValue(url)},
                                completion);
    } else if (platform == "iphone" || platform == "ipad") {
        // Here the host takes a single object, so the values are found by key and the key names
        // are part of the contract.
        bridge.callStaticMethod("AppController", "umengShare",
                                {host::HostValue::object({{"type", type},
                                                          {"title", HCFreeGoldShareModel::kShareTitle},
                                                          {"content", HCFreeGoldShareModel::kShareContent},
                                                          {"url", url}})},
                                completion);
    }
}
