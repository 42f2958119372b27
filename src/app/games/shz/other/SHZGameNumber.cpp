#include "app/games/shz/other/SHZGameNumber.h"

#include "engine/base/Log.h"

SHZGameNumber& SHZGameNumber::instance() {
    static SHZGameNumber record;
    return record;
}

const std::map<int, SHZGameNumber::BetRow>& SHZGameNumber::houseScore() {
    static const std::map<int, BetRow> rows = [] {
        std::map<int, BetRow> made;
        std::int64_t unit = 10;
        for (int level = 1; level <= 4; ++level, unit *= 10) {
            BetRow row{};
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] = unit * static_cast<std::int64_t>(i + 1);
            made[level] = row;
        }
        return made;
    }();
    return rows;
}

bool SHZGameNumber::setHouseScore(int level, int step) {
    _houseNum = level;
    _nowNum = step;
    auto row = houseScore().find(level);
    if (row == houseScore().end() || step < 1 || step > static_cast<int>(row->second.size())) {
        HC_LOG(Warn) << "SHZGameNumber: no bet for level " << level << " step " << step;
        return true;
    }
    _nowHouseScore = row->second;
    _nowBetAllPoints = row->second[static_cast<std::size_t>(step - 1)] * kLines;
    return true;
}
