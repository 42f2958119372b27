#pragma once
// A client with its messaging singletons, attached to a test host that reads this build's descriptor files.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HCGlobals.h"
#include "app/conf/Language.h"
#include "app/core/HCStateMachine.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/proto/CommonMsgDefine.h"
#include "app/modules/proto/GameMsgDefine.h"
#include "app/modules/proto/GateMsgDefine.h"
#include "app/modules/proto/LogonMsgDefine.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsGlobal.h"
#include "host/Codec.h"
#include "host/TestHost.h"

struct ClientWorld {
    host::TestHost host;
    host::Codec codec;  // the client's own, as in the real program
    HCUtilsGlobal entry;
    std::vector<std::string> shownScenes;
    int waitCloses = 0;

    ClientWorld() {
        HCGlobals::resetForTests();
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        host.setPackageRoots({std::filesystem::path(HC_BINARY_DIR) / "package"});
        HC().HCHostBridge = &host;
        HC().codec = &codec;
        HC().Language = std::make_shared<Language>();
        HC().HCMsgManager = std::make_shared<HCMsgManager>();
        HC().HCSocketManager = std::make_shared<HCSocketManager>();
        HC().HCStateMachine = std::make_shared<HCStateMachine>();
        HC().HCUtilsCoroutine = std::make_shared<HCUtilsCoroutine>();
        HC().HCPromptCtrl = std::make_shared<HCPromptCtrl>();
        HC().hooks.showScene = [this](const std::string& name) { shownScenes.push_back(name); };
        HC().hooks.waitClose = [this] { ++waitCloses; };
        host.attach(entry);
    }
    ~ClientWorld() {
        host.detach();
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        HCGlobals::resetForTests();
    }
    ClientWorld(const ClientWorld&) = delete;
    ClientWorld& operator=(const ClientWorld&) = delete;

    void registerSharedTables() {
        HC().HCMsgManager->regMessage("CommonMsgDefine", "proto.CommonMsgDefine");
        HC().HCMsgManager->regMessage("LogonMsgDefine", "proto.LogonMsgDefine");
        HC().HCMsgManager->regMessage("GateMsgDefine", "proto.GateMsgDefine");
        HC().HCMsgManager->regMessage("GameMsgDefine", "proto.GameMsgDefine");
    }
    HCSocketManager& sockets() { return *HC().HCSocketManager; }
    HCMsgManager& registry() { return *HC().HCMsgManager; }
    const std::vector<HCPromptCtrl::Shown>& prompts() const { return HC().HCPromptCtrl->shown(); }
};

// Records what each of its handlers receives.
struct Listener {
    std::vector<NetMessage> got;
    std::vector<NetMessage> other;
    void onMessage(const NetMessage& message) { got.push_back(message); }
    void onOther(const NetMessage& message) { other.push_back(message); }

    NetHandler handler() { return NetHandler::of(this, &Listener::onMessage); }
    NetHandler otherHandler() { return NetHandler::of(this, &Listener::onOther); }
    void listen(const MessageEntry& entry) { HC().HCSocketManager->addNetCallback(entry, handler(), this); }
};
