#pragma once
// What the chip take-in dialog reads from the hold'em table under it: the take-in limits as the table
// worked them out from its take-in reports, and the user's whole wealth (coins and table chips).
#include <cstdint>

struct DZTakeInLimits {
    std::int64_t maxTake = 3;  // the most that may be taken in now
    std::int64_t minTake = 3;  // the least that must be taken in
    std::int64_t assets = 0;   // the user's coins off the table and chips on it
};

class DZTakeInTable {
public:
    virtual ~DZTakeInTable() = default;
    virtual DZTakeInLimits takeInLimits() const = 0;
};
