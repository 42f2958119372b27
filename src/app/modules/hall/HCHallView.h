#pragma once
// A stand-in for the hall scene, so that a login lands somewhere real: it marks the hall as reached
// (HCSMWork), shows the player's nickname, coins and avatar, and offers phone binding to a player without
// a bound number. The hall's own issue replaces it with the full hall and its model.
#include "packages/mvc/ViewBase.h"

class HCHallView : public ViewBase {
public:
    static constexpr const char* kBindingPhoneView = "login.HCBindingPhoneView";

    static const ViewClass& viewClass();

    void onCreate() override;
    void touchUp(const engine::NodePtr& node) override;
};
