/*
 * Answers lookups of layout modules from a fixed table and gives two settings that the environment
 * can override. The table is built once and handed out by const reference or pointer, so callers
 * share it without copying. The settings are read from the environment at each call and are not
 * cached here.
 */
#include "app/conf/HCConfig.h"

#include <cstdlib>

namespace {

// Keys are compared byte by byte, so case counts: "DZ" leads to "Games.DZ.Room" but "dz" finds
// nothing. The map is filled during static initialization, so another source file's static
// initializer must not count on it being ready.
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

}  // namespace

const std::map<std::string, std::string>& HCConfig::viewPath() {
    return kViewPath;
}

std::string HCConfig::defaultPassWord() {
    // An empty variable counts as unset, since *set is then the terminating zero. The null test
    // has to come first, because getenv gives null for a variable that does not exist. The text is
    // copied into the returned string.
    if (const char* set = std::getenv("HALL_DEFAULT_PASSWORD"); set && *set) return set;
    return HC_BUILT_IN_DEFAULT_PASSWORD;
}

std::string HCConfig::hotline() {
    if (const char* set = std::getenv("HALL_HOTLINE"); set && *set) return set;
    return HC_BUILT_IN_HOTLINE;
}

// The lookup adds no entry for an unknown key. The pointer for a known one leads into the table
// itself, so the caller must not free it.
const std::string* HCConfig::layoutModule(const std::string& key) {
    auto found = kViewPath.find(key);
    return found == kViewPath.end() ? nullptr : &found->second;
}
