#include "host/LoadProgress.h"

namespace host {

void LoadProgress::start(std::int64_t nowMs) {
    startMs_ = nowMs;
    next_ = 0;
    answerRequest_ = false;
}

void LoadProgress::requestIP() {
    // While loading is under way its own final report answers the request.
    if (finished()) answerRequest_ = true;
}

std::vector<double> LoadProgress::advanceTo(std::int64_t nowMs) {
    std::vector<double> reports;
    if (!startMs_) return reports;
    while (!finished() && *startMs_ + next_ / kStepPercent * kStepMs <= nowMs) {
        reports.push_back(next_ > 100 ? kLoadDone : next_);
        next_ += kStepPercent;
    }
    if (answerRequest_) {
        reports.push_back(kLoadDone);
        answerRequest_ = false;
    }
    return reports;
}

}  // namespace host
