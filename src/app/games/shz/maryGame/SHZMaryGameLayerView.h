#pragma once
// The Mary bonus screen until its ring is drawn: a stand-in scene showing the Mary games left and the
// pending win; the back key returns to the main screen, which credits the pending win.
#include <string>

#include "app/modules/game/HCStandInTable.h"

class SHZMaryGameLayerView : public HCStandInTable {
public:
    static const ViewClass& viewClass();

    void onCreate() override;
    void backToMain();

protected:
    std::string gameTitle() const override { return "小玛丽"; }
};
