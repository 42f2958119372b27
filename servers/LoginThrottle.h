#pragma once
// Slows password guessing down. Each try is counted as it begins, before its password is checked, so
// that tries sent side by side cannot all pass before the first failure is known. Per account and
// address: after a few tries the next must wait a delay that doubles with each further one, and after
// more a lockout window follows. Per account alone (from any address) only a delay that grows to a small
// cap, so that a stranger's burst never locks the owner out of his account from another address. Per
// address alone (whatever account it names) a lockout of its own. A try made too early is refused
// without looking at the password; a right password clears the account's counts.
#include <chrono>
#include <string>
#include <unordered_map>

#include "servers/ServerConfig.h"

namespace servers {

class LoginThrottle {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    explicit LoginThrottle(const PasswordThrottle& settings) : settings_(settings) {}

    // True when a password may be tried now for this account from this address; the try is then
    // counted as a failure until succeeded() says otherwise. An empty account (or address) is not
    // counted.
    bool begin(const std::string& account, const std::string& address, TimePoint now);
    // The right password: the account's counts (alone and from this address) are cleared.
    void succeeded(const std::string& account, const std::string& address);

private:
    struct Entry {
        int failures = 0;
        TimePoint retryAt{};
        TimePoint lastFailure{};
    };
    struct Rule {
        int freeFailures;
        int lockoutFailures;  // 0: never a lockout
        std::chrono::seconds maxDelay;
    };
    using Table = std::unordered_map<std::string, Entry>;
    bool allows(Table& table, const std::string& key, TimePoint now);
    void count(Table& table, const std::string& key, const Rule& rule, TimePoint now);
    void forgetOld(Table& table, TimePoint now);

    PasswordThrottle settings_;
    Table pairs_;      // account and address
    Table accounts_;   // account from anywhere
    Table addresses_;  // address, any account
};

}  // namespace servers
