#pragma once
// The splash: one full-screen picture that fades into the login scene as soon as it shows.
#include "packages/mvc/ViewBase.h"

class HCLoadView : public ViewBase {
public:
    static constexpr double kFadeSeconds = 2.0;

    static const ViewClass& viewClass();
    void onShow() override;
};
