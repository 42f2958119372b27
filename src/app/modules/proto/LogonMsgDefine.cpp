/*
 * Defines the logon message entries and lists them in one table. A reply entry names a message
 * type without numbers; a push or request carries two numbers and points at the reply it goes
 * with, except for one request that has none. Requests also name the type they send, whereas a
 * push has only the type of its reply entry. Each reply is written above its user, so it is
 * constructed first.
 */
#include "app/modules/proto/LogonMsgDefine.h"

MessageEntry LogonMsgDefine::ReplyMessage_0_3 =
    MessageEntry::reply("ReplyMessage_0_3", "logon.message.ReplyMessage", kLogonServerMessagePB);
// The numbers 0, 0 to 0, 2 belong to the logins in CommonMsgDefine, and this table continues from
// 3.
MessageEntry LogonMsgDefine::CallReplyMessage_0_3 =
    MessageEntry::push("CallReplyMessage_0_3", 0, 3, &ReplyMessage_0_3);
// The null pointer means that no reply entry is tied to this request. It is the only such request
// in the table, so code that follows the pointer has to allow for null.
MessageEntry LogonMsgDefine::RequestVerifyCode_0_4 = MessageEntry::request(
    "RequestVerifyCode_0_4", 0, 4, "logon.message.RequestVerifyCode", kLogonServerMessagePB, nullptr);
MessageEntry LogonMsgDefine::ReplyFindPass_0_5 =
    MessageEntry::reply("ReplyFindPass_0_5", "logon.message.ReplyFindPass", kLogonServerMessagePB);
// The sent type and the answering type are both in the logon package, so both entries use the same
// last constant. The login 0, 2 in CommonMsgDefine shows that this need not hold.
MessageEntry LogonMsgDefine::RequestFindPass_0_5 = MessageEntry::request(
    "RequestFindPass_0_5", 0, 5, "logon.message.RequestFindPass", kLogonServerMessagePB, &ReplyFindPass_0_5);
MessageEntry LogonMsgDefine::ReplyUserInfo_1_0 =
    MessageEntry::reply("ReplyUserInfo_1_0", "logon.message.ReplyUserInfo", kLogonServerMessagePB);
MessageEntry LogonMsgDefine::CallReplyUserInfo_1_0 =
    MessageEntry::push("CallReplyUserInfo_1_0", 1, 0, &ReplyUserInfo_1_0);
// ReplyModifyResult answers two requests, 1, 1 and 1, 3. Each has its own reply entry, so the
// entry shows which change was answered even though the type does not.
MessageEntry LogonMsgDefine::ReplyModifyResult_1_1 =
    MessageEntry::reply("ReplyModifyResult_1_1", "logon.message.ReplyModifyResult", kLogonServerMessagePB);
// Traced in full, 1, 1 sends logon.message.RequestModifyNickName, and the pointer leads to
// ReplyModifyResult_1_1, whose type is logon.message.ReplyModifyResult.
MessageEntry LogonMsgDefine::RequestModifyNickName_1_1 =
    MessageEntry::request("RequestModifyNickName_1_1", 1, 1, "logon.message.RequestModifyNickName",
                          kLogonServerMessagePB, &ReplyModifyResult_1_1);
MessageEntry LogonMsgDefine::ReplyUserRecharge_1_2 =
    MessageEntry::reply("ReplyUserRecharge_1_2", "logon.message.ReplyUserRecharge", kLogonServerMessagePB);
MessageEntry LogonMsgDefine::CallReplyUserRecharge_1_2 =
    MessageEntry::push("CallReplyUserRecharge_1_2", 1, 2, &ReplyUserRecharge_1_2);
MessageEntry LogonMsgDefine::ReplyModifyResult_1_3 =
    MessageEntry::reply("ReplyModifyResult_1_3", "logon.message.ReplyModifyResult", kLogonServerMessagePB);
// Points at the 1_3 entry, not at 1_1; the compiler would accept either, since both are
// MessageEntry objects of the same message type.
MessageEntry LogonMsgDefine::RequestModifyUserInfo_1_3 =
    MessageEntry::request("RequestModifyUserInfo_1_3", 1, 3, "logon.message.RequestModifyUserInfo",
                          kLogonServerMessagePB, &ReplyModifyResult_1_3);
// No entry here uses 1, 4: the numbers go from 1, 3 to 1, 5, so don't work out a number from an
// entry's place in the list.
MessageEntry LogonMsgDefine::ReplyBindMobile_1_5 =
    MessageEntry::reply("ReplyBindMobile_1_5", "logon.message.ReplyBindMobile", kLogonServerMessagePB);
MessageEntry LogonMsgDefine::RequestBindMobile_1_5 =
    MessageEntry::request("RequestBindMobile_1_5", 1, 5, "logon.message.RequestBindMobile",
                          kLogonServerMessagePB, &ReplyBindMobile_1_5);
MessageEntry LogonMsgDefine::ReplyRedDot_1_6 =
    MessageEntry::reply("ReplyRedDot_1_6", "logon.message.ReplyRedDot", kLogonServerMessagePB);
// A push, so the table holds no request that asks for this reply.
MessageEntry LogonMsgDefine::CallReplyRedDot_1_6 =
    MessageEntry::push("CallReplyRedDot_1_6", 1, 6, &ReplyRedDot_1_6);
// The group under 2 is split: 2, 0 to 2, 3 are here, and 2, 4 and 2, 5 are in CommonMsgDefine.
MessageEntry LogonMsgDefine::ReplyFreeScoreInfo_2_0 =
    MessageEntry::reply("ReplyFreeScoreInfo_2_0", "logon.message.ReplyFreeScoreInfo", kLogonServerMessagePB);
MessageEntry LogonMsgDefine::CallReplyFreeScoreInfo_2_0 =
    MessageEntry::push("CallReplyFreeScoreInfo_2_0", 2, 0, &ReplyFreeScoreInfo_2_0);
MessageEntry LogonMsgDefine::ReplyUserSignInInfo_2_1 = MessageEntry::reply(
    "ReplyUserSignInInfo_2_1", "logon.message.ReplyUserSignInInfo", kLogonServerMessagePB);
MessageEntry LogonMsgDefine::CallReplyUserSignInInfo_2_1 =
    MessageEntry::push("CallReplyUserSignInInfo_2_1", 2, 1, &ReplyUserSignInInfo_2_1);
MessageEntry LogonMsgDefine::ReplyUserSignInResult_2_2 = MessageEntry::reply(
    "ReplyUserSignInResult_2_2", "logon.message.ReplyUserSignInResult", kLogonServerMessagePB);
// Separate from 2, 1, whose type is ReplyUserSignInInfo: the two pushes differ in message type as
// well as in number.
MessageEntry LogonMsgDefine::CallReplyUserSignInResult_2_2 =
    MessageEntry::push("CallReplyUserSignInResult_2_2", 2, 2, &ReplyUserSignInResult_2_2);
MessageEntry LogonMsgDefine::ReplyShareGame_2_3 =
    MessageEntry::reply("ReplyShareGame_2_3", "logon.message.ReplyShareGame", kLogonServerMessagePB);
MessageEntry LogonMsgDefine::CallReplyShareGame_2_3 =
    MessageEntry::push("CallReplyShareGame_2_3", 2, 3, &ReplyShareGame_2_3);
MessageEntry LogonMsgDefine::ReplyRankListInfo_7_1 =
    MessageEntry::reply("ReplyRankListInfo_7_1", "logon.message.ReplyRankListInfo", kLogonServerMessagePB);
// The only entry pair under 7 here. As with the other requests, the reply pointer comes last,
// after the type name and its constant.
MessageEntry LogonMsgDefine::RequestRankListInfo_7_1 =
    MessageEntry::request("RequestRankListInfo_7_1", 7, 1, "logon.message.RequestRankListInfo",
                          kLogonServerMessagePB, &ReplyRankListInfo_7_1);

// Constructed on the first call rather than at program start, so the table itself does not depend
// on the order in which source files are initialised; the entries it lists still do.
MessageTable& LogonMsgDefine::table() {
    // Twenty-seven addresses: thirteen pairs and RequestVerifyCode_0_4, which stands alone. The
    // odd count is therefore expected and does not point to a forgotten reply.
    static MessageTable table("proto.LogonMsgDefine", {
                                                          &ReplyMessage_0_3,
                                                          &CallReplyMessage_0_3,
                                                          &RequestVerifyCode_0_4,
                                                          &ReplyFindPass_0_5,
                                                          &RequestFindPass_0_5,
                                                          &ReplyUserInfo_1_0,
                                                          &CallReplyUserInfo_1_0,
                                                          &ReplyModifyResult_1_1,
                                                          &RequestModifyNickName_1_1,
                                                          &ReplyUserRecharge_1_2,
                                                          &CallReplyUserRecharge_1_2,
                                                          &ReplyModifyResult_1_3,
                                                          &RequestModifyUserInfo_1_3,
                                                          &ReplyBindMobile_1_5,
                                                          &RequestBindMobile_1_5,
                                                          &ReplyRedDot_1_6,
                                                          &CallReplyRedDot_1_6,
                                                          &ReplyFreeScoreInfo_2_0,
                                                          &CallReplyFreeScoreInfo_2_0,
                                                          &ReplyUserSignInInfo_2_1,
                                                          &CallReplyUserSignInInfo_2_1,
                                                          &ReplyUserSignInResult_2_2,
                                                          &CallReplyUserSignInResult_2_2,
                                                          &ReplyShareGame_2_3,
                                                          &CallReplyShareGame_2_3,
                                                          &ReplyRankListInfo_7_1,
                                                          &RequestRankListInfo_7_1,
                                                      });
    return table;
}
