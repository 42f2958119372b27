#pragma once
// The landlord table's messages: main command 303 for the seats, 304 for the game. A request and the
// broadcast of the same action share one entry. Bodies are JSON texts; they name no protocol message, so
// the table is kept out of the message registry and passes only between the table and its server.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/MessageEntry.h"

struct DDZMsgDefine {
    static MessageEntry PLAYER_READY;   // 303/101 client to server: empty body
    static MessageEntry CHANGE_TABLE;   // 303/102 client to server: empty body
    static MessageEntry PLAYER_COME;    // 303/201 a seated player
    static MessageEntry PLAYER_STATUS;  // 303/202 userid, userstatus
    static MessageEntry PLAYER_UPDATE;  // 303/203 no sender, no handler
    static MessageEntry CALL_SCORE;     // 304/101 usercallscore; broadcast with callscoreuser, currentuser
    static MessageEntry OUT_POKER;      // 304/102 carddata; broadcast with outcarduser, currentuser
    static MessageEntry PASS_POKER;     // 304/103 empty body; broadcast passcarduser, currentuser
    static MessageEntry SHOWDOWN;       // 304/104 ratio; broadcast uid, card, ratio
    static MessageEntry GameDouble;     // 304/105 .. 304/108: no sender, no handler
    static MessageEntry GameRobot;
    static MessageEntry GameTalk;
    static MessageEntry GameMagicFace;
    static MessageEntry CHECKIN;        // 304/201 the table's settings
    static MessageEntry DEAL;           // 304/202 the user's cards
    static MessageEntry START_CALL;     // 304/203 the first caller
    static MessageEntry START_GAME;     // 304/204 the landlord and the bottom cards
    static MessageEntry GAME_OVER;      // 304/205 scores and remaining cards
    static MessageEntry GameReCheckin;  // 304/206 .. 304/208: no sender, no handler
    static MessageEntry GameReCheckinEnd;
    static MessageEntry GameRatio;

    // The module "ddz.proto.DDZMsgDefine" with the entries above, in this order.
    static MessageTable& table();
};

// The request texts, written from integers, and the one way a body is read back.
namespace DDZMsgBody {

// "" : ready, change table and pass.
std::string empty();
// {"usercallscore": n}
std::string callScore(int score);
// {"ratio": n}
std::string ratio(int ratio);
// {"carddata": [b,b,...]}: server card bytes in decimal, in the order given.
std::string cardData(const std::vector<int>& bytes);
// The JSON value of a body text; a text that does not parse is logged with the entry's name and dropped.
std::optional<nlohmann::ordered_json> read(const MessageEntry& entry, std::string_view text);

}  // namespace DDZMsgBody
