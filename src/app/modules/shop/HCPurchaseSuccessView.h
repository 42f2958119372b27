#pragma once
// The purchase-success popup: names the coins a completed payment credited, and closes. The screens
// that answer the recharge push open it and give it the amount.
#include <string>

#include "app/modules/shop/HCPurchaseSuccessScore.h"
#include "packages/mvc/ViewBase.h"

class HCPurchaseSuccessView : public ViewBase, public HCPurchaseSuccessScore {
public:
    static const ViewClass& viewClass();

    // The text, unchanged, between "共获得：" and "游戏币".
    void setScore(const std::string& score) override;
};
