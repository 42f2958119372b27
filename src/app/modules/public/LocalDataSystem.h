#pragma once
// The service constants that the hall, the player services, the shops and the games share: the
// services' view names, the sign-in storage keys, the sign-in board, the free-gold rows, the task
// defaults and go-button targets, the small shop's packaged price list and the player record as the
// services see it. Its tables are changed in place by the services; every holder shares one instance.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HCGlobals.h"
#include "app/HCSession.h"
#include "app/utils/HCUtilsDataBase.h"

class LocalLanguage;
class ViewBase;

// What the hall's model offers the service popups: its red-dot query (1) and its sign-in query (0).
class HCHallQueries {
public:
    virtual ~HCHallQueries() = default;
    virtual void sendMessageMyGame(int code) = 0;
};

// One day's board of the seven-day sign-in.
struct HCSignInBoard {
    int day = 0;
    int goldImage = 1;  // coin picture "Public_shangchengyouxibi1_" followed by it
    std::int64_t score = 0;
    int state = 0;  // LocalDataSystem::state
    HCPoint rect;   // the board's place in the popup
};

// One row of the free-gold list; its texts are the LocalLanguage record named by bobyKey.
struct HCFreeGoldCell {
    int iconIdx = 1;  // icon "Public_renwutubi_" followed by it
    int freeIdx = 0;  // LocalDataSystem::freeGoldEnum
    std::string bobyKey;
};

class LocalDataSystem {
public:
    // Builds the tables and reads "app/database/freeGold.json" (the rows' descriptions) and
    // "app/database/mallConfiguration.json" (the small shop's prices); a missing file leaves them empty.
    LocalDataSystem(std::shared_ptr<LocalLanguage> texts, const HCUtilsDataBase& dataBase);

    // The instance every holder shares, built on first use from the client's data tables with a text
    // table of its own; a client started afresh (new data tables) gets a fresh one.
    static LocalDataSystem& instance();

    // The logged-in player's record: the very object session().HCUserInfo holds, so whoever replaces or
    // changes it through either name is seen through the other. Null until a login.
    static nlohmann::ordered_json& userInfo();
    // Refreshes the hall's player card from the player record: Hall_Score_Text (amount text of Score),
    // Hall_UserName_Text (NickName) and the avatar headImage ("Public_touxiangsucai1_" and FaceID), each
    // only where the view has that field.
    static void modifyUserInfo(ViewBase& hallView);
    // Asks the hall's model for its red dots; nothing for a view whose model offers no hall queries.
    static void queryRedDot(ViewBase& hallView);

    // View names of the service popups and shops.
    static constexpr const char* signInResourceKey = "service.HCSignInNodeView";
    static constexpr const char* freeGoldResourceKey = "service.HCFreeGoldLayerView";
    static constexpr const char* freeGoldShareResourceKey = "service.HCFreeGoldShareView";
    static constexpr const char* personalDataKey = "service.HCPersonalDataLayerView";
    static constexpr const char* taskResourceKey = "service.HCTaskLayerView";
    static constexpr const char* smallPersonal = "public.SmallPersonalView";
    static constexpr const char* gameSmallShop = "shop.HCGameShopView";

    // Text settings of the sign-in.
    static constexpr const char* userIDKey = "userIDKey";
    static constexpr const char* signInTimeKey = "signInTimeKey";
    static constexpr const char* signInKey = "signInKey";

    struct state {
        enum : int { NOTSIGNIN = 0, WAITSIGNIN = 1, ALREADYSIGNIN = 2 };
    };
    struct freeGoldEnum {
        enum : int { signIn = 1, benefits = 2, share = 3 };
    };
    struct rewEnum {
        enum : int { gameScore = 99, gameDiamond = 100, happyTicket = 101, prop = 102 };
    };

    // The task list's go-button target for an action code 1-6; "" for code 2 and for unknown codes.
    static const std::string& goTask(int code);

    // Set while the sign-in state that the hall asked for on its own is on its way.
    bool isAtou = false;
    std::array<HCSignInBoard, 7> signInIcon;
    std::array<HCFreeGoldCell, 3> freeGoldCell;
    // The texts of a free-gold row: the shared LocalLanguage record, changed in place.
    nlohmann::ordered_json* boby(const HCFreeGoldCell& cell);
    // Task progress copied for tasks the server sent none for, and one default task configuration.
    nlohmann::ordered_json info;
    nlohmann::ordered_json taskConfig;
    // The small shop's price list; the small shop replaces it with the one it downloads.
    HCDBTable gameSmallShopInfo;

    // The text table whose free-gold records the rows share.
    const std::shared_ptr<LocalLanguage>& localLanguage() const { return texts_; }

private:
    void readFreeGoldTexts(const HCUtilsDataBase& dataBase);

    std::shared_ptr<LocalLanguage> texts_;
};
