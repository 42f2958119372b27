/*
 * Defines twelve pairs of message entries and lists them in one table. In each pair the reply
 * entry names a message type and carries no numbers, while the request or push entry carries two
 * numbers and points at that reply, so the way from the numbers to the reply's type runs through
 * that pointer. Both names end in the same two numbers. Statics of one source file are constructed
 * in the order written, so each reply stands above the entry that points at it.
 */
#include "app/modules/proto/CommonMsgDefine.h"

// The type ReplyPlayerDetailInfo has four entries, for 0_0, 0_1, 0_2 and 151_0, so each login
// request points at a reply entry of its own.
MessageEntry CommonMsgDefine::ReplyPlayerDetailInfo_0_0 = MessageEntry::reply(
    "ReplyPlayerDetailInfo_0_0", "common.message.ReplyPlayerDetailInfo", kCommonServerMessagePB);
// The request's type belongs to the logon package and its reply's to the common one. The last
// constant goes with the entry's own type, not with its partner's; 0, 2 is mixed in the same way.
MessageEntry CommonMsgDefine::RequestFastRegister_0_0 =
    MessageEntry::request("RequestFastRegister_0_0", 0, 0, "logon.message.RequestFastRegister",
                          kLogonServerMessagePB, &ReplyPlayerDetailInfo_0_0);
MessageEntry CommonMsgDefine::ReplyPlayerDetailInfo_0_1 = MessageEntry::reply(
    "ReplyPlayerDetailInfo_0_1", "common.message.ReplyPlayerDetailInfo", kCommonServerMessagePB);
MessageEntry CommonMsgDefine::RequestLoginByUserID_0_1 =
    MessageEntry::request("RequestLoginByUserID_0_1", 0, 1, "common.message.RequestLoginByUserID",
                          kCommonServerMessagePB, &ReplyPlayerDetailInfo_0_1);
MessageEntry CommonMsgDefine::ReplyPlayerDetailInfo_0_2 = MessageEntry::reply(
    "ReplyPlayerDetailInfo_0_2", "common.message.ReplyPlayerDetailInfo", kCommonServerMessagePB);
MessageEntry CommonMsgDefine::RequestLoginByAccount_0_2 =
    MessageEntry::request("RequestLoginByAccount_0_2", 0, 2, "logon.message.RequestLoginByAccount",
                          kLogonServerMessagePB, &ReplyPlayerDetailInfo_0_2);
// The numbers 2, 0 to 2, 3 are taken in LogonMsgDefine, so look at both tables before adding
// another entry under 2.
MessageEntry CommonMsgDefine::ReplyCharityInfo_2_4 =
    MessageEntry::reply("ReplyCharityInfo_2_4", "common.message.ReplyCharityInfo", kCommonServerMessagePB);
// A push names no type itself: 2, 4 leads through the pointer to ReplyCharityInfo_2_4 and so to
// common.message.ReplyCharityInfo.
MessageEntry CommonMsgDefine::CallReplyCharityInfo_2_4 =
    MessageEntry::push("CallReplyCharityInfo_2_4", 2, 4, &ReplyCharityInfo_2_4);
MessageEntry CommonMsgDefine::ReplyGetCharity_2_5 =
    MessageEntry::reply("ReplyGetCharity_2_5", "common.message.ReplyGetCharity", kCommonServerMessagePB);
MessageEntry CommonMsgDefine::CallReplyGetCharity_2_5 =
    MessageEntry::push("CallReplyGetCharity_2_5", 2, 5, &ReplyGetCharity_2_5);
MessageEntry CommonMsgDefine::ReplyTaskInfo_3_0 =
    MessageEntry::reply("ReplyTaskInfo_3_0", "common.message.ReplyTaskInfo", kCommonServerMessagePB);
MessageEntry CommonMsgDefine::RequestTaskInfo_3_0 =
    MessageEntry::request("RequestTaskInfo_3_0", 3, 0, "common.message.RequestTaskInfo",
                          kCommonServerMessagePB, &ReplyTaskInfo_3_0);
MessageEntry CommonMsgDefine::ReplyTaskReward_3_1 =
    MessageEntry::reply("ReplyTaskReward_3_1", "common.message.ReplyTaskReward", kCommonServerMessagePB);
// A request involves two types: the one sent, named here, and the one that answers it, reached
// through the pointer.
MessageEntry CommonMsgDefine::RequestTaskReward_3_1 =
    MessageEntry::request("RequestTaskReward_3_1", 3, 1, "common.message.RequestTaskReward",
                          kCommonServerMessagePB, &ReplyTaskReward_3_1);
MessageEntry CommonMsgDefine::OperateError_99_0 =
    MessageEntry::reply("OperateError_99_0", "common.message.OperateError", kCommonServerMessagePB);
MessageEntry CommonMsgDefine::CallOperateError_99_0 =
    MessageEntry::push("CallOperateError_99_0", 99, 0, &OperateError_99_0);
MessageEntry CommonMsgDefine::ReplyPlayerDetailInfo_151_0 = MessageEntry::reply(
    "ReplyPlayerDetailInfo_151_0", "common.message.ReplyPlayerDetailInfo", kCommonServerMessagePB);
MessageEntry CommonMsgDefine::LoginByUserIDRequest_151_0 =
    MessageEntry::request("LoginByUserIDRequest_151_0", 151, 0, "common.message.LoginByUserIDRequest",
                          kCommonServerMessagePB, &ReplyPlayerDetailInfo_151_0);
// The same two types as under 2, 4 and 2, 5; a change to either type touches both number pairs.
MessageEntry CommonMsgDefine::ReplyCharityInfo_151_16 =
    MessageEntry::reply("ReplyCharityInfo_151_16", "common.message.ReplyCharityInfo", kCommonServerMessagePB);
MessageEntry CommonMsgDefine::CallReplyCharityInfo_151_16 =
    MessageEntry::push("CallReplyCharityInfo_151_16", 151, 16, &ReplyCharityInfo_151_16);
MessageEntry CommonMsgDefine::ReplyGetCharity_151_17 =
    MessageEntry::reply("ReplyGetCharity_151_17", "common.message.ReplyGetCharity", kCommonServerMessagePB);
MessageEntry CommonMsgDefine::CallReplyGetCharity_151_17 =
    MessageEntry::push("CallReplyGetCharity_151_17", 151, 17, &ReplyGetCharity_151_17);
MessageEntry CommonMsgDefine::ReplySimpleUserInfo_151_18 = MessageEntry::reply(
    "ReplySimpleUserInfo_151_18", "common.message.ReplySimpleUserInfo", kCommonServerMessagePB);
// The numbers 151, 2 to 151, 15 lie in GameMsgDefine, which is why this group resumes at 16.
MessageEntry CommonMsgDefine::RequestSimpleUserInfo_151_18 =
    MessageEntry::request("RequestSimpleUserInfo_151_18", 151, 18, "common.message.RequestSimpleUserInfo",
                          kCommonServerMessagePB, &ReplySimpleUserInfo_151_18);

// Built on the first call and shared by later ones. A first call from another file's static
// initialisation may run before the entries above are constructed, so call it from running code.
MessageTable& CommonMsgDefine::table() {
    // The list passes addresses, not copies. An entry defined above but left out here is not
    // handed to the table.
    static MessageTable table(
        "proto.CommonMsgDefine",
        {
            &ReplyPlayerDetailInfo_0_0,  &RequestFastRegister_0_0,     &ReplyPlayerDetailInfo_0_1,
            &RequestLoginByUserID_0_1,   &ReplyPlayerDetailInfo_0_2,   &RequestLoginByAccount_0_2,
            &ReplyCharityInfo_2_4,       &CallReplyCharityInfo_2_4,    &ReplyGetCharity_2_5,
            &CallReplyGetCharity_2_5,    &ReplyTaskInfo_3_0,           &RequestTaskInfo_3_0,
            &ReplyTaskReward_3_1,        &RequestTaskReward_3_1,       &OperateError_99_0,
            &CallOperateError_99_0,      &ReplyPlayerDetailInfo_151_0, &LoginByUserIDRequest_151_0,
            &ReplyCharityInfo_151_16,    &CallReplyCharityInfo_151_16, &ReplyGetCharity_151_17,
            &CallReplyGetCharity_151_17, &ReplySimpleUserInfo_151_18,  &RequestSimpleUserInfo_151_18,
        });
    return table;
}
