#pragma once
// Fills any of the messages that carry the player record (the login replies and the user record).
// On the logon connection the caller then puts the session's ticket in Lottery (LogonSessions.h).
#include "servers/Store.h"

namespace servers {

template <class Record>
void fillPlayerRecord(const Account& account, Record& record) {
    record.set_errorcode(0);
    record.set_userid(account.userId);
    record.set_nickname(account.nickName);
    record.set_faceid(account.faceId);
    record.set_gender(account.gender);
    record.set_score(account.score);
    record.set_diamond(account.diamond);
    record.set_mobilephone(account.phone);
    record.set_servermask(account.serverMask);
    record.set_level(account.level);
    record.set_lottery(account.lottery);
    record.set_experience(account.experience);
    record.set_viplevel(account.vipLevel);
}

}  // namespace servers
