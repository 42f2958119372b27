#pragma once
// The client's services: its singletons, the host it runs in and the device's stores, built once at
// start-up in a fixed order (HCConfig::load) and kept until the client stops. An accessor never hands out
// null: asking for a service that was not built fails here, with one message naming it.
#include <functional>
#include <memory>
#include <string>

namespace engine {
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

class HCServices {
public:
    // What start-up puts in place, in its order. Tests may install only the part they exercise.
    struct Installed {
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
        std::shared_ptr<::HCApp> HCApp;
        // The host: its services (bridge, send, platform classes) and the codec. Not owned.
        host::HostServices* HCHostBridge = nullptr;
        host::Codec* codec = nullptr;
        // The device's key-value store, and the protected one that keeps credentials apart.
        std::shared_ptr<engine::KeyValueStore> settings;
        std::shared_ptr<engine::KeyValueStore> protectedSettings;
    };
    Installed installed;

    ::Language& Language() const { return need(installed.Language, "Language"); }
    ::HCUIManager& HCUIManager() const { return need(installed.HCUIManager, "HCUIManager"); }
    ::HCSocketManager& HCSocketManager() const { return need(installed.HCSocketManager, "HCSocketManager"); }
    ::HCMsgManager& HCMsgManager() const { return need(installed.HCMsgManager, "HCMsgManager"); }
    ::HCStateMachine& HCStateMachine() const { return need(installed.HCStateMachine, "HCStateMachine"); }
    ::HCUtilsMouse& HCUtilsMouse() const { return need(installed.HCUtilsMouse, "HCUtilsMouse"); }
    ::HCUtilsSound& HCUtilsSound() const { return need(installed.HCUtilsSound, "HCUtilsSound"); }
    ::HCUtilsEffect& HCUtilsEffect() const { return need(installed.HCUtilsEffect, "HCUtilsEffect"); }
    ::HCUtilsView& HCUtilsView() const { return need(installed.HCUtilsView, "HCUtilsView"); }
    ::HCUtilsAide& HCUtilsAide() const { return need(installed.HCUtilsAide, "HCUtilsAide"); }
    ::HCUtilsCommon& HCUtilsCommon() const { return need(installed.HCUtilsCommon, "HCUtilsCommon"); }
    ::HCUtilsCoroutine& HCUtilsCoroutine() const {
        return need(installed.HCUtilsCoroutine, "HCUtilsCoroutine");
    }
    ::HCUtilsMath& HCUtilsMath() const { return need(installed.HCUtilsMath, "HCUtilsMath"); }
    ::HCPromptCtrl& HCPromptCtrl() const { return need(installed.HCPromptCtrl, "HCPromptCtrl"); }
    ::HCUtilsDataBase& HCUtilsDataBase() const { return need(installed.HCUtilsDataBase, "HCUtilsDataBase"); }
    ::HCUtilsCallNative& HCUtilsCallNative() const {
        return need(installed.HCUtilsCallNative, "HCUtilsCallNative");
    }
    ::HCUtilsUnicode& HCUtilsUnicode() const { return need(installed.HCUtilsUnicode, "HCUtilsUnicode"); }
    ::HCApp& HCApp() const { return need(installed.HCApp, "HCApp"); }
    host::HostServices& HCHostBridge() const {
        return need(installed.HCHostBridge, "the host bridge HCHostBridge");
    }
    host::Codec& codec() const { return need(installed.codec, "the codec"); }
    engine::KeyValueStore& settings() const { return need(installed.settings, "the device settings"); }
    engine::KeyValueStore& protectedSettings() const {
        return need(installed.protectedSettings, "the protected settings");
    }

    // Device and configuration values.
    std::string UUID;
    std::string PhoneName;
    std::string version = "v1.0.0";
    std::string spreadid = "20002";
    // The platform the host says the client runs on ("windows", "android", ...); "" without a host.
    std::string platform() const;

    // Seams for pieces that are built later than the code that calls them.
    struct Hooks {
        std::function<void()> waitClose;
        std::function<void(const std::string& viewName)> showScene;
        // The login view's handling of the host's load progress (the view type is not known here).
        std::function<void(ViewBase& loginView, double percent)> loadProcess;
    } hooks;

    HCServices();
    ~HCServices();
    HCServices(const HCServices&) = delete;
    HCServices& operator=(const HCServices&) = delete;

    // Drops every service, as the client stops (and so that each test starts without any).
    static void shutdown();

private:
    [[noreturn]] static void missing(const char* name);
    template <class T>
    static T& need(const std::shared_ptr<T>& service, const char* name) {
        if (!service) missing(name);
        return *service;
    }
    template <class T>
    static T& need(T* service, const char* name) {
        if (!service) missing(name);
        return *service;
    }
};

HCServices& services();
