#pragma once
// The session: what the client knows of the player signed in and of the way there. It starts empty,
// loses the player's part at logout (the login scene is entered again) and is made afresh between tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/HCRoomTable.h"

class HCSession {
public:
    // The player.
    nlohmann::ordered_json HCUserInfo;  // the player record; null until login
    HCRoomTable HCRoomList;             // the gate's rooms by game key and level, for the whole run
    std::optional<std::int64_t> HCBaseBet;
    std::string HCCurrentGameName;
    std::string HCCurrentRoomName;
    std::vector<nlohmann::ordered_json> HallNoticeArray;  // every broadcast of the run, kept across log-outs

    // The login: the request the logon connection's ready message sends (HCLoginModel::SendType), and
    // the texts of the last login call that it is built from. The texts are never logged.
    int HCLoginSendMsgType = 0;
    std::string phoneNum;
    std::string pwd;
    std::string captcha;

    // The way through the screens.
    bool HCSMWork = false;      // the player has reached the hall: operation errors and losses show alerts
    bool HCFirstInGame = true;  // the login scene has not been left yet since start
    bool HCIsJumpHell = true;
    bool LogonJumpHall = false;
    int HCCaptchatDown = 60;  // seconds left before the SMS code may be asked for again
    int FirstStartGame = 0;   // how many times the client has been started on this device

    // The player leaves: the record, the game and the login texts go (the rooms and the broadcasts stay).
    void logout();
    // A session as at start-up.
    static void reset();
};

HCSession& session();
