/*
 * Applies the sign-in replies to the seven-day table that the caller passes in. Both functions
 * write into that table directly and hand back what does not fit in it: the flags for the button,
 * or the outcome of a sign-in. They keep no state of their own, and every index is limited before
 * it is used on the table.
 */
#include "app/modules/service/HCSignInRules.h"

#include <algorithm>

#include "app/core/HCFields.h"


namespace HCSignInRules {

namespace {

// A flag the server may send as a boolean or as a number.
bool flag(const nlohmann::ordered_json& record, const char* name) {
    const nlohmann::ordered_json& value = HCFields::field(record, name);
    return value.is_boolean() ? value.get<bool>() : HCFields::integerOf(value, name) != 0;
}

}  // namespace

InfoShown applyInfo(Days& days, const nlohmann::ordered_json& reply) {
    using State = LocalDataSystem::state;
    InfoShown shown;
    shown.isSigned = flag(reply, "IsSigned");
    // The upper limit of 6 keeps days[counts] inside the table: a Counts of 9 reads as 6, so
    // days[0] to days[5] become signed and days[6] is the one left to wait.
    const int counts = static_cast<int>(std::clamp<std::int64_t>(HCFields::integer(reply, "Counts"), 0, 6));
    if (counts > 0) {
        for (int day = 0; day < counts; ++day)
            days[static_cast<std::size_t>(day)].state = State::ALREADYSIGNIN;
        if (!shown.isSigned) {
            days[static_cast<std::size_t>(counts)].state = State::WAITSIGNIN;
        } else {
            shown.buttonShown = false;
        }
    } else {
        days[0].state = State::WAITSIGNIN;
    }
    const nlohmann::ordered_json& scores = HCFields::list(reply, "Score");
    // Stops at the shorter of the two lists, so surplus entries are ignored and a short list
    // leaves the later rewards alone.
    for (std::size_t i = 0; i < scores.size() && i < days.size(); ++i)
        days[i].score = HCFields::integerOf(scores[i], "Score", days[i].score);
    return shown;
}

Result applyResult(Days& days, const nlohmann::ordered_json& reply) {
    Result result;
    // The default of -1 makes a reply without an ErrorCode count as a failure.
    if (!reply.is_object() || HCFields::integer(reply, "ErrorCode", -1) != 0) return result;
    result.signedIn = true;
    result.score = HCFields::integer(reply, "Score");
    const std::int64_t counts = HCFields::integer(reply, "Counts");
    // Checked in 64 bits before the cast and the index: 7 marks days[6], while 0 or 8 leaves day
    // empty although signedIn and score are already set.
    if (counts >= 1 && counts <= static_cast<std::int64_t>(days.size())) {
        result.day = static_cast<int>(counts);
        days[static_cast<std::size_t>(counts - 1)].state = LocalDataSystem::state::ALREADYSIGNIN;
    }
    return result;
}

}  // namespace HCSignInRules
