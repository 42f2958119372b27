#pragma once
// The gate's list of game servers (rooms).
#include "app/modules/proto/MessageEntry.h"

struct GateMsgDefine {
    static MessageEntry ReplyGameServerInfo_100_0;
    static MessageEntry CallReplyGameServerInfo_100_0;

    // The module "proto.GateMsgDefine" with every entry above, replies included.
    static MessageTable& table();
};
