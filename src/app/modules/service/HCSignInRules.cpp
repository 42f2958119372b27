#include "app/modules/service/HCSignInRules.h"

#include <algorithm>

namespace HCSignInRules {

namespace {

std::int64_t integer(const nlohmann::ordered_json& record, const char* name, std::int64_t otherwise = 0) {
    if (!record.is_object()) return otherwise;
    auto it = record.find(name);
    return it != record.end() && it->is_number_integer() ? it->get<std::int64_t>() : otherwise;
}

bool flag(const nlohmann::ordered_json& record, const char* name) {
    if (!record.is_object()) return false;
    auto it = record.find(name);
    if (it == record.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    return it->is_number_integer() && it->get<std::int64_t>() != 0;
}

}  // namespace

InfoShown applyInfo(Days& days, const nlohmann::ordered_json& reply) {
    using State = LocalDataSystem::state;
    InfoShown shown;
    shown.isSigned = flag(reply, "IsSigned");
    const int counts = static_cast<int>(std::clamp<std::int64_t>(integer(reply, "Counts"), 0, 6));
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
    if (reply.is_object()) {
        auto scores = reply.find("Score");
        if (scores != reply.end() && scores->is_array()) {
            for (std::size_t i = 0; i < scores->size() && i < days.size(); ++i) {
                if ((*scores)[i].is_number_integer()) days[i].score = (*scores)[i].get<std::int64_t>();
            }
        }
    }
    return shown;
}

Result applyResult(Days& days, const nlohmann::ordered_json& reply) {
    Result result;
    if (!reply.is_object() || integer(reply, "ErrorCode", -1) != 0) return result;
    result.signedIn = true;
    result.score = integer(reply, "Score");
    const std::int64_t counts = integer(reply, "Counts");
    if (counts >= 1 && counts <= static_cast<std::int64_t>(days.size())) {
        result.day = static_cast<int>(counts);
        days[static_cast<std::size_t>(counts - 1)].state = LocalDataSystem::state::ALREADYSIGNIN;
    }
    return result;
}

}  // namespace HCSignInRules
