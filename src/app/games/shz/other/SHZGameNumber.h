#pragma once
// The slot game's record shared by its screens for the whole run: for now the bet state that a room
// entry sets (the room level, the bet step, the level's row of per-line bets and the total bet).
#include <array>
#include <cstdint>
#include <map>
#include <optional>

class SHZGameNumber {
public:
    static constexpr int kLines = 9;
    using BetRow = std::array<std::int64_t, 10>;

    // The one record, made on first use.
    static SHZGameNumber& instance();

    // Stores the level and the step, takes the level's row and the step's bet times the nine lines as
    // the total bet. A level or step outside the table leaves the row and the total as they were.
    bool setHouseScore(int level, int step);

    // The rows of ten per-line bets by room level.
    static const std::map<int, BetRow>& houseScore();

    std::optional<int> _houseNum;  // the room level, unset until the first setHouseScore
    int _nowNum = 1;               // the bet step, 1 to 10
    std::optional<BetRow> _nowHouseScore;
    std::int64_t _nowBetAllPoints = 0;
};
