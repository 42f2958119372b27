#pragma once
// The process-wide state of the client: its singletons, created once at start-up in a fixed order,
// and the state globals the screens read and write. One explicit context instead of loose globals.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/HCRoomTable.h"

namespace engine {
class Node;
class KeyValueStore;
}  // namespace engine
namespace host {
class HostServices;
class Codec;
}  // namespace host

class Language;
class HCUIManager;
class HCSocketManager;
class HCMsgManager;
class HCStateMachine;
class HCUtilsMouse;
class HCUtilsSound;
class HCUtilsEffect;
class HCUtilsView;
class HCUtilsAide;
class HCUtilsCommon;
class HCUtilsCoroutine;
class HCUtilsMath;
class HCPromptCtrl;
class HCUtilsDataBase;
class HCUtilsCallNative;
class HCUtilsUnicode;
class HCApp;
class ViewBase;

// Game keys: the servers' names of the games, the stems of the play-time settings.
inline const std::string HCBRNN = "brnn";
inline const std::string HCSHZ = "shz";
inline const std::string HCDZ = "texas";
inline const std::string HCJDDDZ = "jdddz";
inline const std::string HCDDZ = "ddz";
inline const std::string HCJJBY = "by";
// Feature keys of the feature switches; the shop and customer service share one switch.
inline const std::string HCTask = "task";
inline const std::string HCShare = "Share";
inline const std::string HCRanklist = "Ranklist";
inline const std::string HCSetting = "Setting";
inline const std::string HCService = "Service";
inline const std::string HCShop = "Service";

inline constexpr int HCScenePixWidth = 1136;
inline constexpr int HCScenePixHeight = 640;

struct HCPoint {
    float x = 0;
    float y = 0;
};

class HCGlobals {
public:
    // Singletons, in their start-up order (shared_ptr so this header needs only their names).
    std::shared_ptr<::Language> Language;
    std::shared_ptr<::HCUIManager> HCUIManager;
    std::shared_ptr<::HCSocketManager> HCSocketManager;
    std::shared_ptr<::HCMsgManager> HCMsgManager;
    std::shared_ptr<::HCStateMachine> HCStateMachine;
    std::shared_ptr<::HCUtilsMouse> HCUtilsMouse;
    std::shared_ptr<::HCUtilsSound> HCUtilsSound;
    std::shared_ptr<::HCUtilsEffect> HCUtilsEffect;
    std::shared_ptr<::HCUtilsView> HCUtilsView;
    std::shared_ptr<::HCUtilsAide> HCUtilsAide;
    std::shared_ptr<::HCUtilsCommon> HCUtilsCommon;
    std::shared_ptr<::HCUtilsCoroutine> HCUtilsCoroutine;
    std::shared_ptr<::HCUtilsMath> HCUtilsMath;
    std::shared_ptr<::HCPromptCtrl> HCPromptCtrl;
    std::shared_ptr<::HCUtilsDataBase> HCUtilsDataBase;
    std::shared_ptr<::HCUtilsCallNative> HCUtilsCallNative;
    std::shared_ptr<::HCUtilsUnicode> HCUtilsUnicode;

    // The host: its services (bridge, send, platform classes) and the codec. Not owned.
    host::HostServices* HCHostBridge = nullptr;
    host::Codec* codec = nullptr;
    std::shared_ptr<::HCApp> HCApp;
    // The device's key-value store, and the protected one that keeps credentials apart.
    std::shared_ptr<engine::KeyValueStore> settings;
    std::shared_ptr<engine::KeyValueStore> protectedSettings;

    // Device and configuration values.
    std::string UUID;
    std::string PhoneName;
    std::string version = "v1.0.0";
    std::string spreadid = "20002";

    // State globals.
    std::string HCCurrentSceneName;
    std::shared_ptr<ViewBase> HCCurrentScene;     // the scene view hosting every popup; null: none yet
    std::shared_ptr<engine::Node> HCCurrentNode;  // the top popup; null: none open
    nlohmann::ordered_json HCUserInfo;            // the player record; null until login
    std::string HCCurrentGameName;
    std::string HCCurrentRoomName;
    std::optional<std::int64_t> HCBaseBet;
    bool HCSMWork = false;
    bool HCFirstInGame = true;
    bool HCIsJumpHell = true;
    bool LogonJumpHall = false;
    int HCLoginSendMsgType = 0;
    int HCCaptchatDown = 60;
    HCPoint HCMousePos;
    std::vector<nlohmann::ordered_json> HallNoticeArray;
    int FirstStartGame = 0;
    std::shared_ptr<ViewBase> HCLoadView;
    std::shared_ptr<engine::Node> HCMainScene;
    std::weak_ptr<ViewBase> HCLoginView;  // the most recently created login view
    HCRoomTable HCRoomList;               // the gate's rooms by game key and level, for the whole run
    // Image folders registered by the open views, oldest first; a folder may appear more than once.
    std::vector<std::string> HCSpriteFrames;

    // Seams for pieces that are built later than the code that calls them.
    struct Hooks {
        std::function<void()> waitClose;
        std::function<void(const std::string& viewName)> showScene;
        // The login view's handling of the host's load progress (the view type is not known here).
        std::function<void(ViewBase& loginView, double percent)> loadProcess;
    } hooks;

    HCGlobals();
    ~HCGlobals();
    HCGlobals(const HCGlobals&) = delete;
    HCGlobals& operator=(const HCGlobals&) = delete;

    // Drops every singleton and state value so each test starts from a fresh process.
    static void resetForTests();
};

HCGlobals& HC();
