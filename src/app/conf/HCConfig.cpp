#include "app/conf/HCConfig.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>

#include "app/HCGlobals.h"
#include "app/conf/Language.h"
#include "app/core/HCProtectedCall.h"
#include "app/core/HCStateMachine.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsCallNative.h"
#include "app/utils/HCUtilsCommon.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsDataBase.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMath.h"
#include "app/utils/HCUtilsMouse.h"
#include "app/utils/HCUtilsSound.h"
#include "app/utils/HCUtilsUnicode.h"
#include "app/utils/HCUtilsView.h"
#include "engine/base/Guard.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "host/HostServices.h"

namespace {

const std::map<std::string, std::string> kViewPath{
    {"ADDSCORE", "Games.DZ.Module.AddScore"},
    {"AccountLogin", "Modules.Login.AccountLogin"},
    {"BRNN", "Games.BRNN.BRNN"},
    {"BRNNBankerList", "Games.BRNN.banker_list"},
    {"BRNNGameRecord", "Games.BRNN.brnn_record_layer"},
    {"BRNNStandListView", "Games.BRNN.brnn_stand_player"},
    {"BindingPhone", "Modules.Login.BindingPhone"},
    {"BrnnHelpView", "Games.BRNN.BrnnBangZhu"},
    {"CustomerService", "Modules.Hall.CustomerService.CustomerService"},
    {"DDZ", "Games.DDZ.DDZ"},
    {"DDZ_GamePanel", "Games.DDZ.Modules.DDZGamePanel"},
    {"DZ", "Games.DZ.Room"},
    {"DzHelpView", "Games.DZ.Module.DzBangZhu"},
    {"FindPassWord", "Modules.Login.FindPassWord"},
    {"FreeGold", "Modules.Service.FreeGold.FreeGoldLayer"},
    {"FreeGoldShare", "Modules.Service.FreeGold.FreeGoldShare"},
    {"Hall", "Modules.Hall.Hall"},
    {"VUDA", "Games.VUDA.VUDA"},
    {"VudaHelpView", "Games.VUDA.Source.Module.ByBangzhu"},
    {"Load", "Modules.Load.Load"},
    {"Login", "Modules.Login.Login"},
    {"Notice", "Modules.Hall.Notice.Notice"},
    {"PersonalData", "Modules.Service.PersonalData.PersonalDataLayer"},
    {"Prompt_Charity", "Modules.Prompt.PromptCharityAlert"},
    {"Prompt_ConfirmAlert", "Modules.Prompt.PromptConfirmAlert"},
    {"Prompt_LoadAlert", "Modules.Prompt.PromptLoadAlert"},
    {"Prompt_TipAlert", "Modules.Prompt.PromptTipAlert"},
    {"Prompt_TipAward", "Modules.Prompt.PromptTipAward"},
    {"Prompt_TipToast", "Modules.Prompt.PromptTipToast"},
    {"Purchase", "Modules.PurchaseView.PurchaseAlertSuccess"},
    {"RankListView", "Modules.Hall.RankList.RankList"},
    {"RewardPool", "Games.BRNN.jiangchi"},
    {"RoomList", "Modules.RoomList.RoomList"},
    {"SGJMainGameScene", "Games.SGJ.MainGame.SgjMainGameScene"},
    {"SHZBiBei", "Games.SHZ.MainGameScene.Bibeishoufen"},
    {"SHZLines", "Games.SHZ.MainGameScene.AddLines"},
    {"SHZMainGame", "Games.SHZ.MainGameScene.MainScene"},
    {"SHZMaryGame", "Games.SHZ.MaryGame.MainScene"},
    {"SHZThanGame", "Games.SHZ.ThanTheTimes.MainScene"},
    {"Setting", "Modules.Hall.Setting.Setting"},
    {"Shop", "Modules.Shop.ShopLayer"},
    {"ShzHelpView", "Games.SHZ.Module.ShzBangZhu"},
    {"SignIn", "Modules.Service.SignIn.SignIn1"},
    {"SmallPersonal", "Modules.Public.SmallPersonalData"},
    {"SmallShopLayer", "Modules.Shop.SmallShopLayer"},
    {"Task", "Modules.Service.Task.TaskLayer"},
};

// Creates one singleton between its start line and its "OK" line.
template <class T, class Make>
std::shared_ptr<T> created(const char* name, Make&& make) {
    HC_LOG(Info) << name << " initialize ...";
    std::shared_ptr<T> singleton = std::forward<Make>(make)();
    HC_LOG(Info) << name << " OK";
    return singleton;
}

// Modules that write their own start and "OK" lines.
template <class T>
std::shared_ptr<T> selfLogging() {
    return std::make_shared<T>();
}

std::optional<std::string> readPackagedFile(const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::instance();
    if (!files.isFileExist(path)) return std::nullopt;
    return files.getStringFromFile(path);
}

void createSingletons(const std::string& platform) {
    HCGlobals& g = HC();
    if (!g.settings) throw std::runtime_error("HCConfig: the device settings are not in place");
    auto settings = std::make_shared<HCSettingsAdapter<engine::KeyValueStore>>(g.settings);

    g.Language = created<Language>("Language", [] { return std::make_shared<Language>(); });
    g.HCUIManager = selfLogging<HCUIManager>();
    g.HCSocketManager =
        created<HCSocketManager>("HCSocketManager", [] { return std::make_shared<HCSocketManager>(); });
    g.HCMsgManager = created<HCMsgManager>("HCMsgManager", [] { return std::make_shared<HCMsgManager>(); });
    g.HCStateMachine =
        created<HCStateMachine>("HCStateMachine", [] { return std::make_shared<HCStateMachine>(); });
    g.HCUtilsMouse = created<HCUtilsMouse>("HCUtilsMouse", [] { return std::make_shared<HCUtilsMouse>(); });
    g.HCUtilsSound = created<HCUtilsSound>(
        "HCUtilsSound", [&] { return std::make_shared<HCUtilsSound>(g.settings, platform); });
    g.HCUtilsEffect =
        created<HCUtilsEffect>("HCUtilsEffect", [] { return std::make_shared<HCUtilsEffect>(); });
    g.HCUtilsView = created<HCUtilsView>("HCUtilsView", [] { return std::make_shared<HCUtilsView>(); });
    g.HCUtilsAide = created<HCUtilsAide>("HCUtilsAide", [] { return std::make_shared<HCUtilsAide>(); });
    g.HCUtilsCommon =
        created<HCUtilsCommon>("HCUtilsCommon", [&] { return std::make_shared<HCUtilsCommon>(settings); });
    g.HCUtilsCoroutine =
        created<HCUtilsCoroutine>("HCUtilsCoroutine", [] { return std::make_shared<HCUtilsCoroutine>(); });
    g.HCUtilsMath = created<HCUtilsMath>("HCUtilsMath", [] { return std::make_shared<HCUtilsMath>(); });
    g.HCPromptCtrl = created<HCPromptCtrl>("HCPromptCtrl", [] { return std::make_shared<HCPromptCtrl>(); });
    g.HCUtilsDataBase = created<HCUtilsDataBase>(
        "HCUtilsDataBase", [] { return std::make_shared<HCUtilsDataBase>(readPackagedFile); });
    g.HCUtilsCallNative = selfLogging<HCUtilsCallNative>();
    g.HCUtilsUnicode =
        created<HCUtilsUnicode>("HCUtilsUnicode", [] { return std::make_shared<HCUtilsUnicode>(); });
    // With the Unicode helpers comes the top-level error handler: the engine's callbacks report through it.
    engine::setCallbackErrorHandler(HCScriptError);

    g.hooks.showScene = [](const std::string& viewName) {
        if (HC().HCUIManager) HC().HCUIManager->showScene(viewName);
    };
    g.hooks.waitClose = [] {
        if (HC().HCUtilsEffect) HC().HCUtilsEffect->waitClose();
    };
}

}  // namespace

const std::map<std::string, std::string>& HCConfig::viewPath() {
    return kViewPath;
}

std::string HCConfig::defaultPassWord() {
    if (const char* set = std::getenv("HALL_DEFAULT_PASSWORD"); set && *set) return set;
    return HC_BUILT_IN_DEFAULT_PASSWORD;
}

const std::string* HCConfig::layoutModule(const std::string& key) {
    auto found = kViewPath.find(key);
    return found == kViewPath.end() ? nullptr : &found->second;
}

void HCConfig::load(host::HostServices* bridge, const std::string& platform) {
    HCGlobals& g = HC();
    g.version = "v1.0.0";
    g.spreadid = platform == "android" ? "20000" : "20002";

    createSingletons(platform);

    if (!bridge) throw std::runtime_error("HCConfig: the host provides no bridge class HostBridge");
    g.HCHostBridge = bridge;
    g.UUID = bridge->getUUID();
    g.PhoneName = bridge->getTelName();

    g.HCLoginSendMsgType = 0;
    g.HCCaptchatDown = 60;
    // The game and feature keys are constants of HCGlobals.h.
    g.HCCurrentRoomName.clear();
    g.FirstStartGame = static_cast<int>(
        std::min<std::int64_t>(g.HCUtilsCommon->getStartTimes(), std::numeric_limits<int>::max()));

    g.HCSMWork = false;
    g.HCFirstInGame = true;
    g.HCIsJumpHell = true;
    g.LogonJumpHall = false;
    g.HCCurrentGameName.clear();
    g.HCCurrentNode.reset();
    g.HCCurrentScene.reset();
    g.HCUserInfo = nullptr;
    g.HCCurrentSceneName.clear();
    g.HCBaseBet.reset();
    g.HCMousePos = HCPoint{};
    g.HallNoticeArray.clear();
}
