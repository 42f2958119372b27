#pragma once
// What the fishing table knows of its players and of the user, as the table's messages set it: a plain,
// copyable and comparable struct that the table's rules (VUDARules) change from decoded messages.
// VUDAModel holds it; the screen and the seats read it through the const reference the view hands them.
// Chairs are the server's 0-3.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>

// The player at one chair.
struct VUDAChairState {
    // Sat down (151/2 or 151/7): the seat shows the nickname and keeps its waiting look.
    bool sat = false;
    std::int64_t userID = 0;
    std::string nickName;
    // Its game record came (150/205): coins, cannon level and energy shown, the cannon in place.
    bool inGame = false;
    std::int64_t coins = 0;
    double cannon = 0;  // a level of the offline table may be a fraction (2.5)
    bool energy = false;

    bool operator==(const VUDAChairState&) const = default;
};

struct VUDATableState {
    std::int64_t userID = -1;   // until the game login answers
    int userChairID = -1;       // until 151/2 names the user's chair
    double DurationFreeze = 5;  // seconds a freeze lasts, until 150/201 gives PauseTime
    std::array<VUDAChairState, 4> chairs;
    // The shot ids already drawn on this visit.
    std::set<std::int64_t> handleBulletIDs;
    // The user's shots sent and not answered yet, oldest first.
    std::deque<std::int64_t> pendingShots;
    // Relief claims left today, once 151/16 has answered.
    std::optional<int> charityLeft;

    bool operator==(const VUDATableState&) const = default;
};
