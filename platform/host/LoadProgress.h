#pragma once
// The host's load-progress reports: 0, 10, ..., 100, one every 100 ms from the start, then 101 to say
// loading is done. A requestIP after that is answered by another 101 at the next advance, so every later
// showing of the login scene learns that loading is over.
#include <cstdint>
#include <optional>
#include <vector>

namespace host {

inline constexpr double kLoadDone = 101;

class LoadProgress {
public:
    static constexpr std::int64_t kStepMs = 100;
    static constexpr int kStepPercent = 10;

    void start(std::int64_t nowMs);
    bool started() const { return startMs_.has_value(); }
    bool finished() const { return next_ > 100 + kStepPercent; }
    void requestIP();

    // The reports due by nowMs, in order.
    std::vector<double> advanceTo(std::int64_t nowMs);

private:
    std::optional<std::int64_t> startMs_;
    int next_ = 0;  // the next percent to report; 110 stands for the final 101
    bool answerRequest_ = false;
};

}  // namespace host
