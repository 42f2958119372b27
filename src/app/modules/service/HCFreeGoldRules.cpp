/*
 * Works out what the free-gold rows show and which text a refused relief claim gets, using only
 * its arguments. The entries kept by infoArrayAfter are what modifyCellData later reads, and that
 * function uses fillPlaceholders for the rows with figures.
 */
#include "app/modules/service/HCFreeGoldRules.h"

#include "app/conf/HCTextTable.h"
#include "app/core/HCFields.h"

namespace HCFreeGoldRules {

namespace {

std::string figure(const nlohmann::ordered_json& entry, const char* name) {
    return std::to_string(HCFields::integer(entry, name));
}

}  // namespace

nlohmann::ordered_json infoArrayAfter(const nlohmann::ordered_json& kept, const nlohmann::ordered_json& reply) {
    if (reply.is_object()) {
        auto info = reply.find("Info");
        // An empty "Info" list counts as no answer, so figures shown earlier are not wiped.
        if (info != reply.end() && info->is_array() && !info->empty()) return *info;
    }
    return kept.is_array() ? kept : nlohmann::ordered_json::array();
}

void modifyCellData(std::array<RowFigures, 3>& rows, const std::array<std::string, 3>& templates,
                    const nlohmann::ordered_json& infoArray) {
    if (!infoArray.is_array()) return;
    for (const auto& entry : infoArray) {
        if (!entry.is_object()) continue;
        const std::int64_t kind = HCFields::integer(entry, "ID");
        // The bounds check keeps kind - 1 within the three rows. If two entries share an ID, the
        // later one wins.
        if (kind < 1 || kind > 3) continue;
        const auto row = static_cast<std::size_t>(kind - 1);
        // An entry without "Icon" keeps the row's present icon. For example, ID 2 with Tnum 3 and
        // Score 500 turns "%s times, %s coins" in rows[1] into "3 times, 500 coins".
        rows[row].iconIdx = HCFields::integer<int>(entry, "Icon", rows[row].iconIdx);
        rows[row].textString = kind == LocalDataSystem::freeGoldEnum::signIn
                                   ? templates[row]
                                   : fillPlaceholders(templates[row], {figure(entry, "Tnum"), figure(entry, "Score")});
    }
}

std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool placeholder =
            text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd');
        // Inserted values are not scanned again, so a "%s" inside one stays literal. "%d of %s"
        // with the single value 7 gives "7 of %s", and surplus values are ignored.
        if (placeholder && next < values.size()) {
            out += values[next++];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> charityRefusal(int errorCode, const HCTextTable& texts) {
    switch (errorCode) {
        case 1:
            return texts.text("goldNoTimes");
        case 2:
            return texts.text("goldMore");
        case 3:
            return texts.text("goldFail");
        // This also covers the -1 that stands for a missing code, so the caller shows no alert.
        default:
            return std::nullopt;
    }
}

}  // namespace HCFreeGoldRules
