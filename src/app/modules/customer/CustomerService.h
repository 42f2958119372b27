#pragma once
// The customer-service popup over the hall: a call to the hotline through the phone's dialler and a copy
// of the official account's name to the clipboard, each through the platform's phone services (nothing
// on Windows). After a copy a toast on the hall says so, one at a time. No model, no state.
#include "packages/mvc/ViewBase.h"

class CustomerService : public ViewBase {
public:
    static const ViewClass& viewClass();

    void onCreate() override;
    void makeCall();
    void openWeChat();
};
