/*
 * Declares fourteen reply entries, each followed by the push entry that points at it. All are
 * static members, shared by the whole program, and not const, so a change made through one user's
 * pointer is seen by the others. The pushes use the numbers 151, 2 to 151, 15, while
 * CommonMsgDefine holds other entries under 151; a new number must be free in both.
 */
#pragma once
// Game-server pushes common to every game: seats and the players at a table.
#include "app/modules/proto/MessageEntry.h"

struct GameMsgDefine {
    static MessageEntry ServerMessageAllPlayersInfo_151_2;
    static MessageEntry CallServerMessageAllPlayersInfo_151_2;
    static MessageEntry ServerMessagePlayerStandUp_151_3;
    static MessageEntry CallServerMessagePlayerStandUp_151_3;
    static MessageEntry ServerMessagePlayerReady_151_4;
    static MessageEntry CallServerMessagePlayerReady_151_4;
    static MessageEntry ServerMessagePlayerUnReady_151_5;
    static MessageEntry CallServerMessagePlayerUnReady_151_5;
    // Has the message type of the 151_2 entry but is a separate object, so comparing entries by
    // address tells the two apart.
    static MessageEntry ServerMessageAllPlayersInfo_151_6;
    static MessageEntry CallServerMessageAllPlayersInfo_151_6;
    static MessageEntry ServerMessageOtherPlayerSitDown_151_7;
    static MessageEntry CallServerMessageOtherPlayerSitDown_151_7;
    // From here to 151_10 the names carry Other, and their types differ from those at 3 to 5.
    static MessageEntry ServerMessageOtherPlayerStandUp_151_8;
    static MessageEntry CallServerMessageOtherPlayerStandUp_151_8;
    static MessageEntry ServerMessageOtherPlayerReady_151_9;
    static MessageEntry CallServerMessageOtherPlayerReady_151_9;
    static MessageEntry ServerMessageOtherPlayerUnReady_151_10;
    static MessageEntry CallServerMessageOtherPlayerUnReady_151_10;
    static MessageEntry ServerMessagePlayerDisconnect_151_11;
    static MessageEntry CallServerMessagePlayerDisconnect_151_11;
    static MessageEntry ServerMessagePlayerReconnect_151_12;
    static MessageEntry CallServerMessagePlayerReconnect_151_12;
    static MessageEntry ServerMessageKickPlayer_151_13;
    static MessageEntry CallServerMessageKickPlayer_151_13;
    static MessageEntry ServerMessageUserScore_151_14;
    static MessageEntry CallServerMessageUserScore_151_14;
    static MessageEntry ServerMessageGameMessage_151_15;
    static MessageEntry CallServerMessageGameMessage_151_15;

    // The module "proto.GameMsgDefine" with every entry above, replies included.
    static MessageTable& table();
};
