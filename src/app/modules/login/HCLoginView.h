#pragma once
// The login scene's view. For now a stand-in that shows its layout; the login screen replaces it.
#include "packages/mvc/ViewBase.h"

class HCLoginView : public ViewBase {
public:
    static const ViewClass& viewClass();
    void onCreate() override;
};
