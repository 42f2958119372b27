#pragma once
// Slows password guessing down: after a few wrong passwords for an account (or from an address) the
// next try must wait a delay that doubles with each further failure, and after more a lockout window
// follows. A try made too early is refused without looking at the password.
#include <chrono>
#include <string>
#include <unordered_map>

#include "servers/ServerConfig.h"

namespace servers {

class LoginThrottle {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    explicit LoginThrottle(const PasswordThrottle& settings) : settings_(settings) {}

    // True when a password may be tried now for this account from this address. An empty account
    // (or address) is not counted.
    bool allows(const std::string& account, const std::string& address, TimePoint now);
    void failed(const std::string& account, const std::string& address, TimePoint now);
    // The right password clears the account's count (the address keeps its own).
    void succeeded(const std::string& account);

private:
    struct Entry {
        int failures = 0;
        TimePoint retryAt{};
        TimePoint lastFailure{};
    };
    using Table = std::unordered_map<std::string, Entry>;
    bool allows(Table& table, const std::string& key, TimePoint now);
    void failed(Table& table, const std::string& key, int freeFailures, int lockoutFailures, TimePoint now);
    void forgetOld(Table& table, TimePoint now);

    PasswordThrottle settings_;
    Table accounts_;
    Table addresses_;
};

}  // namespace servers
