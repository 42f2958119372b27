/*
 * Holds the client's local sign-in, free-gold, task and shop data, and fills parts of the hall
 * view from the session's user record. instance() builds the shared object from the installed data
 * tables and builds it anew when other tables are installed. The constructor first sets fixed
 * starting values, then lets the tables replace the free-gold texts, which boby later hands out by
 * cell key. User data is not kept here: it is read from the session on each call.
 */
#include "app/modules/public/LocalDataSystem.h"
#include "app/HCServices.h"
#include "app/HCSession.h"

#include "app/core/HCFields.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/public/LocalLanguage.h"
#include "app/modules/shop/HCShopView.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsView.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"
#include "packages/mvc/ModelBase.h"
#include "packages/mvc/ViewBase.h"

namespace {

// The LocalLanguage record of each free-gold kind, 1-3.
const char* recordOfKind(std::int64_t kind) {
    // The strings must match the keys of the cells in the constructor, or a table's text lands in
    // a record that no cell shows. Kind benefits maps to "freeGold", not to its own name.
    switch (kind) {
        case LocalDataSystem::freeGoldEnum::signIn:
            return "signIn";
        case LocalDataSystem::freeGoldEnum::benefits:
            return "freeGold";
        case LocalDataSystem::freeGoldEnum::share:
            return "share";
    }
    // An unknown kind gives null, and readFreeGoldTexts skips its row.
    return nullptr;
}

}  // namespace

LocalDataSystem::LocalDataSystem(std::shared_ptr<LocalLanguage> texts, const HCUtilsDataBase& dataBase)
    : signInIcon{{{1, 1, 500, state::NOTSIGNIN, {144, 340}},
                  {2, 1, 800, state::NOTSIGNIN, {353, 340}},
                  {3, 2, 1200, state::NOTSIGNIN, {563, 340}},
                  {4, 2, 2000, state::NOTSIGNIN, {772, 340}},
                  {5, 3, 3500, state::NOTSIGNIN, {232, 160}},
                  {6, 4, 4500, state::NOTSIGNIN, {456, 160}},
                  {7, 5, 8000, state::NOTSIGNIN, {680, 160}}}},
      freeGoldCell{{{1, freeGoldEnum::signIn, "signIn"},
                    {1, freeGoldEnum::benefits, "freeGold"},
                    {1, freeGoldEnum::share, "share"}}},
      info({{"Taskid", 1}, {"Cnum", 0}, {"Tnum", 0}, {"Status", 0}}),
      taskConfig({{"Taskid", 1},
                  {"Name", ""},
                  {"Open", 1},
                  {"Next", 0},
                  {"Cnum", 1},
                  {"Tnum", 1},
                  {"Rewards", nlohmann::ordered_json::array({{{"RewardID", 0}, {"RewardCount", 0}}})}}),
      texts_(std::move(texts)) {
    // Needs texts_, which the initialiser list has already set. The database is used only during
    // construction, so it may be a temporary.
    readFreeGoldTexts(dataBase);
    gameSmallShopInfo = dataBase.getDBTab("mallConfiguration");
}

LocalDataSystem& LocalDataSystem::instance() {
    // A rebuild destroys the old object, so fetch the reference again instead of keeping it.
    static std::unique_ptr<LocalDataSystem> shared;
    // The data tables it was read from; none when the client had none (then nothing is found).
    static std::weak_ptr<HCUtilsDataBase> readFrom;
    static bool readFromTables = false;

    const std::shared_ptr<HCUtilsDataBase>& tables = services().installed.HCUtilsDataBase;
    // The weak pointer doesn't keep old tables alive, and once expired it can't match new ones
    // that reuse their address. An object built without tables stays until some appear, so the
    // warning below isn't repeated on each call.
    const bool stale = readFromTables ? readFrom.lock() != tables : tables != nullptr;
    if (!shared || stale) {
        const HCUtilsDataBase nothing(
            [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
        if (!tables) {
            HC_LOG(Warn) << "LocalDataSystem: the client has no data tables; they read empty";
        }
        shared =
            std::make_unique<LocalDataSystem>(std::make_shared<LocalLanguage>(), tables ? *tables : nothing);
        // Recorded after construction, so if that throws, the old object stays and the next call
        // tries again.
        readFrom = tables;
        readFromTables = tables != nullptr;
    }
    return *shared;
}

nlohmann::ordered_json& LocalDataSystem::userInfo() {
    return session().HCUserInfo;
}

void LocalDataSystem::modifyUserInfo(ViewBase& hallView) {
    const nlohmann::ordered_json& user = userInfo();
    // Each node is looked up by itself; a missing one, or one of another kind, is skipped and the
    // rest still update.
    if (auto score = std::dynamic_pointer_cast<engine::ui::Text>(hallView.field("Hall_Score_Text")))
        score->setString(HCUtilsAide::numberToKW(HCFields::field(user, "Score")));
    if (auto nickName = std::dynamic_pointer_cast<engine::ui::Text>(hallView.field("Hall_UserName_Text")))
        nickName->setString(HCUtilsView::displayNickName(HCFields::shown(user, "NickName")));
    if (auto head = std::dynamic_pointer_cast<engine::Sprite>(hallView.field("headImage")))
        HCUtilsView::setHCTexture(*head, "Public_touxiangsucai1_" + HCFields::shown(user, "FaceID"));
}

void LocalDataSystem::queryRedDot(ViewBase& hallView) {
    // The cast gives null both for a missing model and for one that is not an HCHallQueries.
    if (auto* hall = dynamic_cast<HCHallQueries*>(hallView.getMod().get())) {
        hall->sendMessageMyGame(1);
    } else {
        HC_LOG(Warn) << "LocalDataSystem: view " << hallView.getName()
                     << " has no hall model to ask for red dots";
    }
}

const std::string& LocalDataSystem::goTask(int code) {
    // Static, because the function returns a reference; an unknown code yields this empty string.
    static const std::string none;
    // Code 1 is the shop; a game's code is the one it registers.
    if (code == 1) return HCShopView::viewClass().viewName();
    const HCGameEntry::Game* game = HCGameEntry::gameOfTaskAct(code);
    return game ? game->scene : none;
}

nlohmann::ordered_json* LocalDataSystem::boby(const HCFreeGoldCell& cell) {
    return texts_ ? texts_->record(cell.bobyKey) : nullptr;
}

void LocalDataSystem::readFreeGoldTexts(const HCUtilsDataBase& dataBase) {
    if (!texts_) return;
    for (const auto& [kind, row] : dataBase.getDBTab("freeGold")) {
        const char* key = recordOfKind(kind);
        auto* record = key ? texts_->record(key) : nullptr;
        if (!record || !row.is_object()) continue;
        const auto des = row.find("des");
        // A missing or non-string "des" leaves the record's text as it was. A row of kind 2 with
        // "des" set to "abc" makes the "freeGold" record's text "abc".
        if (des != row.end() && des->is_string()) (*record)["text"] = *des;
    }
}
