/*
 * Defines the pushes numbered 151, 2 to 151, 15 and lists them in one table. Each number has two
 * entries: a reply entry that names the message type, and a push entry that carries the numbers
 * and points at it. There are no requests here, so nothing in this table describes a message to
 * send. The pairs stand in rising order without gaps, and each reply is constructed before the
 * push that refers to it.
 */
#include "app/modules/proto/GameMsgDefine.h"

// This type is used again for 151, 6. The number at the end keeps the two entries' names distinct,
// since the type name alone would not.
MessageEntry GameMsgDefine::ServerMessageAllPlayersInfo_151_2 = MessageEntry::reply(
    "ServerMessageAllPlayersInfo_151_2", "game.message.ServerMessageAllPlayersInfo", kGameServerMessagePB);
// The numbers are written twice, in the name and as arguments, and nothing here ties the two
// together; change them as one.
MessageEntry GameMsgDefine::CallServerMessageAllPlayersInfo_151_2 =
    MessageEntry::push("CallServerMessageAllPlayersInfo_151_2", 151, 2, &ServerMessageAllPlayersInfo_151_2);
// StandUp, Ready and UnReady at 3, 4 and 5 have OtherPlayer forms at 8, 9 and 10, each five higher
// and each with a message type of its own.
MessageEntry GameMsgDefine::ServerMessagePlayerStandUp_151_3 = MessageEntry::reply(
    "ServerMessagePlayerStandUp_151_3", "game.message.ServerMessagePlayerStandUp", kGameServerMessagePB);
MessageEntry GameMsgDefine::CallServerMessagePlayerStandUp_151_3 =
    MessageEntry::push("CallServerMessagePlayerStandUp_151_3", 151, 3, &ServerMessagePlayerStandUp_151_3);
MessageEntry GameMsgDefine::ServerMessagePlayerReady_151_4 = MessageEntry::reply(
    "ServerMessagePlayerReady_151_4", "game.message.ServerMessagePlayerReady", kGameServerMessagePB);
MessageEntry GameMsgDefine::CallServerMessagePlayerReady_151_4 =
    MessageEntry::push("CallServerMessagePlayerReady_151_4", 151, 4, &ServerMessagePlayerReady_151_4);
MessageEntry GameMsgDefine::ServerMessagePlayerUnReady_151_5 = MessageEntry::reply(
    "ServerMessagePlayerUnReady_151_5", "game.message.ServerMessagePlayerUnReady", kGameServerMessagePB);
MessageEntry GameMsgDefine::CallServerMessagePlayerUnReady_151_5 =
    MessageEntry::push("CallServerMessagePlayerUnReady_151_5", 151, 5, &ServerMessagePlayerUnReady_151_5);
// A second reply entry for the type of 151, 2, so a change to that type's fields affects both
// pushes, while each push keeps its own target.
MessageEntry GameMsgDefine::ServerMessageAllPlayersInfo_151_6 = MessageEntry::reply(
    "ServerMessageAllPlayersInfo_151_6", "game.message.ServerMessageAllPlayersInfo", kGameServerMessagePB);
MessageEntry GameMsgDefine::CallServerMessageAllPlayersInfo_151_6 =
    MessageEntry::push("CallServerMessageAllPlayersInfo_151_6", 151, 6, &ServerMessageAllPlayersInfo_151_6);
// SitDown exists in this table in the OtherPlayer form alone; 3, 4 and 5 hold no counterpart to
// it.
MessageEntry GameMsgDefine::ServerMessageOtherPlayerSitDown_151_7 =
    MessageEntry::reply("ServerMessageOtherPlayerSitDown_151_7",
                        "game.message.ServerMessageOtherPlayerSitDown", kGameServerMessagePB);
MessageEntry GameMsgDefine::CallServerMessageOtherPlayerSitDown_151_7 = MessageEntry::push(
    "CallServerMessageOtherPlayerSitDown_151_7", 151, 7, &ServerMessageOtherPlayerSitDown_151_7);
MessageEntry GameMsgDefine::ServerMessageOtherPlayerStandUp_151_8 =
    MessageEntry::reply("ServerMessageOtherPlayerStandUp_151_8",
                        "game.message.ServerMessageOtherPlayerStandUp", kGameServerMessagePB);
// Easily confused with CallServerMessagePlayerStandUp_151_3: the number 8 leads to
// ServerMessageOtherPlayerStandUp, the number 3 to ServerMessagePlayerStandUp.
MessageEntry GameMsgDefine::CallServerMessageOtherPlayerStandUp_151_8 = MessageEntry::push(
    "CallServerMessageOtherPlayerStandUp_151_8", 151, 8, &ServerMessageOtherPlayerStandUp_151_8);
MessageEntry GameMsgDefine::ServerMessageOtherPlayerReady_151_9 =
    MessageEntry::reply("ServerMessageOtherPlayerReady_151_9", "game.message.ServerMessageOtherPlayerReady",
                        kGameServerMessagePB);
MessageEntry GameMsgDefine::CallServerMessageOtherPlayerReady_151_9 = MessageEntry::push(
    "CallServerMessageOtherPlayerReady_151_9", 151, 9, &ServerMessageOtherPlayerReady_151_9);
MessageEntry GameMsgDefine::ServerMessageOtherPlayerUnReady_151_10 =
    MessageEntry::reply("ServerMessageOtherPlayerUnReady_151_10",
                        "game.message.ServerMessageOtherPlayerUnReady", kGameServerMessagePB);
// Traced in full, 151, 10 belongs to this push, its pointer gives
// ServerMessageOtherPlayerUnReady_151_10, and that entry gives the type
// game.message.ServerMessageOtherPlayerUnReady.
MessageEntry GameMsgDefine::CallServerMessageOtherPlayerUnReady_151_10 = MessageEntry::push(
    "CallServerMessageOtherPlayerUnReady_151_10", 151, 10, &ServerMessageOtherPlayerUnReady_151_10);
// Disconnect and Reconnect, at 11 and 12, have no separate OtherPlayer forms here.
MessageEntry GameMsgDefine::ServerMessagePlayerDisconnect_151_11 =
    MessageEntry::reply("ServerMessagePlayerDisconnect_151_11", "game.message.ServerMessagePlayerDisconnect",
                        kGameServerMessagePB);
MessageEntry GameMsgDefine::CallServerMessagePlayerDisconnect_151_11 = MessageEntry::push(
    "CallServerMessagePlayerDisconnect_151_11", 151, 11, &ServerMessagePlayerDisconnect_151_11);
MessageEntry GameMsgDefine::ServerMessagePlayerReconnect_151_12 = MessageEntry::reply(
    "ServerMessagePlayerReconnect_151_12", "game.message.ServerMessagePlayerReconnect", kGameServerMessagePB);
MessageEntry GameMsgDefine::CallServerMessagePlayerReconnect_151_12 = MessageEntry::push(
    "CallServerMessagePlayerReconnect_151_12", 151, 12, &ServerMessagePlayerReconnect_151_12);
MessageEntry GameMsgDefine::ServerMessageKickPlayer_151_13 = MessageEntry::reply(
    "ServerMessageKickPlayer_151_13", "game.message.ServerMessageKickPlayer", kGameServerMessagePB);
// The pointer must name the reply with the same suffix. A neighbour's address would compile just
// as well, because all entries share one C++ type, and the body would then be tied to the wrong
// message type.
MessageEntry GameMsgDefine::CallServerMessageKickPlayer_151_13 =
    MessageEntry::push("CallServerMessageKickPlayer_151_13", 151, 13, &ServerMessageKickPlayer_151_13);
MessageEntry GameMsgDefine::ServerMessageUserScore_151_14 = MessageEntry::reply(
    "ServerMessageUserScore_151_14", "game.message.ServerMessageUserScore", kGameServerMessagePB);
MessageEntry GameMsgDefine::CallServerMessageUserScore_151_14 =
    MessageEntry::push("CallServerMessageUserScore_151_14", 151, 14, &ServerMessageUserScore_151_14);
MessageEntry GameMsgDefine::ServerMessageGameMessage_151_15 = MessageEntry::reply(
    "ServerMessageGameMessage_151_15", "game.message.ServerMessageGameMessage", kGameServerMessagePB);
// The last number of this group: 151, 16 to 151, 18 are defined in CommonMsgDefine, so a new push
// cannot simply take the next one.
MessageEntry GameMsgDefine::CallServerMessageGameMessage_151_15 =
    MessageEntry::push("CallServerMessageGameMessage_151_15", 151, 15, &ServerMessageGameMessage_151_15);

// The local static is constructed once, on the first call, even when several threads arrive
// together; every caller gets a reference to that same table.
MessageTable& GameMsgDefine::table() {
    // Each row holds a reply and the push that points at it, so a push without its partner is easy
    // to spot. The addresses stay valid for the whole run because the entries are static.
    static MessageTable table(
        "proto.GameMsgDefine",
        {
            &ServerMessageAllPlayersInfo_151_2,      &CallServerMessageAllPlayersInfo_151_2,
            &ServerMessagePlayerStandUp_151_3,       &CallServerMessagePlayerStandUp_151_3,
            &ServerMessagePlayerReady_151_4,         &CallServerMessagePlayerReady_151_4,
            &ServerMessagePlayerUnReady_151_5,       &CallServerMessagePlayerUnReady_151_5,
            &ServerMessageAllPlayersInfo_151_6,      &CallServerMessageAllPlayersInfo_151_6,
            &ServerMessageOtherPlayerSitDown_151_7,  &CallServerMessageOtherPlayerSitDown_151_7,
            &ServerMessageOtherPlayerStandUp_151_8,  &CallServerMessageOtherPlayerStandUp_151_8,
            &ServerMessageOtherPlayerReady_151_9,    &CallServerMessageOtherPlayerReady_151_9,
            &ServerMessageOtherPlayerUnReady_151_10, &CallServerMessageOtherPlayerUnReady_151_10,
            &ServerMessagePlayerDisconnect_151_11,   &CallServerMessagePlayerDisconnect_151_11,
            &ServerMessagePlayerReconnect_151_12,    &CallServerMessagePlayerReconnect_151_12,
            &ServerMessageKickPlayer_151_13,         &CallServerMessageKickPlayer_151_13,
            &ServerMessageUserScore_151_14,          &CallServerMessageUserScore_151_14,
            &ServerMessageGameMessage_151_15,        &CallServerMessageGameMessage_151_15,
        });
    return table;
}
