#pragma once
// The bull table's reward-pool popup, "brnn.RewardPool": the pool as the plain whole number, a note that
// a small part of every player's winnings goes into it, and the fixed table of the hands it pays.
#include <cstdint>

#include "packages/mvc/ViewBase.h"

class RewardPool : public ViewBase {
public:
    static const ViewClass& viewClass();
    void onCreate() override;
    // The pool's amount, as the table that opened the popup knows it.
    void showPool(std::int64_t pool);
};
