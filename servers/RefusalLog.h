#pragma once
// Refusals logged as counts: each is counted by its reason, and one line per interval (on the servers'
// clock) says how many there were, so that a burst of refused tries cannot flood the log. The last
// counts are written when the log goes.
#include <chrono>
#include <map>
#include <string>

namespace servers {

class RefusalLog {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    // `what` names the refused thing in the line ("logon: 12 account logins refused ...").
    RefusalLog(std::string what, std::chrono::seconds interval) : what_(std::move(what)), interval_(interval) {}
    ~RefusalLog() { flush(); }
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;

    void count(const std::string& reason, TimePoint now);
    void flush();

private:
    std::string what_;
    std::chrono::seconds interval_;
    std::map<std::string, int> counts_;
    TimePoint since_{};
    TimePoint last_{};
};

}  // namespace servers
