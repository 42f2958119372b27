/*
 * Gathers refusals by reason without a timer: the counts go out when a refusal arrives an interval
 * or more after the batch's first, or on flush.
 */
#include "servers/RefusalLog.h"

#include "engine/base/Log.h"

namespace servers {

void RefusalLog::count(const std::string& reason, TimePoint now) {
    if (!counts_.empty() && now - since_ >= interval_) flush();
    // Also true right after the flush above, so this refusal opens the new batch.
    if (counts_.empty()) since_ = now;
    last_ = now;
    ++counts_[reason];
}

void RefusalLog::flush() {
    if (counts_.empty()) return;
    int total = 0;
    std::string reasons;
    for (const auto& [reason, n] : counts_) {
        total += n;
        reasons += (reasons.empty() ? "" : ", ") + std::to_string(n) + " " + reason;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(last_ - since_).count();
    HC_LOG(Info) << what_ << ": " << total << " refused in " << seconds << " s (" << reasons << ")";
    counts_.clear();
}

}  // namespace servers
