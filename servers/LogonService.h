#pragma once
// Logon: guest and account logins, SMS codes, password recovery and phone binding. A second login of
// a user tells the older connection (99, 0); the hall's first user-record query after a login gets the
// welcome broadcast (0, 3) as well.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "servers/AddressRate.h"
#include "servers/LoginThrottle.h"
#include "servers/RefusalLog.h"
#include "servers/Router.h"
#include "servers/ServerContext.h"

namespace servers {

class LogonService {
public:
    explicit LogonService(ServerContext& context)
        : context_(context),
          throttle_(context.config.passwordThrottle),
          codeRate_(context.config.codeRequests),
          recoveryRate_(context.config.recoveryTries),
          guestRate_(context.config.guestRegistrations),
          guestRefusals_("logon: guest logins", context.config.refusalLogInterval),
          accountRefusals_("logon: account logins", context.config.refusalLogInterval),
          recoveryRefusals_("logon: password recoveries", context.config.refusalLogInterval),
          codeRefusals_("logon: verification codes", context.config.refusalLogInterval) {}
    void registerWith(Router& router);

    // Pushes a broadcast line (0, 3) to every logged-in hall.
    void broadcast(int msgType, const std::string& text);

    static bool isPhoneNumber(const std::string& text);
    static bool isAcceptablePassword(const std::string& text);

private:
    struct IssuedCode {
        std::chrono::system_clock::time_point expires;
        int wrongTries = 0;
        std::string address;     // who asked for it
        std::uint64_t order = 0;  // when, among the codes issued
    };
    using CodeTable = std::map<std::pair<std::string, int>, IssuedCode>;  // by phone and code type
    enum class CodeCheck { Ok, Expired, Wrong };

    void guestLogin(const ConnectionPtr& connection, const std::string& body);
    void accountLogin(const ConnectionPtr& connection, const std::string& body);
    void requestCode(const ConnectionPtr& connection, const std::string& body);
    void findPassword(const ConnectionPtr& connection, const std::string& body);
    void bindPhone(const ConnectionPtr& connection, const std::string& body);

    // `answer` is the pair of the login's reply.
    void loggedIn(const ConnectionPtr& connection, MessagePair answer, const Account& account,
                  const std::string& machineId);
    // `reason` is counted in the refusals' log line.
    void refuseLogin(const ConnectionPtr& connection, MessagePair answer, int code, const char* reason);
    CodeCheck checkCode(const std::string& phone, int type, const std::string& code);
    bool issueCode(const std::string& phone, int type, const std::string& address);
    void eraseCode(CodeTable::iterator it);

    ServerContext& context_;
    LoginThrottle throttle_;
    AddressRate codeRate_;
    AddressRate recoveryRate_;
    AddressRate guestRate_;
    RefusalLog guestRefusals_;
    RefusalLog accountRefusals_;
    RefusalLog recoveryRefusals_;
    RefusalLog codeRefusals_;
    CodeTable codes_;
    std::map<std::string, std::size_t> codesByAddress_;
    std::uint64_t codesIssued_ = 0;
};

}  // namespace servers
