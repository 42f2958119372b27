#pragma once
// The bull table's reward-pool popup, "brnn.RewardPool": the pool as the plain whole number, a note that
// a small part of every player's winnings goes into it, and the fixed table of the hands it pays.
#include "packages/mvc/ViewBase.h"

class RewardPool : public ViewBase {
public:
    static const ViewClass& viewClass();
    void onCreate() override;
};
