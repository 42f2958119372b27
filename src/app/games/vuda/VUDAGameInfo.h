#pragma once
// Who sits where, as the scene asks it: the model's table state read through the chair-to-seat table
// (chairs 0-3 of the server on the seats LD, RD, RU, LU, mirrored top to bottom for a user at chair 2
// or 3, so that the user always sits at the bottom).
#include <cstdint>
#include <optional>

#include "app/games/vuda/VUDARules.h"
#include "app/games/vuda/VUDATableState.h"

class VUDAGameInfo {
public:
    explicit VUDAGameInfo(const VUDATableState& table) : table_(&table) {}

    std::int64_t userID() const { return table_->userID; }
    int userChairID() const { return table_->userChairID; }
    int getUserChairID() const { return table_->userChairID; }
    double DurationFreeze() const { return table_->DurationFreeze; }

    // The user's seat: LD for chairs 0 and 3, RD for every other value (the chair unknown included).
    VUDASeat playerInfoByUser() const { return VUDARules::userSeat(table_->userChairID); }
    std::optional<VUDASeat> playerInfoByChairID(int chair) const {
        return VUDARules::seatOfChair(table_->userChairID, chair);
    }
    // The seat is given and its chair is the user's.
    bool isUserPlayer(std::optional<VUDASeat> seat) const {
        return seat && table_->userChairID >= 0 && playerInfoByChairID(table_->userChairID) == seat;
    }
    // The chair whose player the seat shows, or none.
    std::optional<int> chairOfSeat(VUDASeat seat) const {
        for (int chair = 0; chair < 4; ++chair) {
            if (playerInfoByChairID(chair) == seat) return chair;
        }
        return std::nullopt;
    }

private:
    const VUDATableState* table_;
};
