/*
 * Parses each logon request, checks it against rate limits, codes and the account store, and
 * replies on the same connection. Slow steps, such as hashing a password or registering a guest,
 * go through context_.workers, and their continuations send the answer later. Both logins end in
 * loggedIn() or refuseLogin(). A code must be requested before recovery or binding, because
 * checkCode() looks for its entry in codes_ and uses it up. The tally in codesByAddress_ has to
 * follow codes_ at each insertion and removal.
 */
#include "servers/LogonService.h"

#include <algorithm>
#include <cctype>

#include "common_server_message.pb.h"
#include "engine/base/Log.h"
#include "logon_server_message.pb.h"
#include "servers/PlayerRecord.h"
#include "shared_message_pairs.h"

namespace servers {

using namespace msgpairs;

namespace {

constexpr std::int64_t kBindBonus = 5000;
constexpr int kMaxWrongCodeTries = 5;
// The type is part of the key in codes_, so a code requested for binding does not serve for
// recovery, and one phone can have one of each.
constexpr int kCodeForRecovery = 1;
constexpr int kCodeForBinding = 2;
// Shared by the rule for new passwords and the cut-off in accountLogin(), which relies on no
// stored password being longer.
constexpr std::size_t kMaxPasswordBytes = 18;

namespace LoginCode {
constexpr int WrongPassword = 1;
constexpr int NoPhoneBound = 8;
// Covers malformed requests, rate limits, a full store and accounts that changed or vanished; the
// exact reason goes to the refusal counters, not into this code.
constexpr int Other = 9;
}  // namespace LoginCode

namespace ResultCode {  // shared by recovery and binding
constexpr int Ok = 0;
constexpr int CodeExpired = 1;
constexpr int WrongCode = 2;
constexpr int PhoneCase = 3;  // recovery: not bound; binding: already bound
constexpr int Other = 4;
}  // namespace ResultCode

}  // namespace

// The lambda takes unsigned char because std::isdigit is undefined for negative char values.
bool LogonService::isPhoneNumber(const std::string& text) {
    return text.size() == 11 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Six to 18 ASCII letters or digits. The test against 0x80 keeps out bytes that some locales would
// count as letters.
bool LogonService::isAcceptablePassword(const std::string& text) {
    return text.size() >= 6 && text.size() <= kMaxPasswordBytes &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80 && std::isalnum(c); });
}

// The handlers hold a bare `this`, so the service must live for as long as the router may call
// them.
void LogonService::registerWith(Router& router) {
    router.on(CommonMsgDefine::RequestFastRegister_0_0,
              [this](const ConnectionPtr& c, const std::string& b) { guestLogin(c, b); });
    router.on(CommonMsgDefine::RequestLoginByAccount_0_2,
              [this](const ConnectionPtr& c, const std::string& b) { accountLogin(c, b); });
    router.on(LogonMsgDefine::RequestVerifyCode_0_4,
              [this](const ConnectionPtr& c, const std::string& b) { requestCode(c, b); });
    router.on(LogonMsgDefine::RequestFindPass_0_5,
              [this](const ConnectionPtr& c, const std::string& b) { findPassword(c, b); });
    router.on(LogonMsgDefine::RequestBindMobile_1_5,
              [this](const ConnectionPtr& c, const std::string& b) { bindPhone(c, b); });
    router.onClose([this](const ConnectionPtr& c) { context_.sessions.drop(c); });
}

// The account field is the guest's key. An unknown key is registered, a known one with a new
// machine id is updated first, and otherwise the login completes at once. The first two reply from
// a continuation, hence the return after each await.
void LogonService::guestLogin(const ConnectionPtr& connection, const std::string& body) {
    const auto request = parseBody<logon::message::RequestFastRegister>(body);
    constexpr auto answer = CommonMsgDefine::ReplyPlayerDetailInfo_0_0;
    if (auto forced = context_.forcedResult(CommonMsgDefine::RequestFastRegister_0_0))
        return refuseLogin(connection, answer, *forced, "by the test switch");
    const auto longest = context_.config.maxIdentifierBytes;
    if (request.account().empty() || request.account().size() > longest || request.machineid().size() > longest)
        return refuseLogin(connection, answer, LoginCode::Other, "malformed");
    if (request.loginpass() != context_.config.defaultPassword) {
        return refuseLogin(connection, answer, LoginCode::WrongPassword, "wrong default password");
    }
    auto account = context_.store.findByGuestAccount(request.account());
    const auto limit = context_.config.maxAccounts;
    // The && keeps known guests away from the rate limit: only a login that would create an
    // account is measured against the address.
    if (!account && !guestRate_.take(connection->remoteAddress(), context_.config.clock())) {
        return refuseLogin(connection, answer, LoginCode::Other, "too many new guests from the address");
    }
    // A limit of 0 means no cap. The client gets two messages here, the OperateError and then the
    // login's own refusal.
    if (!account && limit > 0 && context_.store.size() >= limit) {
        common::message::OperateError full;
        full.set_errorcode(11);
        connection->send(CommonMsgDefine::OperateError_99_0, full);
        return refuseLogin(connection, answer, LoginCode::Other, "no room for accounts");
    }
    if (!account) {
        Account draft;
        draft.guestAccount = request.account();
        draft.machineId = request.machineid();
        // Values from the client are forced into range instead of refused: a gender other than 1
        // is stored as 2, a face of 0 becomes 1 and one of 9 becomes 5.
        draft.gender = request.gender() == 1 ? 1 : 2;
        draft.faceId = std::clamp(request.faceid(), 1, 5);
        draft.score = context_.config.guestStartScore;
        // The answer waits for the registration's commit; the services go on meanwhile.
        const auto device = draft.guestAccount;
        context_.workers.await<AccountPtr>(
            connection,
            [this, &draft, device](Workers::Finished<AccountPtr> finished) {
                // The nickname is made in the callback because it contains the user id, which the
                // draft does not have yet. The draft is moved away here, so `device` was copied
                // beforehand for the lookup below; as the draft is held by reference, this step
                // must run before guestLogin() returns.
                context_.store.create(
                    std::move(draft), [](Account& a) { a.nickName = "游客" + std::to_string(a.userId); },
                    [this, device, finished](AccountPtr created, const std::string& failure) {
                        if (created) return finished(created, "");
                        // Another connection of the same device registered it first.
                        if (auto registered = context_.store.findByGuestAccount(device)) return finished(registered, "");
                        finished(std::nullopt, failure);
                    });
            },
            [this, connection, answer, machineId = request.machineid()](AccountPtr created) {
                HC_LOG(Info) << "logon: new guest " << created->userId;
                loggedIn(connection, answer, *created, machineId);
            });
        return;
    }
    // The new machine id is stored before the login is answered, so loggedIn() gets the updated
    // account.
    if (account->machineId != request.machineid()) {
        context_.workers.await<AccountPtr>(
            connection,
            [this, userId = account->userId, machineId = request.machineid()](Workers::Finished<AccountPtr> finished) {
                context_.store.update(
                    userId,
                    [machineId](Account& a) {
                        a.machineId = machineId;
                        return true;
                    },
                    [finished](AccountPtr moved, const std::string& failure) {
                        // An empty failure with a null account means the account is gone. That is
                        // passed on as a value, so that the continuation can refuse the login
                        // itself.
                        if (failure.empty()) return finished(moved, "");
                        finished(std::nullopt, failure);
                    });
            },
            [this, connection, answer, machineId = request.machineid()](AccountPtr moved) {
                if (!moved) return refuseLogin(connection, answer, LoginCode::Other, "account gone");
                loggedIn(connection, answer, *moved, machineId);
            });
        return;
    }
    loggedIn(connection, answer, *account, request.machineid());
}

// The password is compared on a worker against a copy of the hash, and the continuation reads the
// account again before it trusts the result.
void LogonService::accountLogin(const ConnectionPtr& connection, const std::string& body) {
    const auto request = parseBody<logon::message::RequestLoginByAccount>(body);
    constexpr auto answer = CommonMsgDefine::ReplyPlayerDetailInfo_0_2;
    if (auto forced = context_.forcedResult(CommonMsgDefine::RequestLoginByAccount_0_2))
        return refuseLogin(connection, answer, *forced, "by the test switch");
    const auto phone = request.mobilephone();
    const auto address = connection->remoteAddress();
    // Only a phone number can name an account; anything else is counted against the address alone.
    const auto throttleKey = isPhoneNumber(phone) ? phone : std::string();
    // Comes before the account lookup, so that a phone without an account costs a try too. With a
    // malformed number the key is empty and only the address is counted.
    if (!throttle_.begin(throttleKey, address, context_.config.clock())) {
        return refuseLogin(connection, answer, LoginCode::Other, "too many tries");
    }
    const auto account = isPhoneNumber(phone) ? context_.store.findByPhone(phone) : nullptr;
    if (!account) return refuseLogin(connection, answer, LoginCode::NoPhoneBound, "no account for the phone");
    const auto userId = account->userId;
    const auto hash = account->password;
    auto password = request.loginpass();
    // No stored password is longer than the password rule allows: not worth hashing.
    if (password.size() > kMaxPasswordBytes) password.clear();
    // An empty password, whether sent that way or cleared above, gives false without hashing and
    // is answered as a wrong one.
    context_.workers.run<bool>(
        connection, [hash, password] { return !password.empty() && hash.matches(password); },
        [this, connection, answer, phone, address, userId, salt = hash.salt](bool matches) {
            const auto current = context_.store.find(userId);
            // While the worker hashed, the account may have been removed, bound to another phone
            // or given a new password. A different salt shows the last case; the match then speaks
            // only for the old hash.
            if (!current || current->phone != phone || current->password.salt != salt) {
                return refuseLogin(connection, answer, LoginCode::Other, "account changed meanwhile");
            }
            // No call to the throttle is needed here, since begin() has already counted this try
            // as a failure.
            if (!matches) {
                return refuseLogin(connection, answer, LoginCode::WrongPassword, "wrong password");
            }
            throttle_.succeeded(phone, address);
            // An account login names no device; the first game login of the session fixes it.
            loggedIn(connection, answer, *current, "");
        });
}

// Common end of both logins. The session is bound before the reply is built, because the reply
// carries that session's ticket.
void LogonService::loggedIn(const ConnectionPtr& connection, MessagePair answer, const Account& account,
                            const std::string& machineId) {
    // A repeated login on the same connection returns that connection as the older one, and it
    // must not be told that it was replaced. A different older connection is sent the notice but
    // is not closed here.
    if (auto older = context_.sessions.bind(connection, account.userId, machineId);
        older && older != connection) {
        common::message::OperateError kicked;
        kicked.set_errorcode(1);
        older->send(CommonMsgDefine::OperateError_99_0, kicked);
        HC_LOG(Info) << "logon: user " << account.userId << " logged in again; older connection told";
    }
    common::message::ReplyPlayerDetailInfo reply;
    fillPlayerRecord(account, reply);
    // The dereference relies on bind() above having put a session on this connection.
    reply.set_lottery(context_.sessions.sessionOn(connection)->ticket);
    connection->send(answer, reply);
    connection->setLoggedIn();
    HC_LOG(Info) << "logon: user " << account.userId << " logged in";
}

// The reply pair also selects the counter: the guest pair goes to guestRefusals_, any other to
// accountRefusals_. The refusal uses the login's normal reply message with only the error code
// set, and the connection is not closed here.
void LogonService::refuseLogin(const ConnectionPtr& connection, MessagePair answer, int code,
                               const char* reason) {
    // Counted before the answer goes, so that it falls in the interval the peer saw.
    (answer == CommonMsgDefine::ReplyPlayerDetailInfo_0_0 ? guestRefusals_ : accountRefusals_)
        .count(reason, context_.config.clock());
    common::message::ReplyPlayerDetailInfo reply;
    reply.set_errorcode(code);
    connection->send(answer, reply);
}

// The result of issueCode() is dropped on purpose of the reply: a bad number, a refused request
// and an issued code all get the same answer.
void LogonService::requestCode(const ConnectionPtr& connection, const std::string& body) {
    const auto request = parseBody<logon::message::RequestVerifyCode>(body);
    if (isPhoneNumber(request.mobilephone()) &&
        (request.type() == kCodeForRecovery || request.type() == kCodeForBinding)) {
        issueCode(request.mobilephone(), request.type(), connection->remoteAddress());
    }
    // The answer carries nothing; the client only waits for it.
    connection->send(LogonMsgDefine::RequestVerifyCode_0_4);
}

// The tally is lowered first, because it needs the address stored in the entry that is then
// erased. A tally that reaches 0 is removed, so the map does not keep addresses without codes. The
// iterator is invalid afterwards; a caller that goes on looping must have stepped past it.
void LogonService::eraseCode(CodeTable::iterator it) {
    if (auto owner = codesByAddress_.find(it->second.address); owner != codesByAddress_.end()) {
        if (--owner->second == 0) codesByAddress_.erase(owner);
    }
    codes_.erase(it);
}

// Each address holds a share of the table: past it, its own oldest code makes room, never another's.
bool LogonService::issueCode(const std::string& phone, int type, const std::string& address) {
    const auto now = context_.config.clock();
    if (!codeRate_.take(address, now)) {
        codeRefusals_.count("the address asks too often", now);
        return false;
    }
    const std::pair<std::string, int> key{phone, type};
    // Done before the limits are tested, so that asking again for the same phone does not push out
    // another code. The old entry may belong to a different address, whose tally eraseCode() then
    // lowers.
    if (auto it = codes_.find(key); it != codes_.end()) eraseCode(it);  // a new code replaces the old
    // The [] creates a tally of 0 for a new address, which the refusal below has to clean up
    // again.
    if (codesByAddress_[address] >= context_.config.maxCodesPerAddress) {
        auto oldest = codes_.end();
        // The table is sorted by phone, not by age, so the whole of it is searched for the
        // address's lowest order. If its codes have orders 4, 7 and 9, the one with 4 goes.
        for (auto it = codes_.begin(); it != codes_.end(); ++it) {
            if (it->second.address == address && (oldest == codes_.end() || it->second.order < oldest->second.order))
                oldest = it;
        }
        if (oldest != codes_.end()) eraseCode(oldest);
    }
    // Expired codes are swept only when the table is full; until then they stay until they are
    // checked, replaced or pushed out.
    if (codes_.size() >= context_.config.maxCodeRequests) {
        for (auto it = codes_.begin(); it != codes_.end();) {
            // Taken before the erase, which invalidates `it` but no other iterator of a std::map.
            auto next = std::next(it);
            if (now >= it->second.expires) eraseCode(it);
            it = next;
        }
        if (codes_.size() >= context_.config.maxCodeRequests) {
            codeRefusals_.count("the table is full", now);
            // Removes the 0 left by the share test; otherwise each refused new address would leave
            // an entry behind.
            if (codesByAddress_[address] == 0) codesByAddress_.erase(address);
            return false;
        }
    }
    // In field order: expiry, wrong tries, address, order. The rising counter gives each code a
    // distinct order, even when two are issued at the same clock time.
    codes_[key] = {now + context_.config.codeLifetime, 0, address, ++codesIssued_};
    ++codesByAddress_[address];
    return true;
}

// A missing entry and an expired one get the same result. A right code is erased at once, so it
// works a single time.
LogonService::CodeCheck LogonService::checkCode(const std::string& phone, int type, const std::string& code) {
    auto it = codes_.find({phone, type});
    if (it == codes_.end()) return CodeCheck::Expired;
    if (context_.config.clock() >= it->second.expires) {
        eraseCode(it);
        return CodeCheck::Expired;
    }
    // With kMaxWrongCodeTries at 5, wrong tries one to four leave the entry in place. The fifth
    // erases it but still answers Wrong; a sixth finds nothing and answers Expired.
    if (code.size() > context_.config.maxCodeBytes || code != context_.config.verificationCode) {
        // A code dies after a few wrong guesses, so six digits cannot be tried through.
        if (++it->second.wrongTries >= kMaxWrongCodeTries) eraseCode(it);
        return CodeCheck::Wrong;
    }
    eraseCode(it);
    return CodeCheck::Ok;
}

void LogonService::findPassword(const ConnectionPtr& connection, const std::string& body) {
    const auto request = parseBody<logon::message::RequestFindPass>(body);
    // Holds the connection by value, because the worker's continuation calls a copy of this after
    // findPassword() has returned. Successes are logged one by one, failures only counted by code.
    auto answer = [this, connection](int code) {
        if (code == ResultCode::Ok) {
            HC_LOG(Info) << "logon: a password was recovered";
        } else {
            recoveryRefusals_.count("answered " + std::to_string(code), context_.config.clock());
        }
        logon::message::ReplyFindPass reply;
        reply.set_errorcode(code);
        connection->send(LogonMsgDefine::ReplyFindPass_0_5, reply);
    };
    if (auto forced = context_.forcedResult(LogonMsgDefine::RequestFindPass_0_5)) return answer(*forced);
    if (!recoveryRate_.take(connection->remoteAddress(), context_.config.clock())) {
        return answer(ResultCode::Other);
    }
    // A bound and an unbound number are answered alike until the number's code is verified.
    if (!isAcceptablePassword(request.newpass())) return answer(ResultCode::Other);
    // Comes after the password rule because a right code is used up here: a password refused above
    // leaves the code valid for another try.
    switch (checkCode(request.mobilephone(), kCodeForRecovery, request.verifycode())) {
        case CodeCheck::Expired:
            return answer(ResultCode::CodeExpired);
        case CodeCheck::Wrong:
            return answer(ResultCode::WrongCode);
        case CodeCheck::Ok:
            break;
    }
    // Tested before the work is queued, so that a number without an account costs no hashing.
    if (!context_.store.findByPhone(request.mobilephone())) return answer(ResultCode::PhoneCase);
    const auto phone = request.mobilephone();
    // Hashed and written on a worker; the answer on the services' strand.
    context_.workers.run<int>(
        connection,
        [this, phone, password = request.newpass()] {
            auto hash = PasswordHash::make(password);
            // Looked up again, since the phone's account may have changed between the check above
            // and the end of the hashing.
            const auto current = context_.store.findByPhone(phone);
            if (!current) return int{ResultCode::PhoneCase};
            context_.store.update(current->userId, [&hash](Account& a) {
                a.password = std::move(hash);
                return true;
            });
            return int{ResultCode::Ok};
        },
        [answer](int code) { answer(code); });
}

// Binds a phone and sets a password for the account logged in on this connection; the account must
// not have a phone yet.
void LogonService::bindPhone(const ConnectionPtr& connection, const std::string& body) {
    const auto request = parseBody<logon::message::RequestBindMobile>(body);
    auto answer = [connection](int code, std::int64_t bonus = 0) {
        logon::message::ReplyBindMobile reply;
        reply.set_errorcode(code);
        reply.set_bindscore(bonus);
        connection->send(LogonMsgDefine::ReplyBindMobile_1_5, reply);
        HC_LOG(Info) << "logon: phone binding answered " << code;
    };
    if (auto forced = context_.forcedResult(LogonMsgDefine::RequestBindMobile_1_5)) return answer(*forced);
    const auto userId = context_.sessions.userOf(connection);
    // A connection without a login gives a null account, which the next test refuses together with
    // an account already bound and a malformed number.
    const auto account = userId ? context_.store.find(*userId) : nullptr;
    if (!account || !account->phone.empty() || !isPhoneNumber(request.mobilephone()))
        return answer(ResultCode::Other);
    if (context_.store.findByPhone(request.mobilephone())) return answer(ResultCode::PhoneCase);
    if (!isAcceptablePassword(request.newpass())) return answer(ResultCode::Other);
    // The last check before the work is queued, so that a taken number or a refused password does
    // not use up the code.
    switch (checkCode(request.mobilephone(), kCodeForBinding, request.verifycode())) {
        case CodeCheck::Expired:
            return answer(ResultCode::CodeExpired);
        case CodeCheck::Wrong:
            return answer(ResultCode::WrongCode);
        case CodeCheck::Ok:
            break;
    }
    const auto phone = request.mobilephone();
    // The worker gets the id and not the account, and so has to read the current state for itself.
    const auto userIdOfAccount = account->userId;
    // Hashed and written on a worker; the answer on the services' strand.
    context_.workers.run<std::pair<int, std::int64_t>>(
        connection,
        [this, phone, userIdOfAccount, password = request.newpass()]() -> std::pair<int, std::int64_t> {
            auto hash = PasswordHash::make(password);
            // Another request may have bound a phone while the password was hashed.
            const auto current = context_.store.find(userIdOfAccount);
            if (!current || !current->phone.empty()) return {ResultCode::Other, 0};
            if (context_.store.findByPhone(phone)) return {ResultCode::PhoneCase, 0};
            std::int64_t bonus = 0;
            try {
                context_.store.update(userIdOfAccount, [&](Account& a) {
                    // Tested once more on the account being changed, as the check above was made
                    // before this update began. Returning false skips all the changes below.
                    if (!a.phone.empty()) return false;
                    a.phone = phone;
                    a.password = std::move(hash);
                    bonus = 0;
                    // The flag lets the bonus be paid once per account. A first binding takes a
                    // score of 200 to 5200 and reports 5000; with the flag already set the score
                    // stays and 0 is reported.
                    if (!a.bindBonusTaken) {
                        a.bindBonusTaken = true;
                        a.score += kBindBonus;
                        bonus = kBindBonus;
                    }
                    return true;
                });
            } catch (const StoreError&) {
                // The number was bound to another player meanwhile (it is unique).
                if (context_.store.findByPhone(phone)) return {ResultCode::PhoneCase, 0};
                // A store error that the taken number does not explain has no result code here, so
                // it is left to the workers.
                throw;
            }
            // The update may have declined without an error, so Ok is answered only when the
            // account read back carries this phone.
            const auto bound = context_.store.find(userIdOfAccount);
            if (!bound || bound->phone != phone) return {ResultCode::Other, 0};
            return {ResultCode::Ok, bonus};
        },
        [answer](std::pair<int, std::int64_t> result) { answer(result.first, result.second); });
}

// The message is built once and sent to each session whose connection still exists.
void LogonService::broadcast(int msgType, const std::string& text) {
    logon::message::ReplyMessage message;
    message.set_msgtype(msgType);
    message.set_message(text);
    for (auto& [userId, session] : context_.sessions.all()) {
        // Sessions hold their connection weakly; lock() gives null for one that is gone, and that
        // session is skipped.
        if (auto connection = session.connection.lock())
            connection->send(LogonMsgDefine::ReplyMessage_0_3, message);
    }
}

}  // namespace servers
