/*
 * Declares the entries as static members, so each is one object for the whole program and its
 * address can serve as a lasting link from a request or push to its reply. A new entry needs a
 * declaration here, a definition in the source file below its reply's, and its address in the list
 * inside table().
 */
#pragma once
// Shared logins, relief money, tasks, operation errors and the game-server login.
#include "app/modules/proto/MessageEntry.h"

struct CommonMsgDefine {
    static MessageEntry ReplyPlayerDetailInfo_0_0;
    static MessageEntry RequestFastRegister_0_0;
    static MessageEntry ReplyPlayerDetailInfo_0_1;
    static MessageEntry RequestLoginByUserID_0_1;
    static MessageEntry ReplyPlayerDetailInfo_0_2;
    static MessageEntry RequestLoginByAccount_0_2;
    static MessageEntry ReplyCharityInfo_2_4;
    static MessageEntry CallReplyCharityInfo_2_4;
    static MessageEntry ReplyGetCharity_2_5;
    static MessageEntry CallReplyGetCharity_2_5;
    static MessageEntry ReplyTaskInfo_3_0;
    static MessageEntry RequestTaskInfo_3_0;
    static MessageEntry ReplyTaskReward_3_1;
    static MessageEntry RequestTaskReward_3_1;
    static MessageEntry OperateError_99_0;
    static MessageEntry CallOperateError_99_0;
    // Not interchangeable with the 0_0 to 0_2 entries, though the reply type is the same.
    static MessageEntry ReplyPlayerDetailInfo_151_0;
    static MessageEntry LoginByUserIDRequest_151_0;
    static MessageEntry ReplyCharityInfo_151_16;
    static MessageEntry CallReplyCharityInfo_151_16;
    static MessageEntry ReplyGetCharity_151_17;
    static MessageEntry CallReplyGetCharity_151_17;
    static MessageEntry ReplySimpleUserInfo_151_18;
    static MessageEntry RequestSimpleUserInfo_151_18;

    // The module "proto.CommonMsgDefine" with every entry above, replies included.
    static MessageTable& table();
};
