#pragma once
// The base of every game table's model: the login to the game server when a table is entered, the
// logout when it is left, and the play time per game that the hall's two shortcut buttons rank by.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "packages/mvc/ModelBase.h"

class HCStateMachine;

class HCGameModel : public ModelBase {
public:
    static const ModelClass& modelClass();

    // Every game's message goes out through here; the offline games answer locally instead.
    virtual void sendGameMsg(const MessageEntry& entry, const nlohmann::ordered_json& body = nullptr);
    // The game-server login with the preset body the room choice stored; opens the play-time count.
    virtual void sendLoginMsg();
    // Adds the time since the open login to "<HCCurrentGameName>Time" and leaves the game server with a
    // bare (151, 1). Needs no model, so a screen without one may call it too.
    static void sendLogoutMsg();

    // The running time of the login still waiting for its logout; none when no login is open.
    static std::optional<std::int64_t> playGameTime();

private:
    // One login for the whole process, counted by the first logout after it only. The clock it was read
    // on is kept so that a login of an earlier client (a restarted test) is never counted on a new one.
    struct OpenLogin {
        std::weak_ptr<HCStateMachine> clock;
        std::int64_t at = 0;
    };
    static std::optional<OpenLogin>& openLogin();
};
