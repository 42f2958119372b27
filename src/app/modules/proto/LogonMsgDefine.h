#pragma once
// The logon server's messages: broadcasts, SMS codes, password recovery, the player's data, free coins,
// sign-in, share and the rank list.
#include "app/modules/proto/MessageEntry.h"

struct LogonMsgDefine {
    static MessageEntry ReplyMessage_0_3;
    static MessageEntry CallReplyMessage_0_3;
    static MessageEntry RequestVerifyCode_0_4;
    static MessageEntry ReplyFindPass_0_5;
    static MessageEntry RequestFindPass_0_5;
    static MessageEntry ReplyUserInfo_1_0;
    static MessageEntry CallReplyUserInfo_1_0;
    static MessageEntry ReplyModifyResult_1_1;
    static MessageEntry RequestModifyNickName_1_1;
    static MessageEntry ReplyUserRecharge_1_2;
    static MessageEntry CallReplyUserRecharge_1_2;
    static MessageEntry ReplyModifyResult_1_3;
    static MessageEntry RequestModifyUserInfo_1_3;
    static MessageEntry ReplyBindMobile_1_5;
    static MessageEntry RequestBindMobile_1_5;
    static MessageEntry ReplyRedDot_1_6;
    static MessageEntry CallReplyRedDot_1_6;
    static MessageEntry ReplyFreeScoreInfo_2_0;
    static MessageEntry CallReplyFreeScoreInfo_2_0;
    static MessageEntry ReplyUserSignInInfo_2_1;
    static MessageEntry CallReplyUserSignInInfo_2_1;
    static MessageEntry ReplyUserSignInResult_2_2;
    static MessageEntry CallReplyUserSignInResult_2_2;
    static MessageEntry ReplyShareGame_2_3;
    static MessageEntry CallReplyShareGame_2_3;
    static MessageEntry ReplyRankListInfo_7_1;
    static MessageEntry RequestRankListInfo_7_1;

    // The module "proto.LogonMsgDefine" with every entry above, replies included.
    static MessageTable& table();
};
