/*
 * Works out seats, call images and sounds, card spacing and chair entries from the arguments
 * alone, keeping no state.
 */
#include "app/games/ddz/DDZRules.h"

#include <algorithm>

namespace DDZRules {

std::string playerSeatByPosition(int chair, int userChair) {
    if (chair == userChair) return "User";
    // Adding 3 keeps negative remainders in range. With the user on chair 0, chair 2 gives 0, so
    // Left; chair 1 gives 2, so Right.
    if (((chair + 1) % 3 + 3) % 3 == ((userChair % 3) + 3) % 3) return "Left";
    return "Right";
}

CallStatus callStatus(bool callGrabMode, int userCallScore, int currentScore) {
    if (!callGrabMode) {
        const std::string n = std::to_string(userCallScore);
        return {"ddz_statu_callscore_" + n, "Audio_Step_CallScore_" + n};
    }
    if (userCallScore == 0) {
        if (currentScore == 0) return {"ddz_statu_call_un", "Audio_Step_Call_0"};
        return {"ddz_statu_grab_un", "Audio_Step_Grab_0"};
    }
    if (userCallScore == 1) return {"ddz_statu_call", "Audio_Step_Call_1"};
    return {"ddz_statu_grab", "Audio_Step_Grab_1"};
}

float getSpacing(int count, float rowWidth) {
    constexpr float kMost = 80;
    if (count <= 0) return kMost;
    // In a row 1000 wide, 20 cards stand 43.9 apart; 5 would give 175.6 and are held to 80.
    return std::min(kMost, (rowWidth - 122) / static_cast<float>(count));
}

const nlohmann::ordered_json& chairEntry(const nlohmann::ordered_json& list, int chair) {
    // Static, because a reference to it is returned.
    static const nlohmann::ordered_json none;
    if (!list.is_array() || chair < 0 || static_cast<std::size_t>(chair) >= list.size()) return none;
    return list[static_cast<std::size_t>(chair)];
}

}  // namespace DDZRules
