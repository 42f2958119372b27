#pragma once
// The free-gold list's rules without nodes: the rows' figures from the free-score answer, the
// descriptions' placeholders, the relief-money limit and the texts of the relief answers.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/modules/public/LocalDataSystem.h"

class HCTextTable;

namespace HCFreeGoldRules {

// More coins than this get no relief money.
inline constexpr std::int64_t kReliefScoreLimit = 1000;

// The entries of a free-score reply that has any; otherwise those kept from before.
nlohmann::ordered_json infoArrayAfter(const nlohmann::ordered_json& kept, const nlohmann::ordered_json& reply);

// What one row shows besides its fixed texts.
struct RowFigures {
    int iconIdx = 1;
    std::string textString;
    bool operator==(const RowFigures&) const = default;
};
// Each entry of `infoArray` fills the row of its `ID` (1 to 3; others match none): its icon, and for
// rows 2 and 3 the row's template with `Tnum` and `Score` in its two placeholders; row 1 shows its
// template as it stands. Rows no entry names keep what they had.
void modifyCellData(std::array<RowFigures, 3>& rows, const std::array<std::string, 3>& templates,
                    const nlohmann::ordered_json& infoArray);

// Each "%s" or "%d" of `text`, in order, replaced by the next of `values`; a placeholder left over stays
// as it is. The text is never used as a format.
std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& values);

// The tip alert's text for a relief claim's answer; none for a paid claim (0) and unknown codes.
std::optional<std::string> charityRefusal(int errorCode, const HCTextTable& texts);

}  // namespace HCFreeGoldRules
