#pragma once
// What the chip take-in dialog reads from the hold'em table under it: the take-in limits as the table
// worked them out from its take-in reports, and the user's whole wealth (coins and table chips); and what
// it tells the table: a take-in the server granted.
#include <cstdint>

#include <nlohmann/json.hpp>

struct DZTakeInLimits {
    std::int64_t maxTake = 3;  // the most that may be taken in now
    std::int64_t minTake = 3;  // the least that must be taken in
    std::int64_t assets = 0;   // the user's coins off the table and chips on it
};

class DZTakeInTable {
public:
    virtual ~DZTakeInTable() = default;
    virtual DZTakeInLimits takeInLimits() const = 0;
    // A good take-in answer (150/5): the table shows the chips taken in (its takeScoreBack).
    virtual void chipsTakenIn(const nlohmann::ordered_json& answer) = 0;
};
