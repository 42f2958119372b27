#include "app/modules/set/Setting.h"

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/login/HCLoginModel.h"
#include "app/modules/login/HCLoginView.h"
#include "app/utils/HCUtilsSound.h"
#include "app/widgets/MCheckBox.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(Setting, ViewBase, "app.modules", "set.Setting", .RESOURCE_FILENAME = "Setting",
        .RESOURCE_PREFIX = "Setting_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{{"Setting_loginOut", &Setting::loginOut},
                                                         {"Setting_music", &Setting::selectedEvent1},
                                                         {"Setting_vibrate", &Setting::selectedEvent2},
                                                         {"Setting_effect", &Setting::selectedEvent3}});

namespace {

// The state a box has once the touch being released is through: the box turns itself over right after
// its release handlers have run.
bool tickedAfterTouch(const engine::NodePtr& node) {
    auto box = std::dynamic_pointer_cast<engine::ui::CheckBox>(node);
    return box && !box->isSelected();
}

}  // namespace

void Setting::onCreate() {
    ViewBase::onCreate();
    initView();
}

void Setting::initView() {
    const engine::KeyValueStore& store = services().settings();
    const std::pair<const char*, const char*> boxes[] = {{"Setting_music", kMusicOffKey},
                                                         {"Setting_vibrate", kVibrateOffKey},
                                                         {"Setting_effect", kEffectOffKey}};
    for (const auto& [name, key] : boxes) {
        auto box = std::dynamic_pointer_cast<MCheckBox>(field(name));
        if (!box) continue;
        box->setStatus(!store.getBool(key));
        // A box turns itself over on every release, also on one the click binding holds back (a second
        // touch within its half second): its look is then drawn again from what is stored.
        std::weak_ptr<MCheckBox> weakBox = box;
        const std::string stored = key;
        box->addEventListener([weakBox, stored](const engine::ui::CheckBoxPtr&, engine::ui::CheckBoxEvent) {
            if (auto shown = weakBox.lock()) shown->setStatus(!services().settings().getBool(stored));
        });
    }
    if (auto version = std::dynamic_pointer_cast<engine::ui::Text>(field("Setting_version_txt")))
        version->setString(services().version);
}

void Setting::selectedEvent1(const engine::NodePtr& box) {
    const bool ticked = tickedAfterTouch(box);
    services().settings().setBool(kMusicOffKey, !ticked);
    // Every sound goes through the sound utility, which reads the key at each start.
    if (ticked) {
        services().HCUtilsSound().playBackGroundMusic(kMusic, true);
    } else {
        services().HCUtilsSound().stopSound(kMusic);
    }
}

void Setting::selectedEvent2(const engine::NodePtr& box) {
    services().settings().setBool(kVibrateOffKey, !tickedAfterTouch(box));
}

void Setting::selectedEvent3(const engine::NodePtr& box) {
    services().settings().setBool(kEffectOffKey, !tickedAfterTouch(box));
}

void Setting::loginOut() {
    clearLocalData();
    services().HCUIManager().showScene(HCLoginView::viewClass().viewName());
}

void Setting::clearLocalData() {
    switch (session().HCLoginSendMsgType) {
        case HCLoginModel::FastRegister:
            services().settings().setString("YouKeLogin", "");
            break;
        case HCLoginModel::LoginByAccount:
            services().settings().setString("Account", "");
            services().protectedSettings().remove("AccountPwd");
            break;
        default:
            HC_LOG(Info) << "Setting: log-out after login kind " << session().HCLoginSendMsgType
                         << " forgets no stored login";
    }
}
