/*
 * Builds a client by filling the global service slots, and empties them again when the world is
 * destroyed. A message injected into the host enters through the entry object, is decoded with the
 * codec and reaches the callbacks held by the socket manager; what the client sends ends up in the
 * host, where tests read it. Tables are registered only on request, so typed bodies need
 * registerSharedTables() first. Because the services are global, two worlds must not exist at the
 * same time.
 */
#pragma once
// A client with its messaging singletons, attached to a test host that reads this build's descriptor files.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/core/HCStateMachine.h"
#include "app/host/HCUtilsGlobal.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/GameMsgDefine.h"
#include "app/messages/GateMsgDefine.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "host/Codec.h"
#include "host/TestHost.h"
#include "services_fixture.h"

struct ClientWorld {
    host::TestHost host;
    host::Codec codec;  // the client's own, as in the real program
    HCUtilsGlobal entry;
    // Filled by the showScene hook, in call order, so tests can check which scenes were asked for.
    std::vector<std::string> shownScenes;
    int waitCloses = 0;

    ClientWorld() {
        clienttest::resetServices();
        // The preset body lives in a global table entry, so it is cleared here as well as in the
        // destructor.
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        host.setPackageRoots({std::filesystem::path(HC_BINARY_DIR) / "package"});
        services().installed.HCHostBridge = &host;
        services().installed.codec = &codec;
        services().installed.Language = std::make_shared<Language>();
        services().installed.HCMsgManager = std::make_shared<HCMsgManager>();
        services().installed.HCSocketManager = std::make_shared<HCSocketManager>();
        services().installed.HCStateMachine = std::make_shared<HCStateMachine>();
        services().installed.HCUtilsCoroutine = std::make_shared<HCUtilsCoroutine>();
        services().installed.HCPromptCtrl = std::make_shared<HCPromptCtrl>();
        // This needs the socket manager in its slot already. The scene named here is the one that
        // the lost-connection alert is later expected to open.
        HCPromptCtrl::hear(services().HCSocketManager(), "login.HCLoginView");
        services().installed.HCUIManager = std::make_shared<HCUIManager>();
        services().hooks.showScene = [this](const std::string& name) { shownScenes.push_back(name); };
        services().hooks.waitClose = [this] { ++waitCloses; };
        // Attaching comes last, so the host cannot call into a client that is only half set up.
        host.attach(entry);
    }
    ~ClientWorld() {
        // Detaching comes first, so the host no longer reaches the entry while the services behind
        // it are being cleared.
        host.detach();
        CommonMsgDefine::LoginByUserIDRequest_151_0.proto.reset();
        clienttest::resetServices();
    }
    // The services point at the members of this object and the hooks capture its address, so a
    // copy would share them wrongly.
    ClientWorld(const ClientWorld&) = delete;
    ClientWorld& operator=(const ClientWorld&) = delete;

    void registerSharedTables() {
        services().HCMsgManager().regMessage("CommonMsgDefine", "proto.CommonMsgDefine");
        services().HCMsgManager().regMessage("LogonMsgDefine", "proto.LogonMsgDefine");
        services().HCMsgManager().regMessage("GateMsgDefine", "proto.GateMsgDefine");
        services().HCMsgManager().regMessage("GameMsgDefine", "proto.GameMsgDefine");
    }
    HCSocketManager& sockets() { return services().HCSocketManager(); }
    HCMsgManager& registry() { return services().HCMsgManager(); }
    const std::vector<HCPromptCtrl::Shown>& prompts() const { return services().HCPromptCtrl().shown(); }
};

// Records what each of its handlers receives.
struct Listener {
    std::vector<NetMessage> got;
    std::vector<NetMessage> other;
    void onMessage(const NetMessage& message) { got.push_back(message); }
    void onOther(const NetMessage& message) { other.push_back(message); }

    // This binds a plain pointer, so the listener must outlive every dispatch that can reach it.
    // Each call makes a new handler, yet it still matches for removal because object and method
    // are the same.
    NetHandler handler() { return NetHandler::of(this, &Listener::onMessage); }
    NetHandler otherHandler() { return NetHandler::of(this, &Listener::onOther); }
    void listen(const MessageEntry& entry) {
        // The listener itself serves as params, because a registration with empty params is
        // ignored.
        services().HCSocketManager().addNetCallback(entry, handler(), this);
    }
};
