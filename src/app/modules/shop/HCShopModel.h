#pragma once
// The shop scene's model: it answers the recharge push while the shop is the scene, and tells its view
// the new coin total through HCShopModelView.
#include <cstdint>
#include <vector>

#include "packages/mvc/ModelBase.h"

class HCShopModelView {
public:
    virtual ~HCShopModelView() = default;
    virtual void showScore(std::int64_t score) = 0;
};

class HCShopModel : public ModelBase {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    void paySuccess(const NetMessage& message);
};
