#pragma once
// The landlord table's pure rules: which seat shows a chair, what a call shows and sounds like, how far
// apart the hand row's cards stand, and a chair's own entries of the game's end.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace DDZRules {

// "User" for the user's own chair, "Left" for the chair before it (counted modulo 3), else "Right".
std::string playerSeatByPosition(int chair, int userChair);

// The caller's status image and sound for a call.
struct CallStatus {
    std::string image;
    std::string sound;
    bool operator==(const CallStatus&) const = default;
};
CallStatus callStatus(bool callGrabMode, int userCallScore, int currentScore);

// The step between two cards of the hand row: (width - 122) / count, at most 80 (80 for no card).
float getSpacing(int count, float rowWidth);

// A chair's entry of a game-end list indexed by chair (chair 0 first); null for a chair the list does not
// reach.
const nlohmann::ordered_json& chairEntry(const nlohmann::ordered_json& list, int chair);

}  // namespace DDZRules
