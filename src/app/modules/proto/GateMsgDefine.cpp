/*
 * Defines one push, 100, 0, with the reply entry that names its message type, and lists both in a
 * table built on first use.
 */
#include "app/modules/proto/GateMsgDefine.h"

MessageEntry GateMsgDefine::ReplyGameServerInfo_100_0 = MessageEntry::reply(
    "ReplyGameServerInfo_100_0", "gate.message.ReplyGameServerInfo", kGateServerMessagePB);
MessageEntry GateMsgDefine::CallReplyGameServerInfo_100_0 =
    MessageEntry::push("CallReplyGameServerInfo_100_0", 100, 0, &ReplyGameServerInfo_100_0);

// Returns the same table on later calls; both addresses refer to statics that last the whole run.
MessageTable& GateMsgDefine::table() {
    static MessageTable table("proto.GateMsgDefine", {
                                                         &ReplyGameServerInfo_100_0,
                                                         &CallReplyGameServerInfo_100_0,
                                                     });
    return table;
}
