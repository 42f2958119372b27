/*
 * Fills in the two buttons of the customer-service popup and answers their taps. The layout's
 * bindings lead each tap to makeCall or openWeChat; both first ask phone() which platform runs,
 * and only then call a static method of the matching native class through the host bridge. Nothing
 * is kept between taps.
 */
#include "app/modules/customer/CustomerService.h"

#include "app/HCServices.h"
#include "app/conf/HCConfig.h"
#include "app/conf/Language.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

enum class Phone { None, Android, Ios };

// An empty platform name counts as no phone, just like "windows". Of the names left only "android"
// is told apart; any other is handled as iOS.
Phone phone() {
    const std::string platform = services().HCHostBridge().platform();
    if (platform.empty() || platform == "windows") return Phone::None;
    return platform == "android" ? Phone::Android : Phone::Ios;
}

}  // namespace

HC_VIEW(CustomerService, ViewBase, "app.modules", "customer.CustomerService",
        .RESOURCE_FILENAME = "CustomerService", .RESOURCE_PREFIX = "customer_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{{"customer_tel_btn", &CustomerService::makeCall},
                                                         {"customer_wechat_btn", &CustomerService::openWeChat}});

void CustomerService::onCreate() {
    ViewBase::onCreate();
    // A layout without this button, or with another kind of node under the name, gives a null cast
    // and the title is skipped.
    if (auto call = std::dynamic_pointer_cast<engine::ui::Button>(field("customer_tel_btn")))
        call->setTitleText(HCConfig::hotline());
    if (auto copy = std::dynamic_pointer_cast<engine::ui::Button>(field("customer_wechat_btn")))
        copy->setTitleText(services().Language().text("weChatPublic"));
}

void CustomerService::makeCall() {
    switch (phone()) {
        case Phone::None:
            return;
        case Phone::Android:
            services().HCHostBridge().callStaticMethod("AppActivity", "makeCall", {});
            return;
        case Phone::Ios:
            services().HCHostBridge().callStaticMethod("IosBridge", "makeCall", {});
            return;
    }
}

void CustomerService::openWeChat() {
    const Phone on = phone();
    if (on == Phone::None) return;
    const std::string& name = services().Language().text("weChatPublic");
    host::HostServices& bridge = services().HCHostBridge();
    if (on == Phone::Android) {
        // A copy that did not succeed ends here, so the toast does not claim it.
        if (!bridge.callStaticMethod("AppActivity", "copyToClipboard", {host::HostValue(name)}).ok) return;
    } else {
        // The iOS side takes an object with the name under "num", where Android takes the bare
        // string.
        bridge.callStaticMethod("IosBridge", "copyToClipboard", {host::HostValue::object({{"num", name}})});
    }
    // On the hall, not on this popup: the toast outlives a closed popup and lies above every popup.
    HCUtilsAide::showAutoToast(services().HCUIManager().HCCurrentScene(), services().Language().text("textHasCoppyed"));
}
