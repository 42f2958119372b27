#pragma once
// The application object: the view factory of the framework, and the random seed at creation.
#include "packages/mvc/AppBase.h"

class HCApp : public AppBase {
public:
    using AppBase::AppBase;
    // Seeds the random generator with the current time in whole seconds.
    void onCreate() override;
};
