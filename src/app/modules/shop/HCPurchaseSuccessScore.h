#pragma once
// What the purchase-success popup offers the screens that open it on a recharge: the credited amount.
#include <string>

class HCPurchaseSuccessScore {
public:
    virtual ~HCPurchaseSuccessScore() = default;
    // The amount as plain decimal text.
    virtual void setScore(const std::string& score) = 0;
};
